/*
 * Compares the loaded in-force rows with contracts, fleet vehicles and clients one field at a
 * time, and writes chosen list values back. The field number ties the parts together:
 * comparedField, compareField and Applier::apply must give the same number the same meaning. Rows
 * flow from compareField through differences into applyDifferences, where kind and key pick the
 * record to change. The insurer passed to applyDifferences should be the one compared, because the
 * cancellation reason is looked up under it. The listing queries and the number normalising stand
 * beside this path and use the same tables.
 */
#include "insurerlists/reconciliation.h"

#include "common/rules/legacy.h"
#include "contracts/saving/contractarchive.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "imports/conversions.h"

#include <QHash>
#include <QSet>

namespace kelvora::insurerlists {

namespace {

// The key column qualified with S, so a statement using it must give Szerzek that alias.
QString key() {
    return QStringLiteral("S.") + db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám"));
}

// One comparison statement, its values bound in order.
class Statement {
  public:
    // A negative insurer means no insurer filter. The dialect is held by reference, so the
    // connection must outlive the statement.
    Statement(db::Connection& conn, int insurer) : d_(conn.dialect()), insurer_(insurer) {}
    // A select of the five columns; `where` may hold "?" for the values given.
    void select(const QString& columns, const QString& from, const QString& where,
                const QVariantList& values = {}, const QString& restriction = QString()) {
        // A second select joins the first with UNION, which also drops duplicates: a policy
        // number, value pair, key and kind that come out twice are listed once.
        if (!sql_.isEmpty()) sql_ += QStringLiteral(" UNION ");
        sql_ += QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from +
                QStringLiteral(" WHERE ") + where;
        // Placeholders are bound by position, so values must follow the order of "?" through the
        // columns and then the condition. The insurer's placeholder comes last in each select.
        params_ << values;
        if (insurer_ >= 0) {
            // A caller's restriction replaces the default one. It has to start with AND and hold
            // exactly one "?", for the insurer number bound next.
            sql_ += restriction.isEmpty() ? QStringLiteral(" AND A.fobiztkod = ?") : restriction;
            params_ << insurer_;
        }
    }
    QString fold(const QString& e) const { return d_.fold(e); }
    // Whether the text `needle` stands anywhere inside `hay` (plain text, letter case aside).
    QString contains(const QString& hay, const QString& needle) const {
        // Both functions take the searched text first and give 0 when nothing is found. Unlike
        // LIKE they have no wildcards, so "_" or "%" in an e-mail address counts as itself.
        // Callers exclude empty list values themselves.
        return d_.isPostgres() ? QStringLiteral("STRPOS(%1, %2) > 0").arg(fold(hay), fold(needle))
                               : QStringLiteral("INSTR(%1, %2) > 0").arg(fold(hay), fold(needle));
    }
    db::ResultSet run(db::Connection& conn, const QString& order) {
        // The order is given by column position, since after a UNION the table aliases of the
        // single selects can no longer be used.
        return conn.query(sql_ + order, params_);
    }

  private:
    const db::Dialect& d_;
    int insurer_;
    QString sql_;
    QVariantList params_;
};

// An inner join: in-force rows whose number no contract holds drop out of the comparisons. When
// several contracts share a number, each is compared with the row.
const QString kByPolicy = QStringLiteral("allomany A JOIN Szerzek S ON S.KTVSZAM = A.ktvszam");
const QString kHolder = QStringLiteral(" JOIN Ugyfel U ON U.UGKOD = S.SZERZODO");
// Reaches the main insurer through the contract's insurer and the short name. As an inner join it
// also drops contracts for which either step finds nothing.
const QString kInsurer = QStringLiteral(
    " JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = "
    "B.\"Főbiztosító\"");
// A null flotta counts as 0 here and in the next condition. They differ on values other than 0 and
// 1: a contract with flotta 2 passes this one and fails the next.
const QString kNoFleet = QStringLiteral(" AND COALESCE(S.flotta, 0) <> 1");
const QString kPlainOnly = QStringLiteral(" AND COALESCE(S.flotta, 0) = 0");

// Builds the five result columns for a contract. Their order is fixed, because differences reads
// them by position and compareField sorts by the first and fourth. The kind ends up in jelzo and
// tells Applier which table the key belongs to.
QString cols(const QString& system, const QString& list, int kind) {
    return QStringLiteral(
               "S.KTVSZAM AS ktvszam, %1 AS rendszerben, %2 AS allomanyban, %3 AS kulcs, %4 AS jelzo")
        .arg(system, list, key())
        .arg(kind);
}
// The same five columns for a fleet vehicle, which needs the alias G. Policy number and key come
// from the vehicle's own row, and the fixed kind 1 makes Applier update d_gepj_szerz instead of
// Szerzek.
QString vehicleCols(const QString& system, const QString& list) {
    return QStringLiteral(
               "G.b_ktvszam AS ktvszam, %1 AS rendszerben, %2 AS allomanyban, G.id AS kulcs, 1 AS jelzo")
        .arg(system, list);
}
// A date of the in-force row against the system's: listed when the in-force date is there and the
// system's is missing or another.
QString dateDiffers(const QString& system, const QString& list) {
    // The parentheses around the OR matter: callers and Statement::select append further AND
    // conditions, which would otherwise bind to its last part alone.
    return QStringLiteral("%2 IS NOT NULL AND (%1 IS NULL OR %1 <> %2)").arg(system, list);
}
// An empty or null list value is not compared, while a null system value counts as empty and is
// listed against a filled one. Both sides are folded first, so a difference that fold removes
// gives no row.
QString textDiffers(const Statement& s, const QString& system, const QString& list) {
    return QStringLiteral("%1 <> %2 AND COALESCE(%3, '') <> ''")
        .arg(s.fold(QStringLiteral("COALESCE(%1, '')").arg(system)),
             s.fold(QStringLiteral("COALESCE(%1, '')").arg(list)), list);
}

// The date that torlesdatum holds when the list states that the policy is not cancelled. It is
// shown as null, and applying such a row clears the system's cancellation date.
const QDate kNoDate(1900, 1, 1);

}  // namespace

// The position in the list is the field number, so entries cannot be reordered without changing
// compareField and Applier::apply too. The list must hold kComparedFields entries. The static
// vector keeps the returned reference valid after the call.
const ComparedField& comparedField(int field) {
    static const QVector<ComparedField> fields{
        {QStringLiteral("Éves díj"), QStringLiteral("Díj Kelvoraban"), QStringLiteral("Díj áll.listában")},
        {QStringLiteral("Törlés dátuma"), QStringLiteral("Törlés dátuma K-ban"),
         QStringLiteral("Törlés dátuma áll.listában")},
        {QStringLiteral("Rendszám"), QStringLiteral("Rendszám K-ban"),
         QStringLiteral("Rendszám áll.listában")},
        {QStringLiteral("Fizetési ütem"), QStringLiteral("Fizetési ütem K-ban"),
         QStringLiteral("Fizetési ütem áll.listában")},
        {QStringLiteral("Fizetési mód"), QStringLiteral("Fizetési mód K-ban"),
         QStringLiteral("Fizetési mód áll.listában")},
        {QStringLiteral("Fiz. ütem szerinti díj"), QStringLiteral("Fizütem díj K-ban"),
         QStringLiteral("Fizütem díj áll.listában")},
        {QStringLiteral("Díjjal rendezve -ig"), QStringLiteral("Díjjal rendezve K-ban"),
         QStringLiteral("Díjjal rendezve áll.listában")},
        {QStringLiteral("B/M besorolás"), QStringLiteral("B/M besorolás K-ban"),
         QStringLiteral("B/M besorolás áll.listában")},
        {QStringLiteral("Irányítószám"), QStringLiteral("Ügyfél ir.száma K-ban"),
         QStringLiteral("Ügyfél ir.száma áll.listában")},
        {QStringLiteral("Város"), QStringLiteral("Ügyfél város K-ban"),
         QStringLiteral("Ügyfél város áll.listában")},
        {QStringLiteral("Utca, házszám"), QStringLiteral("Ügyfél utca K-ban"),
         QStringLiteral("Ügyfél utca áll.listában")},
        {QStringLiteral("Szerződés kezdete"), QStringLiteral("Kezdet K-ban"),
         QStringLiteral("Kezdet áll.listában")},
        {QStringLiteral("Ajánlatszám -> ktvszám"), QStringLiteral("Kötvényszám K-ban"),
         QStringLiteral("Ktvszám áll.listában")},
        {QStringLiteral("Évforduló"), QStringLiteral("Évforduló K-ban"),
         QStringLiteral("Évforduló áll.listában")},
        {QStringLiteral("Lejárat"), QStringLiteral("Lejárat K-ban"), QStringLiteral("Lejárat áll.listában")},
        {QStringLiteral("E-mail cím"), QStringLiteral("Email K-ban"), QStringLiteral("Email áll.listában")},
        {QStringLiteral("Telefonszám"), QStringLiteral("Telefonszám K-ban"),
         QStringLiteral("Telefonszám áll.listában")},
    };
    // An out-of-range number is clamped, so 20 gives the entry of field 16 and -3 that of field 0.
    // compareField throws for the same numbers.
    return fields.at(qBound(0, field, kComparedFields - 1));
}

// Builds and runs the statement of one field, with the policy number, both values, the key and the
// kind as result. A field may need two selects when its value can belong to different records or
// stand in different list columns.
db::ResultSet compareField(db::Connection& conn, int field, int insurer) {
    Statement s(conn, insurer);
    const QString order = QStringLiteral(" ORDER BY 1, 4");
    switch (field) {
        case 0: {
            // A null or zero annual premium in the list is taken as not given, so it is not held
            // against the system's value.
            const QString listed = QStringLiteral("A.evesdij IS NOT NULL AND A.evesdij <> 0");
            s.select(cols(QStringLiteral("S.EDIJ"), QStringLiteral("A.evesdij"), 0), kByPolicy,
                     listed + QStringLiteral(" AND S.EDIJ <> A.evesdij") + kNoFleet);
            // The fleet vehicle is found by its own policy number and its contract by the serial
            // number in G.szerz. The premium compared is the vehicle's, not the contract's.
            s.select(vehicleCols(QStringLiteral("G.edij"), QStringLiteral("A.evesdij")),
                     QStringLiteral(
                         "allomany A JOIN d_gepj_szerz G ON G.b_ktvszam = A.ktvszam JOIN Szerzek S ON ") +
                         key() + QStringLiteral(" = G.szerz"),
                     listed + QStringLiteral(" AND G.edij <> A.evesdij"), {},
                     QStringLiteral(" AND COALESCE(S.flotta, 0) = 1 AND A.fobiztkod = ?"));
            return s.run(conn, order);
        }
        case 1: {
            // The list's "not cancelled" date is turned into null here, so that Applier receives a
            // null and not 1900.01.01 as the date to write.
            const QString list =
                QStringLiteral("CASE WHEN A.torlesdatum = ? THEN NULL ELSE A.torlesdatum END");
            // Two cases make a difference. With 1900.01.01 in the list, a row appears when the
            // system has a cancellation date, say 2024.03.01. With 2024.03.01 in the list, it
            // appears when the system has none or another date. A null torlesdatum satisfies
            // neither case and is not listed.
            auto differs = [](const QString& storno) {
                return QStringLiteral(
                           "((A.torlesdatum = ? AND %1 IS NOT NULL) OR (A.torlesdatum IS NOT NULL AND "
                           "A.torlesdatum <> ? AND (%1 IS NULL OR %1 <> A.torlesdatum)))")
                    .arg(storno);
            };
            // the list column's value comes first in the statement's text, then the condition's two
            Statement& t = s;
            t.select(cols(QStringLiteral("S.storno"), list, 0), kByPolicy,
                     differs(QStringLiteral("S.storno")) + kNoFleet, {kNoDate, kNoDate, kNoDate});
            t.select(vehicleCols(QStringLiteral("G.storno"), list),
                     QStringLiteral("allomany A JOIN d_gepj_szerz G ON G.b_ktvszam = A.ktvszam"),
                     differs(QStringLiteral("G.storno")), {kNoDate, kNoDate, kNoDate});
            return s.run(conn, order);
        }
        case 2: {
            // Hyphens and spaces are removed on both sides before folding, so "ABC-123" and "ABC
            // 123" both become "ABC123" and give no row. This is for comparison only: when
            // applied, the plate is written as the list spells it.
            auto plain = [&](const QString& e) {
                return s.fold(QStringLiteral("REPLACE(REPLACE(COALESCE(%1, ''), '-', ''), ' ', '')").arg(e));
            };
            s.select(cols(QStringLiteral("S.RENDSZAM"), QStringLiteral("A.rendszam"), 0), kByPolicy,
                     plain(QStringLiteral("S.RENDSZAM")) + QStringLiteral(" <> ") +
                         plain(QStringLiteral("A.rendszam")) +
                         QStringLiteral(" AND COALESCE(A.rendszam, '') <> ''") + kPlainOnly);
            return s.run(conn, order);
        }
        case 3:
        case 4: {
            // The list holds these codes as text, so the contract's code is cast to text before
            // comparing. The texts must agree: 3 against "03" is listed.
            const QString c = field == 3 ? QStringLiteral("S.FIZUTEM") : QStringLiteral("S.FIZMOD");
            const QString l = field == 3 ? QStringLiteral("A.fizutem") : QStringLiteral("A.fizmod");
            // A null FIZMOD counts as 0, so it matches "0" in the list and differs from "3". A
            // null FIZUTEM stays null, and a comparison with null gives no row.
            const QString system = field == 3 ? QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(c)
                                              : QStringLiteral("CAST(COALESCE(%1, 0) AS VARCHAR(20))").arg(c);
            // These two fields carry kind -1. Applier does not look at the kind for them and takes
            // the key as a contract's.
            s.select(cols(c, l, -1), kByPolicy,
                     QStringLiteral("%1 <> %2 AND COALESCE(%3, '') <> ''")
                         .arg(s.fold(system), s.fold(QStringLiteral("COALESCE(%1, '')").arg(l)), l));
            return s.run(conn, order);
        }
        case 5:
            // A null system premium counts as 0 here. A zero in the list is compared as well,
            // unlike the annual premium of field 0: 0 against 5000 gives a row.
            s.select(
                cols(QStringLiteral("S.AktualisFizUtemSzDij"), QStringLiteral("A.fizutemszerintidij"), 0),
                kByPolicy,
                QStringLiteral("A.fizutemszerintidij IS NOT NULL AND COALESCE(S.AktualisFizUtemSzDij, 0) <> "
                               "A.fizutemszerintidij") +
                    kPlainOnly);
            return s.run(conn, order);
        case 6:
            s.select(cols(QStringLiteral("S.DijRendezveIg"), QStringLiteral("A.dijrendezveig"), 0), kByPolicy,
                     dateDiffers(QStringLiteral("S.DijRendezveIg"), QStringLiteral("A.dijrendezveig")) +
                         kPlainOnly);
            return s.run(conn, order);
        case 7:
            s.select(cols(QStringLiteral("S.BMbesorolas"), QStringLiteral("A.bm"), 0), kByPolicy,
                     textDiffers(s, QStringLiteral("S.BMbesorolas"), QStringLiteral("A.bm")) + kPlainOnly);
            return s.run(conn, order);
        case 8:
        case 9:
        case 10: {
            // The holder's postcode, town and street are compared as text through the client
            // record. The key is still the contract's, since these rows are for viewing.
            const QString c = field == 8   ? QStringLiteral("U.UGISZAM")
                              : field == 9 ? QStringLiteral("U.UGVAROS")
                                           : QStringLiteral("U.UGUTCA");
            const QString l = field == 8   ? QStringLiteral("A.szerzirszam")
                              : field == 9 ? QStringLiteral("A.szerzvaros")
                                           : QStringLiteral("A.szerzutca");
            s.select(cols(c, l, 0), kByPolicy + kHolder, textDiffers(s, c, l));
            return s.run(conn, order);
        }
        case 11:
            s.select(cols(QStringLiteral("S.KEZDET"), QStringLiteral("A.szerzkezdet"), 0), kByPolicy,
                     dateDiffers(QStringLiteral("S.KEZDET"), QStringLiteral("A.szerzkezdet")));
            return s.run(conn, order);
        case 12: {
            // Leaves out contracts whose number ends in R or r after at least one other character:
            // "123R" is skipped, a lone "R" is not.
            const QString ends = QStringLiteral(
                "NOT (LENGTH(COALESCE(S.KTVSZAM, '')) >= 2 AND UPPER(SUBSTR(S.KTVSZAM, LENGTH(S.KTVSZAM), "
                "1)) = 'R')");
            // Rows are paired by offer number here, because the policy number is the very value
            // that differs. The main insurer must agree too, so an equal offer number under
            // another insurer does not pair. The insurer's name is a sixth column, needed for the
            // sorting.
            s.select(cols(QStringLiteral("S.KTVSZAM"), QStringLiteral("A.ktvszam"), 0) +
                         QStringLiteral(", B.BiztNeve AS biztneve"),
                     QStringLiteral("allomany A JOIN Szerzek S ON S.AJSZAM = A.ajanlatszam") + kInsurer,
                     ends + QStringLiteral(" AND ") + s.fold(QStringLiteral("S.KTVSZAM")) +
                         QStringLiteral(" <> ") + s.fold(QStringLiteral("A.ktvszam")) +
                         QStringLiteral(
                             " AND COALESCE(A.ajanlatszam, '') <> '' AND COALESCE(S.AJSZAM, '') <> '' AND "
                             "F.ID = A.fobiztkod"));
            db::ResultSet rs = s.run(conn, QStringLiteral(" ORDER BY ") +
                                               conn.dialect().orderByText(QStringLiteral("B.BiztNeve")) +
                                               QStringLiteral(", 1, 4"));
            // the insurer's name orders the rows; the list shows the five columns
            QVector<QVector<QVariant>> rows;
            for (const auto& r : rs.rows()) rows << r.mid(0, 5);
            return db::ResultSet(rs.fields().mid(0, 5), rows);
        }
        case 13:
            s.select(cols(QStringLiteral("S.EvforduloDatum"), QStringLiteral("A.EvforduloDatum"), 0),
                     kByPolicy + kInsurer,
                     dateDiffers(QStringLiteral("S.EvforduloDatum"), QStringLiteral("A.EvforduloDatum")));
            return s.run(conn, order);
        case 14:
            s.select(cols(QStringLiteral("S.\"Lejár\""), QStringLiteral("A.lejar"), 0), kByPolicy + kInsurer,
                     dateDiffers(QStringLiteral("S.\"Lejár\""), QStringLiteral("A.lejar")));
            return s.run(conn, order);
        case 15:
            // The client's field may hold several addresses, so a row is a difference only when
            // the list's address stands nowhere in it. The key is the client's UGKOD, unlike the
            // contract comparisons. A client with a null Email is not listed, one with an empty
            // text is.
            s.select(
                QStringLiteral(
                    "S.KTVSZAM AS ktvszam, COALESCE(U.Email, '') AS rendszerben, A.email AS allomanyban, "
                    "U.UGKOD AS kulcs, 0 AS jelzo"),
                kByPolicy + kHolder + kInsurer,
                QStringLiteral("COALESCE(A.email, '') <> '' AND U.Email IS NOT NULL AND NOT ") +
                    s.contains(QStringLiteral("U.Email"), QStringLiteral("A.email")));
            return s.run(conn, order);
        case 16: {
            // The three phone fields are searched as one text. COALESCE is needed because one null
            // would make the whole text null, and the ";" keeps a number from matching across two
            // fields: "111" and "333" give "111;;333" with the middle one empty, which does not
            // contain "1133".
            const QString phones = QStringLiteral(
                "COALESCE(U.UGRTEL, '') || ';' || COALESCE(U.UGMTEL, '') || ';' || "
                "COALESCE(U.UGPRTEL, '')");
            // Both phone columns of the list are checked, so one in-force row can give two
            // differences. If both hold the same missing number, the UNION leaves one.
            for (const QString& l : {QStringLiteral("A.szerzodotelefonszama"), QStringLiteral("A.mobilszam")})
                s.select(QStringLiteral(
                             "S.KTVSZAM AS ktvszam, %1 AS rendszerben, %2 AS allomanyban, U.UGKOD AS kulcs, "
                             "0 AS jelzo")
                             .arg(phones, l),
                         kByPolicy + kHolder + kInsurer,
                         QStringLiteral("COALESCE(%1, '') <> '' AND NOT ").arg(l) + s.contains(phones, l));
            return s.run(conn, order);
        }
        default:
            throw db::DbError(QStringLiteral("Ismeretlen összehasonlítás: %1").arg(field));
    }
}

// Reads by position, so the result must begin with the five columns in compareField's order. The
// values keep their database types, which Applier's conversions rely on.
QVector<Difference> differences(const db::ResultSet& rs) {
    QVector<Difference> out;
    out.reserve(rs.recordCount());
    for (const auto& r : rs.rows())
        out.append({r.value(0).toString(), r.value(1), r.value(2), r.value(3), r.value(4).toInt()});
    return out;
}

QString differenceText(const QVariant& value) {
    // Null is caught before the type is looked at, as a null number would otherwise convert to 0
    // and be shown as one.
    if (value.isNull()) return QString();
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        case QMetaType::QDateTime:
            return value.toDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
        case QMetaType::Double:
        case QMetaType::Float:
            return imports::plainNumberText(value.toDouble());
        default:
            return value.toString();
    }
}

db::ResultSet insurersWithInForceRows(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT F.ID AS id, F.\"BiztosítóNeve\" AS \"biztosítóneve\" FROM "
                                     "\"főbiztosító\" F WHERE F.ID IN "
                                     "(SELECT DISTINCT fobiztkod FROM allomany) ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

namespace {

// A value to be written to a numeric column. Null stays null but typed as a number; a text has to
// pass both the conversion and the numeric test. The exception leaves applyDifferences, so one
// unreadable value stops the whole run and not just its row.
QVariant numberOf(const QVariant& v) {
    if (v.isNull()) return QVariant(QMetaType::fromType<double>());
    if (v.metaType().id() == QMetaType::Double) return v;
    if (const auto n = imports::commaNumber(v.toString()); n && legacy::isNumeric(v.toString())) return *n;
    throw db::DbError(QStringLiteral("A(z) \"%1\" nem szám.").arg(v.toString()));
}
// Null and empty text both become a null date, which clears the column. A longer text is cut to
// its first ten characters, so "2024-03-01T00:00:00" is parsed as "2024-03-01".
QVariant dateOf(const QVariant& v) {
    if (v.isNull() || v.toString().isEmpty()) return QVariant(QMetaType::fromType<QDate>());
    if (v.metaType().id() == QMetaType::QDate) return v;
    if (const auto d = legacy::parseDate(v.toString().left(10))) return *d;
    throw db::DbError(QStringLiteral("A(z) \"%1\" nem dátum.").arg(v.toString()));
}

// Carries out the ticked rows of one run, one call of apply for each. It works on the connection
// it is given and opens no transaction itself, so it has to be used inside one.
class Applier {
  public:
    Applier(db::Connection& conn, int insurer, const QVariant& user)
        : insurer_(insurer), conn_(conn), user_(user) {}

    // The row's change; true when it changed a record.
    bool apply(int field, const Difference& d) {
        switch (field) {
            case 0:
                if (d.kind == 0) return contract(d.key, QStringLiteral("EDIJ = ?"), {numberOf(d.list)});
                if (d.kind == 1) return vehicle(d.key, QStringLiteral("edij = ?"), {numberOf(d.list)});
                return false;
            case 1: {
                // The reason is resolved before the update because the contract stores its ID.
                // This call may add a row to D_TorlesOkok.
                const QVariant reasonId = reason(d);
                const QVariant date = dateOf(d.list);
                // A null date lifts the cancellation, so the reason is cleared with it. contract()
                // compares the first column alone: a contract that already has this storno date is
                // left untouched even when its reason differs.
                if (d.kind == 0)
                    return contract(d.key, QStringLiteral("storno = ?, TorlesOka = ?"),
                                    {date, date.isNull() ? QVariant(QMetaType::fromType<int>()) : reasonId});
                if (d.kind == 1) return vehicle(d.key, QStringLiteral("storno = ?"), {date});
                return false;
            }
            case 2:
                return contract(d.key, QStringLiteral("RENDSZAM = ?"), {d.list.toString()});
            case 3:
                return contract(d.key, QStringLiteral("FIZUTEM = ?"), {numberOf(d.list)});
            case 4:
                return contract(d.key, QStringLiteral("FIZMOD = ?"), {numberOf(d.list)});
            case 5:
                return contract(d.key, QStringLiteral("AktualisFizUtemSzDij = ?"), {numberOf(d.list)});
            case 6:
                return contract(d.key, QStringLiteral("DijRendezveIg = ?"), {dateOf(d.list)});
            case 7:
                return contract(d.key, QStringLiteral("BMbesorolas = ?"), {d.list.toString()});
            case 11:
                return contract(d.key, QStringLiteral("KEZDET = ?"), {dateOf(d.list)});
            case 12: {
                // The new number must be free among all contracts, whatever their insurer. Updates
                // of earlier rows in this transaction count, so of two ticked rows with the same
                // new number only the first can be applied.
                const bool taken =
                    conn_
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM Szerzek WHERE KTVSZAM = ?"),
                                {d.list.toString()})
                        .toInt() > 0;
                if (taken) return false;
                return contract(d.key, QStringLiteral("KTVSZAM = ?"), {d.list.toString()});
            }
            case 13:
                return contract(d.key, QStringLiteral("EvforduloDatum = ?"), {dateOf(d.list)});
            case 14:
                return contract(d.key, QStringLiteral("\"Lejár\" = ?"), {dateOf(d.list)});
            case 15:
                return client(d.key, QStringLiteral("Email"), d.list.toString());
            case 16:
                return client(d.key, QStringLiteral("UGPRTEL"), d.list.toString());
            default:  // the client's address fields are compared, never written
                return false;
        }
    }

  private:
    // A contract that already holds the list's value (the list was applied meanwhile, on another
    // workstation or before) is left as it is, and no copy of it is archived.
    bool contract(const QVariant& key, const QString& set, const QVariantList& values) {
        // The column to check is cut from the text of the SET clause: "storno = ?, TorlesOka = ?"
        // gives storno. The checked column must therefore come first, its name must hold no space,
        // a space must follow it, and its value must be the first in values.
        if (holds(QStringLiteral("Szerzek"), db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám")), key,
                  set.section(QLatin1Char(' '), 0, 0), values.value(0)))
            return false;
        // The archive copy is made before the update so that it keeps the old values. If nothing
        // was archived, the contract is not changed either.
        if (contracts::archiveContract(conn_, key, QStringLiteral("?"), {clock::today()}) == 0) return false;
        // Bound in text order: the new values, then the user, then the key. The row version is
        // raised with the change, as in the other updates here.
        conn_.execute(QStringLiteral("UPDATE Szerzek SET %1, UtModDat = %2, UTMODUI = ?, %3 WHERE %4 = ?")
                          .arg(set, conn_.dialect().today(), db::rowVersionBump(),
                               db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám"))),
                      values + QVariantList{user_, key});
        return true;
    }
    bool holds(const QString& table, const QString& keyColumn, const QVariant& key, const QString& column,
               const QVariant& value) {
        const QString where =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND ").arg(table, keyColumn);
        // Null needs its own test, since "= NULL" is not true in SQL even for a null column.
        // Without it, clearing an already empty date would archive and update the contract again.
        if (value.isNull())
            return conn_.scalar(where + column + QStringLiteral(" IS NULL"), {key}).toInt() > 0;
        return conn_.scalar(where + column + QStringLiteral(" = ?"), {key, value}).toInt() > 0;
    }
    // Works like contract(), with the same demands on the SET text, but makes no archive copy and
    // stamps no user. It returns false as well when no vehicle has the key.
    bool vehicle(const QVariant& key, const QString& set, const QVariantList& values) {
        if (holds(QStringLiteral("d_gepj_szerz"), QStringLiteral("id"), key,
                  set.section(QLatin1Char(' '), 0, 0), values.value(0)))
            return false;
        return conn_.execute(QStringLiteral("UPDATE d_gepj_szerz SET %1, %2 WHERE id = ?")
                                 .arg(set, db::rowVersionBump()),
                             values + QVariantList{key}) > 0;
    }
    // The value goes in front of the client's text unless the text already holds it.
    bool client(const QVariant& key, const QString& column, const QString& value) {
        // Only the column to be written is checked. For phone numbers that is UGPRTEL, whereas the
        // comparison searched all three phone fields.
        const QVariant current =
            conn_.scalar(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD = ?").arg(column), {key});
        const QString text = current.toString();
        // An empty value counts as contained in any text, so it writes nothing.
        if (db::foldText(text).contains(db::foldText(value))) return false;
        // New text goes first: "222" applied to a client holding "111" gives "222; 111".
        conn_.execute(
            QStringLiteral("UPDATE Ugyfel SET %1 = ?, UGUTMODDAT = %2, UGUTMOD = ?, %3 WHERE UGKOD = ?")
                .arg(column, conn_.dialect().now(), db::rowVersionBump()),
            {value + QStringLiteral("; ") + text, user_, key});
        return true;
    }
    // The cancellation reason of the in-force row of the row's insurer and number, registered when new.
    QVariant reason(const Difference& d) {
        // MIN reduces several in-force rows with the same number to one reason, and gives null
        // when there is none. Without an insurer, the rows of all insurers are searched.
        const QVariant text =
            insurer_ >= 0
                ? conn_.scalar(QStringLiteral(
                                   "SELECT MIN(torlesoka) FROM allomany WHERE ktvszam = ? AND fobiztkod = ?"),
                               {d.policy, insurer_})
                : conn_.scalar(QStringLiteral("SELECT MIN(torlesoka) FROM allomany WHERE ktvszam = ?"),
                               {d.policy});
        const QString r = text.toString();
        if (r.isEmpty()) return QVariant(QMetaType::fromType<int>());
        // The lowest ID is taken when a reason is registered more than once, and null means it is
        // not registered yet.
        auto find = [&] {
            return conn_.scalar(QStringLiteral("SELECT MIN(ID) FROM D_TorlesOkok WHERE ") +
                                    conn_.dialect().textEquals(QStringLiteral("Megnevezes")),
                                {r});
        };
        QVariant id = find();
        if (id.isNull()) {
            conn_.execute(QStringLiteral("INSERT INTO D_TorlesOkok (Megnevezes) VALUES (?)"), {r});
            // Searching again gives the ID that the insert has just assigned.
            id = find();
        }
        return id;
    }

    int insurer_ = -1;
    db::Connection& conn_;
    QVariant user_;
};

}  // namespace

int applyDifferences(db::Connection& conn, int field, int insurer, const QVector<Difference>& ticked,
                     const QVariant& user) {
    // what a row changes depends on what the contract holds now: read and written in one repeatable
    // transaction, so that two workstations applying one list change each contract once
    return db::repeatable(conn, [&] {
        // Applier and the counter are created inside the function handed to db::repeatable, so
        // each execution of it starts from nothing.
        Applier a(conn, insurer, user);
        int changed = 0;
        // Rows are applied in the given order, and each sees the changes before it. If one
        // contract is ticked twice with premiums 100 and 120, both are written, 120 remains and
        // the count is 2.
        for (const Difference& d : ticked)
            if (a.apply(field, d)) ++changed;
        return changed;
    });
}

std::optional<ContractDetails> contractDetails(db::Connection& conn, const QString& policy) {
    // The view may give several rows for a number; the panel takes the first.
    const auto rs =
        conn.query(QStringLiteral("SELECT * FROM D_Allomanylista_Komplex_V WHERE ktvszam = ?"), {policy});
    if (rs.recordCount() == 0) return std::nullopt;
    // Every field goes through differenceText, so nulls become empty and dates take the list's
    // format.
    auto v = [&](const char* f) { return differenceText(rs.at(0, QString::fromLatin1(f))); };
    ContractDetails d;
    d.numbers = v("ajanlatszam") + QStringLiteral(" / ") + v("ktvszam");
    // The second number is added only when it differs: offer A1 with numbers 100 and 200 reads "A1
    // / 100 (200)".
    if (v("k_ktvszam") != v("ktvszam")) d.numbers += QStringLiteral(" (") + v("k_ktvszam") + QLatin1Char(')');
    d.insurer = v("biztneve");
    d.mode = v("modneve");
    d.holder = v("ugnev");
    d.address = v("ugiszam") + QLatin1Char(' ') + v("ugvaros") + QStringLiteral(", ") + v("ugutca");
    d.plate = v("rendszam");
    d.start = v("kezdet");
    d.agent = v("ukneve1");
    return d;
}

db::ResultSet inForceRowsWithoutContract(db::Connection& conn) {
    // Numbers are matched exactly and over all insurers. A list row "00123" therefore counts as
    // missing while the contract holds "123", and a contract of another insurer with the same
    // number counts as a match.
    return conn.query(
        QStringLiteral("SELECT A.* FROM allomany A WHERE COALESCE(A.ktvszam, '') <> '' AND NOT EXISTS "
                       "(SELECT 1 FROM Szerzek S WHERE "
                       "S.KTVSZAM = A.ktvszam) AND NOT EXISTS (SELECT 1 FROM d_gepj_szerz G WHERE "
                       "G.b_ktvszam = A.ktvszam) ORDER BY "
                       "A.fobiztkod, A.ktvszam"));
}

db::ResultSet contractsWithoutInForceRow(db::Connection& conn) {
    // Live means no storno date and a fizmod other than 3. A null fizmod does not pass that test,
    // so such contracts are not listed.
    return conn.query(
        QStringLiteral("SELECT V.* FROM D_Allomanylista_Komplex_V V WHERE COALESCE(V.ktvszam, '') <> '' AND "
                       "V.storno IS NULL AND "
                       "V.fizmod <> 3 AND NOT EXISTS (SELECT 1 FROM allomany A WHERE A.ktvszam = V.ktvszam) "
                       "ORDER BY V.ktvszam"));
}

NormaliseOutcome normalisePolicyNumbers(db::Connection& conn, int insurer) {
    // the numbers taken are read and the contracts renumbered in one repeatable transaction
    return db::repeatable(conn, [&] {
        NormaliseOutcome out;
        const QString k = db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám"));
        const auto rs = conn.query(
            QStringLiteral(
                "SELECT S.%1, S.KTVSZAM FROM Szerzek S JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT JOIN "
                "\"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" WHERE F.ID = ?")
                .arg(k),
            {insurer});
        QSet<QString> taken;
        // Collisions are looked for among the numbers of every contract, while only those of the
        // given insurer are renumbered.
        const db::ResultSet numbers =
            conn.query(QStringLiteral("SELECT DISTINCT KTVSZAM FROM Szerzek WHERE KTVSZAM IS NOT NULL"));
        for (const auto& r : numbers.rows()) taken.insert(r.value(0).toString());
        for (const auto& r : rs.rows()) {
            const QString number = r.value(1).toString();
            // Empty numbers and those over 25 characters are left alone, as are the ones holding
            // anything but digits.
            if (number.isEmpty() || number.size() > 25) continue;
            bool digits = true;
            // isDigit also accepts the digits of other scripts, so the code point is limited to
            // ASCII.
            for (const QChar c : number) digits = digits && c.isDigit() && c.unicode() < 128;
            if (!digits) continue;
            // The loop stops before the last character, so a number of zeros keeps one: "00123"
            // becomes "123" and "000" becomes "0".
            qsizetype i = 0;
            while (i < number.size() - 1 && number[i] == QLatin1Char('0')) ++i;
            const QString plain = number.mid(i);
            if (plain == number) continue;
            // With "0012" and "012" both present and no "12", the first one read becomes "12" and
            // the other counts as a collision.
            if (taken.contains(plain)) {
                ++out.collisions;
                continue;
            }
            conn.execute(QStringLiteral("UPDATE Szerzek SET KTVSZAM = ?, %1 WHERE %2 = ?")
                             .arg(db::rowVersionBump(), k),
                         {plain, r.value(0)});
            // The new number is recorded for the rows still to come. The old one may stay in the
            // set: it had a leading zero to remove, and no shortened number can equal it.
            taken.insert(plain);
            ++out.changed;
        }
        return out;
    });
}

}  // namespace kelvora::insurerlists
