/*
 * Lets the user pick a level, a period range and, where needed, a group or agent, and draws the
 * matching chart. The constructor fills the start periods and the groups; choosing a start fills
 * and reveals the end periods, and choosing a level reveals its own selector. The report button
 * checks the choices, queries the rows and lays them out into shown_. The viewer paints only from
 * shown_, through its paintRequested signal, so a repaint needs no new query.
 */
#include "lists/statisticswindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "lists/listsfields.h"
#include "lists/statistics.h"
#include "reports/reportcatalogue.h"
#include "reports/reportdefinition.h"
#include "reports/reportoutput.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace kelvora::lists {

namespace {
const QString kReportName = QStringLiteral("CRepUkStat_2");

// Session values count as set only when they hold a number other than 0; invalid, null and 0 are
// alike.
bool set(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toInt() != 0;
}

// The chart's viewer asks for the room of a landscape page at its own size, so that the window
// opens as large as the main window's working area lets it and the chart, shown across the
// viewer's width, is drawn at a size its labels read at; a smaller working area bounds it.
class ChartViewer final : public QPrintPreviewWidget {
  public:
    using QPrintPreviewWidget::QPrintPreviewWidget;
    // At 96 dots per inch a millimetre is about 3.78 pixels, so the 297 by 210 mm page asks for
    // 1123 by 794 pixels, plus room for 8 characters across and 2 lines down.
    QSize sizeHint() const override {
        const double perMm = logicalDpiX() / 25.4;
        const QSize page(int(std::ceil(297 * perMm)), int(std::ceil(210 * perMm)));
        return page + QSize(charsWidth(this, 8), linesHeight(this, 2));
    }
};
}  // namespace

FrmStatisztika::FrmStatisztika(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStatisztika"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, statisticsFields());
    FieldForm& f = *form_;
    auto* frame = new QGroupBox(QStringLiteral("Paraméterek"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* options = new QHBoxLayout;
    const char* texts[3] = {"Cégszintű statisztika", "Csoportszintű statisztika", "Üzletkötői statisztika"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optSzint[i] = new QRadioButton(QString::fromUtf8(texts[i]), frame);
        optSzint[i]->setObjectName(QStringLiteral("optSzint_%1").arg(i));
        group->addButton(optSzint[i], i);
        options->addWidget(optSzint[i]);
        // Qt sends clicked for the user's choice but not for setChecked, so code that checks a
        // button must call optSzint_Click itself to get the right selector shown.
        connect(optSzint[i], &QRadioButton::clicked, this, [this, i] { optSzint_Click(i); });
    }
    options->addStretch();
    frameLayout->addLayout(options);
    frameLayout->addWidget(f.group(0, QStringLiteral("Paraméterek")));
    auto* main = new QVBoxLayout(this);
    main->addWidget(frame);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    crv = new ChartViewer(printer_.get(), this);
    crv->setObjectName(QStringLiteral("crv"));
    // the viewer has room for a chart from the start, so the window opens tall enough to show it
    crv->setMinimumSize(charsWidth(crv, 90), linesHeight(crv, 24));
    main->addWidget(crv, 1);
    // Called each time the preview is rebuilt. Before the first chart there is no layout and the
    // page stays blank; afterwards the printer is set up for the layout again before painting,
    // since the pages are recorded on the printer passed in.
    connect(crv, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (!shown_) return;
        reports::preparePrinter(*p, *shown_);
        reports::paintReport(*p, *shown_);
    });

    for (int i = 0; i < 2; ++i) cmbIdoszak[i] = f.as<QComboBox>(fieldKey("cmbIdoszak", i));
    cmbCsoportok = f.as<QComboBox>(QStringLiteral("cmbCsoportok"));
    ÜK1 = f.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    cmbReportkeszit = f.as<QPushButton>(QStringLiteral("cmbReportkeszit"));
    // The end of the range stays hidden with its suffix until a start is chosen, because its list
    // depends on that start.
    cmbIdoszak[1]->hide();
    f.suffix(fieldKey("cmbIdoszak", 1))->hide();
    cmbCsoportok->hide();
    ÜK1->hide();
    connect(cmbIdoszak[0], &QComboBox::currentIndexChanged, this, [this](int) { cmbIdoszak0_Change(); });
    ctrlEnterKeresesJelol(*ÜK1);
    // This key searches again whatever the list holds, while optSzint_Click searches only when the
    // list is empty.
    connect(ÜK1, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16& shift) {
        if (code == 13 && shift == 2)
            guardAction(
                QStringLiteral("Az üzletkötők keresése nem sikerült."),
                [this] { UzletkotoValasztoTolt(*ÜK1, true, 0, 0); }, caption());
    });
    connect(cmbReportkeszit, &QPushButton::clicked, this, [this] { cmbReportkeszit_Click(); });

    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("Az időszakok betöltése nem sikerült."),
        [&] {
            const QStringList periods = statisticsPeriods(m.fo());
            // The change handler is already connected, so without the blocker filling the list
            // would load and reveal the end periods before the user had chosen a start.
            const QSignalBlocker block(cmbIdoszak[0]);
            cmbIdoszak[0]->clear();
            cmbIdoszak[0]->addItems(periods);
            // A filled combo may select its first entry by itself. Clearing the selection makes
            // the user choose, and makes picking even the first entry a change that reaches
            // cmbIdoszak0_Change.
            cmbIdoszak[0]->setCurrentIndex(-1);
            const QStringList groups = statisticsGroups(m.fo(), m.SajatUkKod);
            if (!groups.isEmpty()) {
                cmbCsoportok->clear();
                cmbCsoportok->addItems(groups);
            }
        },
        caption());
    // A user with an own agent code gets the group level, whose list then holds only that agent's
    // group, but not the company level. Without such a code both levels depend on CsakSajatAdat.
    // The agent level is not touched here.
    if (set(m.SajatUkKod)) {
        optSzint[1]->setEnabled(true);
        optSzint[0]->setEnabled(false);
    } else {
        optSzint[1]->setEnabled(!set(m.CsakSajatAdat));
        optSzint[0]->setEnabled(!set(m.CsakSajatAdat));
    }
    // Read before VezerloJogAlkalmaz, so it keeps what the session values decided, whatever that
    // call does to the button.
    companyOffered_ = optSzint[0]->isEnabled();
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

FrmStatisztika::~FrmStatisztika() = default;

// Periods compare as text, which for "yyyy.mm" is also date order: a start of 2023.05 offers
// 2023.05 and later, latest first. Each change of start rebuilds the end list, so an earlier
// choice of end is lost.
void FrmStatisztika::cmbIdoszak0_Change() {
    const QString from = cmbIdoszak[0]->currentText();
    guardAction(
        QStringLiteral("Az időszakok betöltése nem sikerült."),
        [&] {
            const QStringList periods = statisticsPeriods(munkamenet().fo(), from);
            cmbIdoszak[1]->clear();
            cmbIdoszak[1]->addItems(periods);
            cmbIdoszak[1]->show();
            form_->suffix(fieldKey("cmbIdoszak", 1))->show();
        },
        caption());
}

void FrmStatisztika::optSzint_Click(int level) {
    ÜK1->hide();
    cmbCsoportok->hide();
    if (level == 1) cmbCsoportok->show();
    if (level == 2) {
        ÜK1->show();
        // The agents are loaded at the first need and then kept; a search that found none is
        // repeated at the next click.
        if (ÜK1->listCount() == 0)
            guardAction(
                QStringLiteral("Az üzletkötők keresése nem sikerült."),
                [this] { UzletkotoValasztoTolt(*ÜK1, true, 0, 0); }, caption());
    }
}

void FrmStatisztika::cmbReportkeszit_Click() {
    StatisticsLevel level = StatisticsLevel::Company;
    if (optSzint[1]->isChecked()) level = StatisticsLevel::Group;
    if (optSzint[2]->isChecked()) level = StatisticsLevel::Agent;
    const bool chosen = optSzint[0]->isChecked() || optSzint[1]->isChecked() || optSzint[2]->isChecked();
    // With no button checked the level stays at Company, so this stops a user who was not offered
    // the company level from getting its chart by choosing nothing.
    if (!chosen && !companyOffered_) return;
    QVariant choice;
    if (level == StatisticsLevel::Group) choice = cmbCsoportok->currentText();
    // Without a selected row the choice stays invalid, which statisticsProblem answers with the
    // message asking for an agent.
    if (level == StatisticsLevel::Agent && ÜK1->listIndex() >= 0) choice = ÜK1->value();
    const QString from = cmbIdoszak[0]->currentText();
    const QString to = cmbIdoszak[1]->currentText();
    if (const QString problem = statisticsProblem(level, from, to, choice); !problem.isEmpty()) {
        showMessage(problem, caption());
        return;
    }
    guardAction(
        QStringLiteral("A grafikon elkészítése nem sikerült."),
        [&] {
            Munkamenet& m = munkamenet();
            // 0 lifts the time limit for the long query; it is set on the session's connection and
            // is not put back here.
            m.fo().setCommandTimeout(0);
            m.MegosztottRekordhalmaz = statisticsRows(m.fo(), level, from, to, choice);
            const reports::ReportDefinition& def = reports::loadReportDefinition(kReportName);
            reports::ReportData data;
            data.company = reports::companyRow(m.fo());
            data.main = m.MegosztottRekordhalmaz;
            for (const reports::FormulaDef& fd : def.formulas) data.setFormula(fd.name, fd.defaultText);
            reports::applyFormulaTable(def, data,
                                       {{QStringLiteral("{@Időszaktól}"), QString()},
                                        {QStringLiteral("{@Időszakig}"), QString()},
                                        {QStringLiteral("{@Fejléc}"), QString()}});
            // Reached only when the query and the layout succeed. An exception earlier leaves the
            // former layout in place, so the viewer goes on showing the previous chart.
            shown_ = reports::layoutReport(def, data);
            reports::preparePrinter(*printer_, *shown_);
            crv->setZoomMode(QPrintPreviewWidget::FitToWidth);
            // Makes the viewer send paintRequested, which draws the new shown_; the layout must
            // therefore be stored before this call.
            crv->updatePreview();
        },
        caption());
}

}  // namespace kelvora::lists
