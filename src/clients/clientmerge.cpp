#include "clients/clientmerge.h"

#include "common/procedures/auditlog.h"
#include "common/procedures/searchrestriction.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/textfunctions.h"

#include <QSet>

namespace kelvora::clients {

namespace {

const QString kMezok = QStringLiteral("UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, UGKOD");
const QString kElo = QStringLiteral("(torolt IS NULL OR torolt = 0)");

QString nevSorrend(const db::Dialect& d) {
    return d.orderByText(QStringLiteral("UGNEV"));
}

// The records that go with a client's contracts and must follow them to the kept client: the
// documents, the cheques, the payer list and the policy transfers, each where the database has it.
struct Hivatkozas {
    const char* tabla;
    const char* oszlop;
};
constexpr Hivatkozas kKovetoHivatkozasok[] = {
    {"D_IKTAT", "UGYFELKOD"},
    {"CSEKK_FEJ", "UGYFELKOD"},
    {"D_BefizetokOsszevontLista", "ugyfelid"},
    {"Örökítések", "ugkod"},
};

QString azonosito(const char* nev) {
    const QString n = QString::fromUtf8(nev);
    for (QChar c : n)
        if (c.unicode() > 127) return QLatin1Char('"') + n + QLatin1Char('"');
    return n;
}

}  // namespace

QStringList felsoListaMezok() {
    return {QStringLiteral("UGNEV"),  QStringLiteral("UGISZAM"), QStringLiteral("UGVAROS"),
            QStringLiteral("UGUTCA"), QStringLiteral("UGSZDAT"), QStringLiteral("UGKOD")};
}

QStringList jeloltListaMezok() {
    return QStringList{QStringLiteral("jel")} + felsoListaMezok();
}

db::ResultSet elokNevKezdettel(db::Connection& conn, const QString& prefix, int limit) {
    const db::Dialect& d = conn.dialect();
    // In the order of the folded name alone, so that the first rows come straight from its index;
    // the rows kept are shown in Hungarian order.
    QString sql = QStringLiteral("SELECT %1 FROM Ugyfel WHERE %2 AND %3 ORDER BY %4")
                      .arg(kMezok, d.textPrefix(db::IndexedColumn{QStringLiteral("UGNEV")}), kElo,
                           d.foldedOrder(db::IndexedColumn{QStringLiteral("UGNEV")}));
    QVariantList p = db::Dialect::prefixBounds(prefix);
    if (limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        p << limit;
    }
    return magyarRendezve(conn.query(sql, p), QStringLiteral("UGNEV"));
}

db::ResultSet jeloltek(db::Connection& conn, int kod, const QString& nev, GyujtesiSzabaly szabaly,
                       const QString& nevKezdet) {
    const db::Dialect& d = conn.dialect();
    QString feltetel;
    QVariantList p;
    switch (szabaly) {
        case GyujtesiSzabaly::AzonosNev:
            feltetel = d.textPrefix(db::IndexedColumn{QStringLiteral("UGNEV")});
            p = db::Dialect::prefixBounds(nev);
            break;
        case GyujtesiSzabaly::HasonloNev:
            // DIFFERENCE above 3 is DIFFERENCE 4: the two SOUNDEX codes agree in all four places,
            // and a name without a letter (empty code) agrees with nothing. Comparing the codes is
            // that rule, and it finds the rows through the index on the name's code.
            if (db::soundexCode(nev).isEmpty()) return {};
            feltetel = d.soundex(db::IndexedColumn{QStringLiteral("UGNEV")}) + QStringLiteral(" = ?");
            p << db::soundexCode(nev);
            break;
        case GyujtesiSzabaly::NevKezdet:
            if (nevKezdet.isEmpty()) return {};
            feltetel = d.textPrefix(db::IndexedColumn{QStringLiteral("UGNEV")});
            p = db::Dialect::prefixBounds(nevKezdet);
            break;
    }
    p << kod;
    return conn.query(
        QStringLiteral("SELECT '' AS jel, %1 FROM Ugyfel WHERE %2 AND %3 AND UGKOD <> ? "
                       "ORDER BY %4, UGISZAM, %5, %6")
            .arg(kMezok, feltetel, kElo, nevSorrend(d), d.orderByText(QStringLiteral("UGVAROS")),
                 d.orderByText(QStringLiteral("UGUTCA"))),
        p);
}

QString osszevonasKerdes(const QString& leiras) {
    return QStringLiteral("Az adatbázisban csak a felső táblázatban kiválasztott ügyfél (") + leiras +
           QStringLiteral(
               ") fog megmaradni, az alső táblázatban kijelölt ügyfelek szerződései az ő kódjára lesznek "
               "áttéve. Biztosan ezt akarja?");
}

int ugyfelekOsszevonasa(db::Connection& conn, int megtartott, const QList<int>& osszevonandok,
                        const QString& felhasznalo, const QVariant& felhasznaloKod) {
    // The kept client is read in the transaction that moves the contracts onto it, which the server
    // refuses and runs again when another workstation merged it away meanwhile: the contracts would
    // otherwise end on a deleted client.
    return db::repeatable(conn, [&] {
        const db::ResultSet kept = conn.query(
            QStringLiteral("SELECT COALESCE(torolt, 0) FROM Ugyfel WHERE UGKOD = ?"), {megtartott});
        if (kept.recordCount() == 0 || kept.at(0, 0).toInt() != 0)
            throw db::DbError(
                QStringLiteral("A megtartandó ügyfél (kódja: %1) már nem szerepel az élő ügyfelek között, az "
                               "összevonás nem történt meg.")
                    .arg(megtartott));

        QList<std::pair<QString, QString>> kovetok;
        for (const Hivatkozas& h : kKovetoHivatkozasok)
            if (conn.hasTable(QString::fromUtf8(h.tabla)) &&
                conn.hasColumn(QString::fromUtf8(h.tabla), QString::fromUtf8(h.oszlop)))
                kovetok.append({azonosito(h.tabla), azonosito(h.oszlop)});

        QSet<int> lattuk;
        QStringList osszevontak;
        for (int d : osszevonandok) {
            if (d == megtartott || lattuk.contains(d)) continue;
            lattuk.insert(d);
            const int elo =
                conn.execute(QStringLiteral("UPDATE Ugyfel SET torolt = 1, %1 WHERE UGKOD = ? AND %2")
                                 .arg(db::rowVersionBump(), kElo),
                             {d});
            if (elo == 0) continue;  // no such client, or merged already
            conn.execute(QStringLiteral("UPDATE szerzek SET SZERZODO = ?, %1 WHERE SZERZODO = ?")
                             .arg(db::rowVersionBump()),
                         {megtartott, d});
            conn.execute(QStringLiteral("UPDATE szerzek SET BIZTOTT = ?, %1 WHERE BIZTOTT = ?")
                             .arg(db::rowVersionBump()),
                         {megtartott, d});
            for (const auto& k : kovetok)
                conn.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(k.first, k.second),
                             {megtartott, d});
            osszevontak << QString::number(d);
        }
        if (!osszevontak.isEmpty()) {
            naploSorIr(
                conn, felhasznalo, felhasznaloKod,
                QStringLiteral("Ügyfélpártalanítás: a(z) %1 kódú ügyfél megmaradt, összevonva vele: %2")
                    .arg(megtartott)
                    .arg(osszevontak.join(QStringLiteral(", "))));
        }
        return int(osszevontak.size());
    });
}

}  // namespace kelvora::clients
