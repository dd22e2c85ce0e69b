/*
 * Builds the annual report window and runs it from two buttons. The constructor takes its controls
 * from the field table and sets the grids' column widths before there is any data. The report
 * button checks the year, has the results and the file made, and passes each result to
 * fillReportGrid with its own column order and scaling. The open button stays hidden until a run
 * has got through all of that, and it finds the file from the year alone.
 */
#include "lists/supervisorywindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/rightsapply.h"
#include "db/clock.h"
#include "lists/listsfields.h"
#include "lists/supervisoryreport.h"

#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::lists {

namespace {

// Groups up to twelve digits in threes, so 1234567 reads 1 234 567.
const QString kPattern = QStringLiteral("### ### ### ###");

// The box belongs to parent, and adding content to the box's layout makes it a child of the box,
// so the caller deletes neither.
QGroupBox* framed(QWidget* parent, const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title, parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(content);
    return box;
}

}  // namespace

void fillReportGrid(Racs& grid, const QStringList& headings, const db::ResultSet& rows,
                    const int (&columns)[4], const bool (&thousands)[4]) {
    // The guard lives to the end of the function and so spans the resizing and every cell written
    // below.
    Racs::BulkUpdate bulk(grid);
    // Cut back to the heading row first, so that a second run starts without the rows of the year
    // before.
    grid.setRows(1);
    grid.setCols(5);
    grid.setColWidthTwips(0, 3000);
    for (int c = 1; c < 5; ++c) grid.setColWidthTwips(c, 1200);
    grid.setHeadings(headings);
    // One more than the records because row 0 holds the headings; an empty result leaves the
    // headings alone.
    grid.setRows(rows.recordCount() + 1);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QVariant label = rows.at(r, 0);
        grid.setTextMatrix(r + 1, 0, label.isNull() ? QString() : label.toString());
        for (int c = 0; c < 4; ++c) {
            const QVariant v = rows.at(r, columns[c]);
            QString text;
            // A null number leaves its cell blank, which keeps it apart from a real zero.
            if (v.isValid() && !v.isNull()) {
                // Divided before rounding, and an exact half goes to the even neighbour: 2500
                // gives 2.5 and shows 2, 3500 gives 3.5 and shows 4.
                const double n = thousands[c] ? legacy::toDouble(v) / 1000.0 : legacy::toDouble(v);
                text = legacy::format(legacy::roundHalfEven(n), kPattern).trimmed();
            }
            grid.setTextMatrix(r + 1, c + 1, text);
            grid.setCellAlignment(r + 1, c + 1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

FrmPSZAFjelentes::FrmPSZAFjelentes(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPSZAFjelentes"));
    setWindowTitle(caption());
    form_ = std::make_unique<FieldForm>(this, supervisoryFields());
    FieldForm& f = *form_;
    txtJelentesEve = f.as<QLineEdit>(QStringLiteral("txtJelentesEve"));
    cmbJelentesKeszites = f.as<QPushButton>(QStringLiteral("cmbJelentesKeszites"));
    cmdExcelOpen = f.as<QPushButton>(QStringLiteral("cmdExcelOpen"));
    grdTargyevebenKozvetitett = f.as<Racs>(QStringLiteral("grdTargyevebenKozvetitett"));
    grdEvvegiZaroAllomany = f.as<Racs>(QStringLiteral("grdEvvegiZaroAllomany"));
    grdJutalek = f.as<Racs>(QStringLiteral("grdJutalek"));

    auto* main = new QVBoxLayout(this);
    main->addWidget(f.group(0, QStringLiteral("ev")));
    main->addWidget(framed(this, QStringLiteral("Tárgyévben közvetített szerződések (ezer Ft)"),
                           f.group(0, QStringLiteral("kozvetitett"))),
                    1);
    main->addWidget(framed(this, QStringLiteral("Állomány tárgyév december 31-én (ezer Ft)"),
                           f.group(0, QStringLiteral("allomany"))),
                    1);
    main->addWidget(framed(this, QStringLiteral("Jutalékbevételek megoszlása (ezer Ft)"),
                           f.group(0, QStringLiteral("jutalek"))),
                    1);
    main->addWidget(f.group(0, QStringLiteral("megnyit")));

    // The same five columns and widths as fillReportGrid sets, so the first report does not change
    // the look of the grids.
    for (Racs* g : {grdTargyevebenKozvetitett, grdEvvegiZaroAllomany, grdJutalek}) {
        g->setCols(5);
        g->setColWidthTwips(0, 3000);
        for (int c = 1; c < 5; ++c) g->setColWidthTwips(c, 1200);
    }
    // Offers the last complete year: a window opened in 2024 starts with 2023.
    txtJelentesEve->setText(QString::number(clock::today().year() - 1));
    cmdExcelOpen->hide();
    connect(cmbJelentesKeszites, &QPushButton::clicked, this, [this] { cmbJelentesKeszites_Click(); });
    connect(cmdExcelOpen, &QPushButton::clicked, this, [this] { cmdExcelOpen_Click(); });
    VezerloJogAlkalmaz(this, 0);
    openAtContentSize(this);
}

// Defined here and not in the header, where FieldForm is only declared: unique_ptr needs the
// complete type to delete it.
FrmPSZAFjelentes::~FrmPSZAFjelentes() = default;

void FrmPSZAFjelentes::cmbJelentesKeszites_Click() {
    const QString year = txtJelentesEve->text();
    // The report functions expect four digits, so a bad year ends here, with the grids and the
    // file untouched.
    if (const auto problem = supervisoryYearProblem(year)) {
        showMessage(*problem, caption());
        focusField(txtJelentesEve);
        return;
    }
    guardAction(
        QStringLiteral("A jelentés elkészítése nem sikerült."),
        [&] {
            Munkamenet& m = munkamenet();
            const SupervisoryResults r = makeSupervisoryReport(m.fo(), year);
            static const int countColumns[4] = {1, 2, 3, 4};
            // The flags follow the grid's columns: the second and fourth are premiums in forints,
            // the first and third are counts and must not be divided.
            static const bool countThousands[4] = {false, true, false, true};
            fillReportGrid(*grdTargyevebenKozvetitett, countHeadings(), r.brokered, countColumns,
                           countThousands);
            fillReportGrid(*grdEvvegiZaroAllomany, countHeadings(), r.holdings, countColumns, countThousands);
            // the grid shows positive before negative, the file negative before positive
            static const int commissionColumns[4] = {2, 1, 4, 3};
            // The query has already rounded the commission to thousands; dividing again would turn
            // 1250 thousand into 1.
            static const bool asReturned[4] = {false, false, false, false};
            fillReportGrid(*grdJutalek, commissionHeadings(), r.commission, commissionColumns, asReturned);
            m.MegosztottRekordhalmaz = r.commission;
            // Reached only after the file is written and the three grids are filled.
            cmdExcelOpen->show();
        },
        caption());
}

void FrmPSZAFjelentes::cmdExcelOpen_Click() {
    const QString year = txtJelentesEve->text();
    guardAction(
        QStringLiteral("A táblázat megnyitása nem sikerült."),
        [&] {
            // The path follows the year in the field at this click, and nothing opens when that
            // year has no file.
            const QString path = supervisoryFilePath(year);
            if (QFileInfo::exists(path)) ListaFajlMegnyit(path);
        },
        caption());
}

}  // namespace kelvora::lists
