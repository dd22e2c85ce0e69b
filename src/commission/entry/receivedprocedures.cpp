#include "commission/entry/receivedprocedures.h"

#include "commission/entry/recalculation.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"

#include <QDate>

namespace kelvora::commission {

namespace {
bool ures(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

QVariant nullOf(QMetaType::Type t) {
    return QVariant(QMetaType(t));
}

// A date position: a date value, or a date text ("yyyy.mm.dd" and the other accepted forms).
QVariant datumErtek(const QVariant& v, const QString& oszlop) {
    if (ures(v)) return nullOf(QMetaType::QDate);
    if (v.metaType().id() == QMetaType::QDate) return v;
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const std::optional<QDate> d = legacy::parseDate(v.toString().left(10));
    if (!d)
        throw db::DbError(QStringLiteral("A(z) %1 mezőbe nem dátum érkezett: %2").arg(oszlop, v.toString()));
    return *d;
}

// A number position: a number, or a field's text read by the entry's number rule.
QVariant szamErtek(const QVariant& v) {
    if (ures(v)) return nullOf(QMetaType::Double);
    if (v.metaType().id() == QMetaType::QString) return mezoSzam(v.toString());
    return v.toDouble();
}

QVariant egeszErtek(const QVariant& v) {
    if (ures(v)) return nullOf(QMetaType::LongLong);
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

// D_JutPrinc_insert: one received-commission row from its 23 positions, each converted to its
// column's kind (a field's text read as the entry reads numbers, a date text as a date).
db::ResultSet jutPrincInsert(db::Connection& conn, QVariantList& args) {
    QStringList oszlopok, jelek;
    QVariantList ertekek;
    for (int i = 0; i < kPozicioSzam; ++i) {
        const Pozicio& p = kPoziciok[i];
        const QString oszlop = QString::fromUtf8(p.oszlop);
        oszlopok << db::Schema::quoteIdent(oszlop);
        jelek << QStringLiteral("?");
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
                ertekek << datumErtek(v, oszlop);
                break;
        }
    }
    conn.execute(QStringLiteral("INSERT INTO jutprinc (%1) VALUES (%2)")
                     .arg(oszlopok.join(QStringLiteral(", ")), jelek.join(QStringLiteral(", "))),
                 ertekek);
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

void registerReceivedCommissionProcedures() {
    db::Procedures::define(QStringLiteral("D_JutPrinc_insert"), poziciokNevei(), jutPrincInsert);
    db::Procedures::define(
        QStringLiteral("FolyószalKönyvelés"),
        {QStringLiteral("@UkKod"), QStringLiteral("@Jogcim"), QStringLiteral("@Osszeg"),
         QStringLiteral("@Megjegyzes"), QStringLiteral("@Felhasznalo"), QStringLiteral("@Tipus")},
        folyoszlaKonyveles);
}

}  // namespace kelvora::commission
