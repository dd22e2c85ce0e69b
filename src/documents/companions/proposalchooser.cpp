/*
 * Finds the proposal PDFs belonging to a file identifier and opens the one wanted. load() must run
 * after construction: it sets the folder and fills the list that openChosen() later combines into
 * a path. Both open files through openPdf(), whose handler can be replaced for the whole program.
 */
#include "documents/companions/proposalchooser.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/rightsapply.h"
#include "documents/companions/proposalfiles.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kelvora::documents {

namespace {
const QString kChooserCaption = QStringLiteral("Fájl kiválasztása");

// A static inside the function is created on first use, so the opener can be set at any point of
// start-up.
std::function<void(const QString&)>& opener() {
    static std::function<void(const QString&)> o;
    return o;
}
}  // namespace

// Replaces the opener for all later calls; an empty function brings back the desktop's own.
void setPdfOpener(std::function<void(const QString&)> o) {
    opener() = std::move(o);
}

void openPdf(const QString& path) {
    if (opener())
        opener()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));  // a file the shell cannot open is left to it
}

FileKivalaszt::FileKivalaszt(const QString& fileId, QWidget* parent) : QWidget(parent), fileId_(fileId) {
    setAttribute(Qt::WA_DeleteOnClose);
    setControlName(this, formName());
    setWindowTitle(kChooserCaption);
    auto* main = new QVBoxLayout(this);
    FájlNevek = new QComboBox(this);
    setControlName(FájlNevek, QStringLiteral("FájlNevek"));
    FájlNevek->setMinimumContentsLength(30);
    main->addWidget(FájlNevek);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    setControlName(OKButton, QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    setControlName(CancelButton, QStringLiteral("CancelButton"));
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &FileKivalaszt::openChosen);
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
    VezerloJogAlkalmaz(this, 0);
}

// Searches anew on each call. One match is opened at once and several wait for a choice; the
// window stays open in each case.
void FileKivalaszt::load() {
    guardAction(
        QStringLiteral("A javaslat fájljainak keresése"),
        [this] {
            // Emptied before the search, so if that fails no name from an earlier one can be
            // opened with OK.
            FájlNevek->clear();
            folder_ = proposalFolder(munkamenet().fo(), fileId_);
            const QStringList found = proposalCandidates(folder_, fileId_);
            FájlNevek->addItems(found);
            if (found.isEmpty()) {
                FájlNevek->setCurrentIndex(-1);
                showMessage(QStringLiteral("Nem található a megadott fájl!"), kChooserCaption);
            } else if (found.size() == 1) {
                FájlNevek->setCurrentIndex(0);
                openPdf(proposalPath(folder_, found.first()));
            } else {
                FájlNevek->setCurrentIndex(0);
            }
        },
        kChooserCaption);
}

// The index is negative only while the list has no choice, as after a search without a match. The
// window stays open afterwards, so further files can be opened in turn.
void FileKivalaszt::openChosen() {
    if (FájlNevek->currentIndex() < 0) {
        showMessage(QStringLiteral("Ki kell választani egy fájlt!"), kChooserCaption);
        return;
    }
    openPdf(proposalPath(folder_, FájlNevek->currentText()));
}

}  // namespace kelvora::documents
