#pragma once

// The statement load of both statement windows: file, insurer, the replacement of the insurer's
// unposted items, the layout, the reader, the holdings completion and the move of the file into
// the day's folder of loaded statements. Everything the load stores is one job's transaction (one
// load of an insurer's statements at a time: a second workstation waits for the first): a file
// that fails part-way stores nothing (and replaces nothing), and the user is told the file, the
// line and the reason. The replacement takes the unposted items there were when the user was
// asked, not those another workstation's load stored meanwhile. A statement whose every item is
// among the insurer's items loaded today (another workstation loaded the same file meanwhile, or
// it is loaded again) is stored again only when the user says so. The window gives the load its
// file and sheet choices and its progress.

#include "db/clock.h"
#include "imports/issue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

class LoadUi {
  public:
    virtual ~LoadUi() = default;
    // An open-file dialog with that title; nothing when the user cancels.
    virtual std::optional<QString> chooseFile(const QString& title) = 0;
    // The worksheet picker; the empty text when the user cancels.
    virtual QString chooseSheet(const QStringList& sheets) = 0;
    // Before each line or row is processed (the window repaints here).
    virtual void progress(qint64 count) { Q_UNUSED(count); }
    virtual void setProgressVisible(bool visible) { Q_UNUSED(visible); }
};

struct LoadRequest {
    QString insurerCode;  // the insurer box's value; empty: none chosen
    bool secondWindow = false;
    QString databaseName;  // the database chosen at login (the Harmulek rule of the second window)
    QString caption;       // the window's caption, the title of its questions
    QDate today = clock::today();
    // The last chosen sheet or file name the window keeps (KivalasztottFajl): a text file's items
    // are read by it.
    QString lastChosenName;
};

struct LoadOutcome {
    // AlreadyLoaded: every item was among today's and the user chose not to store them again.
    enum Result { Cancelled, NoInsurer, NoLayout, SheetCancelled, Failed, AlreadyLoaded, Loaded };
    Result result = Cancelled;
    qint64 stored = 0;
    qint64 skipped = 0;  // lines or rows read that gave no item (the first lines, excluded lines)
    std::optional<imports::Issue> issue;  // Failed: what went wrong, where
    bool moved = false;
    bool refreshLists = false;  // the window rebuilds its lists
    // A workbook's chosen sheet (the empty text when the choice was cancelled), which the window
    // keeps as its last chosen name; nothing when no sheet was chosen.
    std::optional<QString> chosenSheet;
};

LoadOutcome loadStatement(db::Connection& conn, const LoadRequest& request, LoadUi& ui);

// The loaded-statements folder of a day: <data folder>/JutalekListak/Betoltve_yyyymmdd.
QString loadedStatementsFolder(const QDate& day);
// Moves the file there (creating the folders); an error text, empty on success.
QString moveToLoadedFolder(const QString& file, const QDate& day);

// The messages of the load.
QString loadFailureText(const imports::Issue& issue);
// The end of a load that stored items: the counts, then the question whether the file moves into
// that folder.
QString loadEndQuestion(qint64 stored, qint64 skipped, const QString& folder);
// The question when every item of the file is among the insurer's items loaded today.
QString loadedTodayQuestion(const QString& file);
// The end of a load that stored nothing: the lines skipped and the first-line setting they were
// read by, so the user can tell a wrong setting from an empty file.
QString nothingLoadedText(qint64 skipped, const QString& firstLineSetting);

}  // namespace kelvora::commission::import
