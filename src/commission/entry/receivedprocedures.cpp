#include "commission/entry/receivedprocedures.h"

#include "commission/entry/entryjobs.h"
#include "commission/entry/keyvalues.h"
#include "commission/entry/recalculation.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QDate>

namespace kelvora::commission {

namespace {
// A date position: a date value, or a date text ("yyyy.mm.dd" and the other accepted forms).
QVariant datumErtek(const QVariant& v, const char* oszlop) {
    if (isBlankValue(v)) return nullOf(QMetaType::QDate);
    if (v.metaType().id() == QMetaType::QDate) return v;
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const std::optional<QDate> d = legacy::parseDate(v.toString().left(10));
    if (!d)
        throw db::DbError(QStringLiteral("A(z) %1 mezőbe nem dátum érkezett: %2")
                              .arg(QString::fromUtf8(oszlop), v.toString()));
    return *d;
}

// A number position: a number, or a field's text read by the entry's number rule.
QVariant szamErtek(const QVariant& v) {
    if (isBlankValue(v)) return nullOf(QMetaType::Double);
    if (v.metaType().id() == QMetaType::QString) return mezoSzam(v.toString());
    return v.toDouble();
}

QVariant egeszErtek(const QVariant& v) {
    if (isBlankValue(v)) return nullOf(QMetaType::LongLong);
    if (v.metaType().id() == QMetaType::QString) return qlonglong(mezoSzam(v.toString()));
    return v.toLongLong();
}

QVariant szovegErtek(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return nullOf(QMetaType::QString);
    return v.toString();
}

enum class Fajta { Egesz, Szam, Szoveg, Datum };
struct Pozicio {
    const char* oszlop;
    Fajta fajta;
};
// Position n (1-based) fills column n of this table.
const Pozicio kPoziciok[] = {
    {"MODKOD", Fajta::Egesz},     {"KTVSZAM", Fajta::Szoveg}, {"EVESDIJ", Fajta::Szam},
    {"SZAZALEK", Fajta::Szam},    {"OSSZEG", Fajta::Szam},    {"TERHKEZD", Fajta::Datum},
    {"TERHVEGE", Fajta::Datum},   {"SZAMFDAT", Fajta::Datum}, {"KOTOTTE", Fajta::Egesz},
    {"KIFIZETVE", Fajta::Egesz},  {"KIFIZDAT", Fajta::Datum}, {"BIZTOSITO", Fajta::Egesz},
    {"ELETMKOD", Fajta::Szoveg},  {"JUTTIPUS", Fajta::Egesz}, {"JUTALAP", Fajta::Szam},
    {"AJSZAM", Fajta::Szoveg},    {"ROGZUI", Fajta::Egesz},   {"SzerződésSorszáma", Fajta::Egesz},
    {"Type", Fajta::Egesz},       {"JutOka", Fajta::Egesz},   {"SzlasorID", Fajta::Egesz},
    {"B_KtvSzam", Fajta::Szoveg}, {"FlottaID", Fajta::Egesz},
};
constexpr int kPozicioSzam = int(sizeof(kPoziciok) / sizeof(kPoziciok[0]));
static_assert(kPozicioSzam == 23);

QStringList poziciokNevei() {
    QStringList out;
    for (const Pozicio& p : kPoziciok) out << QLatin1Char('@') + QString::fromUtf8(p.oszlop);
    return out;
}

// The jutprinc columns of the positions, quoted for a statement.
const QStringList& quotedColumns() {
    static const QStringList cols = [] {
        QStringList out;
        for (const Pozicio& p : kPoziciok) out << db::Schema::quoteIdent(QString::fromUtf8(p.oszlop));
        return out;
    }();
    return cols;
}

// The insert of one received-commission row, its columns in position order.
const QString& jutPrincInsertSql() {
    static const QString sql = [] {
        QStringList jelek;
        for (int i = 0; i < kPozicioSzam; ++i) jelek << QStringLiteral("?");
        // The new row's Sorszám comes back as the result's one row, for callers that point at the row.
        return QStringLiteral("INSERT INTO jutprinc (%1) VALUES (%2) RETURNING \"Sorszám\"")
            .arg(quotedColumns().join(QStringLiteral(", ")), jelek.join(QStringLiteral(", ")));
    }();
    return sql;
}

// The column values of the 23 positions, each converted to its column's kind (a field's text read
// as the entry reads numbers, a date text as a date).
QVariantList oszlopErtekek(const QVariantList& args) {
    QVariantList ertekek;
    ertekek.reserve(kPozicioSzam);
    for (int i = 0; i < kPozicioSzam; ++i) {
        const Pozicio& p = kPoziciok[i];
        const QVariant& v = args.value(i);
        switch (p.fajta) {
            case Fajta::Egesz:
                ertekek << egeszErtek(v);
                break;
            case Fajta::Szam:
                ertekek << szamErtek(v);
                break;
            case Fajta::Szoveg:
                ertekek << szovegErtek(v);
                break;
            case Fajta::Datum:
                ertekek << datumErtek(v, p.oszlop);
                break;
        }
    }
    return ertekek;
}

// D_JutPrinc_insert: one received-commission row from its 23 positions; gives the row's Sorszám.
db::ResultSet jutPrincInsert(db::Connection& conn, QVariantList& args) {
    return conn.query(jutPrincInsertSql(), oszlopErtekek(args));
}

// D_utasJutalekInsert: the received commission of the travel insurer's contracts (insurers whose
// main insurer is EUB), recorded in one go. Every live contract of theirs that is not a fleet and
// has no received-commission row yet gets one binding-commission row through D_JutPrinc_insert's
// positions: the whole annual premium as the base, the mode's binding key, the amount rounded, the
// period from the start to the expiry (the start again when there is none), recorded today under
// the contract's first agent. Contracts whose mode has no binding key are left for hand entry. The
// batch takes no parameters, so the recording user stays empty. All rows or none, one batch at a
// time; the schema's unique key holds one such row per contract and period.
db::ResultSet utasJutalekInsert(db::Connection& conn, QVariantList&) {
    // The contracts still without a row are read under the batch's lock: a second workstation
    // starting the batch waits for the first and then finds the rows it stored.
    db::JobTransaction tx(conn, kTravelCommissionJob);
    const db::ResultSet sz = conn.query(
        QStringLiteral(
            "SELECT S.\"Szerződéssorszám\", S.MODOZAT, S.KTVSZAM, S.EDIJ, S.KEZDET, S.\"Lejár\", S.UZKOTO1, "
            "S.BIZTOSIT, S.ELETEVFU, S.AJSZAM, M.MODJUTKPRI FROM Szerzek S "
            "JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT JOIN Modozat M ON M.ModKod = S.MODOZAT "
            "WHERE %1 AND S.storno IS NULL AND S.KEZDET IS NOT NULL "
            "AND COALESCE(S.flotta, 0) <> 1 AND M.MODJUTKPRI IS NOT NULL "
            "AND NOT EXISTS (SELECT 1 FROM jutprinc P WHERE P.\"SzerződésSorszáma\" = "
            "S.\"Szerződéssorszám\") "
            "ORDER BY S.\"Szerződéssorszám\"")
            .arg(conn.dialect().textEquals(QStringLiteral("B.\"Főbiztosító\""))),
        {QStringLiteral("EUB")});
    const QDate ma = clock::today();
    for (const QVector<QVariant>& r : sz.rows()) {
        const double edij = r.value(3).toDouble();
        const double kulcs = r.value(10).toDouble();
        const QVariant lejar = isBlankValue(r.value(5)) ? r.value(4) : r.value(5);
        QVariantList p{r.value(1),
                       r.value(2),
                       r.value(3),
                       kulcs,
                       legacy::roundMoney(edij * kulcs / 100, 0),
                       r.value(4),
                       lejar,
                       ma,
                       r.value(6),
                       0,
                       nullOf(QMetaType::QDate),
                       r.value(7),
                       r.value(8),
                       1,
                       edij,
                       r.value(9),
                       nullOf(QMetaType::LongLong),
                       r.value(0),
                       0,
                       201,
                       nullOf(QMetaType::LongLong),
                       r.value(2),
                       nullOf(QMetaType::LongLong)};
        jutPrincInsert(conn, p);
    }
    tx.commit();
    return {};
}

// FolyószalKönyvelés: one entry on an agent's current account under the type given, stamped with
// the server's time and the user. The entry takes the insurer of the agent's latest listed entry of
// that type (one whose insurer exists, so that the new entry is listed beside them), and the latest closing
// period, so that the next closing's statement counts it.
db::ResultSet folyoszlaKonyveles(db::Connection& conn, QVariantList& args) {
    const QVariant uk = egeszErtek(args.value(0));
    if (uk.isNull()) throw db::DbError(QStringLiteral("Nincs megadva az üzletkötő."));
    const QString tipus = args.value(5).toString();
    const QVariant biztosito = conn.scalar(
        QStringLiteral(
            "SELECT F.\"Biztosító\" FROM \"ÜKFolyószla\" F JOIN Biztosit B ON B.BiztKod = F.\"Biztosító\" "
            "WHERE F.\"ÜkKódja\" = ? AND F.Tipus = ? ORDER BY F.\"Sorszám\" DESC LIMIT 1"),
        {uk, tipus});
    QVariant zaras = nullOf(QMetaType::LongLong);
    if (conn.hasTable(QStringLiteral("D_Zaras_idoszakok")))
        zaras = conn.scalar(QStringLiteral("SELECT MAX(Zaras_ID) FROM D_Zaras_idoszakok"));
    conn.execute(
        QStringLiteral("INSERT INTO \"ÜKFolyószla\" (\"ÜkKódja\", \"Biztosító\", \"Jogcím\", \"Összeg\", "
                       "\"Megjegyzés\", \"UtolsóMódosító\", Tipus, \"Rögzítve\", zaras_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, %1, ?)")
            .arg(conn.dialect().now()),
        {uk, biztosito.isValid() ? biztosito : nullOf(QMetaType::LongLong), szovegErtek(args.value(1)),
         szamErtek(args.value(2)), szovegErtek(args.value(3)), szovegErtek(args.value(4)), tipus,
         zaras.isValid() ? zaras : nullOf(QMetaType::LongLong)});
    return {};
}
}  // namespace

const QStringList& receivedCommissionColumns() {
    static const QStringList cols = [] {
        QStringList out;
        for (const Pozicio& p : kPoziciok) out << QString::fromUtf8(p.oszlop);
        return out;
    }();
    return cols;
}

ReceivedCommissionBatch::ReceivedCommissionBatch(db::Connection& conn)
    : rows_(conn, QStringLiteral("jutprinc"), quotedColumns(), QStringLiteral("\"Sorszám\"")) {}

void ReceivedCommissionBatch::add(const QVariantList& positions) {
    if (positions.size() != kPozicioSzam)
        throw db::DbError(
            QStringLiteral("A(z) D_JutPrinc_insert eljárás %1 paramétert vár, a hívás %2 értéket "
                           "adott meg.")
                .arg(kPozicioSzam)
                .arg(positions.size()));
    rows_.add(oszlopErtekek(positions));
}

void registerReceivedCommissionProcedures() {
    db::Procedures::define(QStringLiteral("D_JutPrinc_insert"), poziciokNevei(), jutPrincInsert);
    db::Procedures::define(
        QStringLiteral("FolyószalKönyvelés"),
        {QStringLiteral("@UkKod"), QStringLiteral("@Jogcim"), QStringLiteral("@Osszeg"),
         QStringLiteral("@Megjegyzes"), QStringLiteral("@Felhasznalo"), QStringLiteral("@Tipus")},
        folyoszlaKonyveles);
    db::Procedures::define(QStringLiteral("D_utasJutalekInsert"), {}, utasJutalekInsert);
}

}  // namespace kelvora::commission
