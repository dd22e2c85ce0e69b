/*
 * Prepares, checks and stores a commission correction booked by hand on one contract. The
 * contract, its agent rows and a proposed period are read from the database; the recalculation and
 * the check then work on the field texts alone. keziKonyvelesHiba() belongs before
 * keziKonyvelesRogzit(), because the parameter builders convert the texts without refusing any of
 * them. Both parameter lists come from the same KeziKonyveles, which keeps the commission item and
 * the account entry in step.
 */
#include "commission/booking/manualbooking.h"

#include "commission/entry/entryrecord.h"
#include "commission/entry/recalculation.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/valuetext.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/repeatable.h"
#include "masterdata/agentsearch.h"

#include <cmath>

namespace kelvora::commission::booking {

namespace {

// A key read as 12.0 gives "12", without a decimal part; a blank one gives an empty text, not "0".
QString wholeText(const QVariant& v) {
    if (isBlankValue(v)) return {};
    return QString::number(v.toLongLong());
}

// The four columns of an agent row from a result of Uzkot rows.
QVector<QVector<QVariant>> sorokUzkotbol(const db::ResultSet& rs, bool nevElol) {
    QVector<QVector<QVariant>> out;
    // Found by name, because the queries that feed this need not have the same column order.
    const int nev = rs.fieldIndex(QStringLiteral("UKNEV"));
    const int kod = rs.fieldIndex(QStringLiteral("ÜkKódRégi"));
    const int kulcs = rs.fieldIndex(QStringLiteral("UKKOD"));
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString n = plainText(rs.at(i, nev));
        const QString k = plainText(rs.at(i, kod));
        const QString elso = nevElol ? n : k;
        if (elso.isEmpty()) continue;
        out.append({elso, nevElol ? k : n, wholeText(rs.at(i, kulcs)), n});
    }
    return out;
}

// A date field's text as the procedures take it: a date, or null for an empty text.
QVariant datumParameter(const QString& t) {
    // An empty text gives a null that still has the date type. An unreadable one gives an invalid
    // date instead, a case keziKonyvelesHiba() reports beforehand.
    if (t.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    return legacy::parseDate(t).value_or(QDate());
}

}  // namespace

// Takes the serial as a number or as text, so " 1205 " finds contract 1205. A blank or non-numeric
// value gives nothing without a query.
std::optional<KonyvelendoSzerzodes> szerzodesBetolt(db::Connection& conn, const QVariant& sorszam) {
    if (isBlankValue(sorszam)) return std::nullopt;
    bool ok = false;
    const qlonglong kulcs = sorszam.toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT \"Szerződéssorszám\", KTVSZAM, EDIJ, modozat, UZKOTO1, biztosit FROM szerzek "
                       "WHERE \"Szerződéssorszám\" = ?"),
        {kulcs});
    if (rs.recordCount() == 0) return std::nullopt;
    KonyvelendoSzerzodes sz;
    // Read by position, so these numbers must follow the order of the SELECT list.
    sz.sorszam = rs.at(0, 0);
    sz.kotvenyszam = plainText(rs.at(0, 1));
    sz.evesDij = rs.at(0, 2).toDouble();
    sz.modozat = rs.at(0, 3);
    sz.elsoUzletkoto = rs.at(0, 4);
    sz.biztosito = rs.at(0, 5);
    return sz;
}

QVector<QVector<QVariant>> uzletkotoSorok(db::Connection& conn, const QString& elotag, bool nevElol) {
    return sorokUzkotbol(masterdata::ukKeresoListaLekerdez(conn, elotag, nevElol, true), nevElol);
}

QVector<QVector<QVariant>> elsoUzletkotoSor(db::Connection& conn, const QVariant& ukkod, bool nevElol) {
    if (isBlankValue(ukkod) || ukkod.toLongLong() <= 0) return {};
    return sorokUzkotbol(
        conn.query(QStringLiteral("SELECT UKNEV, UKKOD, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD = ?"),
                   {ukkod.toLongLong()}),
        nevElol);
}

// The new period starts on the last end day itself, not the day after. With 366 days added, 1
// January of a leap year leads to the next 1 January, and that of an ordinary year to 2 January.
Idoszak javasoltIdoszak(db::Connection& conn, const QVariant& sorszam, const QDate& ma) {
    const QDate utolso = legutobbiIdoszakVege(conn, sorszam);
    const QDate kezdete = utolso.isValid() ? utolso : ma;
    return {kezdete, kezdete.addDays(366)};
}

// The end is worked out before the base is replaced. With base 50000, premium 100000, percent 10
// and amount 7500, the end is the start plus 182 days (182.5 rounded down) and the base becomes
// 75000; a second run would then add 273 days. A zero premium or an unreadable start leaves the
// end alone, and a zero percent leaves the base alone.
Szamolas jutalekAlapIdoszakSzamol(Szamolas m, const QString& evesDij, const QString& szazalek,
                                  const QString& osszeg, const QDate& ma) {
    if (m.terhKezd.trimmed().isEmpty()) m.terhKezd = legacy::dateText(ma);
    const std::optional<QDate> kezdete = legacy::parseDate(m.terhKezd);
    const double dij = mezoSzam(evesDij);
    if (dij != 0 && kezdete) {
        const double napok = std::floor(mezoSzam(m.jutAlap) / dij * 365);
        m.terhVege = legacy::dateText(kezdete->addDays(qint64(napok)));
    }
    const double kulcs = mezoSzam(szazalek);
    if (kulcs != 0) m.jutAlap = QString::number(qint64(std::floor(mezoSzam(osszeg) / kulcs * 100 + 0.5)));
    return m;
}

// Only zero is refused as an amount, so a negative correction passes. The start is checked before
// the end, and the first problem found is the one returned.
std::optional<QString> keziKonyvelesHiba(const KeziKonyveles& k) {
    if (isBlankValue(k.szerzodes.sorszam)) return QStringLiteral("Válassza ki a szerződést!");
    if (isBlankValue(k.uzletkoto)) return QStringLiteral("Válassza ki az üzletkötőt!");
    if (mezoSzam(k.osszeg) == 0) return QStringLiteral("Adja meg a jutalék összegét!");
    for (const QString* d : {&k.terhKezd, &k.terhVege}) {
        if (d->trimmed().isEmpty()) return QStringLiteral("Adja meg a jutalék időszakát!");
        if (!legacy::parseDate(*d)) return QStringLiteral("Nem jó dátumot adott meg");
    }
    return std::nullopt;
}

QString konyvelesSzoveg(const QString& kotvenyszam) {
    return QStringLiteral("A(z) ") + kotvenyszam +
           QStringLiteral(" kötvényszámú kötvényre kézi jutalékkönyvelés.");
}

// The procedure reads these by position, so the order is fixed. The kind is sent as 1 or 2; the
// procedure adds 2 when it ties the item to a closing, storing 3 or 4.
QVariantList keziJutKonyvelesParameterek(const KeziKonyveles& k) {
    return {
        k.uzletkoto,
        k.szerzodes.modozat,
        k.kotvenyszam,
        k.szerzodes.evesDij,
        mezoSzam(k.szazalek),
        mezoSzam(k.osszeg),
        datumParameter(k.terhKezd),
        datumParameter(k.terhVege),
        k.ma,
        true,
        k.szerzodes.elsoUzletkoto.isNull() ? QVariant(0) : QVariant(k.szerzodes.elsoUzletkoto.toLongLong()),
        k.kotesi ? 1 : 2,
        0,
        mezoSzam(k.jutAlap),
        0,
        k.felhasznalo,
        k.szerzodes.sorszam,
        k.zaras == 1 ? 1 : 0};
}

// The last value is the same closing choice the item gets. If the latest closing is 40, choice 0
// stamps the item 40 and this entry 39; choice 1 leaves the item without a closing and stamps this
// entry 40.
QVariantList konyvelesSzamlaraParameterek(const KeziKonyveles& k) {
    return {k.uzletkoto,   k.szerzodes.biztosito, 3, mezoSzam(k.osszeg), konyvelesSzoveg(k.kotvenyszam), k.ma,
            k.felhasznalo, k.zaras == 1 ? 1 : 0};
}

// The lambda can run more than once, so it should hold only database work that depends on k, and
// both calls must stay inside it.
void keziKonyvelesRogzit(db::Connection& conn, const KeziKonyveles& k) {
    // the item joins the latest closing as read: a closing stored meanwhile runs it again
    db::repeatable(conn, [&] {
        db::Procedures::call(conn, QStringLiteral("KéziJutKönyvelés"), keziJutKonyvelesParameterek(k));
        db::Procedures::call(conn, QStringLiteral("KonyvelesSzamlara"), konyvelesSzamlaraParameterek(k));
    });
}

}  // namespace kelvora::commission::booking
