#pragma once

#include "db/resultset.h"

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;

namespace kelvora {

class TobboszlopKombo;

// The controls of the contract search frame, under the names the windows give them; a window that
// shows the frame inherits these and copies them from the frame (ContractSearch::controls()).
struct ContractSearchControls {
    QComboBox* KerAdat = nullptr;
    TobboszlopKombo* Keresendő = nullptr;
    TobboszlopKombo* KeresettÜgyfél = nullptr;
    QLabel* lblKeresettUgyfel = nullptr;  // "Az ügyfél neve:"
};

// The "Szerződés keresése" frame of the windows that find one contract by a chosen key: the key
// kind `KerAdat` (the kinds given, the fifth one, index 4, being "Ügyfél"), the client picker
// `KeresettÜgyfél` with its label, shown only for that kind, and the contract picker `Keresendő`,
// whose value (its second column) is the contract's serial number. The client picker's value is
// the chosen row's position (column 4); column 3 of the row holds the client code. Key presses fill
// the pickers through the shared picker services (the contracts by the chosen kind, the clients on
// Ctrl+Enter); choosing a row is signalled, with the list index kept as the picker has it.
class ContractSearch : public QGroupBox {
    Q_OBJECT

  public:
    // `windowCaption` titles the failure messages of the client search.
    ContractSearch(const QStringList& kinds, const QString& windowCaption, QWidget* parent = nullptr);

    QComboBox* KerAdat = nullptr;
    TobboszlopKombo* Keresendő = nullptr;
    TobboszlopKombo* KeresettÜgyfél = nullptr;
    QLabel* clientLabel = nullptr;  // "Az ügyfél neve:"
    ContractSearchControls controls() const { return {KerAdat, Keresendő, KeresettÜgyfél, clientLabel}; }
    // The row of the client picker, for a window that puts a typing box beside it.
    QHBoxLayout* clientRow = nullptr;

    // The frame of the commission look-ups by contract: their key kinds, and a chosen client's
    // contracts offered in the contract picker (offerClientContracts()).
    static ContractSearch* forLookup(const QString& windowCaption, QWidget* parent);
    // The key kinds of the windows that book onto a contract: the look-up kinds with the loan number,
    // the first-premium cheque and the receipt number.
    static QStringList receiptKinds();

    bool clientKind() const;
    // The client code of the client picker's chosen row; null when no row is chosen or it has none.
    QVariant chosenClient() const;
    // Offers a client's contracts (columns 0 policy number, 1 serial number) in the contract
    // picker, none chosen, so that the look-up waits for the user's choice.
    void offerContracts(const db::ResultSet& contracts);
    // The client path of the look-ups: the chosen client's contracts, as policyholder or insured,
    // offered in the contract picker; a failure is shown and offers nothing.
    void offerClientContracts();

  Q_SIGNALS:
    void kindChanged(bool clientKind);  // after the client picker is shown or hidden
    void clientChosen();
    void contractChosen();

  private:
    void showKind();

    QString windowCaption_;
};

}  // namespace kelvora
