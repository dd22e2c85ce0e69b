/*
 * Keeps a financier list and an entry box in one window, with the list disabled while the box is
 * open. Keys pressed on the list reach listaBillentyu through the event filter: Enter and Insert
 * open the box, and rogzit or megsem closes it. modositott_ decides whether a store inserts or
 * changes, and szerkeszto_ holds the loaded row that a change is stored over. After a store or a
 * delete the list is read again, which keeps the grid rows and finanszirozok_ in step.
 */
#include "masterdata/financierwindow.h"
#include "common/rules/actionguard.h"
#include "common/rules/valuetext.h"
#include "common/widgets/rightsapply.h"

#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "masterdata/financierfields.h"
#include "masterdata/financierrecord.h"
#include "masterdata/insurercombos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {
const QString kCim = QStringLiteral("Finanszírozó cégek karbantartása");

// Runs one step under guardAction with the window's title. On false the step did not succeed, and
// the caller has to stop there.
template <typename F>
bool probal(const QString& munka, F&& lepes) {
    return guardAction(munka, std::forward<F>(lepes), kCim);
}
}  // namespace

FinanszRogz::FinanszRogz(QWidget* parent) : QWidget(parent), szerkeszto_(finanszirozoMezok()) {
    // Qt deletes the window when it closes, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FinanszRögz"));
    setWindowTitle(kCim);

    auto* fo = new QVBoxLayout(this);
    Lista = new Racs(this);
    setControlName(Lista, QStringLiteral("Lista"));
    Lista->setToolTip(QStringLiteral("INSERT -> új finanszírozó;  ENTER -> módosítás;  DEL -> törlés"));
    Lista->table()->setToolTip(Lista->toolTip());
    // The keys arrive at the inner table and not at Lista itself, so the filter sits on the table
    // and eventFilter compares against it.
    Lista->table()->installEventFilter(this);
    fo->addWidget(Lista, 1);

    Bevitel = new QGroupBox(QStringLiteral("Új finanszírozó adatai"), this);
    setControlName(Bevitel, QStringLiteral("Bevitel"));
    fo->addWidget(Bevitel);
    auto* sor = new QHBoxLayout(Bevitel);
    mezok_ = std::make_unique<FieldForm>(Bevitel, finanszirozoMezok());
    BNeve = mezok_->as<QLineEdit>(QStringLiteral("BNeve"));
    BCíme = mezok_->as<QLineEdit>(QStringLiteral("BCíme"));
    auto* urlap = new QGridLayout;
    mezok_->layOut(urlap, 0, QString());
    sor->addLayout(urlap, 1);
    auto* gombok = new QVBoxLayout;
    Rögzít = new QPushButton(QStringLiteral("&Rögzítés"), Bevitel);
    setControlName(Rögzít, QStringLiteral("Rögzít"));
    Mégsem = new QPushButton(QStringLiteral("&Mégsem"), Bevitel);
    setControlName(Mégsem, QStringLiteral("Mégsem"));
    gombok->addWidget(Rögzít);
    gombok->addWidget(Mégsem);
    sor->addLayout(gombok);
    connect(Rögzít, &QPushButton::clicked, this, &FinanszRogz::rogzit);
    connect(Mégsem, &QPushButton::clicked, this, &FinanszRogz::megsem);

    listaToltes();
    VezerloJogAlkalmaz(this, 0);
    // Escape closes the window as its close box does; a financier being entered or changed is not lost
    // unasked when the window closes
    escBezarja(this, [this] { return !Bevitel->isHidden(); });
}

// Hides the entry box and rebuilds the grid from a fresh query. The headings and one blank row are
// set up before the query, so a failed read leaves an empty list on which Enter and Delete do
// nothing.
void FinanszRogz::listaToltes() {
    Bevitel->hide();
    // Going down to the heading row alone drops the old data rows before the count rises to 2
    // again.
    Lista->setRows(1);
    Lista->setCols(3);
    Lista->setRows(2);
    Lista->setColWidthTwips(0, 4000);
    Lista->setColWidthTwips(1, 4500);
    // Column 2 carries the ID. It has no width, so the user does not see it, but the change, the
    // delete and the reload all read the key from there.
    Lista->setColWidthTwips(2, 0);
    Lista->setHeadings(
        {QStringLiteral("Finanszírozó cég neve"), QStringLiteral("Levelezési cím"), QString()});
    db::ResultSet rs;
    if (!probal(QStringLiteral("A finanszírozók betöltése közben hiba történt."),
                [&rs] { rs = finanszirozoLista(munkamenet().fo()); }))
        return;
    // Replaced only after a successful read. Grid row r + 1 shows result row r, so grid row 3 is
    // loaded from result row 2 when a change begins.
    finanszirozok_ = rs;
    Racs::BulkUpdate tomeges(*Lista);
    // There is at least one row under the headings: three financiers give 4 rows, and none gives 2
    // with the second one blank.
    Lista->setRows(1 + std::max(rs.recordCount(), 1));
    for (int r = 0; r < rs.recordCount(); ++r) {
        Lista->setTextMatrix(r + 1, 0, generalFloatText(rs.at(r, QStringLiteral("FinNeve"))));
        Lista->setTextMatrix(r + 1, 1, generalFloatText(rs.at(r, QStringLiteral("FinCime"))));
        Lista->setTextMatrix(r + 1, 2, generalFloatText(rs.at(r, QStringLiteral("ID"))));
    }
    Lista->setRow(1);
}

// A row holds a financier when it lies below the headings and has an ID text. The blank row of an
// empty list fails on the ID.
bool FinanszRogz::sorbanFinanszirozo(int sor) const {
    return sor >= 1 && sor < Lista->rows() && !Lista->textMatrix(sor, 2).isEmpty();
}

// With the list disabled, eventFilter passes no keys on, so the selected row and modositott_
// cannot change under an open entry.
void FinanszRogz::bevitelMutat() {
    Bevitel->show();
    Lista->setEnabled(false);
    BNeve->setFocus();
}

void FinanszRogz::listaBillentyu(int key) {
    // Each key starts from 0, and only the Enter branch sets a key, after the row has been
    // checked. Insert therefore leaves 0, which rogzit stores as a new financier.
    modositott_ = 0;
    const int sor = Lista->row();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!sorbanFinanszirozo(sor)) return;
            bevitelMutat();
            // The fields are filled before the load below, because editorValues takes what they
            // show as the starting state of the change.
            BNeve->setText(Lista->textMatrix(sor, 0));
            BCíme->setText(Lista->textMatrix(sor, 1));
            modositott_ = Lista->textMatrix(sor, 2).toInt();
            // the financier as listed: its version, its stored values and its fields as shown
            szerkeszto_.load(finanszirozok_, sor - 1, editorValues(szerkeszto_, *mezok_));
            return;
        case Qt::Key_Insert:
            // A new financier has no listed row, so what an earlier change loaded is dropped
            // before rogzit asks for the stored base.
            szerkeszto_.clear();
            bevitelMutat();
            return;
        // A question answered with No or a failed delete leaves the list and the fields untouched;
        // the list is read again only after the row is deleted.
        case Qt::Key_Delete: {
            if (!sorbanFinanszirozo(sor)) return;
            if (!askYesNo(QStringLiteral("Valóban törölni kell a ") + Lista->textMatrix(sor, 0) +
                              QStringLiteral("-t?"),
                          programTitle(), Icon::Question))
                return;
            const qint32 id = Lista->textMatrix(sor, 2).toInt();
            if (!probal(QStringLiteral("A finanszírozó törlése közben hiba történt."),
                        [id] { finanszirozoTorol(munkamenet().fo(), id); }))
                return;
            BNeve->clear();
            BCíme->clear();
            listaToltes();
            return;
        }
        default:
            return;
    }
}

// Stores the entry and returns to the list. Only the outcome Stored empties the fields, reads the
// list again and gives it back the keyboard.
void FinanszRogz::rogzit() {
    // The key is copied because the reload step goes through listaBillentyu, which resets
    // modositott_, while both steps below must work with the same financier.
    const qint32 id = modositott_;
    StoreOutcome kimenet = StoreOutcome::Left;
    // another workstation's change since the list was read: asked, and on Yes the financier as it
    // stored it, in a change of it with the fields she changed put back
    if (!probal(QStringLiteral("A finanszírozó mentése közben hiba történt."), [&] {
            kimenet = storeKeepingTyping(
                szerkeszto_, mezok_.get(),
                {.store =
                     [&] {
                         // A new financier has no listed version and passes -1, which
                         // finanszirozoMent does not look at when the id is 0.
                         finanszirozoMent(munkamenet().fo(), id, BNeve->text(), BCíme->text(),
                                          id == 0 ? -1 : szerkeszto_.version(), szerkeszto_.storedBase());
                     },
                 .reload =
                     [&] {
                         // The entry is closed and the list read afresh before the financier is
                         // looked up by ID, since its row number may have changed with the new
                         // order. Opening it as Enter does loads the new version into szerkeszto_.
                         // When the ID is no longer listed, the step reports false.
                         megsem();
                         listaToltes();
                         for (int sor = 1; sor < Lista->rows(); ++sor)
                             if (sorbanFinanszirozo(sor) && Lista->textMatrix(sor, 2).toInt() == id) {
                                 Lista->setRow(sor);
                                 listaBillentyu(Qt::Key_Return);
                                 return true;
                             }
                         return false;
                     }},
                programTitle(), this);
        }))
        return;  // the entry stays as typed
    if (kimenet != StoreOutcome::Stored) return;
    BNeve->clear();
    BCíme->clear();
    listaToltes();
    Lista->setEnabled(true);
    Lista->setFocus();
}

// Writes nothing and leaves modositott_ as it is, since the next key on the list resets it. The
// reload step of rogzit uses it too.
void FinanszRogz::megsem() {
    Bevitel->hide();
    Lista->setEnabled(true);
    Lista->setFocus();
}

bool FinanszRogz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lista->table() && event->type() == QEvent::KeyPress && Lista->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        listaBillentyu(key);
        // The keys handled here go no further, so the table does not act on them as well. All
        // others, such as the arrows, pass on and still move the selection.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert || key == Qt::Key_Delete)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void registerFinancierWindow() {
    WindowRegistry::registerForm(QStringLiteral("FinanszRögz"), [] { return new FinanszRogz; });
}

}  // namespace kelvora::masterdata
