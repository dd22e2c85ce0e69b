/*
 * Keeps the invoice list, the boxes of the chosen row and its detail lines in step, and carries an
 * edit from button to database. fillGrid() reads rows_, showRow() copies one of them into the
 * boxes, fields() gathers the boxes again and command() passes them to szamlaMentes. The edit's
 * progress lives in the shared EditorState: mod() says a row is being edited, UjSzerzodes that it
 * is new, StornozottSzlaId which row a storno belongs to. Since showRow() indexes rows_ and obeys
 * UjSzerzodes, both must be up to date before it is called.
 */
#include "contracts/editor/tabs/invoicestab.h"

#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"

#include <QComboBox>
#include <QLineEdit>

namespace kelvora::contracts {

InvoicesTab::InvoicesTab(const EditorTabContext& context, QObject* parent) : EditorTab(context, parent) {
    connect(v<Racs>(QStringLiteral("FGData(4)")), &Racs::rowColChange, this, [this] {
        // While a grid is being filled the current row may not match rows_ yet, so the signal is
        // dropped; command() and readRowAgain() call showRow() themselves after fillGrid().
        if (state().racsToltes()) return;
        guardAction(
            QStringLiteral("Hiba történt a számla betöltésekor."), [&] { showRow(); }, title());
        refreshButtons();
    });
    // textChanged also fires when code sets the text, so the amount follows showRow() and
    // command() as well as typing.
    for (const char* m : {"TxtSzlaÖsszeg", "TxtJÁrfolyam", "TxtSzlaJutalék"})
        connect(v<QLineEdit>(QString::fromUtf8(m)), &QLineEdit::textChanged, this, [this] { amountRule(); });
    // The comparison is by list position: with CmbSzValuta at 0, moving CmbJValuta to 1 puts the
    // rate to 1, while moving it to 0 leaves the rate alone. Code that selects the currency
    // triggers this too, so a stored rate has to be written after both currencies.
    connect(v<QComboBox>(QStringLiteral("CmbJValuta")), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != v<QComboBox>(QStringLiteral("CmbSzValuta"))->currentIndex())
            v<QLineEdit>(QStringLiteral("TxtJÁrfolyam"))->setText(QStringLiteral("1"));
    });
}

void InvoicesTab::fillGrid() {
    EditorState& a = state();
    // Without an open contract the key -1 is queried in place of szerzodesKulcs, which may still
    // hold an earlier value.
    rows_ = szamlaSorok(munkamenet().fo(), a.SzerzodesMegnyitva ? a.szerzodesKulcs : QVariant(-1));
    GridFillGuard or_(a);
    RacsToltesRekordbol(
        4, *v<Racs>(QStringLiteral("FGData(4)")), rows_,
        {QStringLiteral("szlaszam"), QStringLiteral("idoszaktol"), QStringLiteral("idoszakig"),
         QStringLiteral("osszeg"), QStringLiteral("kod"), QStringLiteral("jutszaz"),
         QStringLiteral("jutosszeg"), QStringLiteral("kszla"), QStringLiteral("st")});
}

void InvoicesTab::showRow() {
    const int sor = currentRow(QStringLiteral("FGData(4)"));
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n)); };
    // UjSzerzodes forces the empty boxes even though a row is still chosen in the grid; the range
    // check covers a current row outside rows_.
    if (rows_.recordCount() == 0 || state().UjSzerzodes || sor < 0 || sor >= rows_.recordCount()) {
        t("TxtSzlaszám")->clear();
        t("TxtIdőszaktól")->clear();
        t("TxtIdőszakig")->clear();
        t("TxtSzlaÖsszeg")->setText(QStringLiteral("0"));
        t("TxtSzlaJutalék")->setText(QStringLiteral("0"));
        t("TxtSzlaJutalékösszeg")->setText(QStringLiteral("0"));
        // CmbSzValuta goes first: once it is at -1, CmbJValuta changing to -1 compares equal and
        // does not put the rate to 1.
        v<QComboBox>(QStringLiteral("CmbSzValuta"))->setCurrentIndex(-1);
        v<QComboBox>(QStringLiteral("CmbJValuta"))->setCurrentIndex(-1);
        t("TxtJÁrfolyam")->clear();
        v<Racs>(QStringLiteral("FGData(0)"))->setRows(1);
        return;
    }
    auto e = [&](const char* mezo) { return decimalPointText(rows_.at(sor, QString::fromUtf8(mezo))); };
    t("TxtSzlaszám")->setText(e("szlaszam"));
    t("TxtIdőszaktól")->setText(e("idoszaktol"));
    t("TxtIdőszakig")->setText(e("idoszakig"));
    t("TxtSzlaÖsszeg")->setText(e("osszeg"));
    t("TxtSzlaJutalék")->setText(e("jutszaz"));
    const QVariant valuta = rows_.at(sor, QStringLiteral("valuta"));
    const QVariant jvaluta = rows_.at(sor, QStringLiteral("jvaluta"));
    // A null currency is looked up as -1, not as the 0 that toInt() would give.
    KomboItemDataKivalaszt(control(QStringLiteral("CmbSzValuta")), valuta.isNull() ? -1 : valuta.toInt());
    KomboItemDataKivalaszt(control(QStringLiteral("CmbJValuta")), jvaluta.isNull() ? -1 : jvaluta.toInt());
    // Written after the currencies, whose change may have put the rate to 1, and before the
    // commission amount, which this line makes amountRule() recompute.
    t("TxtJÁrfolyam")->setText(e("arfolyam"));
    t("TxtSzlaJutalékösszeg")->setText(e("jutosszeg"));
    db::ResultSet sorai = szamlaSzamlaSorai(munkamenet().fo(), rows_.at(sor, QStringLiteral("id")));
    GridFillGuard or_(state());
    RacsToltesRekordbol(4, *v<Racs>(QStringLiteral("FGData(0)")), sorai,
                        {QStringLiteral("szlaszam"), QStringLiteral("szkelt"), QStringLiteral("sztelj"),
                         QStringLiteral("bert")});
}

void InvoicesTab::amountRule() {
    // runs on every change of the three boxes, also while a row is shown (the stored commission
    // is written last and stays)
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n)); };
    // The corrected rate must itself come back from arfolyamIgazit unchanged, otherwise the
    // setText below would call this rule without end.
    const QString arf = arfolyamIgazit(t("TxtJÁrfolyam")->text());
    if (arf != t("TxtJÁrfolyam")->text()) {
        t("TxtJÁrfolyam")->setText(arf);  // runs this rule again with the rate in place
        return;
    }
    t("TxtSzlaJutalékösszeg")
        ->setText(jutalekOsszeg(arf, t("TxtSzlaÖsszeg")->text(), t("TxtSzlaJutalék")->text()));
}

// Drops the edit state before reading, because showRow() would show empty boxes while UjSzerzodes
// is set. Ids are compared as text, so the variants need not have the same type. When the id is
// gone, the boxes show whatever row is current and row_ keeps its earlier content.
bool InvoicesTab::readRowAgain(const QVariant& id) {
    state().StornozottSzlaId = 0;
    state().setMod(mod::Nyugalom);
    state().UjSzerzodes = false;
    fillGrid();
    int sor = -1;
    for (int r = 0; r < rows_.recordCount(); ++r)
        if (rows_.at(r, QStringLiteral("id")).toString() == id.toString()) sor = r;
    auto* racs = v<Racs>(QStringLiteral("FGData(4)"));
    // Result rows count from 0 and grid rows include the fixed ones: with one fixed row, result
    // row 2 is grid row 3.
    if (sor >= 0) racs->setRow(sor + racs->fixedRows());
    showRow();
    // Loaded after showRow(), since editorValues takes its values from the boxes and these must
    // already show the row read again.
    if (sor >= 0) row_.load(rows_, sor, editorValues(row_, fieldForm()));
    refreshButtons();
    return sor >= 0;
}

namespace {
// The box of the tab that shows a member of InvoiceFields.
QString invoiceBox(const QString& member) {
    // A member missing here gives an empty name, so each one that szamlaHibasMezo can report needs
    // its entry.
    static const QHash<QString, QString> boxes = {
        {QStringLiteral("szlaszam"), QStringLiteral("TxtSzlaszám")},
        {QStringLiteral("idoszaktol"), QStringLiteral("TxtIdőszaktól")},
        {QStringLiteral("idoszakig"), QStringLiteral("TxtIdőszakig")},
        {QStringLiteral("osszeg"), QStringLiteral("TxtSzlaÖsszeg")},
        {QStringLiteral("jutszaz"), QStringLiteral("TxtSzlaJutalék")},
        {QStringLiteral("valuta"), QStringLiteral("CmbSzValuta")}};
    return boxes.value(member);
}
}  // namespace

// Takes the texts as typed, unchecked, and the currencies as item data, not as list positions;
// szamlaEllenorzes judges the result.
InvoiceFields InvoicesTab::fields() const {
    InvoiceFields m;
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n))->text(); };
    m.szlaszam = t("TxtSzlaszám");
    m.idoszaktol = t("TxtIdőszaktól");
    m.idoszakig = t("TxtIdőszakig");
    m.osszeg = t("TxtSzlaÖsszeg");
    m.jutszaz = t("TxtSzlaJutalék");
    m.jutosszeg = t("TxtSzlaJutalékösszeg");
    m.arfolyam = t("TxtJÁrfolyam");
    m.valuta = KomboItemDataOlvas(control(QStringLiteral("CmbSzValuta")));
    m.jvaluta = KomboItemDataOlvas(control(QStringLiteral("CmbJValuta")));
    return m;
}

void InvoicesTab::updateButtons() {
    bool storno = false;
    const int sor = currentRow(QStringLiteral("FGData(4)"));
    // A null kszlaid converts to 0 and so counts the same as a stored 0.
    if (sor >= 0 && sor < rows_.recordCount()) storno = rows_.at(sor, QStringLiteral("kszlaid")).toInt() != 0;
    const InvoiceButtons g = szamlaGombok(state().SzerzodesMegnyitva, rows_.recordCount() > 0, storno);
    control(QStringLiteral("CmdB(1)"))->setEnabled(g.uj);
    control(QStringLiteral("CmdB(2)"))->setEnabled(g.modosit);
    control(QStringLiteral("CmdB(4)"))->setEnabled(g.torol);
    control(QStringLiteral("CmdB(8)"))->setEnabled(g.storno);
}

void InvoicesTab::command(int index) {
    const int sor = currentRow(QStringLiteral("FGData(4)"));
    const bool vanSor = sor >= 0 && sor < rows_.recordCount();
    // Taken before any case refills the grid, so the store and the reload in case 5 keep
    // addressing the same row even if its position in rows_ changes.
    const QVariant id = vanSor ? rows_.at(sor, QStringLiteral("id")) : QVariant();
    EditorState& a = state();
    switch (index) {
        case 1: {
            a.setMod(mod::Szamla);
            // Set before showRow(), which then empties the boxes instead of showing the chosen
            // row.
            a.UjSzerzodes = true;
            a.StornozottSzlaId = 0;
            showRow();
            row_.clear();
            guardAction(
                QStringLiteral("Hiba történt a módozat jutalékának olvasásakor."),
                [&] {
                    const QString szazalek = modozatJutalekSzazalek(
                        munkamenet().fo(), KomboItemDataOlvas(control(QStringLiteral("ModozatC"))));
                    // Written after showRow() has put the percentage to 0; an empty answer leaves
                    // that 0 in place.
                    if (!szazalek.isEmpty())
                        v<QLineEdit>(QStringLiteral("TxtSzlaJutalék"))->setText(szazalek);
                },
                title());
            refreshButtons();
            control(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        }
        case 2:
            if (!vanSor) return;
            a.setMod(mod::Szamla);
            refreshButtons();
            // the row as listed: its version and its boxes as they show it
            row_.load(rows_, sor, editorValues(row_, fieldForm()));
            control(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        case 4:
            if (!vanSor || !askYesNo(szamlaTorlesKerdes(), title())) return;
            guardAction(
                QStringLiteral("Hiba történt a számla törlésekor."),
                [&] {
                    // A returned text means the deletion was refused: it is shown, and the list
                    // and boxes stay as they were.
                    if (const auto hiba = szamlaTorles(munkamenet().fo(), id)) {
                        showMessage(*hiba, title(), Icon::Critical);
                        return;
                    }
                    fillGrid();
                    showRow();
                },
                title());
            refreshButtons();
            break;
        case 5: {
            if (a.mod() != mod::Szamla) return;
            const InvoiceFields m = fields();
            // Checked once before storing starts, so a plain typing error leaves the edit open
            // with the focus on the faulty box.
            if (const auto hiba = szamlaEllenorzes(m)) {
                showMessage(*hiba, title(), Icon::Critical);
                focusField(control(invoiceBox(szamlaHibasMezo(m))));
                return;
            }
            // Becomes true only after szamlaMentes has returned; a failed check, an error or an
            // abandoned store leaves the edit open with its typing.
            bool kesz = false;
            guardAction(
                QStringLiteral("Hiba történt a számla mentésekor."),
                [&] {
                    // another workstation's change of the row since it was listed: asked, and on Yes
                    // the row as stored, in a change of it with the boxes she changed put back
                    storeKeepingTyping(row_, &fieldForm(),
                                       {.store =
                                            [&] {
                                                // the boxes as they stand at each store: after a
                                                // refusal her values over the row as stored, checked
                                                // together
                                                const InvoiceFields mezok = fields();
                                                if (const auto hiba = szamlaEllenorzes(mezok)) {
                                                    showMessage(*hiba, title(), Icon::Critical);
                                                    focusField(control(invoiceBox(szamlaHibasMezo(mezok))));
                                                    return;
                                                }
                                                // A null id marks a new row. UjSzerzodes is read at
                                                // the moment of storing, because readRowAgain() may
                                                // have cleared it since the button was pressed.
                                                szamlaMentes(
                                                    munkamenet().fo(), a.szerzodesKulcs, row_.over(mezok),
                                                    a.UjSzerzodes ? QVariant() : id, a.StornozottSzlaId);
                                                kesz = true;
                                            },
                                        .reload = [&] { return readRowAgain(id); },
                                        .resume = [&] { command(2); }},
                                       title(), control(QStringLiteral("CmdB(5)"))->window());
                },
                title());
            if (!kesz) return;
            // The edit state is cleared outside the guarded reload, and before it, so that
            // showRow() shows a stored row rather than empty boxes.
            a.UjSzerzodes = false;
            a.StornozottSzlaId = 0;
            a.setMod(mod::Nyugalom);
            guardAction(
                QStringLiteral("Hiba történt a számlák betöltésekor."),
                [&] {
                    fillGrid();
                    showRow();
                },
                title());
            refreshButtons();
            break;
        }
        case 6:
            a.setMod(mod::Nyugalom);
            a.StornozottSzlaId = 0;
            // Cleared before showRow(), which brings back the chosen row's stored values over the
            // typing.
            a.UjSzerzodes = false;
            guardAction(
                QStringLiteral("Hiba történt a számla betöltésekor."), [&] { showRow(); }, title());
            refreshButtons();
            break;
        case 8: {
            if (!vanSor) return;
            // Starts as false, so a storno begins only on a positive answer from stornozhato.
            bool lehet = false;
            guardAction(
                QStringLiteral("Hiba történt a számla olvasásakor."),
                [&] { lehet = stornozhato(munkamenet().fo(), id); }, title());
            if (!lehet) {
                showMessage(marStornozva(), title(), Icon::Critical);
                return;
            }
            a.setMod(mod::Szamla);
            a.UjSzerzodes = true;
            // The storno is stored by case 5 as a new row carrying this id. showRow() is not
            // called here: period, percentage, currencies and rate stay as copied from the chosen
            // row, and only the number and the amount are emptied.
            a.StornozottSzlaId = id.toInt();
            row_.clear();
            v<QLineEdit>(QStringLiteral("TxtSzlaszám"))->clear();
            v<QLineEdit>(QStringLiteral("TxtSzlaÖsszeg"))->setText(QStringLiteral("0"));
            refreshButtons();
            control(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        }
        default:
            break;
    }
}

}  // namespace kelvora::contracts
