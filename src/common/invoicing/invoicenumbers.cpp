#include "common/invoicing/invoicenumbers.h"

#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/transaction.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace kelvora::invoicing {

namespace {
// Within a year the numbers run up to this and then start again at 1.
constexpr qint64 kLegnagyobbSzam = 99999;

// The year of the text, as the numbering writes it back ("2014").
QString evSzoveg(const QString& text) {
    double ev = 0;
    try {
        ev = legacy::val(text);
    } catch (const legacy::RuntimeError&) {
        ev = 0;
    }
    if (ev != std::floor(ev) || ev < 1000 || ev > 9999)
        throw db::DbError(QStringLiteral("Hibás a számla éve: \"%1\".").arg(text));
    return QString::number(static_cast<int>(ev));
}

// Advances the year's block row; the number issued, or nothing when the row does not exist.
std::optional<qint64> soronKovetkezo(db::Connection& conn, const QString& ev, int tomb) {
    // One statement: the row stays locked from here to the commit, so the fewer round trips the
    // shorter other workstations wait.
    const db::ResultSet rs = conn.query(QStringLiteral("UPDATE SZLATOMB SET SZLASZAM = CASE WHEN SZLASZAM IS "
                                                       "NULL OR SZLASZAM = 0 OR SZLASZAM >= ? THEN 1 ELSE "
                                                       "SZLASZAM + 1 END WHERE EV = ? AND SZLATOMB = ? "
                                                       "RETURNING SZLASZAM"),
                                        {kLegnagyobbSzam, ev, tomb});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0).toLongLong();
}

// The first number of a year that has no block row yet.
qint64 elsoSzam(db::Connection& conn, const QString& ev, const SzamlaszamKeres& keres) {
    if (!keres.evenkentUjra) {
        const QString elozo = QString::number(ev.toInt() - 1);
        const QVariant mx =
            conn.scalar(QStringLiteral("SELECT MAX(SZLASZAM) FROM SZLATOMB WHERE EV = ? AND SZLATOMB = ?"),
                        {elozo, keres.tomb});
        if (!mx.isNull() && mx.isValid()) return mx.toLongLong() + 1;  // no wrap across the year end
    }
    return keres.kezdoSzam > 0 ? keres.kezdoSzam : 1;
}

qint64 szamotVesz(db::Connection& conn, const QString& ev, const SzamlaszamKeres& keres) {
    // Twice at most: a year's first row that another workstation inserted meanwhile is advanced.
    for (int kiserlet = 0; kiserlet < 2; ++kiserlet) {
        if (const auto n = soronKovetkezo(conn, ev, keres.tomb)) return *n;
        const qint64 n = elsoSzam(conn, ev, keres);
        const int beszurt =
            conn.execute(QStringLiteral("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES (?, ?, ?) "
                                        "ON CONFLICT (EV, SZLATOMB) DO NOTHING"),
                         {ev, keres.tomb, n});
        if (beszurt > 0) return n;
    }
    throw db::DbError(QStringLiteral("A számlatömb sorszáma nem foglalható le."));
}

// The number that follows `szam` in a block, as soronKovetkezo advances it.
qint64 kovetkezo(const QVariant& szam) {
    const qint64 n = szam.toLongLong();
    return szam.isNull() || n == 0 || n >= kLegnagyobbSzam ? 1 : n + 1;
}
}  // namespace

QString szamlaszamSzoveg(int tomb, const QString& ev, qint64 szam) {
    return (tomb == 0 ? QStringLiteral("SZ/") : QStringLiteral("ST/")) + ev + QLatin1Char('/') +
           QStringLiteral("%1").arg(szam, 5, 10, QLatin1Char('0'));
}

QString szamlaszamKioszt(db::Connection& conn, const SzamlaszamKeres& keres) {
    const QString ev = evSzoveg(keres.ev);
    db::Transaction tx(conn);
    // The invoice is claimed first, with an empty number that still counts as none: an invoice
    // that is missing or numbered already fails before a number is drawn, and the statement that
    // writes the number is prepared by then, so the block row below stays locked for that one
    // statement and the commit only. The block row is the first row other workstations wait for;
    // everything rolls back together when anything fails.
    const QString numberInvoice =
        QStringLiteral(
            "UPDATE SZLA SET SZLASZAM = ?, GEP = '1', szlatomb = ?, %1 WHERE AZON = ? AND "
            "TRIM(COALESCE(SZLASZAM, '')) = ''")
            .arg(db::rowVersionBump());
    if (conn.execute(numberInvoice, {QString(), keres.tomb, keres.szamla}) != 1) {
        const db::ResultSet szamla =
            conn.query(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {keres.szamla});
        if (szamla.recordCount() == 0)
            throw db::DbError(
                QStringLiteral("A sorszámozandó számla nem található (azonosító: %1).").arg(keres.szamla));
        throw db::DbError(
            QStringLiteral("A számla már sorszámot kapott: %1").arg(szamla.at(0, 0).toString().trimmed()));
    }
    const qint64 n = szamotVesz(conn, ev, keres);
    const QString szoveg = szamlaszamSzoveg(keres.tomb, ev, n);
    conn.execute(numberInvoice, {szoveg, keres.tomb, keres.szamla});

    if (keres.sztornozott > 0) {
        conn.execute(
            QStringLiteral("UPDATE SZLA SET STATUSZ = ?, %1 WHERE AZON = ?").arg(db::rowVersionBump()),
            {keres.szamla, keres.sztornozott});
        conn.execute(QStringLiteral("UPDATE d_dijeloiras SET DE_TIPUS = NULL, DE_SZLA = NULL, %1 "
                                    "WHERE DE_ID IN (SELECT SZS_DIJELOLEG FROM SZLASOR WHERE SZLA = ?)")
                         .arg(db::rowVersionBump()),
                     {keres.szamla});
    }
    tx.commit();
    return szoveg;
}

QStringList szamlaszamokFoglal(db::Connection& conn, const SzamlaszamKeres& keres, int darab) {
    QStringList szovegek;
    if (darab <= 0) return szovegek;
    const QString ev = evSzoveg(keres.ev);
    db::Transaction tx(conn);
    QList<qint64> szamok;
    for (int kiserlet = 0; kiserlet < 2 && szamok.isEmpty(); ++kiserlet) {
        // the row is locked by an update that leaves it as it is, then moved on past all the numbers
        const db::ResultSet sor = conn.query(
            QStringLiteral(
                "UPDATE SZLATOMB SET SZLASZAM = SZLASZAM WHERE EV = ? AND SZLATOMB = ? RETURNING SZLASZAM"),
            {ev, keres.tomb});
        if (sor.recordCount() > 0) {
            QVariant utolso = sor.at(0, 0);
            for (int i = 0; i < darab; ++i) {
                szamok << kovetkezo(utolso);
                utolso = szamok.last();
            }
            conn.execute(QStringLiteral("UPDATE SZLATOMB SET SZLASZAM = ? WHERE EV = ? AND SZLATOMB = ?"),
                         {szamok.last(), ev, keres.tomb});
            break;
        }
        QList<qint64> elsok{elsoSzam(conn, ev, keres)};
        while (elsok.size() < darab) elsok << kovetkezo(elsok.last());
        if (conn.execute(QStringLiteral("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES (?, ?, ?) "
                                        "ON CONFLICT (EV, SZLATOMB) DO NOTHING"),
                         {ev, keres.tomb, elsok.last()}) > 0)
            szamok = elsok;
    }
    if (szamok.isEmpty()) throw db::DbError(QStringLiteral("A számlatömb sorszáma nem foglalható le."));
    tx.commit();
    for (qint64 n : szamok) szovegek << szamlaszamSzoveg(keres.tomb, ev, n);
    return szovegek;
}

QString SzamlaszamKioszt(const InvoiceHandover& atadas, qint32 kezdoSzam, qint32 tomb) {
    SzamlaszamKeres keres;
    keres.ev = atadas.invoiceList;
    keres.szamla = atadas.invoice;
    keres.sztornozott = atadas.credited;
    keres.kezdoSzam = kezdoSzam;
    keres.tomb = tomb;
    keres.evenkentUjra = atadas.numberedYearly;
    return szamlaszamKioszt(*atadas.conn, keres);
}

std::optional<SzamlaszamKeres> nyomtatasiSzamozas(db::Connection& conn, int szamla, int sztornozott,
                                                  bool masolat, bool evenkentUjra) {
    if (masolat) return std::nullopt;
    const db::ResultSet inv =
        conn.query(QStringLiteral("SELECT SZLASZAM, SZLATIP, SZKELT FROM SZLA WHERE AZON = ?"), {szamla});
    if (inv.recordCount() == 0 || !inv.at(0, 0).isNull()) return std::nullopt;
    SzamlaszamKeres k;
    const QDate kelt = inv.at(0, 2).toDate();
    k.ev = QString::number((kelt.isValid() ? kelt : clock::today()).year());
    k.szamla = szamla;
    k.sztornozott = sztornozott > 0 ? sztornozott : 0;
    k.tomb = legacy::toInt32(legacy::val(inv.at(0, 1).toString()));
    k.evenkentUjra = evenkentUjra;
    return k;
}

}  // namespace kelvora::invoicing
