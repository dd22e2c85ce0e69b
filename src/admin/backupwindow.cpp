/*
 * Builds the backup window and runs its two jobs, the backup into a folder and the move into the
 * target database, both on the connection munkamenet().fo(). folder_ is what the backup uses, and
 * Dir1 and Label2 show it; typing, the dialog and the starting folder each set folder_ first and
 * then rewrite the label. Each job checks its input, asks the clerk, works inside guardAction
 * under a BusyWindow, and reports success only when the guard returned true.
 */
#include "admin/backupwindow.h"

#include "admin/backupjobs.h"
#include "admin/busy.h"
#include "admin/folderchoice.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/leavecheck.h"
#include "db/clock.h"
#include "db/databasebackup.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::admin {

namespace {
QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    setControlName(b, name);
    return b;
}
}  // namespace

FrmBackup::FrmBackup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(QStringLiteral("Adatbázismentés"));
    auto* label3 =
        new QLabel(QStringLiteral("Válassza ki, hogy az archív fájl melyik mappába kerüljön!"), this);
    setControlName(label3, QStringLiteral("Label3"));
    Dir1 = new QLineEdit(this);
    setControlName(Dir1, QStringLiteral("Dir1"));
    Dir1->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    cmdDir = button(QStringLiteral("Mappa..."), QStringLiteral("cmdDir"), this);
    Label2 = new QLabel(this);
    setControlName(Label2, QStringLiteral("Label2"));
    OKButton = button(QStringLiteral("OK"), QStringLiteral("OKButton"), this);
    // Without a caption yet: Form_Load writes the target's name on it or hides it.
    cmbAttetel = button(QString(), QStringLiteral("cmbAttetel"), this);
    CancelButton = button(QStringLiteral("Mégsem"), QStringLiteral("CancelButton"), this);

    auto* main = new QVBoxLayout(this);
    main->addWidget(label3);
    auto* dir = new QHBoxLayout;
    dir->addWidget(Dir1, 1);
    dir->addWidget(cmdDir);
    main->addLayout(dir);
    main->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmbAttetel);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);

    connect(cmdDir, &QPushButton::clicked, this, [this] { chooseDir(); });
    // a folder typed into the box is the folder as much as one chosen in the dialog; the file name
    // under the box follows the typing without widening the window meanwhile (its end may stand
    // beyond the window's edge until the clerk leaves the box: then it has the room it needs)
    connect(Dir1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Runs on textEdited, which setText does not raise, so setFolder can fill the box without
        // coming back here.
        folder_ = QDir::fromNativeSeparators(text.trimmed());
        fileNameRoom(Dir1->hasFocus());
        showFileName();
    });
    onLeave(Dir1, [this] { fileNameRoom(false); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmbAttetel, &QPushButton::clicked, this, [this] { cmbAttetel_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { window()->close(); });
    // the backups of the office stand together under the data folder, where the closing's go too
    setFolder(db::dataBackupFolder());
    // The guard's answer is not used: if reading the target fails, the constructor still goes on
    // to size the window.
    guardAction(QStringLiteral("Az adatbázismentés ablaka nem nyitható meg."), [this] { Form_Load(); });
    // Comes last, because Form_Load decides whether the move button shows and how long its caption
    // is, and both count in the size of the content.
    openAtContentSize(this);
}

void FrmBackup::Form_Load() {
    const std::optional<QString> target = moveTarget(munkamenet().fo());
    cmbAttetel->setVisible(target.has_value());
    if (target) cmbAttetel->setText(moveCaption(*target));
}

void FrmBackup::setFolder(const QString& folder) {
    folder_ = folder;
    // A folder set from code is a finished one, so the label asks for its full width again even if
    // the clerk was typing before.
    fileNameRoom(false);
    Dir1->setText(QDir::toNativeSeparators(folder));
    showFileName();
}

FrmBackup::~FrmBackup() {
    // folder_ is destroyed right after this body, but the child widgets only later, in QWidget's
    // destructor. A box still sending signals then would reach handlers that use members already
    // gone.
    Dir1->blockSignals(true);
}

void FrmBackup::fileNameRoom(bool typing) {
    QSizePolicy p = Label2->sizePolicy();
    // Ignored makes the layout disregard the label's size hint, so a growing path cannot push the
    // window wider; Preferred lets the hint count again.
    p.setHorizontalPolicy(typing ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    Label2->setSizePolicy(p);
}

void FrmBackup::showFileName() {
    // This is the day's plain name, worked out without looking into the folder. The file written
    // may carry a suffix when the name is taken, so OKButton_Click puts the real path here after
    // the backup.
    Label2->setText(folder_.isEmpty() ? QString()
                                      : QStringLiteral("A mentett fájl: ") +
                                            QDir::toNativeSeparators(QDir(folder_).filePath(
                                                db::folderBackupFileName(clock::today()))));
}

void FrmBackup::chooseDir() {
    // With no folder set the dialog starts at the program's current directory; an empty answer
    // leaves the folder as it was.
    const QString folder = chooseFolder(this, folder_.isEmpty() ? QDir::currentPath() : folder_);
    if (!folder.isEmpty()) setFolder(folder);
}

void FrmBackup::OKButton_Click() {
    // Only an empty folder is turned back here; one that cannot be written to comes out as an
    // error of the backup itself.
    if (folder_.isEmpty()) {
        showMessage(QStringLiteral("Válassza ki a mappát, ahová a mentés kerüljön!"), windowTitle());
        return;
    }
    if (!askYesNo(QStringLiteral("indulhat a mentés?"), windowTitle())) return;
    QString file;
    const bool ok = guardAction(
        QStringLiteral("A mentés közben hiba lépett fel."),
        [&] {
            // Made inside the guarded action, so that when the backup throws, unwinding gives back
            // the controls and the cursor before the error is handled.
            BusyWindow busy(this);
            file = folderBackup(munkamenet().fo(), folder_, clock::today());
        },
        windowTitle());
    if (!ok) return;
    Label2->setText(QStringLiteral("A mentett fájl: ") + QDir::toNativeSeparators(file));
    showMessage(QStringLiteral("Az adatbázismentés megtörtént!"), windowTitle());
}

void FrmBackup::cmbAttetel_Click() {
    db::Connection& fo = munkamenet().fo();
    std::optional<QString> target;
    // The setting is read again because it may have changed since the window opened; the question
    // and the move then use this same value.
    if (!guardAction(QStringLiteral("Az adatbázis áttétele nem sikerült."), [&] { target = moveTarget(fo); }))
        return;
    if (!target) {
        // The setting's row has gone in the meantime, so the button hides, just as Form_Load would
        // have left it.
        cmbAttetel->hide();
        return;
    }
    if (!askYesNo(moveQuestion(*target), windowTitle())) return;
    const bool ok = guardAction(
        QStringLiteral("Az adatbázis áttétele nem sikerült."),
        [&] {
            BusyWindow busy(this);
            fo.setCommandTimeout(0);
            db::moveDatabase(fo, *target);
        },
        windowTitle());
    if (ok) showMessage(QStringLiteral("Az adatbázis áttétele sikerült."), windowTitle());
}

}  // namespace kelvora::admin
