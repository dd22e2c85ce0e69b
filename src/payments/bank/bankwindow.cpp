/*
 * Builds the controls shared by the two bank windows and drives their chain of lists: account,
 * statement, item. A selection in one list decides what the next one loads, so refreshes run in
 * that order. The record sets behind the lists stay in members, and grid row n stands for record n
 * - 1. The edit state is shared by everything here: above 0 means an entry is in progress, below 0
 * means a grid is being filled and row changes are ignored. Button clicks pass through one guarded
 * dispatcher, which asks the window's own commands first, then the statement panel, then the
 * shared ones.
 */
#include "payments/bank/bankwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/bankframes.h"
#include "payments/bank/batches.h"
#include "payments/bank/differences.h"
#include "payments/bank/items.h"
#include "payments/bank/markedrows.h"
#include "payments/bank/newerbankwindow.h"
#include "payments/bank/olderbankwindow.h"
#include "payments/bank/paymentlist.h"
#include "payments/bank/statementpanel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

namespace {

QString key(const char* control, int index = -1) {
    return fieldKey(control, index);
}

// Picks the failure message by button index, so the numbers must stay in step with the CmdB
// indexes handled in CmdB_Click() and runOwnCommand(). Index 7, for instance, gives the deletion
// message and 8 the saving one; an index without its own case gets the general message.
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

// A panel that other code adds to one tab of one window kind. The callback is stored, not the
// widget, because build() needs a new widget for every window it sets up.
struct RegisteredPanel {
    BankWindowKind kind;
    int tab;
    BankWindow::TabPanel make;
};
QVector<RegisteredPanel>& tabPanels() {
    // A function-local static is constructed at the first call, so a registration made during
    // static initialisation of another source still finds a constructed list.
    static QVector<RegisteredPanel> panels;
    return panels;
}

}  // namespace

// The names come from formName(), which also gives the object name, so the registry and the widget
// agree. The factories create the window when they are called, not at registration.
void registerBankWindows() {
    WindowRegistry::registerForm(BankWindow::formName(BankWindowKind::Newer),
                                 [] { return new NewerBankWindow; });
    WindowRegistry::registerForm(BankWindow::formName(BankWindowKind::Older),
                                 [] { return new OlderBankWindow; });
}

// build() reads this list once per window, so a panel must be registered before the window is set
// up; a window already built does not gain it.
void BankWindow::addTabPanel(BankWindowKind kind, int tab, TabPanel panel) {
    tabPanels().append({kind, tab, std::move(panel)});
}

QString BankWindow::formName(BankWindowKind kind) {
    return kind == BankWindowKind::Newer ? QStringLiteral("frmElsodijakBankiKezelese")
                                         : QStringLiteral("frmBankiOsszevezetes");
}

QString BankWindow::caption(BankWindowKind kind) {
    return kind == BankWindowKind::Newer ? QStringLiteral("Első díjak banki kezelése")
                                         : QStringLiteral("Banki listák feldolgozása");
}

// Creates the field form and the statement panel but lays nothing out; setUp() must follow. The
// item editor is initialised from the parameter, not from kind_, so the order in which the members
// are declared does not matter.
BankWindow::BankWindow(BankWindowKind kind, QWidget* parent)
    : QWidget(parent), itemEditor_(itemFields(kind)), kind_(kind) {
    setObjectName(formName(kind));
    setWindowTitle(caption(kind));
    form_ = std::make_unique<FieldForm>(this, bankFields(kind));
    statementPanel_ = new StatementPanel(kind == BankWindowKind::Older, this);
    // The panel recognises its own buttons and calls back here for the work, so the window keeps
    // control of the lists that change with a statement.
    statementPanel_->bindCommands({.create = [this] { statementNew(); },
                                   .change = [this] { statementChange(); },
                                   .remove = [this] { statementDelete(); },
                                   .cancel = [this] { statementCancel(); },
                                   .store = [this] { statementSave(); }});
}

// Defaulted here, where FieldForm is a complete type, as the unique_ptr needs for deleting it.
BankWindow::~BankWindow() = default;

// The state covers item and payer row entry, the panel covers the statement being typed. A
// negative state, set while a grid fills, does not count as an edit.
bool BankWindow::unsavedEdit() const {
    return state() > 0 || statementPanel_->isEditable();
}

// The order matters: signals can be connected and rights applied once build() has made the
// controls, and Form_Load() comes last, when the grids it fills are already wired. Row changes
// caused by that filling are held back by the negative state.
void BankWindow::setUp() {
    build();
    wire();
    VezerloJogAlkalmaz(this, 0);
    // a statement, an item or a payer row being entered is not lost unasked
    bezaraskorKerdez(this, [this] { return unsavedEdit(); });
    resize(1200, 800);
    guardAction(
        QStringLiteral("Hiba történt az ablak betöltésekor."), [this] { Form_Load(); }, title());
}

void BankWindow::build() {
    FieldForm& f = *form_;
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    QVector<QWidget*> pages;
    // The code below indexes pages 0 to 2 directly, so both window kinds must have at least three
    // captions here.
    for (const QString& c : bankTabCaptions(kind_)) {
        auto* page = new QWidget;
        tabs_->addTab(page, c);
        pages << page;
    }
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs_, 1);

    // Tab 0.
    {
        auto* left = new QVBoxLayout;
        left->addWidget(bankFrame(f, QStringLiteral("Banki folyószámlák listája"), "Fram(0)", 0,
                                  {QStringLiteral("Fram0")}));
        auto* statements =
            bankFrame(f, QStringLiteral("Banki kivonatok listája"), "Fram(1)", 0, {QStringLiteral("Fram1g")});
        // The cast is unchecked and relies on bankFrame() giving the frame a QVBoxLayout. Position
        // 0 puts the panel above the statement list already in the frame.
        static_cast<QVBoxLayout*>(statements->layout())->insertWidget(0, statementPanel_);
        left->addWidget(statements, 1);
        left->addWidget(
            bankFrame(f, QStringLiteral("Főkönyvi feladás"), "Fram(3)", 0, {QStringLiteral("Fram3")}));
        auto* items =
            bankFrame(f, QStringLiteral("Bankkivonat tételek rögzítése"), "Frame3", 0,
                      {QStringLiteral("Frame3"), QStringLiteral("Frame3b"), QStringLiteral("Frame3g")});
        auto* row = new QHBoxLayout(pages[0]);
        row->addLayout(left, 2);
        row->addWidget(items, 3);
    }
    // Tab 1: the cheque work's frames; their lists and actions come with the cheque payments.
    auto* chequeLeft = new QVBoxLayout;
    {
        auto* list = bankFrame(f, QStringLiteral("A betöltésre váró tételek"), "fraLista", 1,
                               {QStringLiteral("fraLista")});
        list->layout()->addWidget(namedGrid("grdBetoltLista"));
        list->layout()->addWidget(f.group(1, QStringLiteral("fraListab")));
        auto* work = bankFrame(f, QStringLiteral("Feldogozással kapcsolatos műveletek"), "fraFeldolgozas", 1,
                               {QStringLiteral("fraFeldolgozas")});
        auto* bar = new QProgressBar;
        setControlName(bar, QStringLiteral("prbJelzo"));
        // Starts hidden; the bar takes up no room in the layout until it is shown.
        bar->hide();
        work->layout()->addWidget(bar);
        chequeLeft->addWidget(list, 1);
        chequeLeft->addWidget(work);
        chequeLeft->addWidget(
            bankFrame(f, QStringLiteral("Azonosító nélküli csekk rögzítése"), "fraAzonNelkuliRogz", 1,
                      {QStringLiteral("fraAzonNelkuliRogz"), QStringLiteral("fraAzonNelkuliRogzb")}));
        chequeLeft->addWidget(f.group(1, QStringLiteral("tab1b")));
        auto* right = new QVBoxLayout;
        right->addWidget(
            bankFrame(f, QStringLiteral("Bankkivonat adatai"), "Frame1", 1, {QStringLiteral("Frame1")}));
        right->addWidget(bankFrame(f, QStringLiteral("Berögzített tételek"), "Frame2", 1,
                                   {QStringLiteral("Frame2"), QStringLiteral("Frame2b")}),
                         1);
        right->addWidget(f.group(1, QStringLiteral("tab1cmd")));
        auto* row = new QHBoxLayout(pages[1]);
        row->addLayout(chequeLeft, 1);
        row->addLayout(right, 1);
    }
    // Tab 2.
    {
        auto* lay = new QVBoxLayout(pages[2]);
        lay->addWidget(bankFrame(f, QStringLiteral("Eltrés lista"), "Frame4", 2,
                                 {QStringLiteral("Frame4"), QStringLiteral("Frame4g")}));
    }
    // The window's own controls come before the registered panels, and arrangePanels() runs after
    // both, so it can rearrange everything that was placed.
    buildOwn(pages, chequeLeft);
    // Inserting at position 0 puts a later registration above an earlier one: panels A then B on
    // the same tab appear as B, A. The callback is not called when the kind differs, the tab does
    // not exist or the page has no box layout.
    for (const RegisteredPanel& p : tabPanels())
        if (p.kind == kind_ && p.tab < pages.size())
            if (auto* box = qobject_cast<QBoxLayout*>(pages[p.tab]->layout()))
                box->insertWidget(0, p.make(*this));
    arrangePanels(pages, chequeLeft);
    // Grid indexes run from 0 to 9, but a window need not have them all; grid() gives null for a
    // missing one and it is passed over.
    for (int i = 0; i <= 9; ++i)
        if (Racs* g = grid(i)) g->setSelectionMode(Racs::SoronkentiKijeloles);
}

void BankWindow::arrangePanels(const QVector<QWidget*>&, QVBoxLayout*) {}

void BankWindow::wire() {
    // The loop also meets the statement panel's buttons, since button() looks there for the
    // panel's commands, so they go through CmdB_Click() too. The index is captured by value
    // because the loop variable is gone when the click arrives.
    for (int i = 0; i <= 30; ++i)
        if (QPushButton* b = button(i)) connect(b, &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    for (int i = 0; i <= 9; ++i)
        if (Racs* g = grid(i)) {
            connect(g, &Racs::rowColChange, this, [this, i] {
                guardAction(
                    QStringLiteral("Hiba történt a lista frissítésekor."), [&] { FGData_RowColChange(i); },
                    title());
            });
            connect(g, &Racs::dblClick, this, [this, i] { FGData_DblClick(i); });
        }
    onClick("CmdFokFelad", [this] { CmdFokFelad_Click(); });
    onClick("CmdFokFelad_szamla", [this] { CmdFokFelad_szamla_Click(); });
    onClick("Command5", [this] { Command5_Click(); });
    onSignal(form_->as<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked,
             QStringLiteral("Hiba történt a lekérdezés közben."), [this] { Command2_Click(); });
    onClick("Command3", [this] { Command3_Click(); });
    onSignal(form_->as<QComboBox>(QStringLiteral("CmbJogcím")), &QComboBox::currentIndexChanged,
             QStringLiteral("Hiba történt a jogcím választásakor."), [this] { CmbJogcim_Click(); });
    onSignal(form_->as<QComboBox>(QStringLiteral("CmbPTípus")), &QComboBox::currentIndexChanged,
             QStringLiteral("Hiba történt a partner választásakor."), [this] { CmbPTipus_Click(); });
    wireOwn();
    searchClients(QStringLiteral("CmbBoxÜT"));
}

// Connects nothing when the window has no such button, which lets wire() list the controls of both
// kinds. No guard is added here; use onSignal() or runGuarded() where a failure message is wanted.
void BankWindow::onClick(const char* control, const std::function<void()>& action) {
    if (auto* b = form_->as<QPushButton>(QString::fromUtf8(control)))
        connect(b, &QPushButton::clicked, this, action);
}

// Refreshes from the top down: the statement list must be filled for the new account before the
// fields and items can ask which statement is chosen, and the item details follow the items.
void BankWindow::accountChosen() {
    KivonatokTolt();
    KivonatMezokTolt();
    KivonatTetelekTolt();
    BanktetelReszletezoTolt();
}

void BankWindow::statementChosen() {
    Racs* g = grid(4);
    // Drops the payer rows down to the headings first, so that rows belonging to the previous
    // statement do not stay beside the new one. The caller's window must have grid 4.
    g->setRows(g->fixedRows());
    KivonatMezokTolt();
    KivonatTetelekTolt();
    BanktetelReszletezoTolt();
}

void BankWindow::runGuarded(const QString& failure, const std::function<void()>& action) {
    guardAction(failure, action, title());
}

// The message and the action are kept inside the connected handler, since it runs long after this
// call has returned.
void BankWindow::onLeaving(QLineEdit* control, const QString& failure, std::function<void()> action) {
    onEditingFinished(control, [this, failure, action = std::move(action)] { runGuarded(failure, action); });
}

void BankWindow::searchClients(const QString& control) {
    if (auto* k = form_->as<TobboszlopKombo>(control)) {
        ctrlEnterKeresesJelol(*k);
        ugyfelListaLenyitaskor(*k, {}, QStringLiteral("Hiba történt az ügyfelek keresésekor."));
        // Key code and shift arrive by reference and are passed on that way, so
        // UgyfelValasztoTolt() can change the key the combo goes on to handle.
        connect(k, &TobboszlopKombo::keyDown, this, [this, k](qint16& keyCode, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*k, keyCode, shift); }, title());
        });
    }
}

Racs* BankWindow::grid(int index) const {
    return form_->as<Racs>(key("FGData", index));
}

// Statement commands belong to the panel and are asked for there; other indexes are looked up in
// the form, with null when this window lacks the button.
QPushButton* BankWindow::button(int index) const {
    if (StatementPanel::isCommand(index)) return statementPanel_->button(index);
    return form_->as<QPushButton>(key("CmdB", index));
}

bool BankWindow::hasRight(const QString& code) const {
    return UserRights::munkamenetbol().has(code);
}

void BankWindow::showField(const QString& name, bool on) {
    if (QWidget* w = form_->control(name)) w->setVisible(on);
}

// Gives the empty text when the grid is missing, holds nothing but headings or has no data row
// selected, so callers can read it without checking first.
QString BankWindow::cell(int gridIndex, int column) const {
    const Racs* g = grid(gridIndex);
    if (!g || g->row() < g->fixedRows() || g->rows() <= g->fixedRows()) return {};
    return g->textMatrix(g->row(), column);
}

// ---- lists ----

void BankWindow::loadLists() {
    // Clearing the state and the new-entry flag first matters: KivonatMezokTolt() empties the
    // statement fields instead of showing the chosen statement while ujFelvitel_ is not 0.
    setState(0);
    ujFelvitel_ = 0;
    BiztositoKomboTolt();
    // The returned rows are kept because the combo holds the code alone; legalTitleClass() later
    // finds the class belonging to that code in them.
    legalTitles_ = KomboToltesSzotarbol(form_->control(QStringLiteral("CmbJogcím")), QStringLiteral("8"),
                                        QStringLiteral("NEV"), 0);
    // Must run before the fills, as it cuts the grids back to the heading row. The fills after it
    // go from accounts to items, each one using the selection above it.
    BankiRacsokBeallit();
    BankszamlaListaTolt();
    KivonatokTolt();
    KivonatMezokTolt();
    KivonatTetelekTolt();
}

void BankWindow::fillGrid(int index, db::ResultSet& rs, const QStringList& fields, int layout) {
    Racs* g = grid(index);
    if (!g) return;
    // Lowers the state by 100 for the length of the fill, so 0 becomes -100 and 1 becomes -99.
    // FGData_RowColChange() returns on a negative state, which keeps half-filled rows from
    // starting further loads; the former value comes back on leaving.
    ScopedValue<int> loading(stateRef(), state() - 100);
    g->setRows(g->fixedRows());
    RacsToltesRekordbol(layout, *g, rs, fields);
}

void BankWindow::fillGridInParts(int index, std::shared_ptr<db::RowCursor> cursor, const QStringList& fields,
                                 int layout, std::shared_ptr<db::ResultSet> rows,
                                 std::function<void(int first, int last)> added) {
    Racs* g = grid(index);
    if (!g) return;
    // The lowered state lasts for this call alone. Rows may still be arriving afterwards, so code
    // that needs the complete list must finish the reading first, as markAll() does.
    ScopedValue<int> loading(stateRef(), state() - 100);
    g->setRows(g->fixedRows());
    RacsToltesReszenkent(layout, *g, std::move(cursor), fields, std::move(rows), std::move(added));
}

void BankWindow::BankiRacsokBeallit() {
    for (int i = 0; i <= 9; ++i) {
        Racs* g = grid(i);
        if (!g) continue;
        const QVector<GridColumn> cols = gridColumns(kind_, i);
        if (cols.isEmpty()) continue;
        g->setRows(1);
        g->setCols(int(cols.size()));
        QStringList headings;
        for (int c = 0; c < cols.size(); ++c) {
            headings << QString::fromUtf8(cols[c].heading);
            // A negative width in the column table means that the grid's own width is left as it
            // is.
            if (cols[c].width >= 0) g->setColWidthTwips(c, cols[c].width);
        }
        g->setHeadings(headings);
    }
}

void BankWindow::BankszamlaListaTolt() {
    // The record set has to be replaced together with the grid rows: currentAccount() finds the
    // account by position, taking record 0 for grid row 1.
    accounts_ = accountList(munkamenet().fo());
    fillGrid(0, accounts_, {QStringLiteral("BSZLASZ"), QStringLiteral("NEV")}, 4);
}

// Returns -1 when there is no account or the heading row is current. Callers pass that value on to
// the queries, so it must never become a real account identifier.
qint64 BankWindow::currentAccount() const {
    const Racs* g = grid(0);
    if (!g || accounts_.recordCount() == 0 || g->row() < 1) return -1;
    return accounts_.at(g->row() - 1, QStringLiteral("AZON")).toLongLong();
}

void BankWindow::KivonatokTolt() {
    const Racs* g = grid(0);
    // Besides the account, the query is told whether the first account row is the current one.
    // Without an account the identifier is -1, and the list is still queried and refilled.
    statements_ = statementList(munkamenet().fo(), currentAccount(), g && g->row() == 1, kind_);
    fillGrid(3, statements_, statementListFields(kind_), 4);
}

qint64 BankWindow::currentStatement() const {
    const Racs* g = grid(3);
    if (!g || statements_.recordCount() == 0 || g->row() < 1) return -1;
    return statements_.at(g->row() - 1, QStringLiteral("id")).toLongLong();
}

// Taken from the rows as they were last read, not from the database, so it tells which version of
// the item the user is looking at; -1 without a chosen item.
qint64 BankWindow::currentItemVersion() const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return -1;
    return db::rowVersionOf(items_, g->row() - 1);
}

// The values the item had when the list was read, for the named columns; empty without a chosen
// item. Refilling the item list replaces them.
db::LoadedValues BankWindow::currentItemBase(const QStringList& columns) const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return {};
    return db::loadedValuesOf(items_, g->row() - 1, columns);
}

QString BankWindow::chosenStatementNumber() const {
    const Racs* g = grid(3);
    if (!g || statements_.recordCount() == 0 || g->row() < 1) return {};
    return statements_.at(g->row() - 1, QStringLiteral("kivonat")).toString();
}

void BankWindow::KivonatMezokTolt() {
    // While a new statement is being entered, or when none is chosen, the fields are emptied
    // rather than filled from the list.
    if (ujFelvitel_ != 0 || currentStatement() < 0) {
        statementPanel_->clear();
        return;
    }
    showChosenStatement();
}

// Copies the first four columns of the current row as the grid shows them, so the column order of
// the statement list must match what the panel expects. A statement must be chosen;
// KivonatMezokTolt() checks that beforehand.
void BankWindow::showChosenStatement() {
    const Racs* g = grid(3);
    QStringList values;
    for (int c = 0; c < 4; ++c) values << g->textMatrix(g->row(), c);
    statementPanel_->showStatement(values);
}

void BankWindow::KivonatTetelekTolt() {
    db::Connection& conn = munkamenet().fo();
    const qint64 statement = currentStatement();
    items_ = listItems(conn, statement);
    auto* total = form_->as<QLabel>(QStringLiteral("LblÖsszeg"));
    if (statement < 0) {
        total->setText(QStringLiteral("Összesen: 0"));
    } else {
        const double tot = itemTotal(conn, statement);
        // Row - 1 is a valid record here, because currentStatement() gives no identifier of 0 or
        // above unless a data row is current.
        const double turnover = statements_.at(grid(3)->row() - 1, QStringLiteral("osszesen")).toDouble();
        QPalette p = total->palette();
        // Green means the items add up to the statement's turnover, dark red that they do not. The
        // tolerance absorbs floating-point remainders: 1000.00 against 999.996 differs by 0.004
        // and is green, against 999.99 it differs by 0.01 and is red.
        p.setColor(QPalette::WindowText,
                   std::abs(turnover - tot) < 0.005 ? QColor(0, 128, 0) : QColor(128, 0, 0));
        total->setPalette(p);
        total->setText(itemTotalText(tot));
    }
    fillGrid(1, items_, itemListFields(kind_), 10);
}

qint64 BankWindow::currentItem() const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return -1;
    return items_.at(g->row() - 1, QStringLiteral("ID")).toLongLong();
}

QVariant BankWindow::chosenItemValue(const QString& column) const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return {};
    return items_.at(g->row() - 1, column);
}

void BankWindow::BiztositoKomboTolt() {
    auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
    // Clearing and refilling would emit index changes, since a combo box selects the first item
    // added to it when empty. Signals stay blocked until the selection has been set back to none.
    const QSignalBlocker quiet(c);
    c->clear();
    const db::ResultSet rs = insurerChoices(munkamenet().fo(), kind_ == BankWindowKind::Older);
    for (const auto& r : rs.rows()) c->addItem(r[0].toString());
    c->setCurrentIndex(-1);
}

// Looks up the chosen legal title by its code in the rows kept by loadLists() and gives its ERTEK
// as a whole number. A null ERTEK and a code that is not found both give 0, so callers cannot tell
// these apart.
int BankWindow::legalTitleClass() const {
    const int code = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    for (int r = 0; r < legalTitles_.recordCount(); ++r)
        if (legalTitles_.at(r, QStringLiteral("AZON")).toInt() == code)
            return legacy::toInt32(legalTitles_.at(r, QStringLiteral("ERTEK")).isNull()
                                       ? 0.0
                                       : legalTitles_.at(r, QStringLiteral("ERTEK")).toDouble());
    return 0;
}

// ---- the marked payer rows ----

void BankWindow::setMark(int gridIndex, int row, bool marked) {
    Racs* g = grid(gridIndex);
    const int markColumn = gridIndex == 9 ? 9 : kMarkColumn;
    g->setTextMatrix(
        row, markColumn,
        gridIndex == 9 ? (marked ? QStringLiteral("1") : QStringLiteral("0")) : markText(marked));
    showPicture(gridIndex, row, marked);
}

void BankWindow::showPicture(int gridIndex, int row, bool marked) {
    Racs* g = grid(gridIndex);
    const int pictureColumn = gridIndex == 9 ? 0 : 1;
    // the picked rows show the tick; grid 9 shows both pictures
    if (marked || gridIndex == 9) {
        g->setCellTick(row, pictureColumn, marked);
        return;
    }
    // An unmarked payer row loses both its picture and any text in that column, while grid 9 has
    // returned above with its unticked picture.
    g->setCellPicture(row, pictureColumn, QIcon());
    g->setTextMatrix(row, pictureColumn, QString());
}

// Recounts from the marks in the grid instead of adding and subtracting, so the sum cannot drift
// from the rows. Buttons are refreshed afterwards, when the new total is in place.
void BankWindow::KijeloltOsszegSzamol() {
    kijeloltOsszeg_ = payments::markedTotal(*grid(4));
    if (auto* l = form_->as<QLabel>(key("Lbl", 14))) l->setText(markedTotalText(kijeloltOsszeg_));
    enableButtons();
}

void BankWindow::markAll(int index) {
    Racs* g = grid(4);
    // every row of the list, also those still being read
    RacsToltesBefejezese(*g);
    if (mayMark())
        for (int r = 1; r < g->rows(); ++r) {
            const bool marked = isMark(g->textMatrix(r, kMarkColumn));
            // 15 marks, 16 unmarks and 17 inverts. With rows marked, unmarked, marked, 15 changes
            // the second row, 16 the first and third, and 17 all three.
            if (index == 15 && !marked) setMark(4, r, true);
            if (index == 16 && marked) setMark(4, r, false);
            if (index == 17) setMark(4, r, !marked);
        }
    KijeloltOsszegSzamol();
}

// ---- the controls' actions ----

void BankWindow::FGData_RowColChange(int index) {
    // A negative state means a grid is being filled, and the row changes are then not the user's
    // choice.
    if (state() < 0) return;
    rowChanged(index);
    enableButtons();
}

void BankWindow::FGData_DblClick(int index) {
    Racs* g = grid(index);
    if (!g) return;
    if (index == 4) {
        // The row tests keep a double click on the headings, or in an empty list, from writing a
        // mark. An empty mark cell means unmarked, so the click turns it on; otherwise it turns it
        // off.
        if (mayMark() && g->row() >= 1 && g->rows() > 1)
            setMark(4, g->row(), g->textMatrix(g->row(), kMarkColumn).isEmpty());
        KijeloltOsszegSzamol();
    } else if (index == 9 && g->row() >= 1 && g->rows() > 1) {
        // The new mark is on only if the cell holds exactly "0"; with any other text the row
        // becomes unmarked.
        setMark(9, g->row(), g->textMatrix(g->row(), 9) == QLatin1String("0"));
    }
}

void BankWindow::CmdB_Click(int index) {
    guardRowAction(
        work(index),
        [&] {
            // The order gives the window's own command precedence, then the statement panel's.
            // Each returns true when it has handled the index, and the switch below is not
            // reached, so a shared case can be replaced by a window.
            if (runOwnCommand(index) || statementPanel_->run(index)) return;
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
                    itemSave();
                    break;
                case 15:
                case 16:
                case 17:
                    markAll(index);
                    break;
                case 18: {
                    const PayerRowRewrite w = rowRewrite();
                    // Without an amount nothing is rewritten. The name is optional and leaves
                    // column 3 untouched when absent, and the heading row is never overwritten.
                    // The total is then recounted, since the row may be a marked one.
                    if (!w.amount) break;
                    Racs* g = grid(4);
                    if (g->row() >= 1) {
                        if (w.name) g->setTextMatrix(g->row(), 3, *w.name);
                        g->setTextMatrix(g->row(), kMarkedAmountColumn, *w.amount);
                    }
                    KijeloltOsszegSzamol();
                    break;
                }
                case 19:
                    ledgerAgain();
                    break;
                case 21:
                case 22:
                    bankExport(index);
                    break;
                default:
                    break;
            }
        },
        [this] { rereadLists(); }, title());
    // Runs after the guarded action has returned, so the buttons reflect the state the command
    // left behind.
    enableButtons();
}

// ---- the item amount field ----

QVariant BankWindow::amountValue() const {
    QWidget* field = form_->control(fieldKey("txtOsszeg", 1));
    // The field may be an amount control or a plain line edit, depending on the window. Text that
    // is not a number gives a null double, so an empty field stays distinct from a typed 0.
    if (auto* amount = qobject_cast<OsszegMezo*>(field)) return amount->value();
    const auto* typed = qobject_cast<QLineEdit*>(field);
    const auto n = typed ? legacy::numericValue(typed->text()) : std::nullopt;
    return n ? QVariant(*n) : QVariant(QMetaType::fromType<double>());
}

void BankWindow::setAmountValue(const QVariant& value) {
    QWidget* field = form_->control(fieldKey("txtOsszeg", 1));
    if (auto* amount = qobject_cast<OsszegMezo*>(field)) {
        amount->setValue(value);
    } else if (auto* typed = qobject_cast<QLineEdit*>(field)) {
        std::optional<double> n;
        // For a plain line edit, text is read as an amount and other values are converted if
        // numeric; anything else empties the field.
        if (value.typeId() == QMetaType::QString)
            n = osszegSzovegbol(value.toString());
        else if (legacy::isNumeric(value))
            n = legacy::toDouble(value);
        // Fifteen significant digits hide binary remainders, so 0.1 + 0.2 is shown as 0.3, and
        // 1234.5 stays 1234.5 without padding zeros.
        typed->setText(n ? QString::number(*n, 'g', 15) : QString());
    }
}

// Two decimals with a point: 1234.5 gives "1234.50". An amount that is missing or not numeric
// gives the empty text, not "0.00".
QString BankWindow::amountText() const {
    const QVariant v = amountValue();
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

}  // namespace kelvora::payments
