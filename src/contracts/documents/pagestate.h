#pragma once

// The viewer's page state of the documents page (shared with the page printing): the open
// document's pages, which page is shown, and the toolbar's page steps (the zoom steps through
// the shared zoom step, common/widgets/zoomstep.h).

#include <QString>
#include <QStringList>

namespace kelvora::contracts {

struct PageState {
    QStringList pages;     // entry 0 the opened file; for page files one file per page
    bool oneFile = false;  // the pages are pages inside pages[0]
    int pageCount = 0;     // pages of the open file (or the page files)
    int pageIndex = 1;     // the current page, from 1

    // The file and the page inside it that the current page shows.
    QString currentFile() const;
    int pageInFile() const;  // 0-based
    // The toolbar's steps: false (nothing to reload) at the first or last page.
    bool next();
    bool previous();
};

// The session's one page state.
PageState& viewerPages();

// The toolbar commands by their tag, compared in upper case; Unknown for any other.
enum class ViewerCommand {
    PrevPage,
    NextPage,
    ZoomIn,
    ZoomOut,
    FitPage,
    FitWidth,
    RotateLeft,
    RotateRight,
    Print,
    Mail,
    Unknown
};
ViewerCommand viewerCommand(const QString& tag);

// True when the file is shown in the PDF view (its last three characters are "PDF" in any case).
bool isPdfPath(const QString& path);
// The page files of the data folder ("Page*.*") in name order, for a document whose file is gone.
QStringList pageFiles();

}  // namespace kelvora::contracts
