/*
 * Reads and writes the numbered rows of dbupdt. Reads run their SQL directly on the connection and
 * leave the result in the record set given to the constructor. Writes go by name through
 * db::Procedures to the two local functions, which registerFrissitoSorEljarasok binds to those
 * names, so it has to run before modosit or uj is called.
 */
#include "shell/dbupdtmaintenance.h"

#include "db/connection.h"
#include "db/procedures.h"
#include "db/transaction.h"

namespace kelvora {

namespace {

// The order is binding: the procedures read their arguments by position, 0 for @ID and 1 to 3 for
// the pieces.
const QStringList kParameterek = {QStringLiteral("@ID"), QStringLiteral("@sql"), QStringLiteral("@sql2"),
                                  QStringLiteral("@sql3")};

// Gives each piece the string type. a.value(i) beyond the end of the list is an invalid variant
// and becomes a null QString here.
QVariant szoveg(const QVariant& v) {
    return (v.isValid() && !v.isNull()) ? QVariant(v.toString()) : QVariant(QString());
}

db::ResultSet updtDb(db::Connection& c, QVariantList& a) {
    c.execute(QStringLiteral("UPDATE dbupdt SET sql = ?, sql2 = ?, sql3 = ? WHERE ID = ?"),
              {szoveg(a.value(1)), szoveg(a.value(2)), szoveg(a.value(3)), a.value(0)});
    return {};
}

db::ResultSet updtUj(db::Connection& c, QVariantList& a) {
    db::Transaction t(c);
    // Locked before the highest number is read, so that no other writer can take the same number
    // before the INSERT.
    c.lockTable(QStringLiteral("dbupdt"));
    // An empty table gives 0 + 1 = 1; with 7 as the highest ID the new row gets 8.
    const int id = c.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM dbupdt")).toInt();
    c.execute(QStringLiteral("INSERT INTO dbupdt (ID, sql, sql2, sql3) VALUES (?, ?, ?, ?)"),
              {id, szoveg(a.value(1)), szoveg(a.value(2)), szoveg(a.value(3))});
    t.commit();
    return {};
}

}  // namespace

std::optional<FrissitoSor> FrissitoSorTar::egy(const QString& sql, const QVariantList& params) {
    // Replaces what the shared record set held, also when no row is found.
    megosztott_ = c_.query(sql, params);
    const db::ResultSet& r = megosztott_;
    if (r.recordCount() == 0) return std::nullopt;
    FrissitoSor s;
    s.ID = r.at(0, QStringLiteral("ID")).toInt();
    s.sql = r.at(0, QStringLiteral("sql")).toString();
    s.sql2 = r.at(0, QStringLiteral("sql2")).toString();
    s.sql3 = r.at(0, QStringLiteral("sql3")).toString();
    return s;
}

std::optional<FrissitoSor> FrissitoSorTar::utolso() {
    return egy(QStringLiteral("SELECT * FROM dbupdt ORDER BY ID DESC LIMIT 1"), {});
}

std::optional<FrissitoSor> FrissitoSorTar::sor(int id) {
    return egy(QStringLiteral("SELECT * FROM dbupdt WHERE ID = ?"), {id});
}

void FrissitoSorTar::modosit(int id, const QString& sql, const QString& sql2, const QString& sql3) {
    db::Procedures::call(c_, QStringLiteral("UPDT_db"), QVariantList{id, sql, sql2, sql3});
}

void FrissitoSorTar::uj(int id, const QString& sql, const QString& sql2, const QString& sql3) {
    db::Procedures::call(c_, QStringLiteral("UPDT_uj"), QVariantList{id, sql, sql2, sql3});
}

void registerFrissitoSorEljarasok() {
    db::Procedures::define(QStringLiteral("UPDT_db"), kParameterek, updtDb);
    db::Procedures::define(QStringLiteral("UPDT_uj"), kParameterek, updtUj);
}

}  // namespace kelvora
