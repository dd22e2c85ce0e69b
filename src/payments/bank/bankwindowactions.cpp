// The bank windows' buttons: statements, items, the breakdown frame, the files and the invoices.
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "payments/bank/bankprocedures.h"
#include "payments/bank/banksettings.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/batches.h"
#include "payments/bank/feeinvoicing.h"
#include "payments/bank/forwardfile.h"
#include "payments/bank/insurernames.h"
#include "payments/bank/items.h"
#include "payments/bank/ledgerexport.h"
#include "payments/bank/lookups.h"
#include "payments/bank/payermatching.h"
#include "payments/paymentsregistration.h"
#include "reports/invoicerequests.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"
#include "services/servicesettings.h"
#include "services/tariffservice.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kelvora::payments {

namespace {

// The statement methods clear, enable and disable these four as one group. The names carry
// accented letters, so they go through QString::fromUtf8 and must match the form's control names
// exactly: the loops use what control() returns without testing it.
const char* const kStatementFields[] = {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"};

// Gives the failure text that CmdB_Click hands to its guard, so the case numbers here are the
// button indexes of that switch. A button whose failure needs its own wording gets a case here
// too; an index without one falls back to the general text.
QString work(int index) {
    switch (index) {
        case 12:
        case 7:
        case 25:
            return QStringLiteral("Hiba történt a törlés közben.");
        case 14:
        case 8:
            return QStringLiteral("Hiba történt a rögzítés közben.");
        case 19:
            return QStringLiteral("Hiba történt a főkönyvi feladás közben.");
        case 20:
            return QStringLiteral("Hiba történt a díjutalás lezárásakor.");
        case 27:
            return QStringLiteral("Hiba történt a feladási fájl írásakor.");
        case 21:
        case 22:
            return QStringLiteral("Hiba történt az exportálás közben.");
        case 23:
            return QStringLiteral("Hiba történt a biztosítónevek javításakor.");
        default:
            return QStringLiteral("Hiba történt a művelet közben.");
    }
}

}  // namespace

// A QLabel has no clicked signal, so the release of a mouse button over Label3 is taken as its
// click. The guard is needed here because no button handler stands around this call.
bool BankWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && watched == form_->control(QStringLiteral("Label3"))) {
        guardAction(
            QStringLiteral("Hiba történt a lista frissítésekor."), [this] { Label3_Click(); },
            caption(kind_));
        // True ends the handling of this release; the label itself does not get it. Other events
        // go on to QWidget below.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QVariant BankWindow::amountValue() const {
    QWidget* field = form_->control(fieldKey("txtOsszeg", 1));
    if (auto* amount = qobject_cast<OsszegMezo*>(field)) return amount->value();
    const auto* typed = qobject_cast<QLineEdit*>(field);
    const auto n = typed ? legacy::numericValue(typed->text()) : std::nullopt;
    return n ? QVariant(*n) : QVariant(QMetaType::fromType<double>());
}

// The counterpart of amountValue, for either kind of field. itemEdit passes the text of a grid
// cell, so strings have to be accepted as well as numbers.
void BankWindow::setAmountValue(const QVariant& value) {
    QWidget* field = form_->control(fieldKey("txtOsszeg", 1));
    if (auto* amount = qobject_cast<OsszegMezo*>(field)) {
        amount->setValue(value);
    } else if (auto* typed = qobject_cast<QLineEdit*>(field)) {
        std::optional<double> n;
        // Text is tested first and parsed by osszegSzovegbol, so a formatted amount from a grid
        // does not reach the plain numeric conversion. A value that is neither text nor numeric
        // leaves n empty, and the field is cleared.
        if (value.typeId() == QMetaType::QString)
            n = osszegSzovegbol(value.toString());
        else if (legacy::isNumeric(value))
            n = legacy::toDouble(value);
        // Format 'g' with 15 digits writes no trailing zeros and no grouping: 1234.50 becomes
        // "1234.5". A number of 16 or more digits before the point would come out in exponent
        // form.
        typed->setText(n ? QString::number(*n, 'g', 15) : QString());
    }
}

// Writes the amount with a decimal point and two decimals: 1234.5 gives "1234.50" and zero gives
// "0.00". No amount gives an empty string, so the checks in the save methods can tell a missing
// amount from a zero one.
QString BankWindow::amountText() const {
    const QVariant v = amountValue();
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

// One dispatcher serves the numbered buttons of both windows. The action runs inside
// guardRowAction, which gets the failure text from work() and rereadLists as the step to take when
// the row worked on is gone. A return inside the lambda leaves just the lambda, so the older
// window's buttons are still refreshed at the end.
void BankWindow::CmdB_Click(int index) {
    guardRowAction(
        work(index),
        [&] {
            // the older window's buttons end at index 23; a higher one runs no action there
            if (kind_ == BankWindowKind::Older && index > 23) return;
            switch (index) {
                case 4:
                case 5:
                case 6:
                    itemEdit(index);
                    break;
                case 7:
                    itemDelete();
                    break;
                case 8:
                    // The two windows store an item from different fields and through different
                    // procedures, so the save splits here, while the other item buttons split
                    // inside their own methods.
                    if (kind_ == BankWindowKind::Newer)
                        itemSave();
                    else
                        olderItemSave();
                    break;
                case 10:
                    statementNew();
                    break;
                case 11:
                    statementChange();
                    break;
                case 12:
                    statementDelete();
                    break;
                case 13:
                    statementCancel();
                    break;
                case 14:
                    statementSave();
                    break;
                case 15:
                case 16:
                case 17:
                    markAll(index);
                    break;
                case 18: {
                    // Rewrites the chosen payer row from the outgoing amount field. The legal
                    // title class counts just in the older window and when titles are loaded;
                    // otherwise 0 is passed. The name field is likewise read in the older window
                    // alone.
                    const bool older = kind_ == BankWindowKind::Older;
                    const PayerRowRewrite w = payerRowRewrite(
                        older, older && legalTitles_.recordCount() > 0 ? legalTitleClass() : 0,
                        form_->value(QStringLiteral("TxtKimenő")).toString(),
                        older ? form_->value(QStringLiteral("TxtNév")).toString() : QString());
                    // Without an amount to write, neither the row nor the marked total is touched.
                    if (!w.amount) break;
                    Racs* g = grid(4);
                    // Row 0 is the header, so a chosen row starts at 1. The name is replaced when
                    // one came back; the amount goes to column 7, the column both item saves read
                    // for marked rows, which is why the marked total is worked out again
                    // afterwards.
                    if (g->row() >= 1) {
                        if (w.name) g->setTextMatrix(g->row(), 3, *w.name);
                        g->setTextMatrix(g->row(), 7, *w.amount);
                    }
                    KijeloltOsszegSzamol();
                    break;
                }
                case 19:
                    ledgerAgain();
                    break;
                case 20:
                    if (kind_ == BankWindowKind::Older) closeBatch();
                    break;
                case 21:
                case 22:
                    bankExport(index);
                    break;
                case 23:
                    if (kind_ == BankWindowKind::Older) unifyInsurers();
                    break;
                case 24:
                    newBreakdownRow();
                    break;
                case 25:
                    deleteBreakdownRow();
                    break;
                case 26:
                    changeBreakdownRow();
                    break;
                case 27:
                    forwardFile();
                    break;
                case 28:
                    szamlazandoTetelekTolt();
                    break;
                case 29:
                    markInvoices(false);
                    break;
                case 30:
                    markInvoices(true);
                    break;
                default:
                    break;
            }
        },
        [this] { rereadLists(); }, caption(kind_));
    // Stands outside the guarded lambda so that the buttons follow the state after a refusal or an
    // early return as well as after a finished action.
    if (kind_ == BankWindowKind::Older) BankiGombokEngedelyez();
}

// The progress bar is optional: without a prbJelzo in the window the clean-up runs the same way,
// just without showing progress. Its range is the number of known spellings, and the callback
// moves it by the count done so far.
void BankWindow::unifyInsurers() {
    auto* bar = findChild<QProgressBar*>(QStringLiteral("prbJelzo"));
    if (bar) {
        bar->setRange(0, int(insurerSpellings().size()));
        bar->setValue(0);
        bar->show();
    }
    struct HideAfter {  // the bar goes away whether the clean-up ends or fails
        QProgressBar* bar;
        ~HideAfter() {
            if (bar) bar->hide();
        }
    };
    {
        // The inner block ends the life of the guard object, so the bar is hidden before the
        // repaint and the closing message rather than when the method returns.
        HideAfter hide{bar};
        unifyInsurerNames(munkamenet().fo(), [bar](int done) {
            if (bar) bar->setValue(done);
        });
    }
    // repaint() draws at once instead of waiting for the event loop, so the hidden bar is off the
    // screen before the message comes up.
    repaint();
    showMessage(QStringLiteral("A feldolgozás elkészült!"));
}

// ---- statements ----

void BankWindow::statementNew() {
    // The value 1 is what statementSave tests to store under key 0, that is as a new statement. It
    // has to stay set until the entry is saved or cancelled.
    ujFelvitel_ = 1;
    if (kind_ == BankWindowKind::Newer) setState(1);
    for (const char* n : kStatementFields) {
        form_->setValue(QString::fromUtf8(n), QString());
        form_->control(QString::fromUtf8(n))->setEnabled(true);
    }
    if (kind_ == BankWindowKind::Older) form_->control(QStringLiteral("TxtKivonat"))->setFocus();
}

// Opens the fields with their present texts, so the clerk edits the chosen statement in place. Its
// key is not kept here: statementSave reads the chosen row again when it stores.
void BankWindow::statementChange() {
    for (const char* n : kStatementFields) form_->control(QString::fromUtf8(n))->setEnabled(true);
    if (kind_ == BankWindowKind::Newer) {
        ujFelvitel_ = 0;
        setState(1);
    } else {
        form_->control(QStringLiteral("TxtKivonat"))->setFocus();
    }
}

void BankWindow::statementCancel() {
    // State and flag go back before the fields are filled, so the refill already runs in the
    // window's resting state.
    setState(0);
    ujFelvitel_ = 0;
    if (kind_ == BankWindowKind::Newer) {
        // Acting as if the row of grid 0 had changed puts the stored values back over what was
        // typed. The fields are locked after that, as statementNew and statementChange had opened
        // them.
        FGData_RowColChange(0);
        for (const char* n : kStatementFields) form_->control(QString::fromUtf8(n))->setEnabled(false);
    } else {
        KivonatMezokTolt();
    }
}

// The fields are handed over as typed; checking and converting them is left to saveStatement,
// which answers with a refusal text when it does not accept the entry.
void BankWindow::statementSave() {
    StatementEntry e;
    e.number = form_->value(QStringLiteral("TxtKivonat")).toString();
    e.date = form_->value(QStringLiteral("TxtKDátum")).toString();
    e.opening = form_->value(QStringLiteral("TxtNyitó")).toString();
    e.closing = form_->value(QStringLiteral("TxtZáró")).toString();
    // Key 0 means a new statement. currentStatement() gives -1 when none is chosen, and max turns
    // that into 0, so no negative key is passed on: chosen statement 42 gives 42, a new entry
    // gives 0 whatever row is chosen.
    e.key = ujFelvitel_ == 1 ? 0 : std::max<qint64>(0, currentStatement());
    e.account = currentAccount();
    // A refusal returns before the flag and the state are reset, so the typed values stay in the
    // fields and the clerk can correct them and save again.
    if (const Refusal r = saveStatement(munkamenet().fo(), e)) {
        showMessage(*r, caption(kind_), Icon::Critical);
        return;
    }
    ujFelvitel_ = 0;
    setState(0);
    if (kind_ == BankWindowKind::Newer) {
        FGData_RowColChange(0);
        for (const char* n : kStatementFields) form_->control(QString::fromUtf8(n))->setEnabled(false);
    } else {
        // The order matters: the statement list first, then the fields of the statement chosen in
        // it, then that statement's items. statementDelete and rereadLists follow the same order.
        KivonatokTolt();
        KivonatMezokTolt();
        KivonatTetelekTolt();
    }
}

void BankWindow::statementDelete() {
    const qint64 statement = currentStatement();
    if (statement < 0) return;
    // The right is tested before the database is read or a question is asked, so a user without it
    // gets this one message and nothing else happens.
    if (!hasRight(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), caption(kind_), Icon::Critical);
        return;
    }
    db::Connection& conn = munkamenet().fo();
    if (kind_ == BankWindowKind::Newer) {
        // The newer window deletes just an empty statement and says so before asking. The older
        // one, further down, takes the items away together with the statement.
        if (statementHasItems(conn, statement)) {
            showMessage(QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve."),
                        caption(kind_));
            return;
        }
        if (!askYesNo(QStringLiteral("Biztosan töröljem a kivonatot?"), caption(kind_))) return;
        // The delete can refuse even after the test above, since the question may stand open for a
        // while and the statement can change meanwhile. The refusal is shown and the lists stay as
        // they are.
        if (const Refusal r = deleteEmptyStatement(conn, statement)) {
            showMessage(*r, caption(kind_));
            return;
        }
        KivonatokTolt();
        FGData_RowColChange(3);
        showMessage(QStringLiteral("A tételt töröltem."), caption(kind_));
        return;
    }
    if (!askYesNo(QStringLiteral("Biztos, hogy törölni szeretné a ") + cell(3, 0) + QStringLiteral("-t ?"),
                  caption(kind_)))
        return;
    if (const Refusal r = deleteStatementWithItems(conn, statement)) {
        showMessage(*r, caption(kind_), Icon::Critical);
        return;
    }
    KivonatokTolt();
    KivonatMezokTolt();
    KivonatTetelekTolt();
}

// ---- items ----

void BankWindow::itemEdit(int index) {
    // Index 4 ends an entry, 5 begins a new item and 6 begins a change of the chosen one. itemSave
    // also calls this with 4 to close its own entry.
    const bool editing = index != 4;
    if (kind_ == BankWindowKind::Older) {
        allapot_ = editing ? 1 : 0;
        // A new item is marked with -1 here, not 1: olderItemSave takes any value other than 0 as
        // new, while statementSave looks for exactly 1, so an item being entered does not make the
        // statement count as new.
        if (index == 5) ujFelvitel_ = -1;
        if (index == 4) ujFelvitel_ = 0;
        if (index == 4 || index == 5) TetelMezokbeTolt();  // a new item starts from empty fields
        if (editing) form_->control(QStringLiteral("txtErteknap"))->setFocus();
        if (index != 4) TetelBefizetoEgyenlegTolt();
        return;
    }
    // Buttons 4 and 8 end an entry, 5 to 7 start one or delete, so the two groups are enabled in
    // turn. Grids 0, 1 and 3 are locked meanwhile because itemSave reads the chosen statement and
    // item at the moment of saving; a row changed halfway would send the entry to another record.
    for (int i : {4, 8}) button(i)->setEnabled(editing);
    for (int i : {5, 6, 7}) button(i)->setEnabled(!editing);
    for (int g : {0, 1, 3}) grid(g)->setEnabled(!editing);
    ujFelvitel_ = index == 5 ? 1 : 0;
    setState(editing ? 1 : 0);
    // A new item starts with no payment rows: cutting the grid back to its header removes marks
    // left from the item shown before, and the total is recounted to match. Returning here also
    // skips the reload below, which would list the chosen item's rows again.
    if (index == 5) {
        Racs* g = grid(4);
        g->setRows(g->fixedRows());
        KijeloltOsszegSzamol();
        return;
    }
    BanktetelReszletezoTolt();
    // A change starts from the values listed in the item grid. The legal title is found by its
    // text; a title no longer in the list gives index -1, that is no choice.
    if (index == 6) {
        form_->setValue(QStringLiteral("txtKivonatszam"), cell(1, 5));
        form_->setValue(QStringLiteral("txtErteknap"), cell(1, 3));
        setAmountValue(cell(1, 2));
        auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
        jog->setCurrentIndex(jog->findText(cell(1, 0)));
        // Called directly because setting a combo to the index it already has sends no change
        // signal, and the dependent fields must follow the title in that case too.
        CmbJogcim_Click();
    }
}

// The class of the chosen legal title decides which partner and cheque fields are visible. With no
// titles loaded or none chosen the fields stay as they were. In the older window the class also
// decides whether the payer balance list is needed, and the two calls at the end use that
// decision.
void BankWindow::CmbJogcim_Click() {
    if (legalTitles_.recordCount() == 0) return;
    if (KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím"))) < 0) return;
    const int cls = legalTitleClass();
    auto show = [this](const char* n, bool on) {
        if (QWidget* w = form_->control(QString::fromUtf8(n))) w->setVisible(on);
    };
    if (kind_ == BankWindowKind::Newer) {
        // In the newer window class 0 has no partner, so the type and its dependent fields
        // disappear. Classes 1 to 5 show the partner type, and the field for the partner itself
        // then follows from CmbPTipus_Click.
        if (cls == 0) {
            for (const char* n : {"CmbPTípus", "TxtCsekk", "CmbCsekk", "CmbBiztosítók"}) show(n, false);
        } else if (cls >= 1 && cls <= 5) {
            show("TxtCsekk", false);
            show("CmbCsekk", false);
            show("CmbPTípus", true);
        } else {
            showMessage(QString::number(cls));
        }
        return;
    }
    // whether the chosen title works with the payer balance list; leaving the amount field reads it
    const bool entering = allapot_ == 1;
    const auto hide = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) show(n, false);
    };
    const auto hidePayerLabels = [this] {
        for (int i : {16, 17})
            if (QWidget* w = form_->control(fieldKey("Lbl", i))) w->hide();
    };
    switch (cls) {
        // Classes 1 and 6 both set the partner type to position 1, the one for which
        // CmbPTipus_Click shows the insurer list. Class 1 shows that list, class 6 hides it.
        case 1:
            form_->as<QComboBox>(QStringLiteral("CmbPTípus"))->setCurrentIndex(1);
            show("CmbBiztosítók", true);
            hide({"TxtCsekk", "CmbCsekk"});
            befizetoListaKell_ = true;
            break;
        case 2:
            show("TxtCsekk", true);
            hide({"CmbCsekk", "CmbPTípus", "CmbBiztosítók", "CmbUgyf"});
            hidePayerLabels();
            befizetoListaKell_ = true;
            break;
        case 3:
            // Class 3 has two faces: during entry a cheque is picked from a list, while a stored
            // item just shows its cheque as text. The second case leaves the payer list flag
            // unchanged, as nothing is being matched then.
            if (entering) {
                // the money of a forwarded cheque comes back: the cheques not brought back yet
                show("CmbCsekk", true);
                show("CmbUgyf", true);
                hide({"TxtCsekk", "CmbPTípus", "CmbBiztosítók"});
                auto* cheques = form_->as<QComboBox>(QStringLiteral("CmbCsekk"));
                {
                    // Clearing the combo and adding the first entry both move its current index.
                    // With signals blocked, no cheque is looked up for these passing positions,
                    // and the index -1 below leaves the choice to the clerk.
                    const QSignalBlocker quiet(cheques);
                    cheques->clear();
                    for (const auto& [text, row] : chequeChoices(munkamenet().fo()))
                        cheques->addItem(text, row);
                    cheques->setCurrentIndex(-1);
                }
                befizetoListaKell_ = false;
            } else {
                show("TxtCsekk", true);
                hide({"CmbCsekk", "CmbPTípus", "CmbUgyf", "CmbBiztosítók"});
                hidePayerLabels();
            }
            break;
        case 4:
            hide({"TxtCsekk", "CmbCsekk", "CmbPTípus", "CmbBiztosítók", "CmbUgyf"});
            hidePayerLabels();
            if (entering) befizetoListaKell_ = true;
            break;
        case 5:
            befizetoListaKell_ = true;
            break;
        case 6:
            form_->as<QComboBox>(QStringLiteral("CmbPTípus"))->setCurrentIndex(1);
            hide({"TxtCsekk", "CmbCsekk", "CmbBiztosítók"});
            befizetoListaKell_ = true;
            break;
        default:
            hide({"CmbCsekk", "TxtCsekk"});
            befizetoListaKell_ = true;
            break;
    }
    // Both calls come after the switch because they depend on the flag it sets. Moving them up
    // would work with the flag of the title chosen before.
    if (entering) TetelBefizetoEgyenlegTolt();
    txtOsszeg_LostFocus();
}

// Puts the chosen cheque's label into label 17. That text is more than display: olderItemSave
// reads it back as the payer label to be checked. An item number below 1 means no cheque and
// empties the label.
void BankWindow::CmbCsekk_Click() {
    if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 17))) {
        const int row = KomboItemDataOlvas(form_->control(QStringLiteral("CmbCsekk")));
        l->setText(row < 1 ? QString() : chosenChequeLabel(munkamenet().fo(), row));
    }
}

void BankWindow::CmbPTipus_Click() {
    auto show = [this](const char* n, bool on) {
        if (QWidget* w = form_->control(QString::fromUtf8(n))) w->setVisible(on);
    };
    const int position = KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus")));
    // The older window just swaps the client and insurer pickers. For any other position both are
    // hidden.
    if (kind_ == BankWindowKind::Older) {
        show("CmbUgyf", position == 0);
        show("CmbBiztosítók", position == 1);
        return;
    }
    // Outside an entry a change of the partner type must not alter the fields or list open
    // payments over the rows of a stored item.
    if (state() != 1) return;
    // The three fields are hidden first, so each case below shows just what it needs. Positions 2
    // and 3 need the open payments alone, 4 adds the cheque field and 5 the client picker.
    for (const char* n : {"TxtCsekk", "CmbBiztosítók", "CmbUgyf"}) show(n, false);
    switch (position) {
        case 0:
            show("CmbUgyf", true);
            break;
        case 1:
            show("CmbBiztosítók", true);
            break;
        case 2:
        case 3:
            NyitottBefizetesekTolt();
            break;
        case 4:
            show("TxtCsekk", true);
            NyitottBefizetesekTolt();
            break;
        case 5:
            show("CmbUgyf", true);
            NyitottBefizetesekTolt();
            break;
        default:
            break;
    }
}

// Collects the entry from the fields and the marked rows of grid 4, then lets saveItem judge and
// store it. The marked total is taken from kijeloltOsszeg_ and not summed here, so whatever
// changes a mark or an amount in the grid must call KijeloltOsszegSzamol first.
void BankWindow::itemSave() {
    ItemEntry e;
    e.statement = std::max<qint64>(0, currentStatement());
    e.amount = amountText();
    e.valueDate = form_->value(QStringLiteral("txtErteknap")).toString();
    e.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    auto* ptype = form_->as<QComboBox>(QStringLiteral("CmbPTípus"));
    e.partnerType = ptype->currentIndex();
    // isHidden() tells whether the combo was hidden on purpose, which CmbJogcim_Click does for
    // titles without a partner. isVisible() would not do, as it is also false while the tab or
    // window is not on screen.
    if (!ptype->isHidden()) {
        if (e.partnerType == 0) e.partnerName = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))->text();
        if (e.partnerType == 1)
            e.partnerName = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"))->currentText();
    }
    e.user = munkamenet().FelhasznaloKod;
    e.key = ujFelvitel_ == 1 ? 0 : std::max<qint64>(0, currentItem());
    e.markedTotal = kijeloltOsszeg_;
    const Racs* g = grid(4);
    for (int r = 1; r < g->rows(); ++r) {
        // Column 6 holds "A" for a marked row, 8 the payment's key, 7 the amount. A row marked "A"
        // with key 812 and amount 15000 is passed on as payment 812 with 15000; a marked row with
        // an empty or zero key is left out.
        if (g->textMatrix(r, 6) != QLatin1String("A")) continue;
        const qint64 payment = g->textMatrix(r, 8).toLongLong();
        if (payment > 0)
            e.marked << MarkedPayment{payment, legacy::val(g->textMatrix(r, 7)), g->textMatrix(r, 9)};
    }
    if (e.statement <= 0) {
        showMessage(QStringLiteral("Nincs kiválasztott bankkivonat!"), caption(kind_), Icon::Critical);
        return;
    }
    // On a refusal the entry stays open with the grids still locked, so the fields and marks can
    // be corrected and saved again.
    if (const Refusal r = saveItem(munkamenet().fo(), e)) {
        showMessage(*r, caption(kind_), Icon::Critical);
        return;
    }
    for (int i : {1, 3, 0}) grid(i)->setEnabled(true);
    // Ends the entry as button 4 does, which resets the flag and the state. The statement's row
    // change comes after it, so the items are listed again with no entry open.
    itemEdit(4);
    FGData_RowColChange(3);
}

void BankWindow::itemDelete() {
    const qint64 item = currentItem();
    if (item < 0) return;
    if (!hasRight(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), caption(kind_), Icon::Critical);
        return;
    }
    db::Connection& conn = munkamenet().fo();
    if (kind_ == BankWindowKind::Newer) {
        // The newer window looks for a reason against the deletion before it asks, so the user
        // does not confirm something that is then refused.
        if (const Refusal r = itemDeleteRefusal(conn, item)) {
            showMessage(*r);
            return;
        }
        if (!askYesNo(QStringLiteral("Biztosan törölni kell a kiválasztott tételt és annak részletezését?")))
            return;
        deleteItem(conn, item);
        FGData_RowColChange(3);
        return;
    }
    // Grid row 0 is the header while the records count from 0, hence the -1: grid row 3 is record
    // 2. This holds because a chosen item, tested above, means a row of at least 1.
    const QString number = items_.at(grid(1)->row() - 1, QStringLiteral("KivonatSzam")).toString();
    if (!askYesNo(QStringLiteral("Biztos, hogy törölni akarja a ") + number +
                      QStringLiteral("-t és a hozzá tartozó könyvelési sorokat ?"),
                  caption(kind_)))
        return;
    deletePayerItem(conn, item);
    KivonatTetelekTolt();
}

// Works in two steps: the raw texts go into a PayerItemEntry for payerItemRefusal, and only an
// accepted entry is converted into the PayerItem that is stored. A new check belongs in the first
// step, since the second one relies on the values being usable.
void BankWindow::olderItemSave() {
    auto* client = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
    PayerItemEntry e;
    e.statement = currentStatement();
    e.amount = amountText();
    e.valueDate = form_->value(QStringLiteral("txtErteknap")).toString();
    e.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    e.titleClass = legalTitleClass();
    e.chosenCheque = KomboItemDataOlvas(form_->control(QStringLiteral("CmbCsekk")));
    if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 17))) e.payerLabel = l->text();
    e.clientChosen = client && client->listIndex() >= 0;
    if (const std::optional<QString> r = payerItemRefusal(e)) {
        showMessage(*r, caption(kind_), Icon::Critical);
        return;
    }
    PayerItem p;
    p.item.statement = e.statement;
    p.item.itemNumber = form_->value(QStringLiteral("txtKivonatszam")).toString();
    p.item.amount = legacy::val(e.amount);
    p.item.user = munkamenet().FelhasznaloKod;
    // The parsed date is used without a test, so payerItemRefusal must have turned away any date
    // that does not parse.
    p.item.valueDate = *legacy::parseDate(e.valueDate.trimmed());
    // Any value of the flag but 0 means a new item, including the -1 set by itemEdit. Otherwise
    // the chosen item is stored under its own key.
    p.item.key = ujFelvitel_ != 0 ? 0 : std::max<qint64>(0, currentItem());
    p.item.legalTitle = e.legalTitle;
    p.titleClass = e.titleClass;
    p.cheque = form_->value(QStringLiteral("TxtCsekk")).toString();
    p.chosenPayer = e.chosenCheque;
    const Racs* g = grid(4);
    // Unlike in itemSave, a marked row is taken whether or not it has a key, and more of its
    // columns go along: 0, 2, 3 and 7 to 10. A change in the column order of grid 4 must be
    // followed here.
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 6) == QLatin1String("A"))
            p.marked << MarkedPayer{g->textMatrix(r, 0).toLongLong(),
                                    g->textMatrix(r, 2),
                                    g->textMatrix(r, 3),
                                    legacy::val(g->textMatrix(r, 7)),
                                    g->textMatrix(r, 8),
                                    g->textMatrix(r, 9),
                                    g->textMatrix(r, 10)};
    // For these legal titles the marked payers are rewritten to the chosen client, so the first
    // three columns of the picker's current row go along. This needs a client to be chosen, which
    // is why clientChosen is part of the check above.
    if (isClientRewriteTitle(e.legalTitle)) {
        const int c = client->listIndex();
        p.rewriteTo = PayerClient{client->listText(c, 0), client->listText(c, 1), client->listText(c, 2)};
    }
    // savePayerItem fills this list while it stores. The offers live on a second connection, so
    // they are marked separately, and the step is skipped when there are none or that connection
    // is not open.
    QStringList offers;
    savePayerItem(munkamenet().fo(), p, &offers);
    // the online offers are marked after the item is stored
    if (!offers.isEmpty() && munkamenet().MasodikKapcsolat)
        markOffers(*munkamenet().MasodikKapcsolat, offers);
    allapot_ = 0;
    ujFelvitel_ = 0;
    KivonatTetelekTolt();
    Racs* items = grid(1);
    // With at least one data row listed, the last one is chosen; a grid with just its header is
    // left alone.
    if (items->rows() > 1) items->setRow(items->rows() - 1);
}

// ---- the breakdown frame ----

BreakdownRow BankWindow::breakdownFields() const {
    BreakdownRow r;
    auto v = [this](const char* n) { return form_->value(QString::fromUtf8(n)).toString(); };
    r.cheque = v("txtBankR_csekkazon");
    r.insurer = v("cmbBankR_biztosito");
    r.mode = v("cmbBankR_modozat");
    r.plate = v("txtBankR_rendszam");
    r.holder = v("cmbBankR_szerzodo");
    r.postcode = v("txtBankR_IrSzam");
    r.town = v("txtBankR_Varos");
    r.street = v("txtBankR_Utca");
    r.amount = v("txtBankR_Osszeg");
    r.policy = v("txtBankR_Ktvszam");
    r.proposal = v("txtBankR_Ajanlatszam");
    r.date = v("txtBankR_Datum");
    // The order of the letters is the order of the option buttons and must stay the same as in
    // setBreakdownType. With no button checked, the type keeps the value a fresh BreakdownRow has.
    static const char* const types[] = {"D", "J", "M", "T"};
    for (int i = 0; i < 4; ++i)
        if (typeOptions_[i] && typeOptions_[i]->isChecked()) r.type = QString::fromLatin1(types[i]);
    r.debit = directionOptions_[1] && directionOptions_[1]->isChecked();
    return r;
}

void BankWindow::setBreakdownType(const QString& type, bool debit) {
    static const QStringList types = {QStringLiteral("D"), QStringLiteral("J"), QStringLiteral("M"),
                                      QStringLiteral("T")};
    // An unknown type gives -1 and leaves the checked option as it was. The direction is set in
    // either case: option 1 is debit, option 0 the other way.
    const int i = int(types.indexOf(type));
    if (i >= 0 && typeOptions_[i]) typeOptions_[i]->setChecked(true);
    if (directionOptions_[debit ? 1 : 0]) directionOptions_[debit ? 1 : 0]->setChecked(true);
}

// Switches just the "J" option on or off. The cheque lookup turns it off when the cheque already
// has commission rows. An option that is already checked stays checked.
void BankWindow::setCommissionTypeAllowed(bool allowed) {
    if (typeOptions_[1]) typeOptions_[1]->setEnabled(allowed);
}

// The inverse of breakdownFields. The lookups read the fields into a row, overwrite what they
// found and write the whole row back here, so values they do not know survive. A field added to
// one of the two methods must be added to the other.
void BankWindow::setBreakdownFields(const BreakdownRow& r) {
    auto set = [this](const char* n, const QString& t) { form_->setValue(QString::fromUtf8(n), t); };
    set("txtBankR_csekkazon", r.cheque);
    set("cmbBankR_biztosito", r.insurer);
    set("cmbBankR_modozat", r.mode);
    set("txtBankR_rendszam", r.plate);
    set("cmbBankR_szerzodo", r.holder);
    set("txtBankR_IrSzam", r.postcode);
    set("txtBankR_Varos", r.town);
    set("txtBankR_Utca", r.street);
    set("txtBankR_Osszeg", r.amount);
    set("txtBankR_Ktvszam", r.policy);
    set("txtBankR_Ajanlatszam", r.proposal);
    set("txtBankR_Datum", r.date);
    setBreakdownType(r.type, r.debit);
}

void BankWindow::newBreakdownRow() {
    if (currentItem() < 0) {
        showMessage(QStringLiteral("Nincs kiválasztott banktétel!"), caption(kind_), Icon::Critical);
        return;
    }
    ujFelvitel_ = 1;
    // The tabs are locked while the breakdown frame is open, because saving reads the chosen
    // statement, item and row from the grids behind it. Each way of closing the frame has to
    // enable them again.
    tabs_->setEnabled(false);
    breakdown_->show();
}

void BankWindow::changeBreakdownRow() {
    const qint64 key = cell(4, 8).toLongLong();
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor betöltésekor."),
        [&] {
            BreakdownRow row = breakdownFields();
            // A row without a stored key has nothing to load, so the frame opens with the fields
            // as they stand. Saving it then stops at the key test in cmbBankR_Rogzit_Click.
            if (key != 0) {
                // A row that can no longer be loaded is reported by throwing, which leads to the
                // guard's rereadBreakdown. It happens before the frame is shown and the tabs are
                // locked. The inner guard is there so that the breakdown is read again rather than
                // the whole lists, as CmdB_Click would do.
                if (!loadBreakdownRow(munkamenet().fo(), key, row)) throw db::RowGone();
                setBreakdownFields(row);
            }
            breakdown_->show();
            tabs_->setEnabled(false);
            ujFelvitel_ = 0;
        },
        [this] { rereadBreakdown(); }, caption(kind_));
}

void BankWindow::rereadLists() {
    if (kind_ == BankWindowKind::Newer) {
        KivonatokTolt();
        FGData_RowColChange(3);
    } else {
        KivonatokTolt();
        KivonatMezokTolt();
        KivonatTetelekTolt();
    }
}

// The way back after a breakdown row turned out to be gone: the frame is closed and the tabs
// unlocked before reading, so the window is usable even if the reading fails. The total is
// recounted last, from the fresh rows.
void BankWindow::rereadBreakdown() {
    breakdown_->hide();
    ujFelvitel_ = 0;
    tabs_->setEnabled(true);
    BanktetelReszletezoTolt();
    KijeloltOsszegSzamol();
}

// Nothing was stored, so closing the frame and unlocking the tabs is enough and no list is read
// again.
void BankWindow::cmbBankR_Megsem_Click() {
    breakdown_->hide();
    ujFelvitel_ = 0;
    tabs_->setEnabled(true);
}

void BankWindow::cmbBankR_Rogzit_Click() {
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor rögzítésekor."),
        [this] {
            const BreakdownRow row = breakdownFields();
            // The frame stays open on a refusal and the focus goes to the likely culprit: the
            // cheque number when it is empty, otherwise the amount.
            if (const Refusal r = breakdownRefusal(row)) {
                showMessage(*r);
                form_
                    ->control(row.cheque.trimmed().isEmpty() ? QStringLiteral("txtBankR_csekkazon")
                                                             : QStringLiteral("txtBankR_Osszeg"))
                    ->setFocus();
                return;
            }
            db::Connection& conn = munkamenet().fo();
            BreakdownPlace place;
            place.statementNumber = cell(3, 0);
            place.statementDate = legacy::parseDate(cell(3, 1)).value_or(QDate());
            place.item = currentItem();
            place.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
            place.user = munkamenet().FelhasznaloKod;
            // The flag tells a new row from a changed one: 1 gives key 0, anything else the key in
            // column 8. A change without a key has no record to write to and stops at the next
            // test.
            const qint64 key = ujFelvitel_ == 1 ? 0 : cell(4, 8).toLongLong();
            if (ujFelvitel_ != 1 && key == 0) return;
            storeBreakdownRow(conn, row, place, key);
            BanktetelReszletezoTolt();
            breakdown_->hide();
            ujFelvitel_ = 0;
            tabs_->setEnabled(true);
            // When the marked total and the item's amount in column 2 of grid 1 agree, the item
            // can be closed right away. Declining leaves it open with the new row stored. After
            // closing, the items of the statement are listed again.
            if (breakdownBalances(kijeloltOsszeg_, legacy::val(cell(1, 2))) &&
                askYesNo(
                    QStringLiteral("A részletező összege azonos a bankkivonaton szereplő tétel összegével. "
                                   "Lezárhatom a banktételt?"))) {
                closeItem(conn, currentItem());
                FGData_RowColChange(3);
            }
        },
        [this] { rereadBreakdown(); }, caption(kind_));
}

// Fills the breakdown from the cheque number, trying the firm's own holdings first and then a
// source chosen by the first character: 3 is an online sale, 4 the tariff service. For the service
// the number is cut by position: "400251234567" is asked as "25" and "1234567". Any other unknown
// number leaves the typed values as they are.
void BankWindow::txtBankR_csekkazon_LostFocus() {
    const QString cheque = form_->value(QStringLiteral("txtBankR_csekkazon")).toString();
    if (cheque.isEmpty()) return;
    db::Connection& conn = munkamenet().fo();
    const std::optional<HoldingsRow> h = holdingsRow(conn, HoldingsKey::Cheque, cheque);
    BreakdownRow row = breakdownFields();
    if (h) {
        applyHoldings(row, *h, mainInsurerName(conn, h->shortCode));
    } else if (cheque.startsWith(QLatin1Char('3'))) {
        // an online sale: its offer in the online sales database
        db::Connection* online = munkamenet().HarmadikKapcsolat.get();
        // Without the online connection, or when the offer cannot be applied, the method leaves
        // before writing back, so the fields keep what the clerk typed.
        if (!online || !applyOnlineOffer(*online, conn, cheque, row)) return;
    } else if (cheque.startsWith(QLatin1Char('4'))) {
        // a cheque of the maker's tariff service; a failed call has shown its own message
        const std::optional<QDomDocument> reply =
            CsekkAdatLeker(CegFelhasznalo(conn).value_or(QString()), CegJelszo(conn).value_or(QString()),
                           cheque.mid(3, 2), cheque.mid(5, 7));
        if (!reply) return;
        applyTariffCheque(*reply, conn, cheque, row);
    }
    setBreakdownFields(row);
    // Runs also for a cheque no source knew, since it depends on the commission rows stored for
    // that number and not on the lookup: none allows the option, one or more forbids it.
    setCommissionTypeAllowed(commissionRows(conn, cheque) == 0);
}

// One lookup for the policy and the proposal number, differing just in the field read and the key
// searched. Unlike the cheque lookup it asks no outside source; an unknown number changes nothing.
void BankWindow::contractNumberLookUp(bool policy) {
    const QString value =
        form_->value(policy ? QStringLiteral("txtBankR_Ktvszam") : QStringLiteral("txtBankR_Ajanlatszam"))
            .toString();
    if (value.isEmpty()) return;
    const std::optional<HoldingsRow> h =
        holdingsRow(munkamenet().fo(), policy ? HoldingsKey::Policy : HoldingsKey::Proposal, value);
    if (!h) return;
    BreakdownRow row = breakdownFields();
    // The insurer is taken as the holdings row has it, whereas the cheque lookup translates the
    // short code into the main insurer's name.
    applyHoldings(row, *h, h->insurer);
    setBreakdownFields(row);
}

void BankWindow::markAll(int index) {
    Racs* g = grid(4);
    // Marks may change just while an item is being entered or changed. Outside that the rows are
    // skipped, yet the total is still recounted.
    const bool may = kind_ == BankWindowKind::Newer ? state() != 0 : allapot_ == 1;
    if (may)
        for (int r = 1; r < g->rows(); ++r) {
            // The mark is read once before any change, so the three tests cannot undo each other.
            // With rows marked, unmarked, marked, index 15 touches just the second, 16 the first
            // and third, and 17 turns them into unmarked, marked, unmarked.
            const bool marked = g->textMatrix(r, 6) == QLatin1String("A");
            if (index == 15 && !marked) setMark(4, r, true);
            if (index == 16 && marked) setMark(4, r, false);
            if (index == 17) setMark(4, r, !marked);
        }
    KijeloltOsszegSzamol();
}

void BankWindow::FGData_DblClick(int index) {
    Racs* g = grid(index);
    if (!g) return;
    if (index == 4) {
        const bool may = kind_ == BankWindowKind::Newer ? state() != 0 : allapot_ == 1;
        // Both tests are needed, as a grid with just its header has no row to mark. An empty
        // column 6 gets marked, any text in it gets unmarked.
        if (may && g->row() >= 1 && g->rows() > 1) setMark(4, g->row(), g->textMatrix(g->row(), 6).isEmpty());
        KijeloltOsszegSzamol();
    } else if (index == 9 && g->row() >= 1 && g->rows() > 1) {
        // The invoice grid keeps its mark as "0" or "1" in column 9, and marking there does not
        // depend on an item being entered.
        setMark(9, g->row(), g->textMatrix(g->row(), 9) == QLatin1String("0"));
    }
}

void BankWindow::deleteBreakdownRow() {
    // An empty key column means that no stored row is chosen, so neither the right nor the
    // question comes up.
    if (cell(4, 8).isEmpty()) return;
    if (!hasRight(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), caption(kind_), Icon::Critical);
        return;
    }
    if (!askYesNo(QStringLiteral("Valóban törölhető az adatbázisból a kijelölt tétel?\n(csekkazonosító: ") +
                  cell(4, 2) + QStringLiteral(", összeg: ") + cell(4, 7) + QStringLiteral(")")))
        return;
    const qint64 key = cell(4, 8).toLongLong();
    guardRowAction(
        QStringLiteral("Hiba történt a részletező sor törlésekor."),
        [&] {
            // The namespace must be written out: inside this method the plain name finds the
            // member itself, which hides the free function that does the deletion.
            payments::deleteBreakdownRow(munkamenet().fo(), key);
            BanktetelReszletezoTolt();
            KijeloltOsszegSzamol();
        },
        [this] { rereadBreakdown(); }, caption(kind_));
}

// ---- files, batches, invoices ----

void BankWindow::forwardFile() {
    const qint64 item = currentItem();
    if (item < 0) {
        showMessage(QStringLiteral("Nincs átadandó adat!"));
        return;
    }
    const QString path = writeForwardFile(munkamenet().fo(), item,
                                          bankSetting(munkamenet().fo(), BankSetting::ForwardFilePrefix));
    // An empty path means that no file came out of the writing, so there is nothing to open.
    if (!path.isEmpty()) ListaFajlMegnyit(path);
}

void BankWindow::CmdFokFelad_Click() {
    guardAction(
        QStringLiteral("Hiba történt a főkönyvi feladás közben."),
        [this] {
            LedgerRequest r;
            // Empty for an ordinary export. ledgerAgain sets the number just around its own call,
            // and that is how one method serves both the first export and the repeated one.
            r.again = againNumber_;
            r.from = form_->value(QStringLiteral("TxtFokKezd")).toString();
            r.to = form_->value(QStringLiteral("TxtFokVeg")).toString();
            r.account = currentAccount();
            r.firm = bankSetting(munkamenet().fo(), BankSetting::LedgerFirm);
            r.user = bankSetting(munkamenet().fo(), BankSetting::LedgerUser);
            if (kind_ == BankWindowKind::Older) r.emptyText = QStringLiteral("Nincs feldolgoható adat!");
            r.title = caption(kind_);
            const LedgerOutcome out = exportBankItems(munkamenet().fo(), r);
            if (!out.message.isEmpty()) showMessage(out.message);
            // The items are listed again whatever the outcome was, because the export works on the
            // same items the grid shows.
            KivonatTetelekTolt();
        },
        caption(kind_));
}

void BankWindow::ledgerAgain() {
    const AgainNumber n = againNumber(form_->value(QStringLiteral("TxtÁllomány")).toString());
    if (n.refusal) {
        showMessage(*n.refusal, caption(kind_), Icon::Critical);
        return;
    }
    // With neither a refusal nor permission to run, the method ends without a message.
    if (!n.run) return;
    againNumber_ = n.number;
    CmdFokFelad_Click();
    // The number must not outlive this call, or the next ordinary export would write the same one
    // again.
    againNumber_.reset();
}

// Uses the same period, account, firm and user as the item export but leaves the repeat number
// unset, so "Generálás" does not reach the invoices. The message is shown without testing for an
// empty one, and no list is read again.
void BankWindow::CmdFokFelad_szamla_Click() {
    guardAction(
        QStringLiteral("Hiba történt a számlák főkönyvi feladása közben."),
        [this] {
            LedgerRequest r;
            r.from = form_->value(QStringLiteral("TxtFokKezd")).toString();
            r.to = form_->value(QStringLiteral("TxtFokVeg")).toString();
            r.account = currentAccount();
            r.firm = bankSetting(munkamenet().fo(), BankSetting::LedgerFirm);
            r.user = bankSetting(munkamenet().fo(), BankSetting::LedgerUser);
            showMessage(exportInvoices(munkamenet().fo(), r).message);
        },
        caption(kind_));
}

void BankWindow::closeBatch() {
    closeForwardingBatch(munkamenet().fo());
    // Both lists are read after the batch is closed, first the closings and then the transfer
    // items, so they show the new closing.
    ZarasListaTolt();
    DijutalasTetelekTolt();
}

void BankWindow::Command4_Click() {
    guardAction(
        QStringLiteral("Hiba történt a nyomtatás közben."),
        [this] {
            reports::ReportRequest r;
            r.code = 507;
            // A closing of 0 means none is chosen. The field is then left out of the request
            // instead of being sent as 0.
            if (valasztottZaras_ != 0) r.fields.insert(QStringLiteral("tovabbutal"), valasztottZaras_);
            r.caller = this;
            reports::openReport(r);
        },
        caption(kind_));
}

void BankWindow::szamlazandoTetelekTolt() {
    db::ResultSet rs = feeRowsToInvoice(munkamenet().fo());
    BankiRacsokBeallit();
    Racs* g = grid(9);
    // Old rows are cut off before the fill, so a shorter or empty result leaves none of them
    // behind.
    g->setRows(g->fixedRows());
    RacsToltesRekordbol(
        4, *g, rs,
        {QStringLiteral("Kivalaszt"), QStringLiteral("SzerzodoNeve"), QStringLiteral("Rendszam"),
         QStringLiteral("Modozat"), QStringLiteral("Biztosito"), QStringLiteral("CsekkAzon"),
         QStringLiteral("Befizetett"), QStringLiteral("BefizetesDatum"), QStringLiteral("ID"),
         QStringLiteral("Kivalaszt"), QStringLiteral("BankkivonatDatum")});
    // Column 9 receives the raw flag and column 8 the fee's key. Passing each row through setMark
    // brings its shown mark in line with the flag just loaded.
    for (int r = 1; r < g->rows(); ++r) setMark(9, r, g->textMatrix(r, 9) == QLatin1String("1"));
}

void BankWindow::markInvoices(bool marked) {
    Racs* g = grid(9);
    for (int r = 1; r < g->rows(); ++r) setMark(9, r, marked);
}

// Invoices the rows whose column 9 is "1", by the keys in column 8. An empty selection is not
// stopped here but passed on to invoiceFees.
void BankWindow::Command6_Click() {
    guardAction(
        QStringLiteral("Hiba történt a számlázás közben."),
        [this] {
            QVector<qint64> fees;
            const Racs* g = grid(9);
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 9) == QLatin1String("1")) fees << g->textMatrix(r, 8).toLongLong();
            const FeeInvoicing out = invoiceFees(munkamenet().fo(), fees);
            if (!out.refusal.isEmpty()) {
                showMessage(out.refusal, caption(kind_), Icon::Critical);
                // A refusal can come together with invoices already made. Then the method goes on,
                // so that those are printed and the list is read again; it stops just when none
                // was made.
                if (out.invoices.isEmpty()) return;
            }
            if (!out.invoices.isEmpty()) {
                // The report takes several invoices in one request, as a comma-separated list of
                // keys: 12 and 15 become "12,15".
                QStringList keys;
                for (int k : out.invoices) keys << QString::number(k);
                reports::openReport(reports::keyedRequest(10000, -1, keys.join(QLatin1Char(',')), this));
            }
            szamlazandoTetelekTolt();
        },
        caption(kind_));
}

}  // namespace kelvora::payments
