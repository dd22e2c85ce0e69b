#pragma once

// The arrears list load of the arrears window: the insurer's profile (D_intervencio_param), the
// file (delimited text, a workbook by column position or by column heading), one arrears item per
// data row through d_intervencio_insert. The load is one job's transaction (one load of an
// insurer's list at a time: a second workstation waits for the first): a bad line stops it and
// leaves the items as they were, with a message that names the file and the line. A list whose
// every policy is among the insurer's items loaded today (another workstation loaded it
// meanwhile, or it is loaded again) is loaded again only when the user says so.

#include "db/clock.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::insurerlists {

class ArrearsLoadUi {
  public:
    virtual ~ArrearsLoadUi() = default;
    virtual std::optional<QString> chooseFile(const QString& title) = 0;
    virtual QString chooseSheet(const QStringList& sheets) = 0;
    // A message box: `information` the information icon, `stop` the stop icon, else none.
    enum class Icon { None, Information, Stop };
    virtual void message(const QString& text, Icon icon) = 0;
    // A question with Yes and No (No the default); true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    virtual void progress(qint64 count) = 0;
    virtual void setProgressVisible(bool visible) = 0;
};

struct ArrearsLoadRequest {
    QString insurerCode;   // főbiztosító.RövidNév; empty: none chosen
    QString deadlineText;  // the deadline box's text
    QDate today = clock::today();
};

struct ArrearsLoadOutcome {
    enum Result { Cancelled, Refused, SheetCancelled, Failed, AlreadyLoaded, Loaded };
    Result result = Cancelled;
    qint64 lines = 0;
    qint64 stored = 0;
    bool refreshList() const { return result == Loaded || result == AlreadyLoaded; }
};

ArrearsLoadOutcome loadArrearsList(db::Connection& conn, const ArrearsLoadRequest& request,
                                   ArrearsLoadUi& ui);

// The question when the list's every policy is among the insurer's items loaded today.
QString arrearsLoadedTodayQuestion();

// The policy number of an arrears line: every "AHB", blank, "[" and "]" removed (exact case).
QString arrearsPolicyNumber(const QString& text);

}  // namespace kelvora::insurerlists
