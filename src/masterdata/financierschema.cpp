#include "masterdata/financierschema.h"

#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"

namespace kelvora::masterdata {

void registerFinancierSchema() {
    // No starting rows: a new installation records its own financiers.
    db::Schema::addTable({QStringLiteral("Finanszirozok"),
                          {QStringLiteral("ID IDENTITY"), QStringLiteral("FinNeve VARCHAR(255)"),
                           QStringLiteral("FinCime VARCHAR(255)")}});
    // the financier register stores a financier back over the version it listed
    db::versionTable(QStringLiteral("Finanszirozok"));
}

void registerFinancierProcedures() {
    // A new financier from its name and address; the database numbers its ID.
    db::Procedures::define(
        QStringLiteral("FinanszRögz"), {QStringLiteral("@FinNeve"), QStringLiteral("@FinCime")},
        [](db::Connection& conn, QVariantList& a) {
            conn.execute(QStringLiteral("INSERT INTO Finanszirozok (FinNeve, FinCime) VALUES (?, ?)"),
                         {a[0], a[1]});
            return db::ResultSet();
        });
    // Rewrites name and address of the financier with the given ID.
    db::Procedures::define(
        QStringLiteral("FinanszMódosítás"),
        {QStringLiteral("@FinNeve"), QStringLiteral("@FinCime"), QStringLiteral("@ID")},
        [](db::Connection& conn, QVariantList& a) {
            conn.execute(QStringLiteral("UPDATE Finanszirozok SET FinNeve = ?, FinCime = ?, %1 WHERE ID = ?")
                             .arg(db::rowVersionBump()),
                         {a[0], a[1], a[2]});
            return db::ResultSet();
        });
}

}  // namespace kelvora::masterdata
