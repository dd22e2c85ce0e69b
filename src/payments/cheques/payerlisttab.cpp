/*
 * Runs the payer-list tab of the older bank window on controls that belong to that window's form:
 * it wires them, fills them from the selected payer row and reads them back into a TypedPayment to
 * be stored. Two pieces of state steer it: the window's payer mode (0 at rest, 2 while an entry is
 * typed, 4 while unassigned rows are collected) and ujFelvitel_ (-1 for a new entry, 0 otherwise).
 * Handlers set both before they refill the fields or refresh the buttons, because those steps
 * depend on them. After a change in the database reload() fetches the rows again and refreshes
 * fields, totals and buttons. The database work lies in the plain functions of payerlist.h and
 * payercompletion.h; the button handlers run inside guardAction with their own error text.
 */
#include "payments/cheques/payerlisttab.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/documentpicker.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/cheques/payercompletion.h"
#include "payments/cheques/payerlist.h"
#include "payments/cheques/payerlistprocedures.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>

namespace kelvora::payments {

namespace {

QString payerKey(const char* control, int index = -1) {
    return fieldKey(control, index);
}

QString payerAmountText(double v) {
    return v == 0 ? QStringLiteral("0 Ft") : legacy::format(v, QStringLiteral("# ##0 Ft"));
}

// The titled frame a control of the window stands in.
QGroupBox* payerFrameOf(QWidget* control) {
    // The walk starts at the control itself, and a null control takes no step and gives null, so
    // callers may pass the result of a failed look-up.
    for (QWidget* p = control; p; p = p->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(p)) return box;
    return nullptr;
}

// The name is read from the session after the export has run, so a name that is empty by then
// opens nothing.
void openPayerList() {
    const QString path = munkamenet().ExportFajlNev;
    if (!path.isEmpty()) ListaFajlMegnyit(path);
}

}  // namespace

void registerPayerListTab() {
    // The flag makes a repeated call harmless: the panel is added for the window kind once in the
    // life of the process.
    static bool done = false;
    if (done) return;
    done = true;
    // The static_cast in the factory is valid only because the panel is registered for the Older
    // kind; registering it for another kind would need another cast.
    BankWindow::addTabPanel(BankWindowKind::Older, 1,
                            [](BankWindow& w) { return new PayerListTab(static_cast<OlderBankWindow&>(w)); });
}

PayerListTab::PayerListTab(OlderBankWindow& window)
    : w_(window), editor_(payerEntryFields(BankWindowKind::Older)) {
    setObjectName(QStringLiteral("payerListTab"));
    hide();
    FieldForm& f = w_.form();
    // the mode markers of the tab's buttons
    for (const QString& key : {payerKey("CmdB", 0), payerKey("CmdB", 1), payerKey("CmdB", 2),
                               payerKey("cmdBetoltes"), payerKey("cmbFeldolgoz"), payerKey("Command1"),
                               payerKey("cmdBeNemFizetettek"), payerKey("cmbKilep")})
        if (QWidget* c = f.control(key)) setTag(c, QStringLiteral("<0>(4)"));
    if (QWidget* c = f.control(payerKey("CmdB1", 0))) setTag(c, QStringLiteral("<0>"));
    for (const QString& key : {payerKey("CmdB", 9), payerKey("CmdB", 3)})
        if (QWidget* c = f.control(key)) setTag(c, QStringLiteral("<2>"));
    for (int i = 1; i <= 3; ++i)
        if (QWidget* c = f.control(payerKey("CmdB1", i))) setTag(c, QStringLiteral("<4>"));
    // the pending list, its picker and its total are the pending-list panel's on this window
    if (auto* list = payerFrameOf(f.control(payerKey("cmdBetoltes")))) {
        for (auto* g :
             list->findChildren<Racs*>(QStringLiteral("grdBetoltLista"), Qt::FindDirectChildrenOnly))
            g->hide();
        if (QWidget* c = f.control(payerKey("cmbPEKvalaszt"))) c->hide();
        for (int i : {0, 1})
            if (QWidget* c = f.control(payerKey("Label6", i))) c->hide();
    }
    wire();
}

QString PayerListTab::caption() const {
    return BankWindow::caption(BankWindowKind::Older);
}

void PayerListTab::wire() {
    FieldForm& f = w_.form();
    // The error text is kept as a bare pointer and read at each click, so it must be a string
    // literal or something else that outlives the tab. A key without a push button on the form is
    // passed over.
    const auto button = [&](const QString& key, void (PayerListTab::*handler)(), const char* work) {
        if (auto* b = f.as<QPushButton>(key))
            connect(b, &QPushButton::clicked, this, [this, handler, work] {
                guardAction(
                    QString::fromUtf8(work), [this, handler] { (this->*handler)(); }, caption());
            });
    };
    button(payerKey("CmdB", 0), &PayerListTab::newEntry, "Hiba történt a tétel felvitelekor.");
    button(payerKey("CmdB", 1), &PayerListTab::changeEntry, "Hiba történt a tétel módosításakor.");
    button(payerKey("CmdB", 2), &PayerListTab::deleteEntry, "Hiba történt a tétel törlésekor.");
    button(payerKey("CmdB", 3), &PayerListTab::cancelEntry, "Hiba történt a művelet közben.");
    button(payerKey("CmdB", 9), &PayerListTab::saveEntry, "Hiba történt a befizetés rögzítésekor.");
    button(payerKey("CmdB1", 0), &PayerListTab::collectUnassigned, "Hiba történt a tételek behalmozásakor.");
    button(payerKey("CmdB1", 1), &PayerListTab::takeOutLine, "Hiba történt a tétel kivételekor.");
    button(payerKey("CmdB1", 2), &PayerListTab::linkLines, "Hiba történt a tételek rögzítésekor.");
    button(payerKey("CmdB1", 3), &PayerListTab::leaveCollecting, "Hiba történt a művelet közben.");
    button(payerKey("cmdBetoltes"), &PayerListTab::cmdBetoltes_Click,
           "Hiba történt a lista betöltése közben.");
    button(payerKey("cmdBeNemFizetettek"), &PayerListTab::cmdBeNemFizetettek_Click,
           "Hiba történt a lista készítése közben.");
    button(payerKey("Command1"), &PayerListTab::Command1_Click, "Hiba történt a lista készítése közben.");
    button(payerKey("cmbFeldolgoz"), &PayerListTab::cmbFeldolgoz_Click,
           "Hiba történt a listák feldolgozása közben.");
    // Inside an MDI area the window sits in a frame of its own; closing the frame takes the window
    // along, while without a frame the window itself is closed.
    if (auto* b = f.as<QPushButton>(payerKey("cmbKilep")))
        connect(b, &QPushButton::clicked, this, [this] {
            if (auto* frame = qobject_cast<QMdiSubWindow*>(w_.parentWidget()))
                frame->close();
            else
                w_.close();
        });
    // When the window has loaded payer rows, the fields and the two totals still show the former
    // selection, so both are refreshed here.
    connect(&w_, &OlderBankWindow::payerRowsLoaded, this, [this] {
        BefizetesMezokbeTolt();
        KivonatOsszegMutat();
    });
    if (Racs* g = w_.grid(2))
        connect(g, &Racs::rowColChange, this, [this] {
            // Row changes made while the grid is being refilled or shifted (filling_) are ignored;
            // otherwise the fields would be filled from a half-built grid. A negative payer mode
            // is ignored too.
            if (w_.payerMode() < 0 || filling_) return;
            guardAction(
                QStringLiteral("Hiba történt a tétel betöltésekor."), [this] { BefizetesMezokbeTolt(); },
                caption());
        });
    // The signal comes for index changes made by code as well as by the user, but not when the
    // index stays the same. A refill that needs the layout even for an unchanged kind must
    // therefore call CmbTipus_Click() itself.
    if (auto* c = f.as<QComboBox>(payerKey("CmbTípus")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { CmbTipus_Click(); });
    // The mode list is rebuilt inside this signal, before setCurrentIndex returns. Code that sets
    // both lists must set the insurer first, or the mode it chose is cleared again.
    if (auto* c = f.as<QComboBox>(payerKey("BiztositoCB")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a módozatok betöltésekor."), [this] { BiztositoCB_Click(); },
                caption());
        });
    if (auto* t = f.as<QLineEdit>(payerKey("txtBefizAzon"))) {
        onEditingFinished(t, [this] {
            guardAction(
                QStringLiteral("Hiba történt a szerződés keresésekor."), [this] { txtBefizAzon_LostFocus(); },
                caption());
        });
        // F2 has to be caught before the line edit handles the key; eventFilter() does that.
        t->installEventFilter(this);
    }
    if (auto* picker = f.as<TobboszlopKombo>(payerKey("Keresett"))) {
        ctrlEnterKeresesJelol(*picker);
        connect(picker, &TobboszlopKombo::keyDown, this, [this, picker](qint16& keyCode, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*picker, keyCode, shift); }, caption());
        });
        if (auto* t = f.as<QLineEdit>(payerKey("txtBefizeto")))
            connect(t, &QLineEdit::textChanged, this, [picker](const QString& s) { picker->setText(s); });
    }
    if (auto* t = f.as<QLineEdit>(payerKey("txtRendszam")))
        connect(t, &QLineEdit::textChanged, this, [t](const QString& s) {
            // Setting the text emits textChanged again; the second pass finds the text already in
            // upper case and returns, which ends the recursion. setText also moves the caret to
            // the end, so a letter typed into the middle of a plate needs its caret position put
            // back.
            const QString upper = s.toUpper();
            if (upper == s) return;
            const int caret = t->cursorPosition();
            t->setText(upper);
            t->setCursorPosition(caret);
        });
    fillInsurers();
}

void PayerListTab::fillInsurers() {
    guardAction(
        QStringLiteral("Hiba történt a biztosítók betöltésekor."),
        [this] {
            auto* c = w_.form().as<QComboBox>(payerKey("BiztositoCB"));
            if (!c) return;
            // Signals are held back so that filling the list does not run BiztositoCB_Click() and
            // query the modes for an insurer nobody chose.
            const QSignalBlocker quiet(c);
            c->clear();
            const db::ResultSet insurers = payerInsurers(munkamenet().fo());
            // The name is the text and the code the item's data: stored payer rows are matched by
            // name (findText), contracts by code (findData).
            for (const auto& r : insurers.rows()) c->addItem(r[1].toString(), r[0]);
            // Qt selects the first item added to an empty list, so the choice is taken back to
            // none.
            c->setCurrentIndex(-1);
        },
        caption());
}

// Reads the item data of the chosen kind. Callers treat a negative value as no kind chosen:
// saveEntry() then records Unreadable, and txtBefizAzon_LostFocus() still searches for a contract.
int PayerListTab::entryKind() const {
    return KomboItemDataOlvas(w_.form().control(payerKey("CmbTípus")));
}

// Takes a position in the list, while entryKind() reads the item's data; for CmbTípus this code
// uses the PayerEntryKind numbers for both, so the order of that list must not change alone.
void PayerListTab::choose(const char* combo, int position) {
    w_.form().setValue(payerKey(combo), position);
}

// Gives the index in payerRows() of the selected grid line, or -1 for no grid, no rows, a header
// line or an unknown ID. The line is matched by the ID in grid column 3, not by position, because
// takeOutLine() removes lines from the grid alone. After the first line is taken out, the first
// grid line shows result row 1, not 0.
int PayerListTab::currentPayerRow() const {
    const Racs* g = w_.grid(2);
    const db::ResultSet& rows = w_.payerRows();
    if (!g || rows.recordCount() == 0 || g->row() < g->fixedRows()) return -1;
    const QString id = g->textMatrix(g->row(), 3);
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.at(r, QStringLiteral("ID")).toString() == id) return r;
    return -1;
}

// Fills the entry fields from the selected payer row, or empties them for a new entry or when no
// row is selected. ujFelvitel_ must already have its new value when this is called.
void PayerListTab::BefizetesMezokbeTolt() {
    FieldForm& f = w_.form();
    auto* insurer = f.as<QComboBox>(payerKey("BiztositoCB"));
    auto* mode = f.as<QComboBox>(payerKey("ModozatC"));
    auto* picker = f.as<TobboszlopKombo>(payerKey("Keresett"));
    const int r = currentPayerRow();
    const db::ResultSet& rows = w_.payerRows();
    const auto col = [&](const char* name) { return rows.at(r, QString::fromLatin1(name)); };
    if (ujFelvitel_ == 0 && r >= 0) {
        const int itemClass =
            legacy::toInt32(legacy::val(w_.chosenItemValue(QStringLiteral("ertek")).toString()));
        // A value above 1 in AZONOSITO marks a row that pays an invoice or cheque: its kind is the
        // stored Tipus and its identifier the document's text. A null reads as 0 and goes to the
        // other branch.
        if (col("AZONOSITO").toLongLong() > 1) {
            choose("CmbTípus", col("Tipus").toInt());
            f.setValue(payerKey("txtBefizAzon"), col("AZONSZOVEG").toString());
        } else {
            f.setValue(payerKey("txtBefizAzon"), col("oszlop2").toString());
            // Without a document the kind is worked out from the row, not read from Tipus: a row
            // with no payer name is shown as Unreadable (1) unless the bank item's ertek is 1, and
            // anything else as WithoutIdentifier (0).
            if (col("szerzodoneve").isNull() && itemClass != 1) {
                choose("CmbTípus", 1);
            } else {
                choose("CmbTípus", 0);
                if (itemClass == 1) {
                    f.setValue(payerKey("txtBefizAzon"), col("oszlop2").toString());
                    // The kind may already have been 0, in which case the list sent no signal and
                    // the layout has to be refreshed by hand.
                    CmbTipus_Click();
                }
                // The insurer goes first, since its change refills the mode list that the next
                // look-up searches. A name that is not in the list gives -1, so nothing is
                // selected.
                if (!col("biztosito").isNull())
                    insurer->setCurrentIndex(
                        insurer->findText(col("biztosito").toString(), Qt::MatchExactly));
                else
                    insurer->setCurrentIndex(-1);
                mode->setCurrentIndex(mode->findText(col("modozat").toString(), Qt::MatchExactly));
            }
        }
        // A row without a client code shows only the stored name as text; with a code the client
        // is read into the picker, so that the picker has a value to store again.
        if (col("ugyfelid").isNull()) {
            picker->setText(col("szerzodoneve").toString());
        } else {
            UgyfelValasztoUzletkotoreTolt(col("ugyfelid").toInt(), *picker);
        }
        f.setValue(payerKey("txtBefizOsszegAzonNelk"), legacy::generalText(col("osszeg").toDouble()));
        f.as<DatumMezo>(payerKey("txtBefizDat"))->setValue(col("BankkivonatDatum"));
        f.setValue(payerKey("txtRendszam"), col("rendszam").toString());
        // The direction follows from which amount the row carries: befListaModosit() puts an
        // incoming payment into dijeloleg and a forwarding into elutaltosszeg. A dijeloleg of
        // 12500 selects position 0 (incoming), a null or 0 selects 1 (forwarding).
        choose("CmbRTípus", !col("dijeloleg").isNull() && col("dijeloleg").toDouble() > 0 ? 0 : 1);
        return;
    }
    choose("CmbTípus", 1);
    f.setValue(payerKey("txtBefizAzon"), QString());
    picker->setText(QString());
    insurer->setCurrentIndex(-1);
    mode->setCurrentIndex(-1);
    f.as<DatumMezo>(payerKey("txtBefizDat"))->setValue(QVariant());
    f.setValue(payerKey("txtRendszam"), QString());
    f.setValue(payerKey("txtBefizOsszegAzonNelk"), QStringLiteral("0"));
}

// Fits the form to the entry kind: insurer, mode and plate with their captions are visible for
// kind 0 alone, and the payer's caption changes with it.
void PayerListTab::CmbTipus_Click() {
    FieldForm& f = w_.form();
    const bool withoutIdentifier = entryKind() == 0;
    for (const char* n : {"BiztositoCB", "ModozatC", "txtRendszam"}) {
        if (QWidget* c = f.control(payerKey(n))) c->setVisible(withoutIdentifier);
        if (QLabel* l = f.caption(payerKey(n))) l->setVisible(withoutIdentifier);
    }
    if (QLabel* l = f.caption(payerKey("Keresett")))
        l->setText(withoutIdentifier ? QStringLiteral("Befizető:") : QStringLiteral("Befizető azonosító:"));
    if (QLabel* l = f.caption(payerKey("CmbRTípus"))) l->setVisible(!withoutIdentifier);
    const int itemClass =
        legacy::toInt32(legacy::val(w_.chosenItemValue(QStringLiteral("ertek")).toString()));
    if (itemClass == 1 || itemClass == 4)
        if (QWidget* c = f.control(payerKey("txtBefizAzon"))) c->setVisible(true);
    w_.BankiGombokEngedelyez();
    // While an entry is being typed the focus goes to the kind list after each run, including runs
    // caused by code that sets the kind.
    if (w_.payerMode() == 2)
        if (QWidget* c = f.control(payerKey("CmbTípus"))) c->setFocus();
}

// Looks for contracts whose first-premium cheque is the typed identifier and fills the other
// fields from the first one found. Without a match the fields stay as typed.
void PayerListTab::txtBefizAzon_LostFocus() {
    FieldForm& f = w_.form();
    const QString identifier = f.value(payerKey("txtBefizAzon")).toString();
    const int kind = entryKind();
    // For invoices and cheques the box holds a document's number, so no contract is searched for.
    // A missing kind counts like 0 and 1.
    if (identifier.isEmpty() || !(kind == 0 || kind == 1 || kind < 0)) return;
    const db::ResultSet rs = contractsOfCheque(munkamenet().fo(), identifier);
    if (rs.recordCount() == 0) return;
    auto* insurer = f.as<QComboBox>(payerKey("BiztositoCB"));
    // Must come before the mode is set further down: this change loads the insurer's modes, and
    // only then can findData find the contract's mode code.
    insurer->setCurrentIndex(insurer->findData(rs.at(0, QStringLiteral("biztosit")).toInt()));
    auto* picker = f.as<TobboszlopKombo>(payerKey("Keresett"));
    picker->setText(rs.at(0, QStringLiteral("ugnev")).toString());
    // Key 13 with shift 2 stands for Ctrl+Enter, which makes the picker search for the holder's
    // name just set, as if the user had pressed it. They are variables because the handler takes
    // both by reference.
    qint16 key = 13;
    qint16 shift = 2;
    UgyfelValasztoTolt(*picker, key, shift);
    auto* mode = f.as<QComboBox>(payerKey("ModozatC"));
    mode->setCurrentIndex(mode->findData(rs.at(0, QStringLiteral("modozat")).toInt()));
    f.setValue(payerKey("txtBefizOsszegAzonNelk"),
               legacy::generalText(rs.at(0, QStringLiteral("edij")).toDouble()));
    f.setValue(payerKey("txtRendszam"), rs.at(0, QStringLiteral("rendszam")).toString());
}

bool PayerListTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == w_.form().control(payerKey("txtBefizAzon"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F2) {
            guardAction(
                QStringLiteral("Hiba történt a számla vagy csekk keresésekor."),
                [this] { txtBefizAzon_KeyDown(113); }, caption());
            // The key is consumed here, so the line edit does not see F2; all other events go on
            // to the base class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// F2 with the entry kind "Számla" or "Csekk": the payer's open invoices or cheques are offered;
// the chosen one's number goes into the identifier box and its amount, when its row is there,
// into the amount box. Nothing chosen changes nothing.
void PayerListTab::txtBefizAzon_KeyDown(int keyCode) {
    // 113 is the key code of F2 that eventFilter() passes in place of Qt's own value.
    if (keyCode != 113) return;
    FieldForm& f = w_.form();
    const int kind = entryKind();
    if (kind != int(PayerEntryKind::Invoice) && kind != int(PayerEntryKind::Cheque)) return;
    const auto* picker = f.as<TobboszlopKombo>(payerKey("Keresett"));
    const double payer = picker ? legacy::val(picker->value().toString()) : 0;
    const std::optional<PickedDocument> picked = pickInvoiceOrCheque(kind, payer, &w_);
    if (!picked) return;
    f.setValue(payerKey("txtBefizAzon"), picked->number);
    if (picked->amount) f.setValue(payerKey("txtBefizOsszegAzonNelk"), legacy::generalText(*picked->amount));
}

// Rebuilds the mode list for the chosen insurer. The list is cleared before the test, so taking
// the insurer away also leaves no modes behind. SetErtek26 decides whether full or short names are
// listed.
void PayerListTab::BiztositoCB_Click() {
    FieldForm& f = w_.form();
    auto* insurer = f.as<QComboBox>(payerKey("BiztositoCB"));
    auto* mode = f.as<QComboBox>(payerKey("ModozatC"));
    mode->clear();
    if (insurer->currentIndex() < 0) return;
    const db::ResultSet rs =
        payerInsurerModes(munkamenet().fo(), insurer->currentText(), munkamenet().SetErtek26 == 1);
    for (const auto& r : rs.rows()) mode->addItem(r[1].toString(), r[0]);
    // A single mode is chosen at once; with two or more the choice is left open, so the user or
    // the calling code has to make it.
    mode->setCurrentIndex(mode->count() == 1 ? 0 : -1);
}

// Shows the chosen item's amount beside the total recorded against it. The total is read from the
// database at each call; without a chosen item it is 0 and no query runs.
void PayerListTab::KivonatOsszegMutat() {
    FieldForm& f = w_.form();
    const QVariant id = w_.chosenItemValue(QStringLiteral("ID"));
    const double amount = w_.chosenItemValue(QStringLiteral("osszeg")).toDouble();
    const double recorded = id.isNull() ? 0 : recordedTotal(munkamenet().fo(), id.toLongLong());
    if (auto* l = f.as<QLabel>(payerKey("Label6", 2))) l->setText(payerAmountText(amount));
    if (auto* l = f.as<QLabel>(payerKey("Label6", 3))) l->setText(payerAmountText(recorded));
}

void PayerListTab::reload() {
    // Filling the grid moves its current line; the flag keeps those moves from refilling the
    // fields, which are then filled once when the rows are complete.
    filling_ = true;
    w_.reloadPayerRows();
    filling_ = false;
    BefizetesMezokbeTolt();
    KivonatOsszegMutat();
    w_.BankiGombokEngedelyez();
}

// Takes the selected row as the base of a change: its version, its stored columns and the field
// values as they stand now. The fields must therefore already show the row, otherwise later typing
// is compared with the wrong values. A new entry has no base.
void PayerListTab::loadEditor() {
    const int r = currentPayerRow();
    if (ujFelvitel_ == -1 || r < 0) {
        editor_.clear();
        return;
    }
    const db::ResultSet& rows = w_.payerRows();
    editor_.load(db::rowVersionOf(rows, r), db::loadedValuesOf(rows, r, payerRowStoredColumns()),
                 editorValues(editor_, w_.form()));
}

// Selects the grid line with this ID. True means that the line was found and also belongs to the
// loaded rows; false, for instance, when the row was deleted or is no longer listed.
bool PayerListTab::choosePayerRow(const QVariant& id) {
    Racs* g = w_.grid(2);
    if (!g || id.isNull()) return false;
    for (int row = g->fixedRows(); row < g->rows(); ++row)
        if (g->textMatrix(row, 3) == id.toString()) {
            g->setRow(row);
            return currentPayerRow() >= 0;
        }
    return false;
}

void PayerListTab::newEntry() {
    w_.setPayerMode(2, false);
    // Set before the fields are filled, because BefizetesMezokbeTolt() empties them only when it
    // sees -1 or finds no row.
    ujFelvitel_ = -1;
    editor_.clear();
    BefizetesMezokbeTolt();
    w_.BankiGombokEngedelyez();
    if (QWidget* c = w_.form().control(payerKey("CmbTípus"))) c->setFocus();
}

void PayerListTab::changeEntry() {
    w_.setPayerMode(2, false);
    // Must be 0 before loadEditor(), which drops the base of the change while a new entry is
    // marked. The fields are not refilled here: they already show the row from its selection.
    ujFelvitel_ = 0;
    loadEditor();
    w_.BankiGombokEngedelyez();
    if (QWidget* c = w_.form().control(payerKey("CmbTípus"))) c->setFocus();
}

void PayerListTab::deleteEntry() {
    const int r = currentPayerRow();
    if (r < 0) return;
    if (!askYesNo(QStringLiteral("Biztos, hogy törölni akarja a tételt?"), caption())) return;
    deletePayerRow(munkamenet().fo(), w_.payerRows().at(r, QStringLiteral("ID")).toLongLong());
    reload();
}

void PayerListTab::cancelEntry() {
    w_.setPayerMode(0, false);
    // With the flag back at 0 the refill below brings back the selected row's values over whatever
    // was typed.
    ujFelvitel_ = 0;
    BefizetesMezokbeTolt();
    w_.BankiGombokEngedelyez();
}

// Stores the typed payment, new or changed. The entry is built by a lambda and not once, since a
// store can be repeated after a reload. The tab leaves entry mode only when the payment was stored
// without a refusal.
void PayerListTab::saveEntry() {
    FieldForm& f = w_.form();
    // the entry as the fields hold it at each store (her values put back after a refusal included)
    const auto entry = [&] {
        const int itemClass =
            legacy::toInt32(legacy::val(w_.chosenItemValue(QStringLiteral("ertek")).toString()));
        // The direction is not the user's choice: it is set from the bank item's ertek each time
        // the entry is read. 1 and 4 select forwarding, other values incoming, whatever the list
        // showed before.
        choose("CmbRTípus", itemClass == 1 || itemClass == 4 ? 1 : 0);
        TypedPayment e;
        const int kind = entryKind();
        e.kind = kind < 0 ? PayerEntryKind::Unreadable : PayerEntryKind(kind);
        e.forwarding = KomboItemDataOlvas(f.control(payerKey("CmbRTípus"))) == 1;
        e.identifier = f.value(payerKey("txtBefizAzon")).toString();
        e.amountText = f.value(payerKey("txtBefizOsszegAzonNelk")).toString();
        e.date = f.as<DatumMezo>(payerKey("txtBefizDat"))->value().toDate();
        auto* insurer = f.as<QComboBox>(payerKey("BiztositoCB"));
        auto* mode = f.as<QComboBox>(payerKey("ModozatC"));
        e.insurer = insurer->currentIndex() >= 0 ? insurer->currentText() : QString();
        e.mode = mode->currentIndex() >= 0 ? mode->currentText() : QString();
        e.plate = f.value(payerKey("txtRendszam")).toString();
        auto* picker = f.as<TobboszlopKombo>(payerKey("Keresett"));
        // Text in the picker without a selected row does not count as a payer: name, address and
        // code then stay empty. An empty address is passed as null.
        const int chosen = picker->listIndex();
        e.payerChosen = chosen >= 0;
        if (e.payerChosen) {
            e.payerName = picker->listText(chosen, 0);
            e.payerAddress = picker->list(chosen, 1);
            if (e.payerAddress.toString().isEmpty()) e.payerAddress = QVariant();
            e.payerHidden = picker->listText(chosen, 2);
        }
        e.payerCode = picker->value();
        if (!e.payerChosen) e.payerCode = QVariant();
        const QVariant item = w_.chosenItemValue(QStringLiteral("ID"));
        e.item = item.isNull() ? 0 : item.toLongLong();
        e.itemNumber = w_.chosenItemValue(QStringLiteral("kivonatszam")).toString();
        const int r = currentPayerRow();
        // Row ID and stored base are set only for a change. For a new entry editedRow stays null,
        // and befListaModosit() takes an empty position 16 as an insert.
        if (ujFelvitel_ != -1 && r >= 0) {
            e.editedRow = w_.payerRows().at(r, QStringLiteral("ID"));
            e.stored = editor_.storedBase();
        }
        return e;
    };
    // The ID is kept before the first store, because a reload after a conflict can move the
    // selection; the reload step finds the row again by this ID.
    const QVariant edited = entry().editedRow;
    TypedPaymentOutcome out;
    // a changed row over the version its list read (a new row has none): when another workstation
    // stored it since, she is asked, and on Yes the row as it stored it, in a change of it with the
    // fields she changed put back, stored at once
    const StoreOutcome stored = storeKeepingTyping(
        editor_, &f,
        {.store =
             [&] {
                 out = recordTypedPayment(munkamenet().fo(), editor_.over(entry()),
                                          [this](const QString& q) { return askYesNo(q, caption()); });
             },
         .reload =
             [&] {
                 w_.setPayerMode(0, false);
                 ujFelvitel_ = 0;
                 reload();
                 // When the row is no longer in the list there is nothing to put the typing back
                 // into, and false reports that.
                 if (!choosePayerRow(edited)) return false;
                 // Fields first, then the base: loadEditor() reads the form, so the other order
                 // would take stale values as the starting point.
                 BefizetesMezokbeTolt();
                 loadEditor();
                 return true;
             },
         .resume = [this] { changeEntry(); },
         // the payer goes back as the client she chose, read into the picker again
         .put =
             [&](const EditValues& kept) {
                 // The fields are put back in the order of the editor's keys. That order matters
                 // for insurer and mode, since a changed insurer empties the mode list.
                 for (const QString& key : editor_.keys()) {
                     if (!kept.contains(key)) continue;
                     const QVariant v = kept.value(key);
                     auto* picker = f.as<TobboszlopKombo>(key);
                     if (picker && !v.isNull())
                         UgyfelValasztoUzletkotoreTolt(qint32(legacy::val(v.toString())), *picker);
                     else
                         f.setValue(key, v);
                 }
             }},
        caption(), &w_);
    if (stored != StoreOutcome::Stored) return;
    if (!out.message.isEmpty()) showMessage(out.message, caption());
    // A refused entry keeps its fields and the payer mode, so it can be corrected and saved again;
    // only the totals are refreshed.
    if (out.refused) {
        KivonatOsszegMutat();
        return;
    }
    // Mode and flag are reset before the reload, so that it shows the selected stored row and not
    // an empty new entry.
    w_.setPayerMode(0, false);
    ujFelvitel_ = 0;
    reload();
}

void PayerListTab::collectUnassigned() {
    w_.setPayerMode(4, true);
    reload();
}

// Takes the selected line out of the collected list. Only the grid changes: the row stays in the
// database and in payerRows(), and linkLines() will no longer see it.
void PayerListTab::takeOutLine() {
    Racs* g = w_.grid(2);
    const int row = g->row();
    if (row < g->fixedRows() || row >= g->rows()) return;
    filling_ = true;
    for (int r = row; r + 1 < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c) g->setTextMatrix(r, c, g->textMatrix(r + 1, c));
    g->setRows(g->rows() - 1);
    filling_ = false;
    w_.BankiGombokEngedelyez();
}

void PayerListTab::linkLines() {
    const QVariant item = w_.chosenItemValue(QStringLiteral("ID"));
    if (item.isNull()) {
        showMessage(noBankItemText(), caption());
        return;
    }
    Racs* g = w_.grid(2);
    // The IDs come from the grid and not from payerRows(), which still holds the lines taken out.
    // Lines without an ID are skipped.
    QVector<qint64> ids;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        if (!g->textMatrix(r, 3).isEmpty()) ids << g->textMatrix(r, 3).toLongLong();
    // A row linked elsewhere meanwhile raises an error here; the steps below are then not reached,
    // and the collected list stays on the screen in its mode.
    linkPayerRows(munkamenet().fo(), item.toLongLong(), ids);
    w_.setPayerMode(0, false);
    reload();
}

void PayerListTab::leaveCollecting() {
    w_.setPayerMode(0, false);
    reload();
}

// The bar is found through the frame of the processing button; without that frame or a bar in it
// the result is null, and the processing runs without showing progress.
QProgressBar* PayerListTab::progress() const {
    if (auto* work = payerFrameOf(w_.form().control(payerKey("cmbFeldolgoz"))))
        return work->findChild<QProgressBar*>();
    return nullptr;
}

void PayerListTab::cmdBetoltes_Click() {
    // running_ is shared with cmbFeldolgoz_Click(), so neither job can start while the other, or a
    // question it shows, is still open.
    if (running_) return;
    running_ = true;
    // The destructor clears the flag on each way out, an exception included; otherwise one failed
    // load would block both jobs until the window is opened again.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    const QVariant item = w_.chosenItemValue(QStringLiteral("ID"));
    PayerListLoad load;
    load.item = item.isNull() ? 0 : item.toLongLong();
    load.statementNumber = w_.chosenStatementNumber();
    load.valueDate = w_.chosenItemValue(QStringLiteral("Erteknap")).toDate();
    const PayerListLoadOutcome out =
        loadPayerList(munkamenet().fo(), load, [this](const QString& q) { return askYesNo(q, caption()); });
    if (!out.message.isEmpty()) showMessage(out.message, caption());
    if (out.loaded) reload();
}

void PayerListTab::cmdBeNemFizetettek_Click() {
    // The session's export name is set first, since both the export and openPayerList() take it
    // from there.
    munkamenet().ExportFajlNev = payerRowsWithoutContractExportName();
    ListaExcelbeMent(ListRows(payerRowsWithoutContract(munkamenet().fo())), munkamenet().ExportFajlNev);
    openPayerList();
}

void PayerListTab::Command1_Click() {
    const QDate day = w_.form().as<DatumMezo>(payerKey("txtDatum"))->value().toDate();
    // a box without a date lists nothing (the export says there is nothing to hand over)
    munkamenet().ExportFajlNev = completedPayerRowsExportName();
    ListaExcelbeMent(ListRows(payerRowsCompletedOn(munkamenet().fo(), day)), munkamenet().ExportFajlNev);
    openPayerList();
}

// Completes the payer rows from the contracts while the bar shows progress. The button is disabled
// and running_ set for the whole run, the closing message and the reload included.
void PayerListTab::cmbFeldolgoz_Click() {
    if (running_) return;
    running_ = true;
    QProgressBar* bar = progress();
    auto* button = w_.form().as<QPushButton>(payerKey("cmbFeldolgoz"));
    if (button) button->setEnabled(false);
    struct Done {
        PayerListTab* tab;
        QPushButton* button;
        ~Done() {
            tab->running_ = false;
            // The button is not simply enabled again: the window decides by its current mode and
            // selection which buttons are available.
            if (button) tab->w_.BankiGombokEngedelyez();
        }
    } done{this, button};
    if (bar) bar->show();
    Munkamenet& m = munkamenet();
    completePayerList(m.fo(), m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get(),
                      [bar](int value, int maximum) {
                          if (bar) {
                              bar->setRange(0, maximum);
                              // The value is held to the maximum, because a progress bar ignores a
                              // value outside its range: 101 of 100 is shown as 100.
                              bar->setValue(std::min(value, maximum));
                          }
                          // Lets the bar repaint during the long run. User input is left waiting
                          // in the queue, so no click can change the rows or close the window in
                          // the middle of it.
                          QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                      });
    if (bar) bar->hide();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    showMessage(completionDoneText(), caption());
    reload();
}

}  // namespace kelvora::payments
