/*
 * Lets the user keep the attachment catalogue in a grid with an entry panel below it, and lists
 * the missing mandatory attachments in a second, read-only window. In the first, a key on the grid
 * opens the panel or deletes; while the panel is open the grid is disabled, so its current row
 * stays the entry being edited. Saving goes through typedEntry() to the catalogue functions and
 * then reloads the grid. Grid row r + 1 shows record r of catalogue_, and that offset must hold
 * for a change to be stored over the right version.
 */
#include "documents/attachments/attachmentwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "documents/attachments/attachmentcatalogue.h"
#include "documents/attachments/attachmentfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kAttachmentCaption = QStringLiteral("Mellékletek karbantartása");
const QString kMissingCaption = QStringLiteral("Hiányzó mellékletek lekérdezése");
// Grid column of the entry's ID, given width 0 by loadGrid() and read back by the change, save and
// delete methods. An empty text there marks the blank row of an empty catalogue.
constexpr int kIdColumn = 5;

// Only 1 reads as "Igen"; 0 and null both give "Nem". changeEntry() compares the cell with "Igen"
// to set the ticks again, so the wording must stay the same in both places.
QString yesNo(const QVariant& v) {
    return v.toInt() == 1 ? QStringLiteral("Igen") : QStringLiteral("Nem");
}
}  // namespace

Melleklet::Melleklet(QWidget* parent) : QWidget(parent), entry_(attachmentWindowFields()) {
    // The window frees itself when closed, so whoever opens it must not delete it or use the
    // pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kAttachmentCaption);
    auto* main = new QVBoxLayout(this);
    mezok_ = std::make_unique<FieldForm>(this, attachmentWindowFields());
    const FieldForm& f = *mezok_;
    Lista = f.as<Racs>(QStringLiteral("Lista"));
    Lista->setSelectionMode(Racs::SoronkentiKijeloles);
    Lista->setToolTip(QStringLiteral("INSERT -> új mellékelt; ENTER -> módosítás;  DEL -> törlés"));
    Lista->table()->setToolTip(Lista->toolTip());
    // The key presses go to the table inside the grid, not to this window, so the filter has to
    // sit on that table.
    Lista->table()->installEventFilter(this);
    main->addWidget(Lista, 1);

    lblFoBizt = f.caption(QStringLiteral("FőBizt"));
    FőBizt = f.as<QComboBox>(QStringLiteral("FőBizt"));
    lblFomodozat = f.caption(QStringLiteral("cmbFomodozat"));
    cmbFomodozat = f.as<QComboBox>(QStringLiteral("cmbFomodozat"));
    txtMellNeve = f.as<QLineEdit>(QStringLiteral("txtMellNeve"));
    chkKotelezo = f.as<QCheckBox>(QStringLiteral("chkKotelezo"));
    chkMindenMódozat = f.as<QCheckBox>(QStringLiteral("chkMindenMódozat"));
    Rögzít = f.as<QPushButton>(QStringLiteral("Rögzít"));
    Mégsem = f.as<QPushButton>(QStringLiteral("Mégsem"));
    Bevitel = new QGroupBox(this);
    setControlName(Bevitel, QStringLiteral("Bevitel"));
    auto* grid = new QGridLayout(Bevitel);
    mezok_->layOut(grid, 0, QStringLiteral("bevitel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Rögzít);
    buttons->addWidget(Mégsem);
    // The table's "bevitel" fields fill rows 0 to 4, so the buttons take row 5, across both
    // columns.
    grid->addLayout(buttons, 5, 0, 1, 2);
    main->addWidget(Bevitel);
    // the window opens with room for the entry panel, which shows only while an entry is edited
    QSizePolicy keep = Bevitel->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Bevitel->setSizePolicy(keep);

    connect(chkMindenMódozat, &QCheckBox::toggled, this, [this] { everyModeChanged(); });
    connect(Rögzít, &QPushButton::clicked, this, &Melleklet::save);
    connect(Mégsem, &QPushButton::clicked, this, &Melleklet::cancel);

    guardAction(
        QStringLiteral("A választólisták betöltése"),
        [this] {
            auto insurers = mainInsurerChoices(munkamenet().fo());
            // The name is the visible text, by which changeEntry() finds the item; the short name
            // is the item's data, which typedEntry() stores.
            for (int r = 0; r < insurers.recordCount(); ++r)
                FőBizt->addItem(insurers.at(r, 1).toString(), insurers.at(r, 0));
            auto modes = mainModeChoices(munkamenet().fo());
            KomboToltesRekordbol(modes, cmbFomodozat, QStringLiteral("FőModKod"), ElsoSorNincs,
                                 QStringLiteral("Megnevezés"));
            // A combo box selects its first item when it is filled, so both are reset to no
            // choice. Otherwise a new entry would start with the first insurer although nobody
            // chose one.
            FőBizt->setCurrentIndex(-1);
            cmbFomodozat->setCurrentIndex(-1);
        },
        kAttachmentCaption);
    loadGrid();
    VezerloJogAlkalmaz(this, 0);
    // an entry being typed is not lost unasked
    bezaraskorKerdez(this, [this] { return !Bevitel->isHidden(); });
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr needs the
// complete type to destroy it.
Melleklet::~Melleklet() = default;

// Closes the panel and fills the grid anew from the database. It does not enable the grid again;
// callers that had disabled it do so themselves.
void Melleklet::loadGrid() {
    Bevitel->hide();
    // Going down to the heading row drops the old texts. The second row is then added blank, so
    // that a failed query leaves one row without an ID rather than stale entries.
    Lista->setRows(1);
    Lista->setCols(6);
    Lista->setRows(2);
    const int widths[] = {2000, 2000, 3500, 1000, 1400, 0};
    for (int c = 0; c < 6; ++c) Lista->setColWidthTwips(c, widths[c]);
    Lista->setHeadings({QStringLiteral("Főbiztosító neve"), QStringLiteral("Főmódozat neve"),
                        QStringLiteral("Melléklet megnevezése"), QStringLiteral("Kötelező"),
                        QStringLiteral("Módozatfüggetlen"), QString()});
    guardAction(
        QStringLiteral("A mellékletek betöltése"),
        [this] {
            catalogue_ = attachmentCatalogue(munkamenet().fo());
            const db::ResultSet& rs = catalogue_;
            Racs::BulkUpdate bulk(*Lista);
            // At least one row stays below the heading: 0 records give 2 rows, 1 record also 2,
            // and 5 records 6. Row 1 therefore exists for setRow(1) below.
            Lista->setRows(1 + std::max(rs.recordCount(), 1));
            for (int r = 0; r < rs.recordCount(); ++r) {
                Lista->setTextMatrix(r + 1, 0, rs.at(r, 0).toString());
                Lista->setTextMatrix(r + 1, 1, rs.at(r, 1).toString());
                Lista->setTextMatrix(r + 1, 2, rs.at(r, 2).toString());
                Lista->setTextMatrix(r + 1, 3, yesNo(rs.at(r, 3)));
                Lista->setTextMatrix(r + 1, 4, yesNo(rs.at(r, 4)));
                Lista->setTextMatrix(r + 1, kIdColumn, rs.at(r, 5).toString());
            }
        },
        kAttachmentCaption);
    Lista->setRow(1);
    Lista->setCol(1);
}

// Handles the keys only on the grid's table and returns true for them, so the table does not act
// on them as well. Return and the keypad's Enter are separate key codes.
bool Melleklet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lista->table() && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Insert:
                newEntry();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                changeEntry();
                return true;
            case Qt::Key_Delete:
                deleteEntry();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Hides the insurer and mode fields for an entry that applies to every mode. Their choices are not
// cleared, so taking the tick off brings them back.
void Melleklet::everyModeChanged() {
    const bool every = chkMindenMódozat->isChecked();
    // The casts give the list one element type; labels and combo boxes mixed would not deduce one.
    for (QWidget* w : {static_cast<QWidget*>(lblFoBizt), static_cast<QWidget*>(FőBizt),
                       static_cast<QWidget*>(lblFomodozat), static_cast<QWidget*>(cmbFomodozat)})
        w->setVisible(!every);
}

// Opens the panel for an entry with no stored version behind it; newMode_ makes save() insert. The
// method sets no field itself.
void Melleklet::newEntry() {
    newMode_ = true;
    entry_.clear();
    Bevitel->show();
    Lista->setEnabled(false);
}

// Copies the current row into the fields and opens the panel. entry_ is loaded last because it
// takes the field values as the starting point of the change, so they must already show the listed
// entry. Grid row 3, for example, is loaded as record 2 of catalogue_.
void Melleklet::changeEntry() {
    const int row = Lista->row();
    if (Lista->textMatrix(row, kIdColumn).isEmpty()) return;  // the empty row of an empty catalogue
    chkMindenMódozat->setChecked(Lista->textMatrix(row, 4) == QLatin1String("Igen"));
    // Called directly as well, since the tick's signal comes only when its state really changes.
    everyModeChanged();
    if (chkMindenMódozat->isChecked()) {
        FőBizt->setCurrentIndex(-1);
        cmbFomodozat->setCurrentIndex(-1);
    } else {
        const QString insurer = Lista->textMatrix(row, 0);
        const QString mode = Lista->textMatrix(row, 1);
        // The row holds names, not codes, so the item is found by its text. An empty name means no
        // restriction and leaves the combo box without a choice.
        FőBizt->setCurrentIndex(insurer.isEmpty() ? -1 : FőBizt->findText(insurer));
        cmbFomodozat->setCurrentIndex(mode.isEmpty() ? -1 : cmbFomodozat->findText(mode));
    }
    txtMellNeve->setText(Lista->textMatrix(row, 2));
    chkKotelezo->setChecked(Lista->textMatrix(row, 3) == QLatin1String("Igen"));
    newMode_ = false;
    Bevitel->show();
    Lista->setEnabled(false);
    // the entry as listed: its version and its fields as they show it
    entry_.load(catalogue_, row - 1, editorValues(entry_, *mezok_));
}

// The id is searched for again because the reload may have moved the entry to another row, and
// loadGrid() puts the cursor on row 1. changeEntry() works from the current row, so that is set
// first; it also opens the panel and disables the grid, which is undone afterwards. The resume
// step in save() opens the panel again.
bool Melleklet::readEntryAgain(int id) {
    loadGrid();
    int row = -1;
    for (int r = 1; r < Lista->rows(); ++r)
        if (Lista->textMatrix(r, kIdColumn) == QString::number(id)) row = r;
    if (row < 0) {
        Lista->setEnabled(true);
        return false;
    }
    Lista->setRow(row);
    changeEntry();
    Bevitel->hide();
    Lista->setEnabled(true);
    return true;
}

// Asks first, and reloads the grid only when the deletion went through. On No or after a failure
// the list and its current row stay as they were.
void Melleklet::deleteEntry() {
    const int row = Lista->row();
    const QString id = Lista->textMatrix(row, kIdColumn);
    if (id.isEmpty()) return;
    if (!askYesNo(QStringLiteral("Valóban törölni kell a %1-t?").arg(Lista->textMatrix(row, 2)),
                  kAttachmentCaption))
        return;
    if (guardAction(
            QStringLiteral("A melléklet törlése"),
            [&] { deleteAttachmentEntry(munkamenet().fo(), id.toInt()); }, kAttachmentCaption))
        loadGrid();
}

// A combo box without a choice leaves its value null, which stands for any insurer or mode. With
// the every-mode tick both stay null, even if the hidden combo boxes still hold a choice.
AttachmentEntry Melleklet::typedEntry() const {
    AttachmentEntry e;
    e.everyMode = chkMindenMódozat->isChecked();
    if (!e.everyMode) {
        if (FőBizt->currentIndex() >= 0) e.mainInsurer = FőBizt->currentData();
        if (cmbFomodozat->currentIndex() >= 0) e.mainMode = cmbFomodozat->currentData();
    }
    e.name = txtMellNeve->text();
    e.mandatory = chkKotelezo->isChecked();
    return e;
}

void Melleklet::save() {
    // Read before anything is stored, because readEntryAgain() reloads the grid and moves the
    // current row. For a new entry the value is not used.
    const int id = Lista->textMatrix(Lista->row(), kIdColumn).toInt();
    bool stored = false;
    guardAction(
        QStringLiteral("A melléklet rögzítése"),
        [&] {
            if (newMode_) {
                storeAttachmentEntry(munkamenet().fo(), typedEntry());
                stored = true;
                return;
            }
            // another workstation's change of the entry since it was listed: asked, and on Yes the
            // entry as stored, in a change of it with the fields she changed put back
            storeKeepingTyping(entry_, mezok_.get(),
                               {.store =
                                    [&] {
                                        // entry_ joins the typed values with the version it was
                                        // loaded with, so the store can tell whether the row has
                                        // changed since.
                                        changeAttachmentEntry(munkamenet().fo(), id,
                                                              entry_.over(typedEntry()));
                                        stored = true;
                                    },
                                .reload = [&] { return readEntryAgain(id); },
                                .resume =
                                    [this] {
                                        Bevitel->show();
                                        Lista->setEnabled(false);
                                    }},
                               kAttachmentCaption, this);
        },
        kAttachmentCaption);
    if (!stored) return;  // the panel stays open as it was
    // Reached only after a successful store. The insurer, mode and ticks are left in the fields;
    // loadGrid() closes the panel and the grid is then enabled again.
    txtMellNeve->clear();
    loadGrid();
    Lista->setEnabled(true);
}

// Stores nothing and does not reset the fields. With the panel hidden, closing the window no
// longer asks.
void Melleklet::cancel() {
    Bevitel->hide();
    Lista->setEnabled(true);
}

// Runs the query once, in the constructor, so a newer state is seen only by opening the window
// again.
frmHianyzoMellekletek::frmHianyzoMellekletek(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kMissingCaption);
    auto* main = new QVBoxLayout(this);
    grdHiany = new Racs(this);
    setControlName(grdHiany, QStringLiteral("grdHiany"));
    grdHiany->setCols(6);
    grdHiany->setRows(1);
    main->addWidget(grdHiany);
    const int widths[] = {1200, 2205, 2565, 3435, 2520, 960};
    for (int c = 0; c < 6; ++c) grdHiany->setColWidthTwips(c, widths[c]);
    guardAction(
        QStringLiteral("A hiányzó mellékletek lekérdezése"),
        [this] {
            const auto rs =
                missingAttachments(munkamenet().fo(), munkamenet().CsakSajatAdat, munkamenet().SajatUkKod);
            // With nothing missing the grid keeps its single row, without headings.
            if (rs.recordCount() == 0) return;
            Racs::BulkUpdate bulk(*grdHiany);
            grdHiany->setHeadings({QStringLiteral("Kötvényszám"), QStringLiteral("Dok. típus"),
                                   QStringLiteral("Ügyfél neve"), QStringLiteral("Ügyfél címe"),
                                   QStringLiteral("Biztosító"), QStringLiteral("Módozat")});
            // Row 0 is the heading, so 3 records need 4 rows and record 2 goes to row 3. The six
            // columns follow the order of the query's columns, which the headings must match.
            grdHiany->setRows(1 + rs.recordCount());
            for (int r = 0; r < rs.recordCount(); ++r)
                for (int c = 0; c < 6; ++c) grdHiany->setTextMatrix(r + 1, c, generalFloatText(rs.at(r, c)));
        },
        kMissingCaption);
    VezerloJogAlkalmaz(this, 0);
}

// Each factory makes a window without a parent; it is freed by its own delete-on-close attribute.
void registerAttachmentWindows() {
    WindowRegistry::registerForm(Melleklet::formName(), [] { return new Melleklet; });
    WindowRegistry::registerForm(frmHianyzoMellekletek::formName(), [] { return new frmHianyzoMellekletek; });
}

}  // namespace kelvora::documents
