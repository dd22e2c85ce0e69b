/*
 * Shows a client's cheques or open invoices in a dialog and passes the chosen one back through the
 * session. BankTetelAzon selects the kind (1 for cheques) and BankTetelAzon2 the client; both must
 * be set before the dialog is created, because the constructor loads the list. Choosing overwrites
 * BankTetelAzon2 with the document's key, so the field means the client before and the document
 * after.
 */
#include "invoicing/notices/searchwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/notices/documentsearch.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::invoicing::notices {

FrmKivalaszt::FrmKivalaszt(QWidget* parent) : QDialog(parent) {
    // The dialog deletes itself on closing; the choice outlives it because it is kept in the
    // session.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(caption());
    auto* fo = new QVBoxLayout(this);
    FGData = new Racs(this);
    setControlName(FGData, QStringLiteral("FGData"));
    setArrayIndex(FGData, 0);
    FGData->setObjectName(QStringLiteral("FGData0"));
    FGData->setCols(9);
    FGData->setRows(1);
    fo->addWidget(FGData, 1);
    CmdB = new QPushButton(QStringLiteral("Kiválaszt"), this);
    setControlName(CmdB, QStringLiteral("CmdB"));
    CmdB->setObjectName(QStringLiteral("CmdB"));
    fo->addWidget(CmdB, 0, Qt::AlignRight);
    connect(CmdB, &QPushButton::clicked, this, [this] {
        guardAction(
            QStringLiteral("A kiválasztás közben hiba történt."), [this] { kivalaszt(); }, caption());
    });
    // A double click takes the same path as the button.
    connect(FGData, &Racs::dblClick, this, [this] {
        guardAction(
            QStringLiteral("A kiválasztás közben hiba történt."), [this] { kivalaszt(); }, caption());
    });
    guardAction(
        QStringLiteral("A lista betöltése közben hiba történt."), [this] { szamlaCsekkListaTolt(); },
        caption());
    resize(sizeHint().expandedTo(QSize(800, 300)));
}

// Both layouts use the same nine-column grid, so each table below needs exactly nine entries for
// the loop.
void FrmKivalaszt::szamlaCsekkListaTolt() {
    const Munkamenet& m = munkamenet();
    const bool csekk = m.BankTetelAzon == 1;
    struct Oszlop {
        const char* fejlec;
        const char* mezo;
        int szelesseg;
    };
    static const Oszlop kSzamla[] = {{"Szlaszám", "SZSZLASZAM", 1350},
                                     {"P.név", "PNEV", 2000},
                                     {"Sz. Kelt", "SZKELT", 1200},
                                     {"Sz. Telj", "SZTELJ", 1200},
                                     {"Sz. Fiz.hat.", "FIZHAT", 1200},
                                     {"Nettó", "NERT", 1200},
                                     {"ÁFA", "AFA", 1000},
                                     {"Pn.", "KOD", 600},
                                     {"Fiz.mód", "SZ1NEV", 1200}};
    // A cheque has only seven columns to show; two of zero width fill up the nine.
    static const Oszlop kCsekk[] = {{"Csekkszám", "CSEKK_AZON", 2000},
                                    {"Ügyfélkód", "UGYFELKOD", 1000},
                                    {"Név", "NEV", 2000},
                                    {"Cím", "CIM", 2000},
                                    {"Érték", "OSSZEG", 1200},
                                    {"Kiállítás", "KIALLITAS", 1200},
                                    {"Fiz.hat", "FIZHAT", 1200},
                                    {"", "AZON", 0},
                                    {"", "AZON", 0}};
    const Oszlop* oszlopok = csekk ? kCsekk : kSzamla;
    QStringList mezok;
    for (int c = 0; c < 9; ++c) {
        FGData->setTextMatrix(0, c, QString::fromUtf8(oszlopok[c].fejlec));
        FGData->setColWidthTwips(c, oszlopok[c].szelesseg);
        mezok << QString::fromUtf8(oszlopok[c].mezo);
    }
    db::Connection& conn = munkamenet().fo();
    lista_ = csekk ? chequesOfClient(conn, m.BankTetelAzon2) : openInvoicesOfClient(conn, m.BankTetelAzon2);
    // Leaves only the header row before the records are added.
    FGData->setRows(FGData->fixedRows());
    RacsToltesRekordbol(csekk ? 4 : 7, *FGData, lista_, mezok);
    lista_.moveFirst();
}

void FrmKivalaszt::kivalaszt() {
    // Grid row to record position; a header row gives a negative number and is not taken.
    const int r = FGData->row() - FGData->fixedRows();
    if (lista_.recordCount() > 0 && r >= 0 && r < lista_.recordCount()) {
        Munkamenet& m = munkamenet();
        // The key is read by column name because the two queries differ in their columns; both
        // have to deliver AZON.
        m.BankTetelAzon2 = lista_.at(r, QStringLiteral("AZON")).toInt();
        // Column 0 is the invoice number or the cheque's payment id, depending on the kind listed.
        m.KivalasztottFajl = FGData->textMatrix(r + FGData->fixedRows(), 0);
    }
    accept();
}

void registerSearchWindow() {
    WindowRegistry::registerForm(
        FrmKivalaszt::formName(), [] { return new FrmKivalaszt; }, true);
}

}  // namespace kelvora::invoicing::notices
