#pragma once

// What the single-page scanning window decides and stores, without a screen: the target name of
// the next page (owner, type, first free page) and the scan of one page into the store.

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::documents {

class SaneScanner;

class SinglePageScan {
  public:
    int mainType = 2;             // 1 client document, 2 contract document
    QVariant client;              // the client picker's value (client code); invalid while none is chosen
    QVariant contract;            // the policy-number picker's value (contract serial number)
    QVariant typeCode;            // the chosen document type's TipusKod
    bool registersPages = false;  // the user's document-store switch: a scanned page goes into D_IKTAT

    // The target of the next scan: the bucket folder (empty after a computation that stopped),
    // the full path the scan writes, and whether the scan button is enabled.
    QString folder;
    QString target;
    bool scanEnabled = false;

    // Computes the target name. In client mode without a client it says "Ügyfél nincs
    // kiválasztva!" and stops with the folder cleared, the target and the button as they were.
    void computeTarget();

    // Scans one page into the store and registers it in `conn` when the user's switch is on. The
    // step in progress is kept for the failure message; a failure leaves no page file behind. Gives
    // the written path, empty when nothing was scanned (a missing choice, a busy scanner, a stop).
    QString scan(SaneScanner& scanner, db::Connection& conn);
    int step() const { return step_; }

  private:
    int step_ = 0;
};

// "UnExpected Error Occured. (<step>)"
QString unexpectedScanErrorText(int step);
// Shows "Scanner is Busy!" / "Try Again Later." under "Scanner: Busy!".
void showScannerBusy();

}  // namespace kelvora::documents
