/*
 * Runs the newer bank window: statements in grid 3, the chosen statement's items in grid 1, and
 * the current item's breakdown or the open payments in grid 4. A choice flows downwards through
 * rowChanged, from the statement to the item, which refills grid 4 and the item fields.
 * ujFelvitel_ tells a new record from a change, and the session's state tells browsing (0) and
 * filling (-1) from entry (1). An item is saved from the fields and the marks of grid 4, against
 * the version loaded when its change began.
 */
#include "payments/bank/newerbankwindow.h"

#include "common/procedures/chequemoney.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/connection.h"
#include "payments/bank/bankframes.h"
#include "payments/bank/bankprocedures.h"
#include "payments/bank/banksettings.h"
#include "payments/bank/differences.h"
#include "payments/bank/feeinvoicing.h"
#include "payments/bank/forwardfile.h"
#include "payments/bank/items.h"
#include "payments/bank/markedrows.h"
#include "payments/bank/statementpanel.h"
#include "reports/invoicerequests.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

NewerBankWindow::NewerBankWindow(QWidget* parent) : BankWindow(BankWindowKind::Newer, parent) {
    // Called in this constructor's body, where the object is already a NewerBankWindow, so virtual
    // methods reached from it run this class's overrides. From the base constructor they would
    // not.
    setUp();
}

// The state lives in the session and not in the window, so whatever else reads the same session
// value sees it change. stateRef gives the writable access that a temporary change needs.
int NewerBankWindow::state() const {
    return munkamenet().BetoltesFolyamatban;
}

int& NewerBankWindow::stateRef() {
    return munkamenet().BetoltesFolyamatban;
}

// the breakdown row being entered as well
bool NewerBankWindow::unsavedEdit() const {
    // isHidden asks whether the frame itself was hidden, so an open breakdown row counts as
    // unsaved even while the window is not on the screen.
    return BankWindow::unsavedEdit() || !breakdown_->isHidden();
}

QWidget* NewerBankWindow::breakdownFrame() const {
    return breakdown_;
}

// ---- building ----

void NewerBankWindow::buildOwn(const QVector<QWidget*>& pages, QVBoxLayout*) {
    FieldForm& f = *form_;
    {
        auto* ready = new QGroupBox(QStringLiteral("Utalásra kész tételek"));
        ready->setObjectName(QStringLiteral("fraUtalasraVaroTetelek"));
        auto* rl = new QVBoxLayout(ready);
        rl->addWidget(new QLabel(QStringLiteral("Biztosítóba utalandó tételek:")));
        rl->addWidget(namedGrid("grdUtalando"), 1);
        rl->addWidget(new QLabel(QStringLiteral("Jutaléktételek:")));
        rl->addWidget(namedGrid("grdJutalek"), 1);
        rl->addWidget(f.group(1, QStringLiteral("fraUtalasraVaroTetelekb")));
        // The cast is unchecked: this page must already have a horizontal layout when buildOwn
        // runs.
        static_cast<QHBoxLayout*>(pages[1]->layout())->addWidget(ready, 1);
        // the forwarding panel of the cheque payments is this window's frame of the items ready
        // for forwarding with their processing commands
        for (QWidget* own :
             {static_cast<QWidget*>(ready),
              static_cast<QWidget*>(pages[1]->findChild<QGroupBox*>(QStringLiteral("fraFeldolgozas"))),
              f.group(1, QStringLiteral("tab1b"))})
            own->hide();
    }
    // This page and the next get their layouts here, and a widget holds only one, so neither may
    // have a layout before this point.
    auto* lay = new QVBoxLayout(pages[3]);
    lay->addWidget(f.group(4, QStringLiteral("szamlazas")));
    lay->addWidget(f.group(4, QStringLiteral("szamlazasg")), 1);
    auto* search = new QVBoxLayout(pages[4]);
    search->addWidget(f.group(5, QStringLiteral("Picture1"), true));
    search->addWidget(new QLabel(QStringLiteral("Befizetések:")));
    search->addWidget(namedGrid("grdBefizetesek"), 1);
    search->addWidget(new QLabel(QStringLiteral("Továbbutalt összegek:")));
    search->addWidget(namedGrid("grdTovabbutalasok"), 1);
    search->addWidget(f.group(5, QStringLiteral("Picture1b")));
    buildBreakdownFrame();
    // The frame goes into the window's own layout and not onto a page, because entering a
    // breakdown row disables the tabs and would disable a frame inside them too.
    // buildBreakdownFrame must run first, as it creates the frame.
    layout()->addWidget(breakdown_);
}

void NewerBankWindow::buildBreakdownFrame() {
    breakdown_ =
        bankFrame(*form_, QStringLiteral("Banktétel részletező"), "fraBanktételRészletező", 9,
                  {QStringLiteral("fraBanktételRészletező"), QStringLiteral("fraBanktételRészletezőb")});
    // the row's direction and type
    auto* options = new QHBoxLayout;
    // Radio buttons exclude each other within one parent. Direction and type therefore need a
    // group box each, or choosing a type would clear the direction.
    auto* direction = new QGroupBox(QStringLiteral("Típus:"));
    auto* dl = new QVBoxLayout(direction);
    // The position is the meaning: breakdownFields reads index 1 as a debit and otherwise takes a
    // credit.
    const char* const directions[] = {"Jóváírás", "Terhelés"};
    for (int i = 0; i < 2; ++i) {
        directionOptions_[i] = new QRadioButton(QString::fromUtf8(directions[i]));
        setControlName(directionOptions_[i], QStringLiteral("txtBankR_Tipus"));
        setArrayIndex(directionOptions_[i], i);
        dl->addWidget(directionOptions_[i]);
    }
    auto* type = new QGroupBox(QStringLiteral("Típus:"));
    type->setObjectName(QStringLiteral("Frame5"));
    auto* tl = new QVBoxLayout(type);
    // The order must match the codes D, J, M, T that breakdownFields reads by index. Index 1 is
    // also the option setCommissionTypeAllowed switches off when the cheque already has such a
    // payment.
    const char* const types[] = {"Biztosítási díj (D)", "Jutalék (J)", "MABISZ díj (M)", "Technikai (T)"};
    for (int i = 0; i < 4; ++i) {
        typeOptions_[i] = new QRadioButton(QString::fromUtf8(types[i]));
        setControlName(typeOptions_[i], QStringLiteral("txtBankR_JutalekDij"));
        setArrayIndex(typeOptions_[i], i);
        tl->addWidget(typeOptions_[i]);
    }
    // With one option checked in each group, breakdownFields finds a type and a direction even
    // before any row was loaded into the frame.
    directionOptions_[0]->setChecked(true);
    typeOptions_[0]->setChecked(true);
    options->addWidget(direction);
    options->addWidget(type);
    options->addStretch();
    static_cast<QVBoxLayout*>(breakdown_->layout())->insertLayout(0, options);
    breakdown_->hide();
}

void NewerBankWindow::arrangePanels(const QVector<QWidget*>& pages, QVBoxLayout* chequeColumn) {
    // The waiting items stand above the entry of cheques without an identifier, beside the items
    // ready for forwarding and the statement's items: three columns that fit the screen.
    if (auto* waiting =
            pages[1]->findChild<QWidget*>(QStringLiteral("fraBetoltesreVaro"), Qt::FindDirectChildrenOnly)) {
        // Only the frame's place in the layouts changes; the widget and its contents live on.
        // Index 0 puts it above what the cheque column already holds.
        pages[1]->layout()->removeWidget(waiting);
        chequeColumn->insertWidget(0, waiting);
    }
}

void NewerBankWindow::wireOwn() {
    onClick("Command6", [this] { Command6_Click(); });
    onClick("cmbBankR_Rogzit", [this] { cmbBankR_Rogzit_Click(); });
    onClick("cmbBankR_Megsem", [this] { cmbBankR_Megsem_Click(); });
    if (auto* k = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))) {
        onSignal(k, &TobboszlopKombo::listIndexChanged,
                 QStringLiteral("Hiba történt a befizetések keresésekor."),
                 [this] { NyitottBefizetesekTolt(); });
        // the client search: in "Ügyfél (2)" the bank clients on Ctrl+Enter only; the arrow lists
        // whom it would find
        ctrlEnterKeresesJelol(*k);
        ugyfelListaLenyitaskor(
            *k, [this] { return KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus"))) == 5; },
            QStringLiteral("Hiba történt az ügyfelek keresésekor."));
        // The partner type is read at every key press and not when the signal is connected, so the
        // same combo searches bank clients at type 5 and the other clients otherwise. The key
        // arguments are references, so the search can change them for the combo.
        connect(k, &TobboszlopKombo::keyDown, this, [this, k](qint16& keyCode, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] {
                    if (KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus"))) == 5)
                        UgyfelValasztoBankTolt(*k, keyCode, shift);
                    else
                        UgyfelValasztoTolt(*k, keyCode, shift);
                },
                title());
        });
    }
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // The signal also comes when the program sets the combo. While browsing (state 0) a
            // search would replace the item's breakdown in grid 4 with open payments, so it is
            // skipped.
            if (state() != 0)
                guardAction(
                    QStringLiteral("Hiba történt a befizetések keresésekor."),
                    [this] { NyitottBefizetesekTolt(); }, title());
        });
    // Enter takes the way of a partner type click: it does nothing outside entry, and at type 4 it
    // shows the cheque field again and searches for it.
    onSignal(form_->as<QLineEdit>(QStringLiteral("TxtCsekk")), &QLineEdit::returnPressed,
             QStringLiteral("Hiba történt a befizetések keresésekor."), [this] { CmbPTipus_Click(); });
    onLeaving(form_->as<QLineEdit>(QStringLiteral("txtBankR_csekkazon")),
              QStringLiteral("Hiba történt a csekk adatainak keresésekor."),
              [this] { txtBankR_csekkazon_LostFocus(); });
    // The flag is captured by value because the handler runs long after this loop has ended: one
    // handler looks up by policy number, the other by proposal number.
    for (const bool policy : {true, false})
        onLeaving(form_->as<QLineEdit>(policy ? QStringLiteral("txtBankR_Ktvszam")
                                              : QStringLiteral("txtBankR_Ajanlatszam")),
                  QStringLiteral("Hiba történt a szerződés adatainak keresésekor."),
                  [this, policy] { contractNumberLookUp(policy); });
}

// ---- start-up and lists ----

void NewerBankWindow::Form_Load() {
    tabs_->setCurrentIndex(0);
    loadLists();
    FGData_RowColChange(3);
    FGData_RowColChange(0);
    statementPanel_->setEditable(false);
    searchGridsSetUp();
}

void NewerBankWindow::searchGridsSetUp() {
    for (const char* n : {"lblOsszBefiz", "lblOsszUtalas", "lblEgyebInfo"})
        form_->setValue(QString::fromUtf8(n), QString());
    // the same grids as the contract window's payments tab, empty until a search
    const auto lay = [this](const char* name, const MoneyGrid& m) {
        auto* g = findChild<Racs*>(QString::fromUtf8(name));
        if (!g) return;
        // One row leaves just the headings. The columns must exist before widths and headings are
        // set on them.
        g->setRows(1);
        g->setCols(int(m.fejlec.size()));
        for (int c = 0; c < m.szelesseg.size(); ++c) g->setColWidthTwips(c, m.szelesseg[c]);
        g->setHeadings(m.fejlec);
    };
    lay("grdTovabbutalasok", forwardingsGrid());
    lay("grdBefizetesek", shortPaymentsGrid());
}

db::ResultSet NewerBankWindow::listItems(db::Connection& conn, qint64 statement) const {
    return itemList(conn, statement);
}

QString NewerBankWindow::itemTotalText(double total) const {
    return itemTotalCaption(total);
}

void NewerBankWindow::rowChanged(int index) {
    switch (index) {
        case 0:
            accountChosen();
            break;
        case 1: {
            // Without a current item there is no breakdown to load; showCurrentItem then empties
            // the item fields.
            if (grid(1)->row() < 1 || items_.recordCount() == 0) {
                showCurrentItem();
                break;
            }
            // Runs before the comparison further down, which needs the marked total of this item
            // and not that of the one shown before.
            BanktetelReszletezoTolt();
            if (auto* u = form_->control(QStringLiteral("CmbUgyf"))) u->hide();
            form_->control(QStringLiteral("CmbBiztosítók"))->hide();
            showCurrentItem();
            auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
            // Column 6 holds the partner type, which is also used as the combo's index. An empty
            // text or 0 leaves the partner combos as they are.
            const int ptype = cell(1, 6).toInt();
            if (!cell(1, 6).isEmpty() && ptype > 0) {
                auto* pt = form_->as<QComboBox>(QStringLiteral("CmbPTípus"));
                pt->setCurrentIndex(ptype);
                const QString name = cell(1, 7);
                if (!name.isEmpty()) {
                    auto* b = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
                    // Keeps the combo's change from starting a payment search over the breakdown
                    // that was just loaded.
                    const QSignalBlocker quiet(b);
                    const int found = b->findText(name);
                    // A name no longer in the list falls back to the first entry; an empty list
                    // gives -1, no choice.
                    b->setCurrentIndex(found >= 0 ? found : (b->count() > 0 ? 0 : -1));
                    b->show();
                }
            }
            // Relies on showCurrentItem having set the legal title just above. Amounts are
            // doubles, so equal means closer than 0.005: 15000 and 14999.997 match, 15000 and
            // 14999.99 do not. A match under legal title 26 hides the buttons that add, delete and
            // change breakdown rows.
            const bool full =
                KomboItemDataOlvas(jog) == 26 && std::abs(legacy::val(cell(1, 2)) - kijeloltOsszeg_) < 0.005;
            for (int i : {24, 25, 26}) button(i)->setVisible(!full);
            break;
        }
        case 3: {
            statementChosen();
            if (grid(3)->row() >= 1)
                showChosenStatement();
            else
                statementPanel_->clear();
            // Also runs when there is no statement, so that the items and their fields follow the
            // empty choice instead of showing the previous statement's.
            FGData_RowColChange(1);
            break;
        }
        default:
            break;
    }
}

void NewerBankWindow::BanktetelReszletezoTolt() {
    const qint64 item = currentItem();
    // With no current item grid 4 and the captions are left untouched; a caller that wants them
    // empty has to clear them itself.
    if (item < 0) return;
    db::ResultSet rs = breakdownList(munkamenet().fo(), item);
    {
        // While the state is -1, CmbPTipus_Click does nothing, so the filling can't be taken for
        // entry. The braces limit this to the filling and the total.
        ScopedValue<int> loading(stateRef(), -1);
        Racs* g = grid(4);
        g->setRows(g->fixedRows());
        // The position of each name is the grid column other code reads: 2 the cheque, 6 the mark,
        // 7 the signed amount. The ID comes twice, and it is column 8 that changing, deleting and
        // saving read as the key.
        RacsToltesRekordbol(4, *g, rs,
                            {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("csekkazon"),
                             QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                             QStringLiteral("kivalaszt"), QStringLiteral("Egyenleg"), QStringLiteral("ID")});
        // The stored mark has just been filled into column 6 as text; passing it through setMark
        // gives it the same treatment as the marks set elsewhere in the window.
        for (int r = 1; r < g->rows(); ++r) setMark(4, r, isMark(g->textMatrix(r, kMarkColumn)));
        KijeloltOsszegSzamol();
    }
    tetelOsszeg_ = legacy::val(cell(1, 2));
    if (auto* l = form_->as<QLabel>(fieldKey("Label6", 2)))
        l->setText(legacy::format(tetelOsszeg_, QStringLiteral("# ##0 Ft")));
    if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 7)))
        l->setText(cell(3, 0) + QLatin1Char('/') + cell(1, 1) + QStringLiteral(" - ") + cell(1, 3) +
                   QStringLiteral(" - ") + cell(1, 0));
}

void NewerBankWindow::NyitottBefizetesekTolt() {
    Racs* g = grid(4);
    // Emptied before the checks below, so that a missing partner type or a blank cheque number
    // leaves an empty list and not the previous partner's payments.
    g->setRows(g->fixedRows());
    const int position = KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus")));
    if (position < 0) return;
    // The combo's item data must equal the enum's values; CmbPTipus_Click relies on the same
    // numbers, 0 to 5.
    const auto type = PartnerType(position);
    QString text;
    switch (type) {
        case PartnerType::Client:
        case PartnerType::ClientExact:
            text = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))->text();
            break;
        case PartnerType::Insurer:
        case PartnerType::Other:
            text = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"))->currentText();
            break;
        case PartnerType::Cheque:
            text = form_->value(QStringLiteral("TxtCsekk")).toString();
            // A blank cheque number ends here, before any query is made.
            if (text.trimmed().isEmpty()) return;
            break;
        case PartnerType::Commission:
            break;
    }
    // the first screen now, the rest once it is painted; each part comes unmarked
    RacsToltesReszenkent(4, *g, openPaymentRows(munkamenet().fo(), type, text),
                         {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("csekkazon"),
                          QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                          QStringLiteral("kivalaszt"), QStringLiteral("Egyenleg"), QStringLiteral("ID"),
                          QStringLiteral("Tipus")},
                         std::make_shared<db::ResultSet>(), [this](int first, int last) {
                             // Only the rows of the part just added are touched. Clearing from the
                             // first row would wipe marks the user had set while the rest was
                             // still being read.
                             for (int r = first; r <= last; ++r) setMark(4, r, false);
                             KijeloltOsszegSzamol();
                         });
}

void NewerBankWindow::Command2_Click() {
    Munkamenet& m = munkamenet();
    // Emptied first, so that the result of an earlier list is not taken for this one before its
    // first part arrives.
    m.MegosztottRekordhalmaz = db::ResultSet();
    // the first screen now, the rest once it is painted; the shared result set holds the list as
    // far as it is read, all of it once the last part is in
    auto rows = std::make_shared<db::ResultSet>();
    // Later parts arrive after this method has returned. The callback holds its own share of the
    // rows, which keeps them alive until then, and renews the session's copy after each part.
    fillGridInParts(5, chequeBalanceRows(m.fo(), differenceFilter()),
                    {QStringLiteral("ugnev"), QStringLiteral("Módozat"), QStringLiteral("rendszam"),
                     QStringLiteral("biztneve"), QStringLiteral("csekkazon"), QStringLiteral("befiz"),
                     QStringLiteral("elutalt"), QStringLiteral("egyenleg"), QStringLiteral("ajszam")},
                    11, rows, [rows](int, int) { munkamenet().MegosztottRekordhalmaz = *rows; });
}

// ---- commands ----

bool NewerBankWindow::runOwnCommand(int index) {
    // True tells the caller that the command was dealt with here, which for 20 and 23 means doing
    // nothing on purpose; false leaves the index to the caller.
    switch (index) {
        case 20:  // the batches belong to the older window
        case 23:
            return true;
        case 24:
            newBreakdownRow();
            return true;
        case 25:
            deleteBreakdownRow();
            return true;
        case 26:
            changeBreakdownRow();
            return true;
        case 27:
            forwardFile();
            return true;
        case 28:
            szamlazandoTetelekTolt();
            return true;
        case 29:
            markInvoices(false);
            return true;
        case 30:
            markInvoices(true);
            return true;
        default:
            return false;
    }
}

PayerRowRewrite NewerBankWindow::rowRewrite() const {
    return payerRowRewrite(false, 0, form_->value(QStringLiteral("TxtKimenő")).toString(), QString());
}

void NewerBankWindow::rereadLists() {
    KivonatokTolt();
    FGData_RowColChange(3);
}

void NewerBankWindow::CmbJogcim_Click() {
    if (legalTitles_.recordCount() == 0) return;
    if (KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím"))) < 0) return;
    const int cls = legalTitleClass();
    const auto show = [this](const char* n, bool on) { showField(QString::fromUtf8(n), on); };
    // Class 0 takes no partner, so all four partner fields go. Classes 1 to 5 offer the partner
    // type and leave CmbBiztosítók as it is, since CmbPTipus_Click decides on it.
    if (cls == 0) {
        for (const char* n : {"CmbPTípus", "TxtCsekk", "CmbCsekk", "CmbBiztosítók"}) show(n, false);
    } else if (cls >= 1 && cls <= 5) {
        show("TxtCsekk", false);
        show("CmbCsekk", false);
        show("CmbPTípus", true);
    } else {
        showMessage(QString::number(cls));
    }
}

void NewerBankWindow::CmbPTipus_Click() {
    const auto show = [this](const char* n, bool on) { showField(QString::fromUtf8(n), on); };
    const int position = KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus")));
    // Outside entry this neither shows fields nor searches, so the partner type rowChanged sets
    // while browsing can't replace the item's breakdown.
    if (state() != 1) return;
    for (const char* n : {"TxtCsekk", "CmbBiztosítók", "CmbUgyf"}) show(n, false);
    switch (position) {
        // Types 0 and 1 only show their combo, as the search follows from the choice made in it.
        // Types 2 to 5 search at once, and at type 4 a blank cheque field just gives an empty
        // list.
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

// ---- statements ----

void NewerBankWindow::statementEntryBegun(bool fresh) {
    ujFelvitel_ = fresh ? 1 : 0;
    setState(1);
}

void NewerBankWindow::statementEntryEnded(bool) {
    FGData_RowColChange(0);
    statementPanel_->setEditable(false);
}

// Nothing returned means the statement is still there and the user either said no or has seen the
// reason; a text is the message of a completed deletion.
std::optional<QString> NewerBankWindow::removeStatement(qint64 statement) {
    db::Connection& conn = munkamenet().fo();
    if (statementHasItems(conn, statement)) {
        showMessage(QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve."), title());
        return std::nullopt;
    }
    if (!askYesNo(QStringLiteral("Biztosan töröljem a kivonatot?"), title())) return std::nullopt;
    // The deletion can still refuse after the check and the question above, so its own answer
    // decides whether success is reported.
    if (const Refusal r = deleteEmptyStatement(conn, statement)) {
        showMessage(*r, title());
        return std::nullopt;
    }
    return QStringLiteral("A tételt töröltem.");
}

// ---- items ----

void NewerBankWindow::showCurrentItem() {
    // an item being entered or changed keeps what is typed in its fields
    if (!grid(1)->isEnabledTo(tabs_)) return;
    const bool any = grid(1)->row() >= 1 && items_.recordCount() > 0;
    form_->setValue(QStringLiteral("txtKivonatszam"), any ? cell(1, 5) : QString());
    form_->setValue(QStringLiteral("txtErteknap"), any ? cell(1, 3) : QString());
    setAmountValue(any ? QVariant(cell(1, 2)) : QVariant());
    auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
    // Browsing from item to item must not set off the handlers of a legal title chosen by hand.
    const QSignalBlocker quiet(jog);
    jog->setCurrentIndex(any ? jog->findText(cell(1, 0)) : -1);
}

void NewerBankWindow::itemEdit(int index) {
    // Index 4 ends an entry, 5 begins a new item and 6 a change of the current one.
    const bool editing = index != 4;
    for (int i : {4, 8}) button(i)->setEnabled(editing);
    for (int i : {5, 6, 7}) button(i)->setEnabled(!editing);
    // Besides holding the selection still, this is what showCurrentItem tests to leave typed
    // fields alone. Grid 1 must therefore be enabled again before the fields can show the current
    // item.
    for (int g : {0, 1, 3}) grid(g)->setEnabled(!editing);
    ujFelvitel_ = index == 5 ? 1 : 0;
    setState(editing ? 1 : 0);
    // the item's value date, as in the older window, for the clerk to type in
    if (editing) form_->control(QStringLiteral("txtErteknap"))->setFocus();
    if (index == 5) {
        itemEditor_.clear();
        Racs* g = grid(4);
        // The rows of the item shown before are dropped and the total is counted again, or their
        // marks would go into the new item.
        g->setRows(g->fixedRows());
        KijeloltOsszegSzamol();
        // the fields keep what they last held, but a new item has no number yet
        form_->setValue(QStringLiteral("txtKivonatszam"), QString());
        return;
    }
    BanktetelReszletezoTolt();
    // given up: the fields show the current item again, not what was typed over it
    if (index == 4) showCurrentItem();
    if (index == 6) {
        // Written out here because grid 1 is disabled by now and showCurrentItem would return
        // without doing anything.
        form_->setValue(QStringLiteral("txtKivonatszam"), cell(1, 5));
        form_->setValue(QStringLiteral("txtErteknap"), cell(1, 3));
        setAmountValue(cell(1, 2));
        auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
        jog->setCurrentIndex(jog->findText(cell(1, 0)));
        // Called directly because setting a combo to the index it already has gives no change
        // signal, and the partner fields must still fit the legal title.
        CmbJogcim_Click();
        // the item as listed: its version, its stored values and its fields as they show them
        itemEditor_.load(items_, grid(1)->row() - 1, editorValues(itemEditor_, *form_));
    }
}

void NewerBankWindow::itemSave() {
    // the item as the window holds it (again after a refusal, with her values put back)
    const auto entry = [&] {
        // the marks of the whole list, also of the rows still being read
        RacsToltesBefejezese(*grid(4));
        ItemEntry e;
        // No current statement becomes 0, which the check before saving turns into a message.
        e.statement = std::max<qint64>(0, currentStatement());
        e.amount = amountText();
        e.valueDate = form_->value(QStringLiteral("txtErteknap")).toString();
        e.legalTitle = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
        auto* ptype = form_->as<QComboBox>(QStringLiteral("CmbPTípus"));
        e.partnerType = ptype->currentIndex();
        // A hidden partner type means the legal title takes no partner, so the name stays empty
        // whatever the combos last held.
        if (!ptype->isHidden()) {
            if (e.partnerType == 0)
                e.partnerName = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))->text();
            if (e.partnerType == 1)
                e.partnerName = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"))->currentText();
        }
        e.user = munkamenet().FelhasznaloKod;
        // Key 0 stands for a new item, and the store step below chooses between adding and
        // changing by it.
        e.key = ujFelvitel_ == 1 ? 0 : std::max<qint64>(0, currentItem());
        // Taken after the list has been read to its end, since each part that arrives counts the
        // total again.
        e.markedTotal = kijeloltOsszeg_;
        const Racs* g = grid(4);
        for (int r : markedRows(*g)) {
            // Column 8 is the payment's ID and column 9 its type, as NyitottBefizetesekTolt fills
            // them. A marked row without a positive ID is left out of the list.
            const qint64 payment = g->textMatrix(r, 8).toLongLong();
            if (payment > 0)
                e.marked << MarkedPayment{payment,
                                          legacy::valDecimalComma(g->textMatrix(r, kMarkedAmountColumn)),
                                          g->textMatrix(r, 9)};
        }
        return e;
    };
    ItemEntry e = entry();
    if (e.statement <= 0) {
        showMessage(QStringLiteral("Nincs kiválasztott bankkivonat!"), title(), Icon::Critical);
        return;
    }
    Refusal r;
    qint64 storedKey = 0;
    // another workstation's change since the items were listed: asked, and on Yes the item as it
    // stored it, in a change of it with the fields she changed put back, stored again
    const StoreOutcome out =
        storeKeepingTyping(itemEditor_, form_.get(),
                           {.store =
                                [&] {
                                    // The fields are read again because a reload may have put
                                    // other values into them, but the key stays that of the item
                                    // first saved, whichever row is current by then.
                                    const qint64 key = e.key;
                                    e = entry();
                                    e.key = key;
                                    // A new item has no earlier version to compare with, so it
                                    // goes in with -1 and without stored values.
                                    if (e.key == 0) {
                                        r = saveItem(munkamenet().fo(), {e, -1}, &storedKey);
                                        return;
                                    }
                                    e.stored = itemEditor_.storedBase();
                                    r = saveItem(munkamenet().fo(), itemEditor_.over(e), &storedKey);
                                },
                            .reload =
                                [&] {
                                    // The entry is ended first, so that the lists can be read
                                    // again and the item chosen in them. Command 6 then begins a
                                    // fresh change, which loads the new version; false means the
                                    // item is no longer listed.
                                    for (int i : {1, 3, 0}) grid(i)->setEnabled(true);
                                    itemEdit(4);
                                    FGData_RowColChange(3);
                                    if (!chooseItem(e.key)) return false;
                                    CmdB_Click(6);
                                    return true;
                                }},
                           title(), this);
    // Here and on a refusal below the entry stays open with everything typed, so the user can
    // correct it and save again.
    if (out != StoreOutcome::Stored) return;
    if (r) {
        showMessage(*r, title(), Icon::Critical);
        return;
    }
    for (int i : {1, 3, 0}) grid(i)->setEnabled(true);
    // Ends the entry before the lists are refreshed; while it lasts, showCurrentItem would keep
    // the typed fields.
    itemEdit(4);
    FGData_RowColChange(3);
    // the stored item is the current one, shown whole in the item fields
    if (storedKey > 0) chooseItem(storedKey);
}

void NewerBankWindow::itemDelete() {
    const qint64 item = currentItem();
    if (!mayDelete(item)) return;
    db::Connection& conn = munkamenet().fo();
    // Asked before the question, so that nobody confirms a deletion that is then turned down.
    if (const Refusal r = itemDeleteRefusal(conn, item)) {
        showMessage(*r);
        return;
    }
    if (!askYesNo(QStringLiteral("Biztosan törölni kell a kiválasztott tételt és annak részletezését?")))
        return;
    deleteItem(conn, item);
    FGData_RowColChange(3);
}

// ---- the forward file and the fee invoices ----

void NewerBankWindow::forwardFile() {
    const qint64 item = currentItem();
    if (item < 0) {
        showMessage(nothingToForwardText(munkamenet().fo(), item));
        return;
    }
    const QString path = writeForwardFile(munkamenet().fo(), item,
                                          bankSetting(munkamenet().fo(), BankSetting::ForwardFilePrefix));
    // An empty path means that no file was written, and then there is nothing to open.
    if (!path.isEmpty()) ListaFajlMegnyit(path);
}

void NewerBankWindow::szamlazandoTetelekTolt() {
    db::ResultSet rs = feeRowsToInvoice(munkamenet().fo());
    BankiRacsokBeallit();
    Racs* g = grid(9);
    g->setRows(g->fixedRows());
    // Kivalaszt comes twice: column 9 is the one read as the mark, and column 8 holds the ID that
    // Command6_Click collects for invoicing.
    RacsToltesRekordbol(
        4, *g, rs,
        {QStringLiteral("Kivalaszt"), QStringLiteral("SzerzodoNeve"), QStringLiteral("Rendszam"),
         QStringLiteral("Modozat"), QStringLiteral("Biztosito"), QStringLiteral("CsekkAzon"),
         QStringLiteral("Befizetett"), QStringLiteral("BefizetesDatum"), QStringLiteral("ID"),
         QStringLiteral("Kivalaszt"), QStringLiteral("BankkivonatDatum")});
    // The mark of this grid is "1" in column 9, not the "A" in column 6 that isMark and markedRows
    // look for, so those can't be used here.
    for (int r = 1; r < g->rows(); ++r) setMark(9, r, g->textMatrix(r, 9) == QLatin1String("1"));
}

void NewerBankWindow::markInvoices(bool marked) {
    Racs* g = grid(9);
    for (int r = 1; r < g->rows(); ++r) setMark(9, r, marked);
}

void NewerBankWindow::Command6_Click() {
    guardAction(
        QStringLiteral("Hiba történt a számlázás közben."),
        [this] {
            QVector<qint64> fees;
            const Racs* g = grid(9);
            for (int r = 1; r < g->rows(); ++r)
                if (g->textMatrix(r, 9) == QLatin1String("1")) fees << g->textMatrix(r, 8).toLongLong();
            const FeeInvoicing out = invoiceFees(munkamenet().fo(), munkamenet().CegKulcs, fees);
            if (!out.refusal.isEmpty()) {
                // Invoicing may stop part of the way: the reason is shown, and the invoices made
                // until then are still opened. With none made, the list and its marks stay for
                // another try.
                showMessage(out.refusal, title(), Icon::Critical);
                if (out.invoices.isEmpty()) return;
            }
            // One report covers all new invoices, their keys joined by commas: 41 and 42 become
            // "41,42".
            if (!out.invoices.isEmpty()) {
                QStringList keys;
                for (int k : out.invoices) keys << QString::number(k);
                reports::openReport(reports::keyedRequest(10000, -1, keys.join(QLatin1Char(',')), this));
            }
            // Read again from the database, so the list shows the state after invoicing and not
            // the marks just used.
            szamlazandoTetelekTolt();
        },
        title());
}

}  // namespace kelvora::payments
