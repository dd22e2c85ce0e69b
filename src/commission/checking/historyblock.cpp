/*
 * Builds the commission block shared by two kinds of window and carries out its actions. The host
 * decides where received rows are shown: in a grid made here or in one handed over, and
 * periodGrid() hides that difference. A double click on an expected row replaces the received grid
 * with that period's detail, after which the totals are read back from the grids' text. The
 * recording buttons first ask oneContract() for the contract, and the two lists share
 * exportList(), which passes the file name through the session. The constructor leaves the combo
 * boxes empty until fillLists() is called.
 */
#include "commission/checking/historyblock.h"

#include "commission/checking/commissionhistory.h"
#include "commission/checking/historycorrections.h"
#include "commission/checking/historylists.h"
#include "common/rules/actionguard.h"
#include "common/rules/dateinput.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/numberinputfield.h"
#include "db/connection.h"
#include "db/dberror.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::checking {

namespace {

const QString kShow = QStringLiteral("Kattints duplán a megjelenítéshez");
const QString kCollapse = QStringLiteral("Kattints duplán az összecsukáshoz");

// The column count comes from the size of the caption array, so the grid and its headings cannot
// differ in width. The row count includes the heading: 1 means no data rows.
template <std::size_t N>
void captionRow(Racs& grid, const std::array<const char*, N>& captions, int rows) {
    grid.setRows(rows);
    grid.setCols(int(N));
    QStringList c;
    for (const char* t : captions) c << QString::fromUtf8(t);
    grid.setHeadings(c);
}

// deleteClears is on for the dates that are recorded on a contract and off for the date ranges of
// the lists.
DatumMezo* dateBox(QWidget* parent, const char* name, const char* design, bool deleteClears) {
    DateFieldOptions o;
    o.deleteClears = deleteClears;
    auto* box = new DatumMezo(o, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setText(QString::fromUtf8(design));
    return box;
}

QLineEdit* numberBox(QWidget* parent, const char* name, bool filtered = true) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    // Without the filter the box accepts any text until the host window adds its own handling.
    if (filtered) wireNumberTextFilter(box);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    return b;
}

QComboBox* list(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

// A negative item value stands for no choice and is passed on as null, so the queries and the
// termination entry never receive it as a key.
QVariant itemData(QComboBox* box) {
    const qint32 v = KomboItemDataOlvas(box);
    return v < 0 ? QVariant() : QVariant(v);
}

}  // namespace

// Each widget gets a Qt parent inside this block, which deletes it; the member pointers are for
// access and must not be deleted.
CommissionHistoryBlock::CommissionHistoryBlock(Host host, QWidget* parent) : QWidget(parent), host_(host) {
    const bool loaded = host == Host::LoadedCheck;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    // In the other host grdKapottJutalek is not created. Code that needs a received grid has to go
    // through periodGrid() or test the pointer first.
    if (loaded) {
        grdKapottJutalek = new Racs(this);
        grdKapottJutalek->setObjectName(QStringLiteral("grdKapottJutalek"));
        captionRow(*grdKapottJutalek, historyCaptions(), 1);
        top->addWidget(grdKapottJutalek, 3);
    }
    grdJutEloiras = new Racs(this);
    grdJutEloiras->setObjectName(QStringLiteral("grdJutEloiras"));
    // One heading row and seven columns, without captions; the captions are left to the window
    // that fills the grid.
    grdJutEloiras->setRows(1);
    grdJutEloiras->setCols(7);
    top->addWidget(grdJutEloiras, 2);

    auto* totals = new QHBoxLayout;
    auto* expectedFrame = new QGroupBox(this);
    auto* expectedLayout = new QHBoxLayout(expectedFrame);
    // The wording depends on the host, but the meaning does not: lblKiadSzam shows the expected
    // sum and lblBevSzam the received one.
    expectedLayout->addWidget(new QLabel(
        loaded ? QStringLiteral("Várt bevétel:") : QStringLiteral("Összes kiadás:"), expectedFrame));
    lblKiadSzam = new QLabel(QStringLiteral("0"), expectedFrame);
    lblKiadSzam->setObjectName(QStringLiteral("lblKiadSzam"));
    expectedLayout->addWidget(lblKiadSzam);
    auto* receivedFrame = new QGroupBox(this);
    auto* receivedLayout = new QHBoxLayout(receivedFrame);
    receivedLayout->addWidget(
        new QLabel(loaded ? QStringLiteral("Összes kapott jutalék:") : QStringLiteral("Összes bevétel:"),
                   receivedFrame));
    lblBevSzam = new QLabel(QStringLiteral("0"), receivedFrame);
    lblBevSzam->setObjectName(QStringLiteral("lblBevSzam"));
    receivedLayout->addWidget(lblBevSzam);
    totals->addWidget(expectedFrame);
    totals->addWidget(receivedFrame);
    totals->addStretch(1);
    top->addLayout(totals);

    auto* entries = new QHBoxLayout;
    Frame5 = new QGroupBox(QStringLiteral("Szerződés éves díja"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* f5 = new QFormLayout(Frame5);
    ÉvesDíj = numberBox(Frame5, "ÉvesDíj");
    txtEvesDijErv = dateBox(Frame5, "txtEvesDijErv", "1980.01.01", true);
    cmbEvesDij = button(Frame5, "cmbEvesDij", "Éves díj rögzítés");
    f5->addRow(QStringLiteral("Éves díja:"), ÉvesDíj);
    f5->addRow(QStringLiteral("Érvénybe lépésének dátuma:"), txtEvesDijErv);
    f5->addRow(cmbEvesDij);
    entries->addWidget(Frame5);

    Frame4 = new QGroupBox(QStringLiteral("A szerződésre érvényes jutalék%-ok"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* f4 = new QFormLayout(Frame4);
    // In the per-contract window the rate boxes' typing belongs to that window.
    KotesiSzazalek = numberBox(Frame4, "KotesiSzazalek", loaded);
    FenntartasiSzazalek = numberBox(Frame4, "FenntartasiSzazalek", loaded);
    txtJutSzazErv = dateBox(Frame4, "txtJutSzazErv", "1980.01.01", true);
    cmbJutSzazal = button(Frame4, "cmbJutSzazal", "Jutalék %-ok rögzítése");
    f4->addRow(QStringLiteral("kötési:"), KotesiSzazalek);
    f4->addRow(QStringLiteral("folytatólagos:"), FenntartasiSzazalek);
    f4->addRow(QStringLiteral("Érvénybe lépésének dátuma:"), txtJutSzazErv);
    f4->addRow(cmbJutSzazal);
    entries->addWidget(Frame4);

    fraSzerzodesMegszunt = new QGroupBox(QStringLiteral("Szerződés megszűnése"), this);
    fraSzerzodesMegszunt->setObjectName(QStringLiteral("fraSzerzodesMegszunt"));
    auto* fm = new QFormLayout(fraSzerzodesMegszunt);
    txtSztornoDatum = dateBox(fraSzerzodesMegszunt, "txtSztornoDatum", "1980.01.01", true);
    cmbTorlesOka = list(fraSzerzodesMegszunt, "cmbTorlesOka");
    cmbTorles = button(fraSzerzodesMegszunt, "cmbTorles", "Törlés aktualizálás");
    fm->addRow(QStringLiteral("A szerződés törlésének dátuma:"), txtSztornoDatum);
    fm->addRow(QStringLiteral("és oka:"), cmbTorlesOka);
    fm->addRow(cmbTorles);
    entries->addWidget(fraSzerzodesMegszunt);
    top->addLayout(entries);

    // The two lists, each in a frame that a double click collapses or opens.
    auto listFrame = [this](const char* name, const char* help, QComboBox*& insurer, DatumMezo*& from,
                            DatumMezo*& to, QPushButton*& run, const char* fromName, const char* toName,
                            const char* insurerName, const char* runName, QWidget*& body) {
        // The controls are handed in as references to pointers, so one lambda builds both frames
        // and sets each frame's own members. A group box has no double-click signal, which is why
        // the block filters the frame's events.
        auto* frame = new QGroupBox(kShow, this);
        frame->setObjectName(QString::fromUtf8(name));
        frame->installEventFilter(this);
        auto* outer = new QVBoxLayout(frame);
        // Everything except the title sits in this inner widget, so hiding it collapses the frame.
        // It has to exist before the controls below, which take it as their parent.
        body = new QWidget(frame);
        auto* g = new QGridLayout(body);
        auto* helpLabel = new QLabel(QString::fromUtf8(help), body);
        helpLabel->setWordWrap(true);
        insurer = list(body, insurerName);
        from = dateBox(body, fromName, "1980.01.01", false);
        to = dateBox(body, toName, "2005.12.31", false);
        run = button(body, runName, "Kattints ide a listáért");
        g->addWidget(helpLabel, 0, 0, 1, 5);
        g->addWidget(insurer, 1, 0, 1, 5);
        g->addWidget(new QLabel(QStringLiteral("Szerződés kezdete:"), body), 2, 0);
        g->addWidget(from, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("-tól"), body), 2, 2);
        g->addWidget(to, 2, 3);
        g->addWidget(new QLabel(QStringLiteral("-ig"), body), 2, 4);
        g->addWidget(run, 3, 0, 1, 5);
        outer->addWidget(body);
        // Starts collapsed, in agreement with the kShow title given to the frame.
        body->hide();
        return frame;
    };
    fraRosszTetelek =
        listFrame("fraRosszTetelek",
                  "Itt le tudod szűrni azokat a szerződéseket, melyekre egyáltalán nem jött jutalék, "
                  "vagy az összes eddig rákönyvelt jutaléknak az összege negatív.",
                  BiztositoCB, txtSzerzKezdTol, txtSzerzKezdIg, cmbNegativVagyNemjott, "txtSzerzKezdTol",
                  "txtSzerzKezdIg", "BiztositoCB", "cmbNegativVagyNemjott", body1_);
    fraRosszTetelek2 =
        listFrame("fraRosszTetelek2",
                  "Itt le tudod szűrni azokat a szerződéseket, melyeknél a jutalék időszakban kihagyás "
                  "van. Csak azoknál a biztosítóknál van értelme a listának, ahol a jutaléklista "
                  "tartalmazza az időszakot.",
                  BiztositoCB2, txtSzerzKezdTol2, txtSzerzKezdIg2, cmbLyukasIdoszak, "txtSzerzKezdTol2",
                  "txtSzerzKezdIg2", "BiztositoCB2", "cmbLyukasIdoszak", body2_);
    auto* lists = new QHBoxLayout;
    // Aligned to the top, so a collapsed frame is not stretched to the height of an open one
    // beside it.
    lists->addWidget(fraRosszTetelek, 0, Qt::AlignTop);
    lists->addWidget(fraRosszTetelek2, 0, Qt::AlignTop);
    lists->addStretch(1);
    top->addLayout(lists);

    // The double clicks of the two list frames are not among these connections; they arrive
    // through eventFilter().
    connect(grdJutEloiras, &Racs::dblClick, this, [this] { grdJutEloiras_DblClick(); });
    connect(cmbEvesDij, &QPushButton::clicked, this, [this] { cmbEvesDij_Click(); });
    connect(cmbJutSzazal, &QPushButton::clicked, this, [this] { cmbJutSzazal_Click(); });
    connect(cmbTorles, &QPushButton::clicked, this, [this] { cmbTorles_Click(); });
    connect(cmbLyukasIdoszak, &QPushButton::clicked, this, [this] { cmbLyukasIdoszak_Click(); });
    connect(cmbNegativVagyNemjott, &QPushButton::clicked, this, [this] { cmbNegativVagyNemjott_Click(); });
}

// Messages carry the title of the window that holds the block, so it is asked for at each use and
// not stored at construction, when the title may not be set.
QString CommissionHistoryBlock::caption() const {
    return window()->windowTitle();
}

// Can be null with the other host as long as setReceivedGrid() has not been called, so callers
// test the result.
Racs* CommissionHistoryBlock::periodGrid() const {
    return host_ == Host::LoadedCheck ? grdKapottJutalek : receivedGrid_;
}

// All the lists are loaded under one guard: when one read throws, the lists filled before it stay
// and those after it remain as they were.
void CommissionHistoryBlock::fillLists() {
    guardAction(
        QStringLiteral("A listák nem tölthetők fel."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            db::ResultSet insurers = mainInsurerRows(conn);
            KomboToltesRekordbol(insurers, BiztositoCB, QStringLiteral("ID"), 0,
                                 QStringLiteral("BiztosítóNeve"));
            // The second list has its own query for insurers, so the two boxes need not offer the
            // same names.
            insurers = gapListInsurerRows(conn);
            KomboToltesRekordbol(insurers, BiztositoCB2, QStringLiteral("ID"), 0,
                                 QStringLiteral("BiztosítóNeve"));
            // both insurer boxes start on their first insurer
            for (QComboBox* box : {BiztositoCB, BiztositoCB2})
                if (box->count() > 0) box->setCurrentIndex(0);
            db::ResultSet reasons = cancellationReasonRows(conn);
            KomboToltesRekordbol(reasons, cmbTorlesOka, QStringLiteral("ID"), 0,
                                 QStringLiteral("Megnevezes"));
        },
        caption());
}

void CommissionHistoryBlock::SzerzJutalekTortenet(const QString& policyNumber) {
    if (!grdKapottJutalek) return;  // the per-contract window shows its own received grid
    History h;
    // The history is read into a local value first. On failure the method returns here, and the
    // grid and both totals keep showing what they did before.
    if (!guardAction(
            QStringLiteral("A szerződés jutaléktörténete nem olvasható."),
            [&] { h = contractHistory(munkamenet().fo(), policyNumber.trimmed()); }, caption()))
        return;
    Racs& g = *grdKapottJutalek;
    // One row more than there are lines, for the heading; line r therefore goes to grid row r + 1.
    captionRow(g, historyCaptions(), 1 + int(h.lines.size()));
    {
        Racs::BulkUpdate bulk(g);
        for (int r = 0; r < h.lines.size(); ++r) {
            const QStringList cells = h.lines[r].cells();
            for (int c = 0; c < cells.size(); ++c) {
                g.setTextMatrix(r + 1, c, cells[c]);
                // Columns 0, 1 and 7 hold the two dates and the closing's name and keep the grid's
                // own alignment; the other nine are set to the right.
                if (c >= 2 && c != 7) g.setCellAlignment(r + 1, c, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
    }
    // These totals come from the history itself, where the expected sum is that of the calculated
    // commission and not of the expected grid. The conversion cuts off a fraction: 1234.9 is shown
    // as 1234.
    lblKiadSzam->setText(QString::number(qint64(h.expected)));
    lblBevSzam->setText(QString::number(qint64(h.received)));
}

void CommissionHistoryBlock::grdJutEloiras_DblClick() {
    const Racs& e = *grdJutEloiras;
    Racs* target = periodGrid();
    // Leaves quietly when there is no grid to fill, when the click was on the heading or when
    // there are no data rows. This stands before oneContract(), so such a click brings up no
    // message about the contract.
    if (!target || e.row() < e.fixedRows() || e.rows() <= e.fixedRows()) return;
    // At most ten characters are read, the length of "yyyy.mm.dd", so a time behind the date does
    // no harm. A cell that is not a date is passed on as a null date.
    const auto first = legacy::parseDate(e.textMatrix(e.row(), 0).left(10));
    const auto last = legacy::parseDate(e.textMatrix(e.row(), 1).left(10));
    const auto contract = oneContract();
    if (!contract) return;
    if (!guardAction(
            QStringLiteral("Az időszak jutalékai nem olvashatók."),
            [&] {
                db::ResultSet rows = periodDetail(munkamenet().fo(), *contract, first.value_or(QDate()),
                                                  last.value_or(QDate()));
                // The query has already succeeded at this point, so a failed read does not empty
                // the grid. The captions are replaced as well, because the detail has its own
                // eight columns; the normal ones return when the host loads a contract again.
                captionRow(*target, periodDetailCaptions(), 2);
                RacsToltesRekordbol(4, *target, rows, periodDetailFields());
            },
            caption()))
        return;
    // The received total now covers just the period shown, while the expected total still covers
    // the whole expected grid.
    JutalekOsszesitoFrissit();
}

// Adds up what the grids show, not what was queried, so it must run after a grid has been filled.
// Column 5 is the amount in the expected grid as well as in both hosts' received rows. Row 0 is
// the heading and is skipped; a missing grid gives an empty list.
void CommissionHistoryBlock::JutalekOsszesitoFrissit() {
    auto column = [](const Racs* g) {
        QStringList cells;
        if (!g) return cells;
        for (int r = 1; r < g->rows(); ++r) cells << g->textMatrix(r, 5);
        return cells;
    };
    lblKiadSzam->setText(QString::number(columnTotal(column(grdJutEloiras))));
    lblBevSzam->setText(QString::number(columnTotal(column(periodGrid()))));
}

// Gives a key when exactly one contract is in view. With none or several it shows the matching
// message itself, so callers simply return. The callback is tested first because calling an empty
// std::function throws.
std::optional<QVariant> CommissionHistoryBlock::oneContract() {
    const QList<QVariant> contracts = contractsInView ? contractsInView() : QList<QVariant>{};
    if (contracts.size() == 1) return contracts.first();
    showMessage(contracts.isEmpty() ? noContractMessage() : severalContractsMessage(), caption(),
                Icon::Warning);
    return std::nullopt;
}

void CommissionHistoryBlock::cmbEvesDij_Click() {
    const auto contract = oneContract();
    if (!contract) return;
    guardAction(
        QStringLiteral("Az éves díj rögzítése nem sikerült."),
        [&] {
            // The texts go on as typed, and recordPremium answers with a message when it has
            // something to report. No message means there is nothing to show, and the boxes keep
            // their content.
            if (auto m =
                    recordPremium(munkamenet().fo(), {*contract, ÉvesDíj->text(), txtEvesDijErv->text()}))
                showMessage(*m, caption(), Icon::Warning);
        },
        caption());
}

void CommissionHistoryBlock::cmbJutSzazal_Click() {
    const auto contract = oneContract();
    if (!contract) return;
    guardAction(
        QStringLiteral("A jutalék %-ok rögzítése nem sikerült."),
        [&] {
            // Both rates are sent together with one effective date, so a user who changes one of
            // them must look at what stands in the other box too.
            if (auto m = recordRates(munkamenet().fo(), {*contract, KotesiSzazalek->text(),
                                                         FenntartasiSzazalek->text(), txtJutSzazErv->text()}))
                showMessage(*m, caption(), Icon::Warning);
        },
        caption());
}

void CommissionHistoryBlock::cmbTorles_Click() {
    const auto contract = oneContract();
    if (!contract) return;
    // The entry is taken from the controls once, before the question is shown, so the values that
    // were checked are the same ones that are recorded.
    const TerminationEntry entry{*contract, txtSztornoDatum->text(), itemData(cmbTorlesOka)};
    guardAction(
        QStringLiteral("A szerződés törlési adatainak módosítása nem sikerült."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // The check comes before the question, so the user is not asked to confirm an entry
            // that will be refused.
            if (auto m = checkTermination(conn, entry)) {
                showMessage(*m, caption(), Icon::Warning);
                return;
            }
            // Answering no ends the action before recordTermination is called. That call can still
            // return a message of its own, even after a passed check.
            if (!askYesNo(terminationQuestion(), caption())) return;
            if (auto m = recordTermination(conn, entry)) showMessage(*m, caption(), Icon::Warning);
        },
        caption());
}

// Runs one list and ends in one of three ways: a thrown error is reported by the guard, a text
// left in message is shown as a warning, and otherwise the file named in the session is opened. A
// new list must set ExportFajlNev itself, or the name of an earlier export would be opened.
void CommissionHistoryBlock::exportList(const std::function<void(QString&)>& run) {
    Munkamenet& m = munkamenet();
    QString message;
    if (!guardAction(
            QStringLiteral("A lista nem készült el."), [&] { run(message); }, caption()))
        return;
    if (!message.isEmpty()) {
        showMessage(message, caption(), Icon::Warning);
        return;
    }
    if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
}

void CommissionHistoryBlock::cmbLyukasIdoszak_Click() {
    exportList([this](QString& message) {
        // The dates are checked before the session is touched, so a wrong date leaves the previous
        // rows and file name as they were.
        const auto range = startRange(txtSzerzKezdTol2->text(), txtSzerzKezdIg2->text());
        if (!range) {
            message = hibasDatumSzoveg();
            return;
        }
        Munkamenet& m = munkamenet();
        // The rows are put into the session first because the export takes them from there.
        // Without a chosen insurer the key passed to the query is null.
        m.MegosztottRekordhalmaz = gapRows(m.fo(), itemData(BiztositoCB2), *range);
        // The name serves twice: for the export on the next line and afterwards in exportList(),
        // which opens the file by it.
        m.ExportFajlNev = QStringLiteral("RosszJutalékokIdoszak");
        ListaExcelbeMent(m.MegosztottRekordhalmaz, m.ExportFajlNev);
    });
}

void CommissionHistoryBlock::cmbNegativVagyNemjott_Click() {
    exportList([this](QString& message) {
        const auto range = startRange(txtSzerzKezdTol->text(), txtSzerzKezdIg->text());
        if (!range) {
            message = hibasDatumSzoveg();
            return;
        }
        Munkamenet& m = munkamenet();
        // Works as the gap list does, but with the first frame's insurer and dates and under
        // another file name, so the two exports do not share a name.
        m.MegosztottRekordhalmaz = noOrNegativeRows(m.fo(), itemData(BiztositoCB), *range);
        m.ExportFajlNev = QStringLiteral("RosszJutalékok");
        ListaExcelbeMent(m.MegosztottRekordhalmaz, m.ExportFajlNev);
    });
}

// Title and visibility change together here, so the hint in the title matches what a double click
// will do next.
void CommissionHistoryBlock::setExpanded(QGroupBox* frame, QWidget* body, bool expanded) {
    frame->setTitle(expanded ? kCollapse : kShow);
    body->setVisible(expanded);
}

void CommissionHistoryBlock::fraRosszTetelek_DblClick() {
    expanded1_ = !expanded1_;
    setExpanded(fraRosszTetelek, body1_, expanded1_);
    // Opening the first frame hides the second, and closing it brings the second back. Whether the
    // second was open is kept in expanded2_, so it returns in the state it was left in.
    fraRosszTetelek2->setVisible(!expanded1_);
}

void CommissionHistoryBlock::fraRosszTetelek2_DblClick() {
    // Opening or closing this frame leaves the first one visible, unlike the other way round.
    expanded2_ = !expanded2_;
    setExpanded(fraRosszTetelek2, body2_, expanded2_);
}

bool CommissionHistoryBlock::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == fraRosszTetelek) fraRosszTetelek_DblClick();
        if (watched == fraRosszTetelek2) fraRosszTetelek2_DblClick();
    }
    // The double click is acted on but not consumed: the base class's answer is returned, and the
    // frame handles the event as well.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvora::commission::checking
