/*
 * Lets the user pick a folder and writes the database's tables into it, with a progress bar while
 * it runs. Each folder, the default one as well as a chosen one, passes through setFolder, which
 * keeps the path for the export and shows it in the read-only field. The export runs in the
 * window's own thread, so its progress callback pumps the event loop to let the window repaint,
 * and running_ keeps a second export from starting meanwhile.
 */
#include "admin/exportwindow.h"

#include "admin/busy.h"
#include "admin/databaseexport.h"
#include "admin/folderchoice.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::admin {

FrmAdatbazisExport::FrmAdatbazisExport(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAdatbazisExport"));
    setWindowTitle(QStringLiteral("Adatbázis exportálás"));
    Dir1 = new QLineEdit(this);
    setControlName(Dir1, QStringLiteral("Dir1"));
    Dir1->setReadOnly(true);
    Dir1->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    cmdDir = new QPushButton(QStringLiteral("Mappa..."), this);
    setControlName(cmdDir, QStringLiteral("cmdDir"));
    cmdExport = new QPushButton(QStringLiteral("Exportálás"), this);
    setControlName(cmdExport, QStringLiteral("cmdExport"));
    progress = new QProgressBar(this);
    setControlName(progress, QStringLiteral("ProgressBar1"));
    progress->hide();
    status = new QLabel(this);
    setControlName(status, QStringLiteral("lblStatus"));

    auto* main = new QVBoxLayout(this);
    auto* dir = new QHBoxLayout;
    dir->addWidget(Dir1, 1);
    dir->addWidget(cmdDir);
    main->addLayout(dir);
    main->addWidget(progress);
    main->addWidget(status);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    main->addLayout(buttons);
    connect(cmdDir, &QPushButton::clicked, this, [this] { chooseDir(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    // the lists of an export stand together under the data folder until another folder is chosen
    setFolder(dataExportFolder());
    openAtContentSize(this);
}

// folder_ keeps the path as given, for the export and the next dialog; only the shown text gets
// the platform's separators.
void FrmAdatbazisExport::setFolder(const QString& folder) {
    folder_ = folder;
    Dir1->setText(QDir::toNativeSeparators(folder));
}

void FrmAdatbazisExport::chooseDir() {
    // The dialog starts in the folder in use, or in the process's current directory when there is
    // none. An empty answer is a cancel and leaves the folder as it was.
    const QString folder = chooseFolder(this, folder_.isEmpty() ? QDir::currentPath() : folder_);
    if (!folder.isEmpty()) setFolder(folder);
}

void FrmAdatbazisExport::cmdExport_Click() {
    if (running_) return;
    if (folder_.isEmpty()) {
        showMessage(QStringLiteral("Válassza ki a mappát, ahová az exportálás kerüljön!"), windowTitle());
        return;
    }
    running_ = true;
    progress->setValue(0);
    progress->show();
    guardAction(
        QStringLiteral("Az adatbázis exportálása nem sikerült."),
        [this] {
            BusyWindow busy(this);
            exportDatabase(munkamenet().fo(), folder_, [this](const QString& table, int done, int total) {
                // The range is set at every table because the total is first known inside the
                // callback.
                progress->setRange(0, total);
                progress->setValue(done);
                status->setText(table);
                // Painting and timers run here, while clicks and keys wait in the queue until the
                // export is over.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        },
        windowTitle());
    progress->hide();
    status->clear();
    running_ = false;
}

}  // namespace kelvora::admin
