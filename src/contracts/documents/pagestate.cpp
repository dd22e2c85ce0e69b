/*
 * Holds the viewer's position in the open document and translates toolbar tags into commands. The
 * steps move pageIndex only; the file and the page to load follow from it.
 */
#include "contracts/documents/pagestate.h"

#include "db/paths.h"

#include <QDir>

namespace kelvora::contracts {

QString PageState::currentFile() const {
    // A single page file is shown whatever the index says; an empty list gives an empty path.
    if (oneFile || pages.size() <= 1) return pages.value(0);
    return pages.value(pageIndex - 1);
}

int PageState::pageInFile() const {
    return oneFile ? pageIndex - 1 : 0;
}

bool PageState::next() {
    ++pageIndex;
    if (pageIndex > pageCount) {
        // On page 3 of 3 the index goes to 4 and back to 3; with no pages it rests on 1, never 0.
        pageIndex = qMax(1, pageCount);
        return false;
    }
    return true;
}

bool PageState::previous() {
    --pageIndex;
    if (pageIndex < 1) {
        pageIndex = 1;
        return false;
    }
    return true;
}

PageState& viewerPages() {
    // Made at the first call and handed out by reference, so each caller sees the others' changes.
    static PageState state;
    return state;
}

ViewerCommand viewerCommand(const QString& tag) {
    const QString t = tag.trimmed().toUpper();
    if (t == QLatin1String("PREVPAGE")) return ViewerCommand::PrevPage;
    if (t == QLatin1String("NEXTPAGE")) return ViewerCommand::NextPage;
    if (t == QLatin1String("ZOOMIN")) return ViewerCommand::ZoomIn;
    if (t == QLatin1String("ZOOMOUT")) return ViewerCommand::ZoomOut;
    if (t == QLatin1String("FITPAGE")) return ViewerCommand::FitPage;
    // The tag says screen, but the command fits the width.
    if (t == QLatin1String("FITSCREEN")) return ViewerCommand::FitWidth;
    if (t == QLatin1String("ROTATELEFT")) return ViewerCommand::RotateLeft;
    if (t == QLatin1String("ROTATERIGHT")) return ViewerCommand::RotateRight;
    if (t == QLatin1String("PRINT")) return ViewerCommand::Print;
    if (t == QLatin1String("E-MAIL")) return ViewerCommand::Mail;
    return ViewerCommand::Unknown;
}

bool isPdfPath(const QString& path) {
    return path.right(3).compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
}

QStringList pageFiles() {
    const QDir dir(dataFolder());
    QStringList out;
    for (const QString& n : dir.entryList({QStringLiteral("Page*.*")}, QDir::Files, QDir::Name))
        out << dir.filePath(n);
    return out;
}

}  // namespace kelvora::contracts
