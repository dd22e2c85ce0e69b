/*
 * Builds the four-tab closing window and passes its buttons' work to the closing, posting and
 * data-reading functions. The constructor creates the fields, spreads them over the tabs, connects
 * the handlers, lets the registered extensions add their controls, applies the rights and only
 * then loads the data. A run is synchronous on the GUI thread: its button is disabled, the
 * database work happens inside guardAction, and progress comes back through a callback. After a
 * finished closing or posting Form_Load runs again, so whatever it sets must bear being set
 * repeatedly. Database access goes through the session's main connection.
 */
#include "commission/closing/closingwindow.h"

#include "commission/closing/clientdistribution.h"
#include "commission/closing/closingdata.h"
#include "commission/closing/closingfields.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/periodname.h"
#include "commission/closing/posting.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::commission::closing {

namespace {
// The button's caption doubles as the state of the view: cmdKiosztottJutalek_Click compares it
// with kToPayable, and any other text takes the branch back to the received commission. A caption
// set elsewhere must therefore match this constant exactly.
const QString kToPayable = QStringLiteral("Váltás a kifizetendő jutalékok nézetre");
const QString kToReceived = QStringLiteral("Váltás a kapott jutalékok nézetre");

// One list shared by all closing windows. Being a static inside the function, it is built on first
// use, so addExtension works even from another source file's static initialiser, whatever the
// order of those.
std::vector<ClosingWindow::Extension>& extensions() {
    static std::vector<ClosingWindow::Extension> list;
    return list;
}

// Dereferences the session's connection pointer without a test, so the session must be connected
// before a closing window is constructed: the constructor already loads data through it.
db::Connection& fo() {
    return *munkamenet().FoKapcsolat;
}

// Returns the layout, not the widget it sits on; the constructor gets the widget back with
// parentWidget() when it places the slot in a tab. The zero margins keep an unfilled slot from
// adding a border of its own.
QVBoxLayout* emptySlot(QWidget* parent, const char* name) {
    auto* w = nevvel(new QWidget(parent), name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}
}  // namespace

// Reaches only windows constructed afterwards, because the list is run once, inside the
// constructor.
void ClosingWindow::addExtension(Extension extension) {
    extensions().push_back(std::move(extension));
}

// The enum value is the index into slots_, which has four elements. Another Slot value needs a
// larger array and its own emptySlot call in the constructor; until that call has run the pointer
// is null.
QVBoxLayout* ClosingWindow::slot(Slot which) const {
    return slots_[int(which)];
}

ClosingWindow::ClosingWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Zárás"));
    setWindowTitle(caption());
    SSTab1 = nevvel(new QTabWidget(this), "SSTab1");
    // The controls come from the field list of closingWindowFields(), and the members below are
    // pointers looked up in it by name. A field renamed there has to be renamed here too. This
    // must come before the tabs are built, since they place these controls.
    mezok_ = std::make_unique<FieldForm>(this, closingWindowFields());
    const FieldForm& m = *mezok_;
    cmbZarasIdMKER = m.as<QComboBox>(QStringLiteral("cmbZarasIdMKER"));
    ÜK2 = m.as<TobboszlopKombo>(QStringLiteral("ÜK2"));
    cmdLyoness = m.as<QPushButton>(QStringLiteral("cmdLyoness"));
    Text1 = m.as<QLineEdit>(QStringLiteral("Text1"));
    Text2 = m.as<QLineEdit>(QStringLiteral("Text2"));
    Text3 = m.as<QLineEdit>(QStringLiteral("Text3"));
    ÜK1 = m.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    txtIdoszakEv = m.as<QLineEdit>(QStringLiteral("txtIdoszakEv"));
    txtIdoszakHo = m.as<QLineEdit>(QStringLiteral("txtIdoszakHo"));
    txtKieg = m.as<QLineEdit>(QStringLiteral("txtKieg"));
    Text4 = m.as<QLineEdit>(QStringLiteral("Text4"));
    chkMLMzarasis = m.as<QCheckBox>(QStringLiteral("chkMLMzarasis"));
    cmdJutSzamfejtes = m.as<QPushButton>(QStringLiteral("cmdJutSzamfejtes"));
    Command4 = m.as<QPushButton>(QStringLiteral("Command4"));
    KiosztandóJut = m.as<Racs>(QStringLiteral("KiosztandóJut"));
    cmdKiosztottJutalek = m.as<QPushButton>(QStringLiteral("cmdKiosztottJutalek"));
    cmbZarasID = m.as<QComboBox>(QStringLiteral("cmbZarasID"));
    MLM_uzkot = m.as<TobboszlopKombo>(QStringLiteral("MLM_uzkot"));
    for (TobboszlopKombo* k : {ÜK2, ÜK1, MLM_uzkot})
        uzletkotoValasztoElo(*k, QStringLiteral("Hiba történt az üzletkötők keresése közben."));

    // Tab 0: lists and statements.
    auto* t0 = new QWidget(SSTab1);
    slots_[int(Slot::StatementButtons)] = emptySlot(t0, "statementButtons");
    Fra1 = nevvel(new QGroupBox(QStringLiteral("Jutaléklista nyomtatása"), t0), "Fra1");
    auto* ff = new QGridLayout(Fra1);
    mezok_->layOut(ff, 0, QStringLiteral("nyomtatas"));
    // the period's two dates stand side by side, the heading and the agent as wide as both
    ff->setColumnStretch(1, 0);
    ff->setColumnStretch(4, 0);
    // Column 6 takes the spare width, so widening the window leaves the two dates next to each
    // other instead of pulling them apart.
    ff->setColumnStretch(6, 1);
    const OptionGroup fajta = makeOptionGroup(listKindField(), Fra1);
    // Reads two buttons by position, so listKindField() must offer at least two choices, and their
    // order there decides which member is which.
    JutListaTul0 = fajta.buttons[0];
    JutListaTul1 = fajta.buttons[1];
    ff->addWidget(fajta.box, 2, 1, 1, 4);
    // the kinds are chosen after the heading is typed and before the agent
    setTabOrder(Text3, JutListaTul0);
    // setTabOrder puts its second widget right after its first, so the pairs have to be set in
    // chain order: Text3, first kind, second kind, ÜK1.
    setTabOrder(JutListaTul0, JutListaTul1);
    setTabOrder(JutListaTul1, ÜK1);
    auto* l0 = new QVBoxLayout(t0);
    l0->addWidget(mezok_->group(0, QStringLiteral("lista")));
    l0->addWidget(slots_[int(Slot::StatementButtons)]->parentWidget());
    l0->addWidget(cmdLyoness, 0, Qt::AlignLeft);
    l0->addWidget(Fra1);
    l0->addStretch();
    SSTab1->addTab(t0, QStringLiteral("Jutaléklista készítés"));

    // Tab 1: the period closing.
    auto* t1 = new QWidget(SSTab1);
    slots_[int(Slot::MultiLevelButtons)] = emptySlot(t1, "multiLevelButtons");
    Folyamat = nevvel(new QProgressBar(t1), "Folyamat");
    Folyamat2 = nevvel(new QProgressBar(t1), "Folyamat2");
    auto* until = new QHBoxLayout;
    // The group shares its row with a stretch, which keeps it at its natural width on the left.
    until->addWidget(mezok_->group(1, QStringLiteral("eloleg")));
    until->addStretch();
    auto* l1 = new QVBoxLayout(t1);
    l1->addWidget(mezok_->group(1, QStringLiteral("idoszak")));
    l1->addLayout(until);
    l1->addWidget(chkMLMzarasis);
    l1->addWidget(cmdJutSzamfejtes, 0, Qt::AlignLeft);
    l1->addWidget(slots_[int(Slot::MultiLevelButtons)]->parentWidget());
    l1->addSpacing(12);
    l1->addWidget(Command4, 0, Qt::AlignLeft);
    l1->addStretch();
    l1->addWidget(Folyamat);
    l1->addWidget(Folyamat2);
    SSTab1->addTab(t1, QStringLiteral("Jutalékzárás"));

    // Tab 2: the commission awaiting distribution.
    auto* t2 = new QWidget(SSTab1);
    // No heading row: column 0 holds the name and column 1 the amount, as fillGrid writes them.
    // Widths are in twips, a twentieth of a point, so 4000 is 200 points.
    KiosztandóJut->setFixedRows(0);
    KiosztandóJut->setCols(2);
    KiosztandóJut->setColWidthTwips(0, 4000);
    KiosztandóJut->setColWidthTwips(1, 1500);
    KiosztandóJut->setRows(0);
    slots_[int(Slot::AwaitingListButtons)] = emptySlot(t2, "awaitingListButtons");
    auto* l2 = new QVBoxLayout(t2);
    l2->addWidget(KiosztandóJut, 1);
    auto* b2 = new QHBoxLayout;
    b2->addWidget(cmdKiosztottJutalek);
    b2->addWidget(slots_[int(Slot::AwaitingListButtons)]->parentWidget());
    b2->addStretch();
    l2->addLayout(b2);
    SSTab1->addTab(t2, QStringLiteral("Kiosztásra váró jutalékok"));

    // Tab 3: the multi-level closing (its buttons belong to the structures).
    auto* t3 = new QWidget(SSTab1);
    auto* frame2 = nevvel(new QGroupBox(QStringLiteral("Listakészítés"), t3), "Frame2");
    mezok_->layOut(new QGridLayout(frame2), 3, QStringLiteral("mlm"));
    slots_[int(Slot::MultiLevelTab)] = emptySlot(t3, "multiLevelTab");
    auto* l3 = new QVBoxLayout(t3);
    l3->addWidget(slots_[int(Slot::MultiLevelTab)]->parentWidget());
    l3->addWidget(frame2);
    l3->addStretch();
    SSTab1->addTab(t3, QStringLiteral("MLM zárás"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(SSTab1);

    wireDateField(Text1);
    wireDateField(Text2);
    wireDateField(Text4);
    // Connected before Form_Load runs, so the date that Form_Load writes into Text4 already passes
    // through Text4_Change.
    connect(Text4, &QLineEdit::textChanged, this, [this] { Text4_Change(); });
    connect(cmdKiosztottJutalek, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("A nézet váltása"), [this] { cmdKiosztottJutalek_Click(); });
    });
    connect(cmdJutSzamfejtes, &QPushButton::clicked, this, [this] { cmdJutSzamfejtes_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(JutListaTul0, &QRadioButton::clicked, this, [this] { JutListaTul_Click(); });
    connect(JutListaTul1, &QRadioButton::clicked, this, [this] { JutListaTul_Click(); });
    // Clearing the combo reports index -1, which is dropped here. For a real choice the signal
    // carries the Zaras_ID stored as item data, not the position in the list.
    connect(cmbZarasIdMKER, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) emit statementClosingChosen(cmbZarasIdMKER->itemData(i).toInt());
    });

    // Runs after the window's own controls exist and before the rights and the load. Added
    // controls are thus in place when rights are applied, and an extension that connects to
    // statementClosingChosen here also hears the first selection Form_Load makes.
    for (const Extension& e : extensions()) e(*this);
    VezerloJogAlkalmaz(this, 0);
    SSTab1->setCurrentIndex(1);
    guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

ClosingWindow::~ClosingWindow() = default;

// Both list dates start from the same day, worked out by listDate from today. Form_Load calls this
// each time, so dates typed by the user are replaced after a closing or a posting.
void ClosingWindow::ZarasAlapertekek() {
    const QString d = legacy::dateText(listDate(fo(), clock::today()));
    Text1->setText(d);
    Text2->setText(d);
    Fra1->hide();
    cmdLyoness->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("zemplurok")));
}

// The month is padded to two digits, the form a period name has after its year: 3 March 2014 gives
// "2014" and "03".
void ClosingWindow::setPeriodBoxes(const QDate& d) {
    txtIdoszakEv->setText(QString::number(d.year()));
    txtIdoszakHo->setText(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
}

void ClosingWindow::Form_Load() {
    ZarasAlapertekek();
    // Set on the session's main connection rather than on this window, so it also covers the
    // closing and posting started from here later.
    fo().setCommandTimeout(0);
    fillGrid(false);
    KiosztandóJut->setVisible(KiosztandóJut->rows() > 0);
    // A fallback: Text4_Change at the end overwrites the boxes when ElolegAlapDatum is valid;
    // otherwise the current month stays.
    setPeriodBoxes(clock::today());
    const QVector<ClosingPeriod> periods = closingPeriods(fo());
    // With no closing yet, both combos are left as they are and no closing is announced.
    if (!periods.isEmpty()) {
        for (QComboBox* c : {cmbZarasID, cmbZarasIdMKER}) {
            // Only cmbZarasID is silenced, since a blocker given a null pointer blocks nothing.
            // Refilling cmbZarasIdMKER therefore emits statementClosingChosen, and the statements
            // follow the newly selected closing.
            const QSignalBlocker block(c == cmbZarasID ? c : nullptr);
            c->clear();
            for (const ClosingPeriod& p : periods) c->addItem(p.name, p.id);
            c->setCurrentIndex(0);
        }
    }
    Fra1->hide();
    ElolegAlapDatum = advancesDefaultDate(lastClosingEnd(fo()), clock::today());
    Text4->setText(legacy::dateText(ElolegAlapDatum));
    // Called directly because setText emits textChanged only when the text differs. On a reload
    // with the same date the signal would not come, and the boxes would keep the current month set
    // above.
    Text4_Change();
}

// The month comes from ElolegAlapDatum, the date Form_Load worked out. While that is still invalid
// the boxes are not touched.
void ClosingWindow::Text4_Change() {
    if (ElolegAlapDatum.isValid()) setPeriodBoxes(ElolegAlapDatum);
}

// Changing the kind of list drops the agent chosen for the other kind. It hangs on clicked, which
// setChecked does not emit, so selecting a kind from code keeps the agent.
void ClosingWindow::JutListaTul_Click() {
    ÜK1->clear();
}

void ClosingWindow::fillGrid(bool payable) {
    const QVector<NamedAmount> rows = payable ? payableView(fo()) : awaitingByInsurer(fo());
    // Lives until the function returns, so all the cell writes below fall within one bulk update.
    Racs::BulkUpdate bulk(*KiosztandóJut);
    // Sized before the cells are written; this also removes surplus rows left from the other view.
    // An empty result leaves no rows, which the callers test to hide the grid.
    KiosztandóJut->setRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        KiosztandóJut->setTextMatrix(i, 0, rows[i].name);
        KiosztandóJut->setTextMatrix(i, 1, legacy::generalText(rows[i].amount));
        KiosztandóJut->setCellAlignment(i, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The caption changes only after fillGrid returns, so a query that throws leaves it as it was. The
// payable view is shown even when empty, while the received view is hidden then.
void ClosingWindow::cmdKiosztottJutalek_Click() {
    if (cmdKiosztottJutalek->text() == kToPayable) {
        fillGrid(true);
        cmdKiosztottJutalek->setText(kToReceived);
        KiosztandóJut->show();
    } else {
        fillGrid(false);
        KiosztandóJut->setVisible(KiosztandóJut->rows() > 0);
        cmdKiosztottJutalek->setText(kToPayable);
    }
}

void ClosingWindow::progress(int done, int total) {
    // The maximum goes first because QProgressBar ignores a value above its current one. It is at
    // least 1, since a range of 0 to 0 would show the busy animation instead of an empty bar.
    Folyamat->setMaximum(std::max(total, 1));
    Folyamat->setValue(done);
    // Lets the bar repaint during a run that holds the GUI thread. User input is held back, so no
    // click can start another action in the middle of the transaction's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ClosingWindow::cmdJutSzamfejtes_Click() {
    // The method is public, so a direct call while the button is disabled is turned away as well.
    if (!cmdJutSzamfejtes->isEnabled()) return;
    cmdJutSzamfejtes->setEnabled(false);  // cannot be started twice while it runs
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClosingOutcome outcome;
    guardAction(
        QStringLiteral("A jutalékzárás nem készült el, az adatbázis a zárás előtti állapotában maradt."),
        [&] {
            PeriodClosing closing(fo());
            closing.progress = [this](int d, int t) { progress(d, t); };
            // The boxes are passed as typed, without parsing here, along with the session values
            // the closing needs, so PeriodClosing does not depend on this window.
            outcome = closing.run({txtIdoszakEv->text(), txtIdoszakHo->text(), txtKieg->text(), Text4->text(),
                                   chkMLMzarasis->isChecked(), munkamenet().AktAdatbazis,
                                   UserRights::munkamenetbol(), munkamenet().CegKulcs,
                                   munkamenet().TarifaOldalUrl});
        });
    QApplication::restoreOverrideCursor();
    cmdJutSzamfejtes->setEnabled(true);
    // Any other result skips the reload, which leaves the period, the supplement and the date as
    // the user entered them.
    if (outcome.result == ClosingOutcome::Result::Closed)
        guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

void ClosingWindow::Command4_Click() {
    if (!askYesNo(QStringLiteral("Lekönyveli a könyvelésre váró betöltött jutalékokat?"))) return;
    Command4->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PostingOutcome out;
    const bool ok = guardAction(
        QStringLiteral("A betöltött jutalékok könyvelése nem sikerült, semmi sem változott."), [&] {
            out = postLoadedCommission(fo(), munkamenet().FelhasznaloKod, clock::today(),
                                       [this](int d, int t) { progress(d, t); });
        });
    // The cursor and the button are restored before ok is tested, so a failed posting gives them
    // back too. Each setOverrideCursor needs exactly one restore, because Qt stacks them.
    QApplication::restoreOverrideCursor();
    Command4->setEnabled(true);
    if (!ok) return;
    QString text =
        QStringLiteral("Lekönyvelt tételek: %1, várakozó tételek: %2.").arg(out.posted).arg(out.waiting);
    // Optional parts follow only when they have content: 12 posted, 3 waiting and nothing else
    // gives the single line with those two numbers.
    if (out.toClosing > 0)
        text += QStringLiteral(
                    "\nA jutalékzárásra vár (klasszikus vagy márkakereskedői rendszerű "
                    "üzletkötője van): %1 tétel.")
                    .arg(out.toClosing);
    if (!out.duplicates.isEmpty()) text += QStringLiteral("\n\n") + duplicatePolicyText(out.duplicates);
    if (!out.ambiguous.isEmpty()) text += QStringLiteral("\n\n") + ambiguousPolicyText(out.ambiguous);
    showMessage(text);
    guardAction(QStringLiteral("A jutalékzárás ablak betöltése"), [this] { Form_Load(); });
}

void ClosingWindow::JutalekKiosztasHelyi() {
    // A provisional range; the first progress callback replaces it with the real total. The
    // callback here sets the bar without processing events, and the window is not reloaded
    // afterwards.
    Folyamat->setMaximum(10000);
    Folyamat->setValue(0);
    ClientDistributionOutcome out;
    const bool ok =
        guardAction(QStringLiteral("A jutalékok kiosztása nem sikerült, semmi sem változott."), [&] {
            out = distributeOnWorkstation(fo(), munkamenet().FelhasznaloKod, clock::today(),
                                          [this](int d, int t) {
                                              Folyamat->setMaximum(std::max(t, 1));
                                              Folyamat->setValue(d);
                                          });
        });
    if (!ok) return;
    QString text = QStringLiteral("Kész");
    if (!out.ambiguous.isEmpty())
        text += QStringLiteral(
                    "\n\nTöbb szerződés tartozik ezekhez a kötvényszámokhoz, a jutalékuk nem lett "
                    "kiosztva: ") +
                out.ambiguous.join(QStringLiteral(", "));
    showMessage(text);
}

}  // namespace kelvora::commission::closing
