/*
 * Shows the document types of the chosen main type in a grid, lets their active marks be toggled
 * there, and stores the marks or a new type in the database. Choosing a main type runs loadGrid,
 * which fills the rows and keeps the marks and the list's version in marks_ as the baseline. A
 * double click changes the grid alone; storeMarks later gathers all rows and writes them over that
 * version. Both storing paths end in loadGrid, so the baseline follows what the database then
 * holds.
 */
#include "documents/types/typeswindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/optiongroup.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/paths.h"
#include "documents/types/typesfields.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kTypesCaption = QStringLiteral("Dokumentum típusok");
// The mark and ID columns have width 0: they carry each row's data as text, while the user sees
// the tick in column 0 and the name in column 1.
constexpr int kMarkColumn = 2;
constexpr int kIdColumn = 3;
}  // namespace

frmDokumentumTipusok::frmDokumentumTipusok(QWidget* parent) : QWidget(parent) {
    // The window frees itself when closed, which suits the factory in registerTypesWindow that
    // creates it with no parent.
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kTypesCaption);
    auto* main = new QVBoxLayout(this);

    const OptionGroup jelleg = makeOptionGroup(documentKindField(), this);
    fraJelleg = jelleg.box;
    setControlName(fraJelleg, QStringLiteral("fraJelleg"));
    optDokuJelleg0 = jelleg.buttons[0];
    optDokuJelleg1 = jelleg.buttons[1];
    main->addWidget(fraJelleg);

    mezok_ = std::make_unique<FieldForm>(this, typesWindowFields());
    const FieldForm& f = *mezok_;
    MSFlexGrid1 = f.as<Racs>(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setSelectionMode(Racs::SoronkentiKijeloles);
    main->addWidget(MSFlexGrid1, 1);

    txtDokumentumTipusa = f.as<QLineEdit>(QStringLiteral("txtDokumentumTipusa"));
    cmbRogzites = f.as<QPushButton>(QStringLiteral("cmbRogzites"));
    auto* add = new QHBoxLayout;
    add->addWidget(txtDokumentumTipusa, 1);
    add->addWidget(cmbRogzites);
    main->addLayout(add);
    cmbTablaRogzit = f.as<QPushButton>(QStringLiteral("cmbTablaRogzit"));
    main->addWidget(cmbTablaRogzit);

    // A switch makes both buttons emit toggled, one with false and one with true; testing `on`
    // keeps it to a single load.
    connect(optDokuJelleg0, &QRadioButton::toggled, this, [this](bool on) {
        if (on) loadGrid();
    });
    connect(optDokuJelleg1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) loadGrid();
    });
    connect(MSFlexGrid1, &Racs::dblClick, this, &frmDokumentumTipusok::toggleCurrentRow);
    connect(cmbTablaRogzit, &QPushButton::clicked, this, &frmDokumentumTipusok::storeMarks);
    connect(cmbRogzites, &QPushButton::clicked, this, &frmDokumentumTipusok::addType);

    // This has to stay below the connects and the creation of the grid, because the first load
    // comes from the toggled signal and not from a direct call.
    optDokuJelleg0->setChecked(true);  // loads the grid
    VezerloJogAlkalmaz(this, 0);
    // Escape closes the window as its close box does; marks changed and not stored are not lost unasked when
    // the window closes
    escBezarja(this, [this] { return marksChanged(); });
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// complete type to delete it.
frmDokumentumTipusok::~frmDokumentumTipusok() = default;

// Worked out afresh on each call from the session's scanning mode and the options, so loading,
// storing and adding follow the current choice. Option 1 unchecked counts as option 0.
int frmDokumentumTipusok::mainType() const {
    return currentMainType(munkamenet().SzkennelesMod.toInt(), optDokuJelleg1->isChecked());
}

// Writes the hidden "A" or empty text and the visible tick together. Marks are read back from the
// text, so a tick set on its own would never be stored.
void frmDokumentumTipusok::showMark(int row, bool active) {
    MSFlexGrid1->setTextMatrix(row, kMarkColumn, active ? QStringLiteral("A") : QString());
    MSFlexGrid1->setCellTick(row, 0, active);
}

void frmDokumentumTipusok::loadGrid() {
    guardAction(
        QStringLiteral("A dokumentumtípusok betöltése"),
        [this] {
            // Read before the grid is touched, so that a read that throws leaves the rows and
            // marks_ as they were.
            const db::Versioned<QVector<DocumentType>> types =
                loadDocumentTypes(munkamenet().fo(), mainType());
            Racs::BulkUpdate bulk(*MSFlexGrid1);
            MSFlexGrid1->setRows(1);
            MSFlexGrid1->setCols(4);
            MSFlexGrid1->setColWidthTwips(0, 240);
            MSFlexGrid1->setColWidthTwips(1, 5200);
            MSFlexGrid1->setColWidthTwips(2, 0);
            MSFlexGrid1->setColWidthTwips(3, 0);
            MSFlexGrid1->setHeadings({QString(), QStringLiteral("Megnevezés"), QString(), QString()});
            // Row 0 is the heading: three types make four rows, and type i stands in row i + 1.
            MSFlexGrid1->setRows(1 + int(types.record.size()));
            QStringList ids;
            for (int i = 0; i < types.record.size(); ++i) {
                ids << QString::number(types.record[i].id);
                MSFlexGrid1->setTextMatrix(i + 1, 1, types.record[i].description);
                MSFlexGrid1->setTextMatrix(i + 1, kIdColumn, ids.last());
                showMark(i + 1, types.record[i].active);
            }
            // The editor is rebuilt with the IDs just read as its keys. Its baseline is taken from
            // the grid, so this must follow the loop that fills the rows.
            marks_ = RecordEditor({}, ids);
            marks_.load(types.version, {}, shownMarks());
        },
        kTypesCaption);
}

// Compares with the baseline and not with a count of clicks: a mark toggled twice is back at its
// read value and is no change.
bool frmDokumentumTipusok::marksChanged() const {
    return !marks_.changedKeys(shownMarks()).isEmpty();
}

void frmDokumentumTipusok::toggleCurrentRow() {
    const int row = MSFlexGrid1->row();
    // Leaves the heading row and a position outside the list alone.
    if (row < 1 || row >= MSFlexGrid1->rows()) return;
    showMark(row, MSFlexGrid1->textMatrix(row, kMarkColumn).isEmpty());
}

void frmDokumentumTipusok::storeMarks() {
    guardAction(
        QStringLiteral("A dokumentumtípusok rögzítése"),
        [this] {
            // another workstation's marks stored since the list was read: asked, and on Yes the
            // list read again with the marks she changed set again over it
            const StoreOutcome out = storeKeepingTyping(
                marks_, nullptr,
                {.store =
                     [&] {
                         // Every row goes into the list, changed or not, with just its ID and
                         // mark; the description is left unset.
                         QVector<DocumentType> marks;
                         for (int row = 1; row < MSFlexGrid1->rows(); ++row) {
                             DocumentType t;
                             t.id = MSFlexGrid1->textMatrix(row, kIdColumn).toInt();
                             t.active = MSFlexGrid1->textMatrix(row, kMarkColumn) == QLatin1String("A");
                             marks.append(t);
                         }
                         // The list travels with the version it was read at, by which a store made
                         // meanwhile on another workstation is noticed.
                         storeActiveMarks(munkamenet().fo(), mainType(), marks_.over(marks));
                     },
                 .reload =
                     [&] {
                         // This also replaces marks_, so the next attempt goes over the version
                         // just read.
                         loadGrid();
                         return true;
                     },
                 .values = [&] { return shownMarks(); },
                 .put = [&](const EditValues& kept) { showMarks(kept); }},
                kTypesCaption, this);
            // Takes up the new version after a store; without it the stored marks would still
            // count as changed. With another outcome the grid stays as it is.
            if (out == StoreOutcome::Stored) loadGrid();
        },
        kTypesCaption);
}

// Keyed by ID and not by row number, so the marks find their types again when a reload has moved
// the rows.
EditValues frmDokumentumTipusok::shownMarks() const {
    EditValues v;
    for (int row = 1; row < MSFlexGrid1->rows(); ++row)
        v.insert(MSFlexGrid1->textMatrix(row, kIdColumn), MSFlexGrid1->textMatrix(row, kMarkColumn));
    return v;
}

// A row whose ID is not in `kept` holds on to the mark just read, and a kept ID without a row is
// passed over. With kept 7 = "A" and 9 = empty over rows 7 and 8, row 7 is ticked, row 8 stays and
// 9 has no effect.
void frmDokumentumTipusok::showMarks(const EditValues& kept) {
    for (int row = 1; row < MSFlexGrid1->rows(); ++row) {
        const QString id = MSFlexGrid1->textMatrix(row, kIdColumn);
        if (kept.contains(id)) showMark(row, kept.value(id).toString() == QLatin1String("A"));
    }
}

void frmDokumentumTipusok::addType() {
    guardAction(
        QStringLiteral("Az új dokumentumtípus rögzítése"),
        [this] {
            // If this throws, the reload and the selection are skipped and the typed text stays as
            // it was.
            addDocumentType(munkamenet().fo(), mainType(), txtDokumentumTipusa->text());
            loadGrid();
            // the description stays in view, selected, so that the next one typed takes its place
            // instead of being added to its end
            txtDokumentumTipusa->selectAll();
            txtDokumentumTipusa->setFocus();
        },
        kTypesCaption);
}

void registerTypesWindow() {
    WindowRegistry::registerForm(frmDokumentumTipusok::formName(), [] { return new frmDokumentumTipusok; });
}

}  // namespace kelvora::documents
