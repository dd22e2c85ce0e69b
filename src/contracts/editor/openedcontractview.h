#pragma once

#include "contracts/core/contractstate.h"
#include "contracts/opening/contractopen.h"

#include <QColor>
#include <QObject>
#include <QString>

namespace kelvora::contracts {

class ContractOpener;
class frmSzerzModosito;

// Shows an opened contract in the contract window: empties what an opening fills, writes the
// opened values into the window's controls, and colours the fields that changed between two
// versions. Lives as a child of the window; the opener hands it what it read.
class OpenedContractView : public QObject {
    Q_OBJECT

  public:
    OpenedContractView(frmSzerzModosito* window, ContractOpener* opener);

    // The key of the last contract shown, as "0000000" (the documents' folder name).
    const QString& documentName() const { return documentName_; }
    // The marked fields' values as the window shows them.
    MarkedValues shownValues() const;
    // The background of marked fields.
    static QColor markedColour();

  private:
    void prepare();
    void apply(const OpenedContract& sz, const QVariant& kulcs, bool archiv);
    void clear();
    void fillFields(const OpenedContract& sz);
    void fillParties(const OpenedContract& sz);
    void fillAgents(const OpenedContract& sz);
    void fillOutsideData(const OutsideDataPanel& p);
    void fillPayments(const PaymentsView& b);
    void mark(const MarkedValues& before, bool archiv);

    frmSzerzModosito* window_;
    ContractOpener* opener_;
    MarkedValues before_;
    QString documentName_;
};

}  // namespace kelvora::contracts
