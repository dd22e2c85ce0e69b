/*
 * Deletes loaded commission items, either the unposted ones or the whole table after a copy.
 * runItemDeletion checks the right, asks the two questions and picks the deletion; the two
 * deletions do the database work. Both hold the same job lock, so they also exclude each other,
 * and both put the delete between beginItemBatch and endItemBatch before they commit. A database
 * error comes back as text in the result.
 */
#include "commission/import/itemdeletion.h"

#include "commission/import/commissionschema.h"
#include "commission/import/importjobs.h"
#include "commission/import/itemtotalsschema.h"
#include "commission/import/loaditems.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"

namespace kelvora::commission::import {

QString itemDeletionRight() {
    return QStringLiteral("JUTTORL");
}

QString datedCopyName(const QDate& day) {
    return QStringLiteral("D_BiztJutalek_%1%2%3").arg(day.year()).arg(day.month()).arg(day.day());
}

namespace {
// One deletion of loaded items at a time.
}  // namespace

// The unposted condition is part of the DELETE itself, so no list of items is read beforehand that
// could be out of date by the time of the delete.
DeletionResult deleteNewItems(db::Connection& conn) {
    DeletionResult r;
    try {
        db::JobTransaction tx(conn, kItemDeletionJob);
        beginItemBatch(conn, ItemBatch::EveryItem);
        r.deleted = conn.execute(QStringLiteral("DELETE FROM D_BiztJutalek WHERE ") + unpostedCondition());
        endItemBatch(conn);
        tx.commit();
    } catch (const db::DbError& e) {
        r.error = e.description();
    }
    return r;
}

DeletionResult deleteAllWithCopy(db::Connection& conn, const QDate& day) {
    DeletionResult r;
    const QString name = datedCopyName(day);
    try {
        // A second workstation deleting on the same day waits here, and then finds the first one's copy.
        db::JobTransaction tx(conn, kItemDeletionJob);
        // The name depends on the day alone, so a second full deletion on the same day stops here,
        // before anything is written. The check has to stay inside the job lock, or two
        // workstations could both find no copy.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE copy_name = ?").arg(copyTable()),
                        {name})
                .toInt() > 0) {
            r.error = QStringLiteral("A(z) %1 másolat már létezik, ezért egy tétel sem törlődött.").arg(name);
            return r;
        }
        QStringList names;
        // Takes the text before the first blank of each column entry, so an entry such as "ugnev
        // varchar" would give ugnev. The same joined list serves as insert and select columns,
        // which keeps the two in the same order.
        for (const QString& c : loadedItemColumns()) names << c.section(QLatin1Char(' '), 0, 0);
        const QString cols = names.join(QStringLiteral(", "));
        conn.execute(QStringLiteral("INSERT INTO %1 (copy_name, made) VALUES (?, ?)").arg(copyTable()),
                     {name, day});
        conn.execute(QStringLiteral("INSERT INTO %1 (copy_name, %2) SELECT ?, %2 FROM D_BiztJutalek")
                         .arg(copyItemTable(), cols),
                     {name});
        beginItemBatch(conn, ItemBatch::EveryItem);
        // Reads the ids back from the copy, so id has to be among the copied columns. A row added
        // to the table after the copy has no id there and is left alone.
        r.deleted = conn.execute(
            QStringLiteral("DELETE FROM D_BiztJutalek WHERE id IN (SELECT id FROM %1 WHERE copy_name = ?)")
                .arg(copyItemTable()),
            {name});
        endItemBatch(conn);
        tx.commit();
    } catch (const db::DbError& e) {
        r.error = e.description();
        // The delete may have set the count before a later step failed; without a commit it must
        // not be told as done.
        r.deleted = 0;
    }
    return r;
}

bool runItemDeletion(db::Connection& conn, const UserRights& rights, const QDate& day, const QString& caption,
                     const TwoButtonQuestion& twoButtons) {
    if (!rights.has(itemDeletionRight())) {
        showMessage(QStringLiteral("Nincs joga a betöltött jutaléktételek törléséhez."), caption,
                    Icon::Warning);
        return false;
    }
    if (!askYesNo(QStringLiteral("Valóban kitöröljem az összes jutaléktételt?"), caption)) return false;
    const int answer = twoButtons(
        QStringLiteral("Csak a legutóbbi zárás óta betöltött tételeket töröljem, vagy az összeset?"),
        QStringLiteral(
            "Ha csak a legutóbbi zárás óta betöltötteket választod, akkor a régebbi tételek még megmaradnak, "
            "így "
            "azokat később számfejti a program. Ha mindent törölsz, akkor a törlés előtt az összes tételről "
            "készül egy másolat, de azt csak a programozók tudják visszaállítani."),
        QStringLiteral("csak az újakat"), QStringLiteral("mindent"));
    DeletionResult r;
    // Answer 0 matches neither case: nothing is deleted, the error stays empty and the result is
    // true.
    if (answer == 1) r = deleteNewItems(conn);
    if (answer == 2) r = deleteAllWithCopy(conn, day);
    if (!r.error.isEmpty()) {
        showFailure(QStringLiteral("A jutaléktételek törlése nem sikerült."), r.error, caption);
        return false;
    }
    return true;
}

}  // namespace kelvora::commission::import
