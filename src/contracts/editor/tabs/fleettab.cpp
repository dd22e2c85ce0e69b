/*
 * Lists and edits the vehicle lines of a fleet contract. fillGrid() reads the lines into lines_
 * and the grid, showLine() copies the chosen line into the boxes, and fields() collects the boxes
 * again for saving. command() runs the buttons as a small state machine: new and change go from
 * mode Nyugalom to Flotta, save and cancel go back. UjSzerzodes in the shared state marks a new
 * line while in Flotta. line_ keeps the line as it was listed, so that a save can notice a change
 * made elsewhere.
 */
#include "contracts/editor/tabs/fleettab.h"

#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::contracts {

namespace {
// The order is that of the columns jarmuAdatok returns: readVehicle() writes column i into box i.
// Its loop has the count 9 written in, so a box added here needs that changed too.
const char* const kVehicleFields[] = {"TxtG_Alvaz", "TxtG_Fajta",      "TxtG_Típus",
                                      "TxtG_Érték", "TxtG_Ccm",        "TxtG_SzSzem",
                                      "TxtG_Gyev",  "TxtG_Teherbiras", "TxtForgHely"};
}  // namespace

FleetTab::FleetTab(const EditorTabContext& context, QObject* parent) : EditorTab(context, parent) {
    auto* rendszam = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    rendszam->setColumnCount(2);
    // Column 1 carries the vehicle's id, which value() returns; its width of 0 pt hides it,
    // leaving the plate in column 0 visible.
    rendszam->setBoundColumn(1);
    rendszam->setTextColumn(0);
    rendszam->setColumnWidths(QStringLiteral("80 pt;0 pt"));
    // Choosing a picker row loads the vehicle's boxes, so code that sets the list index relies on
    // this to fill them.
    connect(rendszam, &TobboszlopKombo::listIndexChanged, this, [this] {
        guardAction(
            QStringLiteral("Hiba történt a gépjármű betöltésekor."), [&] { readVehicle(); }, title());
    });
    connect(rendszam, &TobboszlopKombo::keyDown, this, [this, rendszam](qint16& code, qint16&) {
        if (code != 13) return;
        guardAction(
            QStringLiteral("Hiba történt a gépjárművek keresésekor."),
            [&] {
                // Only the text before the cursor is searched, or the whole text when the cursor
                // is at the start. With "ABC123" and selStart 3 the search is for "ABC"; with
                // selStart 0 it is for "ABC123".
                const int p = rendszam->selStart();
                const db::ResultSet rs = jarmuKereses(
                    munkamenet().fo(), rendszam->text().left(p > 0 ? p : rendszam->text().size()));
                QVector<QVector<QVariant>> sorok;
                // jarmuKereses returns the id first and the plate second, the reverse of the
                // picker's columns, so the two are swapped here. vehiclePlate's rows already have
                // the picker's order.
                for (const auto& r : rs.rows())
                    sorok.append({r.value(1), r.value(0).isNull() ? QVariant(QString()) : r.value(0)});
                // The searched text is taken before setRows and setListIndex, which can replace
                // what the picker shows; its length is needed afterwards for the selection.
                const QString gepelt = rendszam->text().left(p > 0 ? p : rendszam->text().size());
                rendszam->setRows(sorok);
                if (!sorok.isEmpty()) rendszam->setListIndex(0);
                rendszam->setSelStart(0);
                rendszam->setSelLength(int(gepelt.size()));
            },
            title());
    });
    connect(v<Racs>(QStringLiteral("FGData(1)")), &Racs::rowColChange, this, [this] {
        // While the grid is being filled the current row may not match lines_ yet, so nothing is
        // shown until the fill is over.
        if (state().racsToltes()) return;
        showLine();
        refreshButtons();
    });
    for (int i : {3, 7, 8, 9, 10, 11})
        connect(v<QPushButton>(QStringLiteral("Cmm(%1)").arg(i)), &QPushButton::clicked, this, [this, i] {
            // every action button of the window gives the offer number box back, which a load
            // leaves disabled
            control(QStringLiteral("txtSorszam"))->setEnabled(true);
            command(i);
        });
}

void FleetTab::fillGrid() {
    EditorState& a = state();
    // Without an open contract the query runs with key -1. Grid rows and records in lines_ share
    // one order, which currentRow() depends on to index lines_.
    lines_ = flottaSorok(munkamenet().fo(), a.SzerzodesMegnyitva ? a.szerzodesKulcs : QVariant(-1));
    GridFillGuard or_(a);
    RacsToltesRekordbol(4, *v<Racs>(QStringLiteral("FGData(1)")), lines_,
                        {QStringLiteral("rendszam"), QStringLiteral("edij"), QStringLiteral("kezdet"),
                         QStringLiteral("storno"), QStringLiteral("onreszszaz"), QStringLiteral("onreszft"),
                         QStringLiteral("lizingazon"), QStringLiteral("lejar")});
}

void FleetTab::showLine() {
    const int sor = currentRow(QStringLiteral("FGData(1)"));
    FleetLineFields m;
    // A new line counts as empty even though a grid row is still current; otherwise the boxes
    // would start with that row's values.
    const bool ures =
        lines_.recordCount() == 0 || state().UjSzerzodes || sor < 0 || sor >= lines_.recordCount();
    if (ures) {
        v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"))->clear();
        v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"))->setText(QString());
        for (const char* j : kVehicleFields) v<QLineEdit>(QString::fromUtf8(j))->clear();
    } else {
        m = flottaMezokSorbol(lines_, sor);
        showVehicle(m.jarmu);
    }
    const QPair<const char*, QString> mezok[] = {
        {"TxtG_Díj", m.edij},          {"TxtG_Kezd", m.kezdet},
        {"TxtG_storno", m.storno},     {"TxtG_OnreszSz", m.onreszszaz},
        {"TxtG_OnreszFt", m.onreszft}, {"TxtG_Lizing", m.lizingazon},
        {"TxtG_Lejarat", m.lejar},     {"TxtG_Megj", m.megj},
        {"TxtBelsőKtv", m.bKtvszam}};
    // In the empty case m is still default-constructed, so this same loop blanks the line's own
    // boxes.
    for (const auto& [nev, ertek] : mezok) v<QLineEdit>(QString::fromUtf8(nev))->setText(ertek);
}

void FleetTab::showVehicle(const QVariant& id) {
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    const db::ResultSet rs = vehiclePlate(munkamenet().fo(), id);
    QVector<QVector<QVariant>> sorok;
    for (const auto& r : rs.rows()) sorok.append({r.value(0), r.value(1)});
    k->setRows(sorok);
    k->setListIndex(sorok.isEmpty() ? -1 : 0);
    // An unknown vehicle leaves the picker without rows, and readVehicle() is called directly so
    // that the boxes are blanked without depending on an index change.
    if (sorok.isEmpty()) readVehicle();
}

// Fills the picker with the given vehicles, leaving out null ids and repeats, and keeps the
// current choice if it is among them. Ids are compared as text: 12 and "12" give one row, and 12
// with a null also gives one.
void FleetTab::offerVehicles(const QVariantList& ids) {
    QVector<QVector<QVariant>> sorok;
    for (const QVariant& id : ids) {
        if (id.isNull()) continue;
        bool megvan = false;
        for (const auto& s : sorok) megvan = megvan || s.value(1).toString() == id.toString();
        if (megvan) continue;
        const db::ResultSet rs = vehiclePlate(munkamenet().fo(), id);
        for (const auto& r : rs.rows()) sorok.append({r.value(0), r.value(1)});
    }
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    // Read before setRows replaces the list, as the choice is found again by its id and not by its
    // old position.
    const QVariant valasztott = k->listIndex() >= 0 ? k->value() : QVariant();
    k->setRows(sorok);
    int i = -1;
    for (int r = 0; r < sorok.size(); ++r)
        if (sorok[r].value(1).toString() == valasztott.toString()) i = r;
    k->setListIndex(i);
}

// Lists the lines afresh after a refused save and makes the line with this id current again. Mode
// and UjSzerzodes are reset first, because showLine() would show empty boxes for a new line.
// Returns false when the id is no longer among the lines; line_ is then not reloaded.
bool FleetTab::readLineAgain(const QVariant& id) {
    state().setMod(mod::Nyugalom);
    state().UjSzerzodes = false;
    fillGrid();
    int sor = -1;
    for (int r = 0; r < lines_.recordCount(); ++r)
        if (lines_.at(r, QStringLiteral("szid")).toString() == id.toString()) sor = r;
    auto* racs = v<Racs>(QStringLiteral("FGData(1)"));
    // The reverse of currentRow(): with one fixed row, record 2 is grid row 3.
    if (sor >= 0) racs->setRow(sor + racs->fixedRows());
    showLine();
    // Loaded after showLine(), since editorValues takes its values from the form and they must be
    // those of the stored line.
    if (sor >= 0) line_.load(lines_, sor, editorValues(line_, fieldForm()));
    refreshButtons();
    return sor >= 0;
}

void FleetTab::readVehicle() {
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    db::ResultSet rs;
    // With an empty picker the query is skipped and rs stays without records, which blanks the
    // nine boxes below.
    if (k->listCount() > 0)
        rs = jarmuAdatok(munkamenet().fo(), k->listIndex() >= 0 ? k->value() : QVariant());
    for (int i = 0; i < 9; ++i)
        v<QLineEdit>(QString::fromUtf8(kVehicleFields[i]))
            ->setText(rs.recordCount() ? decimalPointText(rs.at(0, i)) : QString());
}

FleetLineFields FleetTab::fields() const {
    FleetLineFields m;
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    // A plate typed without choosing a picker row gives a null vehicle; the typed text itself
    // isn't used.
    m.jarmu = k->listIndex() >= 0 ? k->value() : QVariant();
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n))->text(); };
    m.edij = t("TxtG_Díj");
    m.kezdet = t("TxtG_Kezd");
    m.storno = t("TxtG_storno");
    m.onreszszaz = t("TxtG_OnreszSz");
    m.onreszft = t("TxtG_OnreszFt");
    m.lizingazon = t("TxtG_Lizing");
    m.lejar = t("TxtG_Lejarat");
    m.megj = t("TxtG_Megj");
    m.bKtvszam = t("TxtBelsőKtv");
    return m;
}

void FleetTab::updateButtons() {
    const FleetButtons g = flottaGombok(state().SzerzodesMegnyitva, lines_.recordCount() > 0);
    control(QStringLiteral("Cmm(7)"))->setEnabled(g.uj);
    control(QStringLiteral("Cmm(8)"))->setEnabled(g.modosit);
    control(QStringLiteral("Cmm(3)"))->setEnabled(g.modosit);
}

void FleetTab::command(int index) {
    EditorState& a = state();
    const int m = a.mod();
    switch (index) {
        case 7:
            if (m != mod::Nyugalom || !a.SzerzodesMegnyitva) return;
            a.setMod(mod::Flotta);
            // Set before showLine(), which blanks the boxes because of it.
            a.UjSzerzodes = true;
            showLine();
            // A new line has no stored version to compare with, so the one kept from an earlier
            // change is dropped.
            line_.clear();
            refreshButtons();
            break;
        case 8: {
            const int sor = currentRow(QStringLiteral("FGData(1)"));
            if (m != mod::Nyugalom || lines_.recordCount() == 0) return;
            a.setMod(mod::Flotta);
            refreshButtons();
            // the line as listed: its version and its boxes as the panel shows them
            line_.load(lines_, sor, editorValues(line_, fieldForm()));
            break;
        }
        case 9: {
            if (m != mod::Flotta) return;
            FleetLineFields f = fields();
            const int sor = currentRow(QStringLiteral("FGData(1)"));
            // A null id stands for a new line; for an existing one the id is taken from the listed
            // record.
            const QVariant id = a.UjSzerzodes || sor < 0 || sor >= lines_.recordCount()
                                    ? QVariant()
                                    : lines_.at(sor, QStringLiteral("szid"));
            // Becomes true only after flottaMentes returns, so a failed check, an error or a
            // refused save leaves it false.
            bool kesz = false;
            guardAction(
                QStringLiteral("Hiba történt a gépjármű mentésekor."),
                [&] {
                    if (auto* belso = qobject_cast<QCheckBox*>(control(QStringLiteral("Chck")));
                        belso && belso->isChecked())
                        for (const QString& w : flottaFigyelmeztetesek(munkamenet().fo(), f, id))
                            showMessage(w, title(), Icon::Critical);
                    if (const auto hiba = flottaEllenorzes(f)) {
                        showMessage(*hiba, title(), Icon::Critical);
                        focusField(control(flottaHibasMezo(f)));
                        return;
                    }
                    // another workstation's change of the line since it was listed: asked, and on
                    // Yes the line as stored, in a change of it with the boxes she changed put back
                    storeKeepingTyping(
                        line_, &fieldForm(),
                        {.store =
                             [&] {
                                 // the boxes as they stand at each store: after a refusal her
                                 // values over the line as stored, checked together
                                 f = fields();
                                 if (const auto hiba = flottaEllenorzes(f)) {
                                     showMessage(*hiba, title(), Icon::Critical);
                                     focusField(control(flottaHibasMezo(f)));
                                     return;
                                 }
                                 flottaMentes(munkamenet().fo(), a.szerzodesKulcs, line_.over(f), id);
                                 kesz = true;
                             },
                         .reload = [&] { return readLineAgain(id); },
                         .resume =
                             [&] {
                                 // Works because readLineAgain() has already set the mode back to
                                 // Nyugalom, without which command 8 returns at once.
                                 command(8);
                                 // the stored vehicle and hers both on offer in the picker
                                 offerVehicles(
                                     {fieldForm().value(QStringLiteral("CmbBoxRendszám")), f.jarmu});
                             }},
                        title(), control(QStringLiteral("Cmm(9)"))->window());
                },
                title());
            // Leaves the mode at Flotta with the boxes as they are, so the user can correct them
            // and save again.
            if (!kesz) return;
            a.setMod(mod::Nyugalom);
            a.UjSzerzodes = false;
            // Guarded apart from the save: the line is already stored here, so a failed listing
            // gets its own message.
            guardAction(
                QStringLiteral("Hiba történt a gépjárművek betöltésekor."), [&] { fillGrid(); }, title());
            showLine();
            refreshButtons();
            break;
        }
        case 10:
            if (m != mod::Flotta) return;
            a.setMod(mod::Nyugalom);
            a.UjSzerzodes = false;
            // With UjSzerzodes cleared, this puts the current grid line back from lines_ over
            // whatever was typed.
            showLine();
            refreshButtons();
            break;
        case 3: {
            const int sor = currentRow(QStringLiteral("FGData(1)"));
            if (m != mod::Nyugalom || sor < 0 || sor >= lines_.recordCount()) return;
            if (!askYesNo(flottaTorlesKerdes(), title())) return;
            guardAction(
                QStringLiteral("Hiba történt a gépjármű törlésekor."),
                [&] {
                    // If the deletion throws, fillGrid() is not reached and the old list stays in
                    // place.
                    flottaTorles(munkamenet().fo(), lines_.at(sor, QStringLiteral("szid")));
                    fillGrid();
                },
                title());
            showLine();
            refreshButtons();
            break;
        }
        case 11:
            flottaParancs();
            break;
        default:
            break;
    }
}

// "Gépj. kezelés": the vehicle master, shown modally; the editor passes it nothing and reads nothing
// back (a vehicle recorded there is found by the plate search of the vehicle panel).
void FleetTab::flottaParancs() {
    QWidget* jarmuvek = WindowRegistry::create(QStringLiteral("FrmGepj"));
    // With no window created under that name there is nothing to show, and the command ends
    // without a message.
    if (!jarmuvek) return;
    QDialog ablak(control(QStringLiteral("Cmm(11)"))->window());
    ablak.setObjectName(QStringLiteral("FrmGepj_modal"));
    ablak.setWindowTitle(jarmuvek->windowTitle());
    auto* elrendezes = new QVBoxLayout(&ablak);
    elrendezes->setContentsMargins(0, 0, 0, 0);
    // The layout makes the dialog the parent of the created window, so it is destroyed together
    // with the dialog when this method returns.
    elrendezes->addWidget(jarmuvek);
    execModal(ablak);
}

}  // namespace kelvora::contracts
