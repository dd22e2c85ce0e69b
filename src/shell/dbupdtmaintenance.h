#pragma once

#include <QString>
#include <optional>

namespace kelvora {

namespace db {
class Connection;
class ResultSet;
}  // namespace db

// The numbered schema changes kept in dbupdt on the first online-sales database, as the
// maintenance window reads and stores them.
struct FrissitoSor {
    int ID = 0;
    QString sql, sql2, sql3;  // a null piece reads as the empty text
};

class FrissitoSorTar {
  public:
    // The rows read stay in `megosztott`, the shared record set the window hands in (the
    // session's MegosztottRekordhalmaz).
    FrissitoSorTar(db::Connection& kapcsolat, db::ResultSet& megosztott)
        : c_(kapcsolat), megosztott_(megosztott) {}

    // The row with the highest number; nothing when the table is empty.
    std::optional<FrissitoSor> utolso();
    // The row of a number; nothing when there is none.
    std::optional<FrissitoSor> sor(int id);
    // Stores the pieces for the row `id` (UPDT_db).
    void modosit(int id, const QString& sql, const QString& sql2, const QString& sql3);
    // Stores the pieces as a new row (UPDT_uj); the procedure numbers it. `id` is passed on as the
    // window's current number.
    void uj(int id, const QString& sql, const QString& sql2, const QString& sql3);

  private:
    std::optional<FrissitoSor> egy(const QString& sql, const QVariantList& params);
    db::Connection& c_;
    db::ResultSet& megosztott_;
};

// The two stored procedures of the maintenance window:
//   UPDT_db(@ID, @sql, @sql2, @sql3): sets the three pieces of row @ID (no row, no change);
//   UPDT_uj(@ID, @sql, @sql2, @sql3): adds a row numbered one above the highest (@ID is not used),
//   numbered inside its transaction under the table's write lock.
void registerFrissitoSorEljarasok();

}  // namespace kelvora
