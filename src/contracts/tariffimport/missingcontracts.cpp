/*
 * Builds the list of in-force rows or Brokka offers that have no matching contract, and describes
 * the grid that shows it. hianyzoSzerzodesek picks one of two queries by the insurer filter; both
 * return the same ten fields in the same order, which the headings, field names and widths follow
 * by position. In-force rows are matched by policy number, Brokka offers by proposal number, where
 * some insurers' contracts are first brought to the form their files use. hianyListaSorszam later
 * turns a chosen row back into a prefixed number, so it depends on the same column order.
 */
#include "contracts/tariffimport/missingcontracts.h"

#include "common/rules/numberinput.h"

#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::contracts {

namespace {
// The most rows the in-force list returns, and the most the compulsory part of the Brokka list
// returns; the casco part has no limit.
constexpr int kSorKorlat = 1000;
}  // namespace

// With insurer 110, "12345" becomes "0000012345" and a number of 10 or more characters stays
// whole. With insurer 105 and a length of 6, "ABC123456" becomes "123456", while a number shorter
// than the length is returned unchanged. A change here has to be made in ajanlatszamFormaSql as
// well.
QString ajanlatszamForma(const QString& ajszam, int biztosit, int brokkaHossz) {
    switch (biztosit) {
        case 108:
        case 128:
            return ajszam.left(8);
        case 110:
            return ajszam.size() >= 10 ? ajszam : QString(10 - ajszam.size(), QLatin1Char('0')) + ajszam;
        case 105:
            return ajszam.size() >= brokkaHossz ? ajszam.right(brokkaHossz) : ajszam;
        default:
            return ajszam;
    }
}

// The padding cuts a string of ten zeros and the number from position LENGTH + 1: for "12345" that
// is position 6 of 15 characters, which leaves 10. The first expression is repeated many times in
// the text, so it must be a column or a literal, not a "?" that would need one bound value for
// each occurrence.
QString ajanlatszamFormaSql(const QString& a, const QString& b, const QString& n) {
    return QStringLiteral(
               "(CASE WHEN %2 IN (108, 128) THEN SUBSTR(%1, 1, 8) "
               "WHEN %2 = 110 THEN (CASE WHEN LENGTH(%1) >= 10 THEN %1 ELSE SUBSTR('0000000000' || %1, "
               "LENGTH(%1) + 1) END) "
               "WHEN %2 = 105 THEN (CASE WHEN LENGTH(%1) >= %3 THEN SUBSTR(%1, LENGTH(%1) - %3 + 1) ELSE %1 "
               "END) "
               "ELSE %1 END)")
        .arg(a, b, n);
}

const QStringList& hianyListaFejlecek() {
    static const QStringList h{QStringLiteral("Kötvényszám"), QStringLiteral("Ajánlatszám"),
                               QStringLiteral("Szerződő"),    QStringLiteral("Szerz szül"),
                               QStringLiteral("Rendszám"),    QStringLiteral("Éves díj"),
                               QStringLiteral("Biztosító"),   QStringLiteral("Szerződő címe"),
                               QStringLiteral("Módozat"),     QStringLiteral("Kezdet")};
    return h;
}

// These names are the column aliases of both list queries, in the order of their SELECT lists. A
// column added or moved has to change here, in the headings, in the widths and in both queries
// together.
const QStringList& hianyListaMezok() {
    static const QStringList m{QStringLiteral("ktvszam"),      QStringLiteral("ajanlatszam"),
                               QStringLiteral("szerzodoneve"), QStringLiteral("szuldat"),
                               QStringLiteral("rendszam"),     QStringLiteral("evesdij"),
                               QStringLiteral("fobiztkod"),    QStringLiteral("SzerzodoCime"),
                               QStringLiteral("modozat"),      QStringLiteral("szerzkezdet")};
    return m;
}

const QList<int>& hianyListaSzelessegek() {
    static const QList<int> w{1040, 1040, 2000, 960, 945, 1125, 960, 3000, 1200, 1200};
    return w;
}

// The dialect supplies the ordering expression, because names with accents are not sorted alike by
// every database.
db::ResultSet hianyListaFobiztositok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT ID, \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE tipus = 0 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

namespace {

// Lists the in-force rows without a contract. The query marks each row instead of filtering it,
// and the loop below drops the marked ones until the list is full or the table is used up.
db::ResultSet allomanyLista(db::Connection& conn, const MissingFilter& sz) {
    const db::Dialect& d = conn.dialect();
    const bool biztosito = !sz.fobiztosito.isNull();
    // A condition that is always true, so that the WHERE clause stays valid when no filter is set.
    QStringList feltetel{QStringLiteral("1 = 1")};
    QVariantList p;
    if (biztosito) {
        feltetel << QStringLiteral("a.fobiztkod = ?");
        // The bound values must be added in the same order as their conditions, because the
        // placeholders are filled by position.
        p << sz.fobiztosito.toInt();
    }
    if (!sz.nev.isEmpty()) {
        feltetel << d.textPrefix(db::IndexedColumn{QStringLiteral("szerzodoneve"), QStringLiteral("a")});
        // an apostrophe typed in the name is the one the stored names carry
        p << db::Dialect::prefixBounds(AposztrofCserel(sz.nev));
    }
    if (!sz.torolt) feltetel << QStringLiteral("a.torlesdatum IS NULL");
    // without an insurer a mode without a name shows nothing, with one the code and "()"
    const QString modozat =
        biztosito ? QStringLiteral("COALESCE(a.modozatkod, '') || '(' || COALESCE(a.modozatneve, '') || ')'")
                  : QStringLiteral(
                        "CASE WHEN a.modozatneve IS NULL THEN '' ELSE COALESCE(a.modozatkod, '') || "
                        "'(' || a.modozatneve || ')' END");
    // The rows are read in name order, each marked when a contract carries its policy number (one
    // look-up in that number's index per row), as many as fill the list: a first part, then more.
    const QString sql =
        QStringLiteral(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM szerzek s WHERE %1 = %2) THEN 1 ELSE 0 END AS "
            "rogzitett, a.ktvszam, a.ajanlatszam, a.szerzodoneve, a.szerzszuldat AS szuldat, a.rendszam, "
            "a.evesdij, f.\"BiztosítóNeve\" AS fobiztkod, COALESCE(a.szerzirszam, '') || ' ' || "
            "COALESCE(a.szerzvaros, '') || ', ' || COALESCE(a.szerzutca, '') AS SzerzodoCime, %3 AS "
            "modozat, a.szerzkezdet FROM allomany a LEFT JOIN \"főbiztosító\" f ON f.ID = a.fobiztkod "
            "WHERE %4 ORDER BY %5, a.ktvszam")
            .arg(d.fold(db::IndexedColumn{QStringLiteral("KTVSZAM"), QStringLiteral("s")}),
                 d.fold(db::IndexedColumn{QStringLiteral("ktvszam"), QStringLiteral("a")}), modozat,
                 feltetel.join(QStringLiteral(" AND ")), d.orderByText(QStringLiteral("a.szerzodoneve")));
    // Each round runs the query again from the start with a larger limit: 4000 rows, then 32000,
    // then 256000. The rows are therefore collected afresh each time; keeping those of the round
    // before would list them twice.
    for (int korlat = 4 * kSorKorlat;; korlat *= 8) {
        const db::ResultSet rs = conn.query(sql + QStringLiteral(" LIMIT %1").arg(korlat), p);
        QVector<QVector<QVariant>> sorok;
        for (const auto& r : rs.rows()) {
            // Column 0 is the mark "rogzitett"; it is cut from the rows here and from the fields
            // below, so that column 0 of the result is the policy number.
            if (r.value(0).toInt() != 0) continue;
            sorok.append(r.mid(1));
            if (sorok.size() == kSorKorlat) break;
        }
        // Fewer rows than the limit means the query has no more to give, so a short or even empty
        // list is final.
        if (sorok.size() == kSorKorlat || rs.recordCount() < korlat)
            return db::ResultSet(rs.fields().mid(1), sorok);
    }
}

// The proposal numbers of the contracts of the insurers with their own number forms, in the form
// the Brokka numbers of column `szam` are compared with: built once per list, not per row. For
// insurer 105 (its last characters, as many as the Brokka number has) each length a Brokka number
// of that column has gives its own form; a form of another length cannot equal the number.
QString kulonlegesSzamok(const db::Dialect& d, const QString& szam) {
    // Besides skipping blank numbers, this keeps NULL out of the subquery: a single NULL inside
    // NOT IN would make the condition fail to be true for every offer, and the Brokka list would
    // come out empty. It also stops an empty number of insurer 110 from turning into ten zeros.
    const QString van = QStringLiteral("s.ajszam IS NOT NULL AND TRIM(s.ajszam) <> ''");
    // The first half passes "0" as the length, which is not used there because insurer 105 is not
    // among its rows. In the second half, Brokka numbers of 6 and 8 characters make "ABC123456"
    // give both "123456" and "BC123456". Duplicates from UNION ALL do no harm, since only
    // membership is tested.
    return QStringLiteral(
               "SELECT %1 FROM szerzek s WHERE s.biztosit IN (108, 110, 128) AND %2 UNION ALL "
               "SELECT %3 FROM szerzek s, (SELECT DISTINCT LENGTH(%4) AS n FROM D_brokka WHERE %4 IS NOT "
               "NULL) h "
               "WHERE s.biztosit = 105 AND %2 AND LENGTH(s.ajszam) >= h.n")
        .arg(d.fold(ajanlatszamFormaSql(QStringLiteral("s.ajszam"), QStringLiteral("s.biztosit"),
                                        QStringLiteral("0"))),
             van,
             d.fold(ajanlatszamFormaSql(QStringLiteral("s.ajszam"), QStringLiteral("s.biztosit"),
                                        QStringLiteral("h.n"))),
             szam);
}

// One part of the Brokka list: the offers of one kind whose number no contract carries as its
// proposal number (contracts of the insurers with their own number forms compared in that form).
QString brokkaResz(const db::Dialect& d, const char* szam, const char* dij, const char* bizt,
                   const char* modozat, const char* kezdet, bool korlat) {
    // The column names and the mode are written straight into the SQL text, so they must be fixed
    // names from the code, as in brokkaLista, and not typed input.
    const QString b = QStringLiteral("b.") + QString::fromLatin1(szam);
    // Offers with a number of four characters or fewer, or with none, are left out. The plate is
    // put together from its first three and last three characters, so "ABC-123" becomes "ABC123".
    // Contracts without an insurer are compared by the whole number, together with those outside
    // the four special insurers. The outer SELECT keeps the ordering and the limit inside this
    // part when the parts are joined.
    return QStringLiteral(
               "SELECT * FROM (SELECT %1 AS ktvszam, %1 AS ajanlatszam, b.neve AS szerzodoneve, b.szuldat, "
               "SUBSTR(b.jfrsz, 1, 3) || SUBSTR(b.jfrsz, LENGTH(b.jfrsz) - 2) AS rendszam, b.%2 AS evesdij, "
               "b.%3 AS fobiztkod, COALESCE(b.irszam, '') || ' ' || COALESCE(b.helyseg, '') || ', ' || "
               "COALESCE(b.szerzodo_ktid_nev, '') || ' ' || COALESCE(b.hrsz, '') || ' ' || COALESCE(b.lph, "
               "'') || "
               "' ' || COALESCE(b.em, '') || ' ' || COALESCE(b.aj, '') AS SzerzodoCime, '%4' AS modozat, "
               "b.%5 AS "
               "szerzkezdet FROM D_brokka b WHERE LENGTH(%1) > 4 "
               "AND NOT EXISTS (SELECT 1 FROM szerzek s WHERE %6 = %7 AND TRIM(s.ajszam) <> '' AND "
               "(s.biztosit IS NULL OR s.biztosit NOT IN (105, 108, 110, 128))) "
               "AND %7 NOT IN (%8)%9) x")
        .arg(b, QString::fromLatin1(dij), QString::fromLatin1(bizt), QString::fromUtf8(modozat),
             QString::fromLatin1(kezdet),
             d.fold(db::IndexedColumn{QStringLiteral("AJSZAM"), QStringLiteral("s")}), d.fold(b),
             kulonlegesSzamok(d, QStringLiteral("D_brokka.") + QString::fromLatin1(szam)),
             korlat ? QStringLiteral(" ORDER BY b.%1, %2 LIMIT %3")
                          .arg(QString::fromLatin1(bizt), d.orderByText(QStringLiteral("b.neve")),
                               QString::number(kSorKorlat))
                    : QString());
}

// Joins the compulsory and the casco offers and sorts them together by insurer, name and plate.
// One Brokka row can appear twice, once for each of its two proposal numbers, when no contract
// carries either.
db::ResultSet brokkaLista(db::Connection& conn) {
    const db::Dialect& d = conn.dialect();
    return conn.query(
        QStringLiteral("SELECT * FROM (SELECT * FROM (%1) g UNION ALL SELECT * FROM (%2) c) u "
                       "ORDER BY u.fobiztkod, %3, u.rendszam")
            .arg(brokkaResz(d, "kajszam", "evesdijgfb", "kbizt", "kötelező", "kkockdatum", true),
                 brokkaResz(d, "cajszam", "evesdijcasco", "cbizt", "casco", "ckockdatum", false),
                 d.orderByText(QStringLiteral("u.szerzodoneve"))));
}

}  // namespace

db::ResultSet hianyzoSzerzodesek(db::Connection& conn, const MissingFilter& szuro, int& lista) {
    // Set before the query runs, so that a query that throws leaves the caller with "no list" and
    // not with the kind shown before.
    lista = hianyLista::Nincs;
    // The Brokka choice is a special filter value and not an insurer's key, so it must be caught
    // before allomanyLista would compare it with fobiztkod. The name and cancelled filters have no
    // effect on the Brokka list.
    if (!szuro.fobiztosito.isNull() && szuro.fobiztosito.toInt() == kBrokkaSzuro) {
        db::ResultSet rs = brokkaLista(conn);
        lista = hianyLista::Brokka;
        return rs;
    }
    db::ResultSet rs = allomanyLista(conn, szuro);
    lista = hianyLista::Allomany;
    return rs;
}

// Expects the texts of columns 0 and 8 of the row, the number and the mode. In the Brokka list
// column 0 holds the proposal number, although its field is called ktvszam; a mode other than
// "kötelező" gives "bc".
QString hianyListaSorszam(int lista, const QString& oszlop0, const QString& oszlop8) {
    if (lista == hianyLista::Allomany) return QStringLiteral("al") + oszlop0;
    if (lista == hianyLista::Brokka)
        return (oszlop8 == QStringLiteral("kötelező") ? QStringLiteral("bk") : QStringLiteral("bc")) +
               oszlop0;
    return QString();
}

void registerMissingContractsSchema() {
    using db::Schema;
    // The columns of the insurers' in-force rows and of the Brokka rows this list reads; their
    // loaders own them.
    Schema::addProvisionalTable(
        {QStringLiteral("allomany"),
         db::utf8List({"ktvszam VARCHAR(50)", "ajanlatszam VARCHAR(50)", "szerzodoneve VARCHAR(255)",
                       "szerzszuldat DATE", "rendszam VARCHAR(20)", "evesdij DOUBLE PRECISION",
                       "szerzirszam VARCHAR(10)", "szerzvaros VARCHAR(100)", "szerzutca VARCHAR(255)",
                       "modozatneve VARCHAR(255)", "szerzkezdet DATE", "torlesdatum DATE"})});
    Schema::addProvisionalTable(
        {QStringLiteral("D_brokka"),
         db::utf8List(
             {"neve VARCHAR(255)", "szuldat VARCHAR(20)", "jfrsz VARCHAR(20)", "evesdijgfb VARCHAR(20)",
              "evesdijcasco VARCHAR(20)", "kbizt VARCHAR(20)", "cbizt VARCHAR(20)", "irszam VARCHAR(10)",
              "helyseg VARCHAR(100)", "szerzodo_ktid_nev VARCHAR(100)", "hrsz VARCHAR(20)", "lph VARCHAR(20)",
              "em VARCHAR(20)", "aj VARCHAR(20)", "kkockdatum VARCHAR(20)", "ckockdatum VARCHAR(20)"})});
    Schema::addIndex({QStringLiteral("ix_allomany_ktvszam"),
                      QStringLiteral("allomany"),
                      {QStringLiteral("ktvszam")},
                      true});
    // Serves the condition on the beginning of the name in allomanyLista.
    Schema::addIndex({QStringLiteral("ix_allomany_nev"),
                      QStringLiteral("allomany"),
                      {QStringLiteral("szerzodoneve")},
                      true});
    // Insurer first, because kulonlegesSzamok selects the contracts by insurer and then reads
    // their proposal numbers.
    Schema::addIndex({QStringLiteral("ix_szerzek_biztosit_ajszam"),
                      QStringLiteral("szerzek"),
                      {QStringLiteral("biztosit"), QStringLiteral("ajszam")}});
}

}  // namespace kelvora::contracts
