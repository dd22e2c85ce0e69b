#pragma once

#include <QString>
#include <QStringList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The objects of the two online-sales databases that the offer loaders read and hand over. Those
// databases belong to the online sales systems; an installation that hosts them, and the tests,
// create them with createOnlineSalesTables() (which calls createOnlineOfferObjects()). Every
// object is created when missing and widened by the columns it lacks, so a second call changes
// nothing.

// The offer table l_forg2: the columns the casco and GFB loaders read (both key columns first).
QStringList onlineOfferColumns();
// The first online shop's GFB table L_FORG (path of offer numbers below 1000).
QStringList shopGfbColumns();
// The home offers lakas_forg, and ftl: the tariff calculations that name them.
QStringList homeOfferColumns();
QStringList tariffCalculationColumns();
// The online shop's completed GFB offers handed over to a partner broker.
QStringList handOverOfferColumns();

void createOnlineOfferObjects(db::Connection& conn);

// The online-sales table `tabla` with the columns `oszlopok` (each a name and its type): made with
// all of them when missing, else widened by those it lacks, its columns read once.
void createOnlineTable(db::Connection& conn, const QString& tabla, const QStringList& oszlopok);

// The routine of the online database that gives a casco data sheet by its small number.
inline constexpr const char* kCascoSheetRoutine = "l_szerzodes_adatok";
// Our own web-portal source procedure (the installation names the one it uses in its settings):
// position 1 the action ("2" a GFB offer, "3" and "4" casco data sheets, "u3" hand over), position
// 2 the number part, both text.
inline constexpr const char* kWebPortalProcedure = "web_portal_source";

// Registers the routine and the web-portal procedure in the procedure registry.
void registerOnlineSalesProcedures();

}  // namespace kelvora::contracts
