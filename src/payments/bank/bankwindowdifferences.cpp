// The bank windows' payer lists and list exports: the older window's payer balance list of the
// current item, the difference list with a payer's bank history and its print, and the exports of
// the difference tab of both windows.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/differences.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QComboBox>

namespace kelvora::payments {

// Gathers the item selected in grid 1 and the editor's choices into one request and lets
// payerBalanceList decide the rows for grid 4. The marks and TxtKimenő are set before
// KijeloltOsszegSzamol runs at the end, so the sum is worked out on the refilled grid.
void BankWindow::TetelBefizetoEgyenlegTolt() {
    PayerListRequest r;
    // Record 0 sits in grid row 1 below the heading, so a current row of 0 gives -1 and counts as
    // no item.
    const int row = grid(1)->row() - 1;
    r.hasItems = items_.recordCount() > 0 && row >= 0;
    r.newItem = ujFelvitel_ != 0;
    // A new item, or no selected row, is passed as -1, so the request never carries the id of an
    // item that merely happens to be highlighted.
    r.item = !r.newItem && r.hasItems ? currentItem() : -1;
    r.editing = allapot_ == 1;
    if (r.hasItems) {
        r.storedAmount = items_.at(row, QStringLiteral("Osszeg")).toDouble();
        r.storedTitle = items_.at(row, QStringLiteral("Jogcim")).toInt();
        const QVariant e = items_.at(row, QStringLiteral("ertek"));
        // A null class becomes 0 and so cannot pass the test for class 1 further down.
        r.storedClass = e.isNull() ? 0 : legacy::toInt32(e.toDouble());
    }
    r.chosenTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    r.chosenClass = legalTitleClass();
    auto* insurers = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
    r.insurerShown = !insurers->isHidden();
    r.insurer = insurers->currentText();
    if (auto* c = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))) r.client = c->text();

    // The payee's name and address fields show only while editing with class 4 chosen; every other
    // combination hides them again.
    const bool payee = r.editing && r.chosenClass == 4;
    for (const char* n : {"TxtNév", "TxtVáros", "TxtIrsz", "TxtUtca"})
        if (QWidget* w = form_->control(QString::fromUtf8(n))) w->setVisible(payee);

    db::ResultSet rs = payerBalanceList(munkamenet().fo(), r);
    // For a stored class 1 the insurer box follows the first payer row. The flag and the signal
    // blocker both last to the end of this block, so setting the box here does not act like a
    // choice by the user. A name missing from the box gives index -1, which leaves it with no
    // selection.
    if (r.hasItems && rs.recordCount() > 0 && r.storedClass == 1) {
        ScopedValue<bool> quiet(comboQuiet_, true);
        const QSignalBlocker block(insurers);
        insurers->setCurrentIndex(insurers->findText(rs.at(0, QStringLiteral("biztosito")).toString()));
    }
    // The eighth field lands in column 7, the one copied to TxtKimenő below: kulonbseg while
    // editing, nulla otherwise.
    fillGrid(4, rs,
             {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("oszlop2"),
              QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
              QStringLiteral("KIVALASZT"), r.editing ? QStringLiteral("kulonbseg") : QStringLiteral("nulla")},
             4);
    Racs* g = grid(4);
    // Column 6 holds KIVALASZT; a row whose value is "A" is marked, and any other value passes
    // false.
    for (int i = g->fixedRows(); i < g->rows(); ++i) setMark(4, i, g->textMatrix(i, 6) == QLatin1String("A"));
    if (g->rows() <= g->fixedRows())
        form_->setValue(QStringLiteral("TxtKimenő"), QString());
    else
        form_->setValue(QStringLiteral("TxtKimenő"), cell(4, 7));
    KijeloltOsszegSzamol();
}

// A date that does not parse leaves its bound as DifferenceFilter starts it, so a blank or
// mistyped field raises no error here.
DifferenceFilter BankWindow::differenceFilter() const {
    DifferenceFilter f;
    f.cheque = form_->value(QStringLiteral("TxtCsk")).toString();
    if (auto d = legacy::parseDate(form_->value(QStringLiteral("TxtHatárnap")).toString())) f.from = *d;
    if (auto d = legacy::parseDate(form_->value(QStringLiteral("TxtHatárnap1")).toString())) f.to = *d;
    return f;
}

// Both windows fill the same nine places of grid 5, but from different queries and field names.
// The newer window keeps its result in the session and stops there; the older one keeps it in
// differences_ and goes on to the payer's history.
void BankWindow::Command2_Click() {
    if (kind_ == BankWindowKind::Newer) {
        Munkamenet& m = munkamenet();
        m.MegosztottRekordhalmaz = chequeBalanceList(m.fo(), differenceFilter());
        fillGrid(5, m.MegosztottRekordhalmaz,
                 {QStringLiteral("ugnev"), QStringLiteral("Módozat"), QStringLiteral("rendszam"),
                  QStringLiteral("biztneve"), QStringLiteral("csekkazon"), QStringLiteral("befiz"),
                  QStringLiteral("elutalt"), QStringLiteral("egyenleg"), QStringLiteral("ajszam")},
                 11);
        return;
    }
    // Must be stored before the history is filled, because BefizetoTortenetTolt looks up the payer
    // in differences_ by the row of grid 5.
    differences_ = differenceList(munkamenet().fo(), differenceFilter());
    fillGrid(5, differences_,
             {QStringLiteral("szerzodoneve"), QStringLiteral("modozat"), QStringLiteral("rendszam"),
              QStringLiteral("biztosito"), QStringLiteral("oszlop2"), QStringLiteral("pos"),
              QStringLiteral("neg"), QStringLiteral("egyenleg"), QStringLiteral("ajanlatszam")},
             11);
    BefizetoTortenetTolt();
}

// Turns the current row of grid 5 into a record of differences_: with one fixed row, grid row 3 is
// record 2. Outside the list the identifier is empty, yet the query still runs and grid 6 is
// refilled, so it does not keep the previous payer's rows.
void BankWindow::BefizetoTortenetTolt() {
    const Racs* g = grid(5);
    const int row = g->row() - g->fixedRows();
    const QString identifier = differences_.recordCount() > 0 && row >= 0 && row < differences_.recordCount()
                                   ? differences_.at(row, QStringLiteral("oszlop2")).toString()
                                   : QString();
    db::ResultSet rs = payerHistory(munkamenet().fo(), identifier, differenceFilter());
    fillGrid(6, rs,
             {QStringLiteral("bnev"), QStringLiteral("kiv"), QStringLiteral("biztosito"),
              QStringLiteral("erteknap"), QStringLiteral("dijeloleg"), QStringLiteral("elutaltosszeg")},
             4);
}

void BankWindow::Command3_Click() {
    if (kind_ != BankWindowKind::Older) return;
    guardAction(
        QStringLiteral("Hiba történt a nyomtatás közben."),
        [this] {
            Munkamenet& m = munkamenet();
            const DifferenceFilter f = differenceFilter();
            // Despite its name, KivalasztottFajl carries the text of the date range here. It and
            // SzamlaAzonAtadas are session values, set before the report is opened.
            m.KivalasztottFajl = differenceDateText(f);
            const bool every = form_->value(QStringLiteral("CheckBox1")).toBool();
            m.SzamlaAzonAtadas = every ? 1 : 0;
            reports::ReportRequest r;
            r.code = 506;
            // A missing date is left out of the report's fields instead of being passed as an
            // invalid one.
            if (f.from.isValid()) r.fields.insert(QStringLiteral("TxtHatárnap"), f.from);
            if (f.to.isValid()) r.fields.insert(QStringLiteral("TxtHatárnap1"), f.to);
            r.fields.insert(QStringLiteral("OsszesTetel"), every ? 1 : 0);
            r.caller = this;
            reports::openReport(r);
        },
        caption(kind_));
}

// 21 and 22 pick an export by window, so 22 in the older window gives DifferencesOlder; any other
// number, such as the 0 from Command5_Click, stays with StatementItems.
void BankWindow::bankExport(int which) {
    const bool older = kind_ == BankWindowKind::Older;
    BankExport e = BankExport::StatementItems;
    if (which == 21) e = older ? BankExport::WithoutOfferOlder : BankExport::WithoutOfferNewer;
    if (which == 22) e = older ? BankExport::DifferencesOlder : BankExport::DifferencesNewer;
    runBankExport(munkamenet().fo(), e, differenceFilter());
}

void BankWindow::Command5_Click() {
    guardAction(
        QStringLiteral("Hiba történt az exportálás közben."), [this] { bankExport(0); }, caption(kind_));
}

// True while TetelBefizetoEgyenlegTolt sets the insurer itself, which lets a caller tell that from
// a user's choice.
bool BankWindow::insurerChoiceQuiet() const {
    return comboQuiet_;
}

}  // namespace kelvora::payments
