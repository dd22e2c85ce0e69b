#pragma once

#include "common/rules/rights.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// The right that the period closing needs (rights catalogue).
QString closingRight();

// What the closing window hands the period closing.
struct ClosingRequest {
    QString year;             // txtIdoszakEv
    QString month;            // txtIdoszakHo
    QString supplement;       // txtKieg
    QString advancesUntil;    // Text4
    bool multiLevel = false;  // chkMLMzarasis
    QString databaseName;     // the database chosen at login, which names the backup; empty: the connection's
    UserRights rights;        // the clerk's rights (the closing right)
    QString cegKulcs;         // the installation key (a Brisel closing reports its online contracts)
    QString tarifaOldal;      // the tariff site's address (TarifaOldalUrl), where they are reported
};

struct ClosingOutcome {
    enum class Result {
        Closed,         // closed (the completion message shown)
        ClosedQuietly,  // closed; the tariff service's login is missing, so nothing was reported
        NotStarted,     // refused before anything was written: right, input, question, earlier closing
        Stopped,        // the backup failed and the user chose not to go on
    } result = Result::NotStarted;
    int zarasId = 0;
    QString backupFile;  // empty when no backup was made
    int reported = 0;    // online contracts reported to the tariff service
};

// The period closing of the closing window. In this order: the right; the period name (normalised)
// and the advances-until date; the question; the closed-period guard (asked again under the
// closing's job lock, so that of two workstations closing one period at once the second gets the
// already-closed message); the backup (a failure asks
// whether to go on); then the distribution (D_JutalekKiosztas), the multi-level settlement when
// asked, and the group commission (D_CsoportJutFelt, when group rates exist) in ONE transaction,
// so a failure anywhere leaves the database as it was; then, in the Brisel installation, the status
// report of the settled online contracts; then the completion message. Every question and message
// goes through the shared prompter. A failure of the work throws; the window's action guard shows it.
class PeriodClosing {
  public:
    explicit PeriodClosing(db::Connection& conn);

    ClosingOutcome run(const ClosingRequest& request);

    // Seams: the backup (default backupDatabase), the status report (default TarifaStatuszKuld),
    // the clock, and the progress of the report (done, total).
    std::function<void(db::Connection&, const QString& file)> backup;
    std::function<void(const QString& address, const QString& user, const QString& password,
                       const QString& id, const QString& status, const QString& modeKind)>
        sendStatus;
    std::function<QDateTime()> now;
    std::function<void(int done, int total)> progress;

  private:
    // The closing's transaction; nothing when the period turns out closed already.
    std::optional<int> distribute(const QDate& until, const QString& name, bool multiLevel,
                                  const ClosingRequest& request);
    bool reportOnlineContracts(const QString& tarifaOldal, int zarasId, ClosingOutcome& outcome);

    db::Connection& conn_;
};

}  // namespace kelvora::commission::closing
