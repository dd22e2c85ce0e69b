/*
 * Shows the contracts to be forwarded to an insurer, lets the user tick them and opens the report
 * for the ticked ones. Control runs as a chain: choosing an insurer fills the periods, choosing a
 * period loads the contracts, and printing turns the ticks into a filter. Signals are blocked
 * while the combo boxes are filled so that the chain starts once, with complete lists. Result sets
 * and the report filter are kept in the session, where they outlast the call that set them.
 */
#include "lists/forwardingwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/rightsapply.h"
#include "db/paths.h"
#include "lists/forwardinglist.h"
#include "lists/listsfields.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"
#include "reports/sessionvalues.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::lists {

namespace {

// One width for each entry of forwardingGridFields. Columns 3 and 11 get width 0: they hold the
// contract number and the tick mark, which the code reads back from the grid.
constexpr int kWidths[12] = {250, 900, 1500, 0, 2500, 700, 900, 1500, 1000, 800, 800, 0};
constexpr int kNumberColumn = 3;
constexpr int kTickColumn = 11;

QIcon picture(const char* name) {
    return QIcon(installPath(QStringLiteral("icons/") + QString::fromLatin1(name)));
}

}  // namespace

namespace {
// A QPointer turns null when the window is destroyed, so openPeriodChoice can't follow a dangling
// pointer. A newly built window replaces the one remembered before.
QPointer<FrmAjTovLista>& openList() {
    static QPointer<FrmAjTovLista> w;
    return w;
}
}  // namespace

// Gives 0 for a new hand-over and higher numbers for earlier ones; -1 means no window or no period
// chosen.
int FrmAjTovLista::openPeriodChoice() {
    return openList() ? openList()->cmbIdoszak->currentIndex() : -1;
}

FrmAjTovLista::FrmAjTovLista(QWidget* parent) : QWidget(parent) {
    openList() = this;
    setObjectName(QStringLiteral("frmAjTovLista"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, forwardingFields());
    FieldForm& f = *form_;
    auto* main = new QVBoxLayout(this);
    main->addWidget(f.group(0, QStringLiteral("valaszt")));
    main->addWidget(f.group(0, QStringLiteral("racs")), 1);
    main->addWidget(f.group(0, QStringLiteral("gombok")));
    BiztositoCB = f.as<TobboszlopKombo>(QStringLiteral("BiztositoCB"));
    cmbIdoszak = f.as<QComboBox>(QStringLiteral("cmbIdoszak"));
    FGData = f.as<Racs>(QStringLiteral("FGData"));
    CmdB29 = f.as<QPushButton>(fieldKey("CmdB", 29));
    CmdB30 = f.as<QPushButton>(fieldKey("CmdB", 30));
    cmbAjTovNyomt = f.as<QPushButton>(QStringLiteral("cmbAjTovNyomt"));
    // Both pictures are loaded once and shared by the buttons and the grid's tick column.
    yes_ = picture("yes.gif");
    no_ = picture("no.gif");
    CmdB29->setIcon(no_);
    CmdB29->setToolTip(QStringLiteral("Minden kijelölést töröl"));
    CmdB30->setIcon(yes_);
    CmdB30->setToolTip(QStringLiteral("Mindent kijelöl"));
    BiztositoCB->setEditable(false);
    setUpGrid();

    connect(BiztositoCB, &TobboszlopKombo::listIndexChanged, this, [this](int) { BiztositoCB_Change(); });
    connect(cmbIdoszak, &QComboBox::currentIndexChanged, this, [this](int) { cmbIdoszak_Change(); });
    connect(FGData, &Racs::dblClick, this, [this] { FGData_DblClick(); });
    connect(CmdB29, &QPushButton::clicked, this, [this] { CmdB_Click(29); });
    connect(CmdB30, &QPushButton::clicked, this, [this] { CmdB_Click(30); });
    connect(cmbAjTovNyomt, &QPushButton::clicked, this, [this] { cmbAjTovNyomt_Click(); });

    guardAction(
        QStringLiteral("A biztosítók betöltése nem sikerült."),
        [this] {
            Munkamenet& m = munkamenet();
            m.MunkaRekordhalmaz3 = forwardingInsurers(m.fo());
            // The change signal is already connected, so filling the box would otherwise load
            // periods before the list is complete. The block lasts to the end of the lambda, which
            // is why BiztositoCB_Change is called directly afterwards.
            const QSignalBlocker block(BiztositoCB);
            BiztositoCB->clear();
            // The return leaves only the lambda; the window is still built, with an empty insurer
            // box.
            if (m.MunkaRekordhalmaz3.recordCount() == 0) {
                showMessage(QStringLiteral("Először a biztosítókat kell rögzíteni!"), caption());
                return;
            }
            for (const auto& r : m.MunkaRekordhalmaz3.rows()) BiztositoCB->addRow({r.value(0), r.value(1)});
            // The first insurer by name becomes the starting choice.
            BiztositoCB->setText(m.MunkaRekordhalmaz3.at(0, 0).toString());
        },
        caption());
    // the insurer shown is the one chosen: its periods are offered at once
    if (BiztositoCB->listIndex() >= 0) BiztositoCB_Change();
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

FrmAjTovLista::~FrmAjTovLista() = default;

// Called at construction and again before each load, so the headings and widths are set anew every
// time. The column count comes first because the loop addresses columns 0 to 11.
void FrmAjTovLista::setUpGrid() {
    FGData->setCols(12);
    FGData->setHeadings(forwardingHeadings());
    for (int c = 0; c < 12; ++c) FGData->setColWidthTwips(c, kWidths[c]);
    FGData->setSelectionMode(Racs::SoronkentiKijeloles);
}

void FrmAjTovLista::BiztositoCB_Change() {
    if (BiztositoCB->listIndex() < 0) return;
    const QVariant insurer = BiztositoCB->value();
    guardAction(
        QStringLiteral("A leadások betöltése nem sikerült."),
        [&] {
            Munkamenet& m = munkamenet();
            // The dates are read before the box is touched, so a failing query leaves the periods
            // as they were.
            const QStringList dates = handOverDates(m.fo(), insurer);
            {
                // The inner braces end the block before index 0 is chosen below; that choice has
                // to send its signal, because it is what loads the contracts.
                const QSignalBlocker block(cmbIdoszak);
                cmbIdoszak->clear();
                cmbIdoszak->addItem(QStringLiteral("Új leadás"));
                // A user restricted to own data gets only "Új leadás"; an invalid or null flag
                // means no restriction.
                const bool ownOnly =
                    m.CsakSajatAdat.isValid() && !m.CsakSajatAdat.isNull() && m.CsakSajatAdat.toInt() != 0;
                if (!ownOnly)
                    for (const QString& d : dates) cmbIdoszak->addItem(d);
                // Adding the first item to an empty QComboBox makes it current by itself. Without
                // the step back to -1, choosing 0 would be no change and cmbIdoszak_Change would
                // not run.
                cmbIdoszak->setCurrentIndex(-1);
            }
            if (!dates.isEmpty()) cmbIdoszak->setCurrentIndex(0);
        },
        caption());
}

void FrmAjTovLista::cmbIdoszak_Change() {
    const bool newHandOver = cmbIdoszak->currentIndex() == 0;
    if (BiztositoCB->listIndex() >= 0 && cmbIdoszak->currentIndex() >= 0) {
        const QVariant insurer = BiztositoCB->value();
        // An empty date asks forwardingContracts for the waiting contracts; any other entry is
        // passed on as the day shown in the box.
        const QString date = newHandOver ? QString() : cmbIdoszak->currentText();
        guardAction(
            QStringLiteral("A szerződések betöltése nem sikerült."),
            [&] {
                Munkamenet& m = munkamenet();
                m.MegosztottRekordhalmaz = forwardingContracts(m.fo(), insurer, date, m.FelhasznaloKod);
                setUpGrid();
                m.BetoltesFolyamatban -= 100;
                // The destructor gives the 100 back even when filling the grid throws, so the
                // session's counter can't stay lowered.
                struct Restore {
                    ~Restore() { munkamenet().BetoltesFolyamatban += 100; }
                } restore;
                RacsToltesRekordbol(4, *FGData, m.MegosztottRekordhalmaz, forwardingGridFields());
                FGData->setCellAlignment(0, 4, Qt::AlignLeft | Qt::AlignVCenter);
                if (FGData->rows() > 1) {
                    Racs::BulkUpdate bulk(*FGData);
                    // Row 0 is the heading. The query delivers each contract ticked, so all data
                    // rows start with the "yes" picture to agree with their mark.
                    for (int r = 1; r < FGData->rows(); ++r) FGData->setCellPicture(r, 0, yes_);
                    FGData->setRow(1);
                }
            },
            caption());
    }
    // Ticks can be changed only for a new hand-over. This stands outside the guard and the
    // condition, so it also applies after a failed load or with no period chosen.
    FGData->setEnabled(newHandOver);
}

bool FrmAjTovLista::ticked(int row) const {
    return !FGData->textMatrix(row, kTickColumn).isEmpty();
}

// The picture is what the user sees, the mark in column 11 what printing reads, so both are always
// set together here.
void FrmAjTovLista::setTick(int row, bool on) {
    FGData->setCellPicture(row, 0, on ? yes_ : no_);
    FGData->setTextMatrix(row, kTickColumn, on ? QStringLiteral("A") : QString());
}

void FrmAjTovLista::FGData_DblClick() {
    const int row = FGData->row();
    // Leaves out the heading row and a position beyond the last row.
    if (row < 1 || row >= FGData->rows()) return;
    FGData->setCol(0);
    const bool on = !ticked(row);
    if ((on ? yes_ : no_).isNull()) return;  // a picture that cannot be shown leaves the tick
    setTick(row, on);
}

// Index 30 ticks every row and 29 clears them. The bulk update spans the whole loop, and the
// current row ends up on the last one.
void FrmAjTovLista::CmdB_Click(int index) {
    Racs::BulkUpdate bulk(*FGData);
    for (int r = 1; r < FGData->rows(); ++r) {
        FGData->setRow(r);
        setTick(r, index == 30);
    }
}

void FrmAjTovLista::cmbAjTovNyomt_Click() {
    Munkamenet& m = munkamenet();
    // Cleared before the ticks are read, so leaving early with nothing ticked doesn't keep the
    // filter of an earlier print in the session.
    m.JelentesSzuro.clear();
    QVector<QPair<QString, bool>> rows;
    for (int r = 1; r < FGData->rows(); ++r)
        rows.append(
            {FGData->textMatrix(r, kNumberColumn), FGData->textMatrix(r, kTickColumn) == QLatin1String("A")});
    const QString filter = forwardingFilter(rows);
    if (filter.isEmpty()) return;
    m.JelentesSzuro = filter;
    reports::ReportRequest request;
    request.code = 22;
    // The same filter is both stored in the session and sent with the request.
    request.fields.insert(reports::kReportFilterValue, filter);
    request.caller = this;
    guardAction(
        QStringLiteral("Az ajánlattovábbító megnyitása nem sikerült."), [&] { reports::openReport(request); },
        caption());
}

}  // namespace kelvora::lists
