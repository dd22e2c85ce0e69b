#pragma once

// The in-force list load of the in-force list window: the profile, the file, the question whether
// the insurer's rows go first, then every line of the list as one row of allomany (a policy the
// insurer already has is updated). The whole load is one job's transaction (one load of an
// insurer's list at a time: a second workstation waits, then updates what the first one stored
// and adds what is new): a load that is stopped or fails leaves the table as it was, the
// insurer's earlier rows included. A line that fails asks whether to go on, naming the file and
// the line; Yes leaves that field (or line) out and goes on, No rolls the load back. A file that
// cannot be read is said so.

#include "db/clock.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::insurerlists {

class InForceLoadUi {
  public:
    virtual ~InForceLoadUi() = default;
    // The file dialog: its title and filter; nothing when cancelled.
    virtual std::optional<QString> chooseFile(const QString& title, const QString& filter) = 0;
    // The worksheet picker for several sheets; the empty text when cancelled.
    virtual QString chooseSheet(const QStringList& sheets) = 0;
    // A question with Yes and No (No the default); true for Yes.
    virtual bool askYesNo(const QString& text, bool questionIcon) = 0;
    // A message with an OK button; `information`: the information icon.
    virtual void message(const QString& text, bool information) = 0;
    // Appends to the window's log.
    virtual void log(const QString& text) = 0;
    // The line counter, before each line.
    virtual void progress(qint64 count) = 0;
    virtual void setProgressVisible(bool visible) = 0;
};

struct InForceLoadRequest {
    int insurer = -1;  // főbiztosító.ID; -1: none chosen
    QString insurerName;
    bool typeShown = false;  // the type list is shown (the insurer has several)
    QString typeName;        // the chosen type ("" while none)
    QDate today = clock::today();
};

struct InForceLoadOutcome {
    enum Result { NoType, NoPolicyField, Cancelled, SheetCancelled, Stopped, Loaded };
    Result result = Cancelled;
    qint64 lines = 0;   // lines (rows) read, skipped ones included
    qint64 stored = 0;  // rows inserted or updated
    bool refreshCounts() const { return result == Loaded; }
};

InForceLoadOutcome loadInForceList(db::Connection& conn, const InForceLoadRequest& request,
                                   InForceLoadUi& ui);

// The texts of the load.
QString loadErrorQuestion(const QString& field, const QString& value, const QString& description);
QString fileFilterFor(const QString& fileType, const QString& separator);

}  // namespace kelvora::insurerlists
