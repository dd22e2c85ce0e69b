/*
 * Runs numbered SQL rows from a second database against the main one and moves the stored level
 * forward. The work has two guarded stages: the first reads the level, adding its column when
 * missing, and the second fetches the rows, runs them and records the level. Both go through
 * frissitoLepes, which turns an exception into a message and a false result, so
 * FrissitoSorokFuttat answers with an Eredmeny. The progress callbacks are optional and are called
 * between the steps.
 */
#include "shell/rowupdate.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <climits>

namespace kelvora {

namespace {
QString elokeszitesHibaSzoveg(const QString& leiras) {
    return QStringLiteral("Az adatbázis aktualizálása közben a következő hiba lépett fel:\n") + leiras;
}

QString futtatasHibaSzoveg(const QString& leiras) {
    return QStringLiteral(
               "Az adatbázis aktualizálása sikertelen! A program nem fog helyesen működni!\n"
               "Kérem hívja a program készítőjét!\n(A hibaüzenet: ") +
           leiras + QLatin1Char(')');
}

// A step of the update through the action guard; its failure is shown in the given wording.
bool frissitoLepes(const std::function<void()>& lepes, QString (*szoveg)(const QString&)) {
    return guardAction(lepes, [szoveg](std::exception_ptr failure) -> QList<FailureMessage> {
        return {{szoveg(describeFailure(failure))}};
    });
}

// The level stored in the version row; false when it is not a whole number.
bool levelFromRow(const db::ResultSet& rs, int* szint) {
    if (rs.recordCount() == 0) return false;
    const QVariant v = rs.at(0, QStringLiteral("dbver2"));
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    const qlonglong n = v.toString().trimmed().toLongLong(&ok);
    // The text is parsed in a wider type first, so 3000000000 is refused here instead of being cut
    // by the cast to int.
    if (!ok || n < INT_MIN || n > INT_MAX) return false;
    *szint = int(n);
    return true;
}
}  // namespace

SorFrissito::SorFrissito(db::Connection& fo, QString masodlagosSzoveg)
    : fo_(fo), masodlagosSzoveg_(std::move(masodlagosSzoveg)) {}

// A piece may end in the middle of a word: "UPD" and "ATE t" give "UPDATE t".
QString SorFrissito::SorUtasitas(const QVariant& sql, const QVariant& sql2, const QVariant& sql3) {
    auto darab = [](const QVariant& v) { return (!v.isValid() || v.isNull()) ? QString() : v.toString(); };
    return darab(sql) + darab(sql2) + darab(sql3);
}

SorFrissito::Eredmeny SorFrissito::FrissitoSorokFuttat() {
    db::ResultSet alap;  // the version row, then the update rows: the run's own
    int kezdoSzint = 0;
    if (!frissitoLepes(
            [&] {
                alap = fo_.query(QStringLiteral("SELECT * from alap"));
                if (!alap.hasField(QStringLiteral("dbver2"))) {
                    // The column and its 0 are committed together. The row is then read again,
                    // because the first result has no dbver2 field.
                    db::Transaction tx(fo_);
                    fo_.execute(QStringLiteral("ALTER TABLE alap ADD dbver2 int"));
                    fo_.execute(QStringLiteral("update alap set dbver2 = 0"));
                    tx.commit();
                    alap = fo_.query(QStringLiteral("SELECT * from alap"));
                }
            },
            elokeszitesHibaSzoveg))
        return Eredmeny::Hiba;
    if (!levelFromRow(alap, &kezdoSzint)) {
        showMessage(elokeszitesHibaSzoveg(
            alap.recordCount() == 0 ? QStringLiteral("Az alap táblában nincs verziósor.")
                                    : QStringLiteral("Az alap tábla dbver2 mezője nem egész szám.")));
        return Eredmeny::Hiba;
    }
    // The range is first collapsed onto the starting level and widened only when the run goes on.
    if (tartomanyBeallit) tartomanyBeallit(kezdoSzint, kezdoSzint);
    if (kezdoSzint > db::kUpdateLevel) return Eredmeny::SzintFelett;
    if (tartomanyBeallit) tartomanyBeallit(kezdoSzint, db::kUpdateLevel + 1);

    bool vanSor = true;
    if (!frissitoLepes(
            [&] {
                db::Connection forras;
                forras.open(masodlagosSzoveg_);
                // With a stored level of 40 and an update level of 45 this picks rows 41 to 45.
                db::ResultSet sorok =
                    forras.query(QStringLiteral("SELECT * FROM dbupdt where id > ? and id <= ? order by id"),
                                 {kezdoSzint, db::kUpdateLevel});
                if (sorok.recordCount() == 0) {
                    vanSor = false;
                    // Leaves only the lambda, which the guard counts as success; vanSor carries
                    // the difference to the final result.
                    return;
                }
                fo_.setCommandTimeout(0);
                db::Transaction tx(fo_);
                for (sorok.moveFirst(); !sorok.eof(); sorok.moveNext()) {
                    const QVariant id = sorok.value(QStringLiteral("ID"));
                    const QVariant sql = sorok.value(QStringLiteral("sql"));
                    // Only sql is required: a null here throws, and the rows already run are
                    // rolled back with it.
                    if (!sql.isValid() || sql.isNull())
                        throw db::DbError(
                            QStringLiteral("A(z) %1. frissítő sor utasítása (sql) üres.").arg(id.toString()));
                    fo_.execute(SorUtasitas(sql, sorok.value(QStringLiteral("sql2")),
                                            sorok.value(QStringLiteral("sql3"))));
                    // Progress is shown before the commit, so a bar that has moved does not yet
                    // mean stored changes.
                    if (ertekBeallit) ertekBeallit(id.toInt());
                    if (ujrarajzol) ujrarajzol();
                }
                // The program's level is stored, not the last row's number: after rows 41 and 43
                // with an update level of 45 the next run starts above 45.
                fo_.execute(QStringLiteral("update alap set dbver2 = ?"), {db::kUpdateLevel});
                tx.commit();
            },
            futtatasHibaSzoveg))
        return Eredmeny::Hiba;
    return vanSor ? Eredmeny::Sikeres : Eredmeny::NincsSor;
}

}  // namespace kelvora
