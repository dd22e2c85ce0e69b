/*
 * Builds the holdings list window and connects its buttons to the output functions. The widgets
 * come from the field table through FieldForm, and the constructor arranges them and adds the
 * three single-premium option buttons. request() turns the state of the widgets into the named
 * fields that the outputs read. rangeToggled keeps dependent widgets in step with the range check
 * boxes, and fillAgentByRights presets the agent for users with limited rights. The order in the
 * constructor matters, because these methods use widgets that must already be set.
 */
#include "reports/holdingswindow.h"

#include "common/procedures/searchrestriction.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/dberror.h"
#include "reports/holdingsfilter.h"
#include "reports/holdingsoutputs.h"
#include "reports/holdingswindowfields.h"
#include "reports/listwindowdata.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::reports {

namespace {
// Column 0 is the shown text, column 1 the key that request() passes on. The index is reset at the
// end because a combo box selects its first item when one is added to an empty list, which would
// filter by an insurer or mode nobody chose.
void fillCombo(QComboBox* combo, const db::ResultSet& rows) {
    combo->clear();
    for (int r = 0; r < rows.recordCount(); ++r) combo->addItem(rows.at(r, 0).toString(), rows.at(r, 1));
    combo->setCurrentIndex(-1);
}
}  // namespace

frmAllListaParameterek_Uj::frmAllListaParameterek_Uj(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAllListaParameterek_Uj"));
    setWindowTitle(QStringLiteral("Állománylista"));  // its menu entry; the check box has the long text
    const Munkamenet& s = munkamenet();
    // The form must exist before the lookups below, which all take their widgets from it by name.
    mezok_ = std::make_unique<FieldForm>(this, holdingsWindowFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    const auto jelolo = [&m](const char* nev) { return m.as<QCheckBox>(QString::fromUtf8(nev)); };
    auto* main = new QVBoxLayout(this);
    UK1 = m.as<TobboszlopKombo>(QStringLiteral("ÜK1"));
    ctrlEnterKeresesJelol(*UK1);
    // Remembers the last two key codes, so that Enter (13) directly after Ctrl (17) starts the
    // agent search. With another key between them, as in 17, 65, 13, nothing happens.
    connect(UK1, &TobboszlopKombo::keyDown, this, [this](qint16& keyCode, qint16&) {
        keyBefore_ = lastKey_;
        lastKey_ = keyCode;
        if (lastKey_ == 13 && keyBefore_ == 17)
            guardAction(QStringLiteral("Az üzletkötők keresése nem sikerült."),
                        [this] { UzletkotoValasztoTolt(*UK1, true, 0, 0); });
    });
    BiztositoCB = m.as<QComboBox>(QStringLiteral("BiztositoCB"));
    ModozatCB = m.as<QComboBox>(QStringLiteral("ModozatCB"));
    auto* form = new QGridLayout;
    mezok_->layOut(form, 0, QString());
    main->addLayout(form);

    auto* grid = new QGridLayout;
    const QDate today = clock::today();
    // Every range starts out as the first of January to today, so in 2024 the from box shows
    // 2024.01.01. The texts are set even while the range is off and its boxes are hidden.
    const QString firstDay = QStringLiteral("%1.01.01").arg(today.year());
    const auto& defs = holdingsRanges();
    // The position in `ranges` equals the index in holdingsRanges(); request() and rangeToggled
    // rely on that.
    for (int i = 0; i < defs.size(); ++i) {
        Range r;
        r.check = jelolo(defs[i].check);
        r.from = m.as<DatumMezo>(QString::fromUtf8(defs[i].from));
        r.from->setText(firstDay);
        r.to = m.as<DatumMezo>(QString::fromUtf8(defs[i].to));
        r.to->setText(legacy::dateText(today));
        r.fromLabel = m.suffix(QString::fromUtf8(defs[i].from));
        r.toLabel = m.suffix(QString::fromUtf8(defs[i].to));
        grid->addWidget(r.check, i, 0);
        grid->addWidget(r.from, i, 1);
        grid->addWidget(r.fromLabel, i, 2);
        grid->addWidget(r.to, i, 3);
        grid->addWidget(r.toLabel, i, 4);
        // The range is stored before its signal is connected, as rangeToggled looks it up in the
        // list.
        ranges << r;
        connect(r.check, &QCheckBox::stateChanged, this, [this, i] { rangeToggled(i); });
    }
    main->addLayout(grid);
    chkEvfordEvvel = jelolo("chkEvfordEvvel");
    main->addWidget(chkEvfordEvvel);
    chkCsakElo = jelolo("chkCsakElo");
    main->addWidget(chkCsakElo);
    // the single-premium choice follows the check boxes in the tab order, before the commands
    auto* single = new QGroupBox(this);
    auto* singleLayout = new QVBoxLayout(single);
    const char* singleTexts[] = {"Az egyszeri díjas szerződések NE szerepeljenek a listában",
                                 "Az egyszeri díjas szerződések IS szerepeljenek a listában",
                                 "CSAK az egyszeri díjas szerződések szerepeljenek a listában"};
    // Tab order is chained pair by pair: `previous` moves from the live-only box through the three
    // option buttons and finally to the first command.
    QWidget* previous = chkCsakElo;
    for (int i = 0; i < 3; ++i) {
        optEgyszerid[i] = new QRadioButton(QString::fromUtf8(singleTexts[i]), single);
        optEgyszerid[i]->setObjectName(QStringLiteral("optEgyszerid%1").arg(i));
        singleLayout->addWidget(optEgyszerid[i]);
        setTabOrder(previous, optEgyszerid[i]);
        previous = optEgyszerid[i];
    }
    // One option is set from the start, so the request carries a single-premium choice of 0 unless
    // the user picks another.
    optEgyszerid[0]->setChecked(true);
    main->addWidget(single);

    auto* buttons = new QHBoxLayout;
    JutListNyom = gomb("JutListNyom");
    imgListaExcelbe = gomb("imgListaExcelbe");
    imgListaPDFbe = gomb("imgListaPDFbe");
    cmbDaroderExport = gomb("cmbDaroderExport");
    for (QPushButton* b : {JutListNyom, imgListaExcelbe, imgListaPDFbe, cmbDaroderExport})
        buttons->addWidget(b);
    setTabOrder(previous, JutListNyom);
    buttons->addStretch(1);
    main->addLayout(buttons);

    // Users limited to their own data do not see the per-agent outputs. A user with just the
    // SajatUkKod limit keeps them, and holdingsAgents narrows the agents.
    const bool ownOnly = ugynokKulcs(s.CsakSajatAdat) != 0;
    imgListaExcelbe->setVisible(!ownOnly);
    imgListaPDFbe->setVisible(!ownOnly);
    // Sets the first visibility by hand, since no signal has fired yet. It has to come after
    // chkEvfordEvvel and chkCsakElo are assigned, because ranges 7 and 1 use them.
    for (int i = 0; i < ranges.size(); ++i) rangeToggled(i);

    connect(JutListNyom, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("Az állománylista nem készült el."), [this] {
            holdingsListFile(munkamenet().fo(), ListWindowContext::munkamenetbol(), request());
        });
    });
    connect(imgListaExcelbe, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("Az üzletkötőnkénti listák nem készültek el."), [this] {
            // The filters are read once, before the picker is cleared. Events are processed during
            // the run, so the user may change fields meanwhile, and such changes do not reach the
            // files still to come.
            const ReportRequest r = request();
            UK1->clear();
            holdingsPerAgent(munkamenet().fo(), ListWindowContext::munkamenetbol(), r, false,
                             [this](const QVariantList& row) {
                                 UK1->addRow(row);
                                 // Lets the window repaint between two files, so the growing agent
                                 // list shows the progress.
                                 QApplication::processEvents();
                                 UK1->setListIndex(UK1->listCount() - 1);
                             });
        });
    });
    connect(imgListaPDFbe, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("Az üzletkötőnkénti PDF-fájlok nem készültek el."), [this] {
            // The same course as for the list files, with the request fixed before the picker is
            // emptied; true selects the PDF branch.
            const ReportRequest r = request();
            UK1->clear();
            holdingsPerAgent(munkamenet().fo(), ListWindowContext::munkamenetbol(), r, true,
                             [this](const QVariantList& row) {
                                 UK1->addRow(row);
                                 QApplication::processEvents();
                                 UK1->setListIndex(UK1->listCount() - 1);
                             });
        });
    });
    connect(cmbDaroderExport, &QPushButton::clicked, this, [this] {
        guardAction(QStringLiteral("A Daroder export nem készült el."),
                    [this] { daroderExport(munkamenet().fo(), request()); });
    });

    // The agent picker is not filled with all agents here: a user without limits gets his rows
    // through the search keys.
    guardAction(QStringLiteral("Az ablak betöltése nem sikerült."), [this] {
        db::Connection& conn = munkamenet().fo();
        fillCombo(BiztositoCB, mainInsurers(conn));
        fillCombo(ModozatCB, mainModes(conn));
        fillAgentByRights();
    });
}

// Without limits nothing is preset. With CsakSajatAdat the user's own agent is chosen and the
// picker locked; with SajatUkKod alone he is chosen, but the user may pick another.
void frmAllListaParameterek_Uj::fillAgentByRights() {
    const Munkamenet& s = munkamenet();
    if (ugynokKulcs(s.CsakSajatAdat) == 0 && ugynokKulcs(s.SajatUkKod) == 0) return;
    const QVariantList row = ownAgentRow(munkamenet().fo(), ListWindowContext::munkamenetbol());
    // When no row is found the picker stays without a choice, yet it is still locked for an
    // own-data user; holdingsListFile then answers with its message.
    if (!row.isEmpty()) {
        UK1->addRow(row);
        UK1->setListIndex(0);
    }
    UK1->setEnabled(ugynokKulcs(s.CsakSajatAdat) == 0);
}

void frmAllListaParameterek_Uj::rangeToggled(int i) {
    const Range& r = ranges[i];
    // A half-ticked box shows the date boxes as well, although the filter uses a range just at the
    // full tick.
    const bool on = r.check->checkState() != Qt::Unchecked;
    for (QWidget* w : {static_cast<QWidget*>(r.from), static_cast<QWidget*>(r.to),
                       static_cast<QWidget*>(r.fromLabel), static_cast<QWidget*>(r.toLabel)})
        w->setVisible(on);
    if (i == 7) chkEvfordEvvel->setVisible(on);
    if (i == 1) {
        // A full tick on the cancellation range clears and hides the live-only box, so the user
        // cannot ask for both. When the range is switched off the box returns unticked.
        const bool cancelRange = r.check->checkState() == Qt::Checked;
        if (cancelRange) chkCsakElo->setChecked(false);
        chkCsakElo->setVisible(!cancelRange);
    }
}

// Defined here because the header merely declares FieldForm, and deleting it through the
// unique_ptr needs the complete type.
frmAllListaParameterek_Uj::~frmAllListaParameterek_Uj() = default;

// A picker without a choice adds no field at all, and holdingsArguments passes -1 for it. Dates go
// in as typed; the outputs judge whether they are valid.
ReportRequest frmAllListaParameterek_Uj::request() const {
    ReportRequest r;
    if (UK1->listIndex() >= 0) {
        r.fields.insert(QStringLiteral("ÜK1"), UK1->value());
        r.fields.insert(QStringLiteral("ÜK1.text"), UK1->text());
    }
    if (BiztositoCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("BiztositoCB"), BiztositoCB->currentData());
    if (ModozatCB->currentIndex() >= 0)
        r.fields.insert(QStringLiteral("ModozatCB"), ModozatCB->currentData());
    for (int i = 0; i < ranges.size(); ++i) {
        const auto& d = holdingsRanges()[i];
        // The three states become 1, 2 and 0, the values on which the filter's test for exactly 1
        // depends.
        const int state = ranges[i].check->checkState() == Qt::Checked            ? 1
                          : ranges[i].check->checkState() == Qt::PartiallyChecked ? 2
                                                                                  : 0;
        r.fields.insert(QString::fromUtf8(d.check), state);
        r.fields.insert(QString::fromUtf8(d.from), ranges[i].from->text());
        r.fields.insert(QString::fromUtf8(d.to), ranges[i].to->text());
    }
    for (int i = 0; i < 3; ++i)
        if (optEgyszerid[i]->isChecked()) r.fields.insert(QStringLiteral("optEgyszerid"), i);
    r.fields.insert(QStringLiteral("chkCsakElo"), chkCsakElo->isChecked() ? 1 : 0);
    // Read by holdingsListFile to choose the procedure; it is not one of the 29 arguments.
    r.fields.insert(QStringLiteral("chkEvfordEvvel"), chkEvfordEvvel->isChecked() ? 1 : 0);
    return r;
}

// Registers a factory, so a window is created when the registry calls it and not at registration.
void registerHoldingsWindow() {
    WindowRegistry::registerForm(QStringLiteral("frmAllListaParameterek_Uj"),
                                 [] { return new frmAllListaParameterek_Uj(); });
}

}  // namespace kelvora::reports
