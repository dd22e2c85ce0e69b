/*
 * Loads, lists, handles and deletes the items of d_intervencio, and reads and saves the insurers'
 * profiles in D_intervencio_param. Loading goes through procedures called by name, so
 * registerArrearsProcedures() has to run before the first such call; each loaded row passes
 * through interventionValues(), which fits the values to the columns. Lists and profiles are read
 * together with a row version, and storeHandling() and saveArrearsProfile() hand that version back
 * with their update. A status of 0 ties the parts together: it is the default on insert, the
 * filter of the unhandled list and the condition for deletion.
 */
#include "insurerlists/arrearsitems.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowbatch.h"
#include "db/rowcursor.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "insurerlists/insurerlistsschema.h"

namespace kelvora::insurerlists {

namespace {
// Missing values and text that is no date both become a null that still carries the date type.
// Text may also be in the compact form, and a date with a time keeps its date part alone.
QVariant dateParam(const QVariant& v) {
    if (v.isNull()) return QVariant(QMetaType::fromType<QDate>());
    if (v.metaType().id() == QMetaType::QDate) return v;
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    if (const auto d = legacy::parseDate(v.toString(), legacy::DateForms::AllowCompact)) return *d;
    return QVariant(QMetaType::fromType<QDate>());
}
// Text that is not numeric becomes null instead of 0, so an unreadable amount cannot pass for a
// real zero.
QVariant numberParam(const QVariant& v) {
    if (v.isNull()) return QVariant(QMetaType::fromType<double>());
    if (legacy::isNumeric(v)) return legacy::toDouble(v);
    return QVariant(QMetaType::fromType<double>());
}
// Doubles and dates take the legacy text forms; other types use QVariant's own conversion.
QVariant textParam(const QVariant& v) {
    if (v.isNull()) return QVariant(QMetaType::fromType<QString>());
    if (v.metaType().id() == QMetaType::Double) return legacy::generalText(v.toDouble());
    if (v.metaType().id() == QMetaType::QDate) return legacy::dateText(v.toDate());
    return v.toString();
}

const char* kItemColumns =
    "I.id AS id, I.KtvSzam AS bktv, I.KtvSzam AS ktvszam, COALESCE(I.SzerzNeve, U.UGNEV) AS ugnev, "
    "I.DijHatralek AS hatralek, I.Betoltve AS betoltve, I.NemFizNapok AS nemfiznapok, I.DijHatralek AS "
    "dijhatralek, I.ElintezesStatusz AS elintezesstatusz, I.ElintezesDatum AS elintezesdatum";

// D_InterLista: 0 the unhandled items of every insurer; -1 one contract's items by its policy number.
db::ResultSet interLista(db::Connection& c, QVariantList& a) {
    // The item's policy number loses the letters AHB before it is compared: AHB123 finds the
    // contract 123. The left joins keep items that have no contract or client.
    const QString from = QStringLiteral(
        " FROM d_intervencio I LEFT JOIN Szerzek S ON S.KTVSZAM = REPLACE(I.KtvSzam, 'AHB', '') "
        "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO");
    // A missing or null first argument counts as 0. Any other number, not just -1, goes on to the
    // query for one contract.
    if (legacy::toInt32(a.value(0).isNull() ? QVariant(0) : a.value(0)) == 0)
        return c.query(QStringLiteral("SELECT ") + QString::fromLatin1(kItemColumns) + from +
                       QStringLiteral(" WHERE I.ElintezesStatusz = 0 ORDER BY ") +
                       c.dialect().orderByText(QStringLiteral("COALESCE(I.SzerzNeve, U.UGNEV)")) +
                       QStringLiteral(", I.KtvSzam, I.id"));
    // Here the contract must exist, because the filter is on its Szerződéssorszám. Items of every
    // status are returned, in order of loading. A null second argument is bound as -1.
    return c.query(
        QStringLiteral("SELECT ") + QString::fromLatin1(kItemColumns) +
            QStringLiteral(" FROM d_intervencio I JOIN Szerzek S ON S.KTVSZAM = REPLACE(I.KtvSzam, "
                           "'AHB', '') LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO WHERE S.") +
            db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám")) +
            QStringLiteral(" = ? ORDER BY I.Betoltve, I.id"),
        {a.value(1).isNull() ? QVariant(-1) : a.value(1)});
}

// d_intervencio_insert: one item with the values given; a value that does not fit its column is null.
QVariantList interventionValues(const QVariantList& a) {
    // The order must match interventionColumns() position by position, since the insert pairs them
    // by place alone. A list shorter than 17 is allowed: value() gives an empty variant past the
    // end, which turns into a null or, for the status, into 0.
    QVariantList v;
    v.reserve(17);
    v << textParam(a.value(0)) << numberParam(a.value(1)) << dateParam(a.value(2)) << textParam(a.value(3))
      << numberParam(a.value(4));
    // Positions 5 to 9 are the contracting party's name, postcode, town, street and telephone.
    for (int i = 5; i < 10; ++i) v << textParam(a.value(i));
    // A missing status is stored as 0, not null, because the conditions "ElintezesStatusz = 0"
    // would not match a null.
    v << dateParam(a.value(10)) << textParam(a.value(11))
      << (a.value(12).isNull() ? QVariant(0) : QVariant(legacy::toInt32(a.value(12))));
    // The agent's key at position 14 is passed on in the type it came in; just its null is given a
    // type.
    v << dateParam(a.value(13))
      << (a.value(14).isNull() ? QVariant(QMetaType::fromType<int>()) : a.value(14));
    v << textParam(a.value(15)) << dateParam(a.value(16));
    return v;
}
// A column added here needs its value at the same position in interventionValues() and its name in
// arrearsInsertParameters().
const QStringList& interventionColumns() {
    static const QStringList columns{
        QStringLiteral("KtvSzam"),          QStringLiteral("EDij"),           QStringLiteral("DijFizetveIg"),
        QStringLiteral("NemFizNapok"),      QStringLiteral("DijHatralek"),    QStringLiteral("SzerzNeve"),
        QStringLiteral("SzerzIrSzam"),      QStringLiteral("SzerzVaros"),     QStringLiteral("SzerzUtca"),
        QStringLiteral("SzerzTelefon"),     QStringLiteral("Betoltve"),       QStringLiteral("Kinyomtatva"),
        QStringLiteral("ElintezesStatusz"), QStringLiteral("ElintezesDatum"), QStringLiteral("KiIntezte"),
        QStringLiteral("FoBiztKod"),        QStringLiteral("BeszamolasiHI")};
    return columns;
}
db::ResultSet interventionInsert(db::Connection& c, QVariantList& a) {
    QStringList marks;
    // One mark per column, so the statement grows along with the column list.
    for (int i = 0; i < interventionColumns().size(); ++i) marks << QStringLiteral("?");
    c.execute(QStringLiteral("INSERT INTO d_intervencio (%1) VALUES (%2)")
                  .arg(interventionColumns().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              interventionValues(a));
    return {};
}
// The same for many items at once, many to a statement.
void interventionInsertRows(db::Connection& c, const QList<QVariantList>& rows) {
    // Rows are converted exactly as in interventionInsert(), so both ways of loading store the
    // same values. The closing flush() is for rows the batch still holds after the last add().
    db::RowBatch batch(c, QStringLiteral("d_intervencio"), interventionColumns());
    for (const QVariantList& r : rows) batch.add(interventionValues(r));
    batch.flush();
}
}  // namespace

// The captions are numbered by position from 0 to 7; position 0, Betöltve, agrees with the status
// a newly loaded item gets by default.
const QStringList& handlingStatusCaptions() {
    static const QStringList captions{QStringLiteral("Betöltve"),
                                      QStringLiteral("Nyomtatva"),
                                      QStringLiteral("Személyesen"),
                                      QStringLiteral("Telefonon"),
                                      QStringLiteral("Törlendő"),
                                      QStringLiteral("Már fizetett"),
                                      QStringLiteral("Megígérte hogy fizetni fog"),
                                      QStringLiteral("E-mailben értesítve")};
    return captions;
}

// Seventeen names in the order interventionValues() reads its arguments: ten from the profile's
// columns, then seven fixed ones. The insurer's parameter is called FoBiztKod_rsz although its
// value goes into the column FoBiztKod.
QStringList arrearsInsertParameters() {
    QStringList names;
    for (int i = 0; i < 10; ++i) names << QLatin1Char('@') + arrearsProfileColumns()[i];
    for (const char* n : {"Betoltve", "Kinyomtatva", "ElintezesStatusz", "ElintezesDatum", "KiIntezte",
                          "FoBiztKod_rsz", "BeszamolasiHI"})
        names << QLatin1Char('@') + QString::fromLatin1(n);
    return names;
}

// The insert is registered in two forms, for one row and for many. In D_InterLista, @P1 chooses
// the query and @P2 is the contract's key.
void registerArrearsProcedures() {
    db::Procedures::defineWithRows(QStringLiteral("d_intervencio_insert"), arrearsInsertParameters(),
                                   interventionInsert, interventionInsertRows);
    db::Procedures::define(QStringLiteral("D_InterLista"), {QStringLiteral("@P1"), QStringLiteral("@P2")},
                           interLista);
}

int arrearsListLimit(bool filterButton) {
    return filterButton ? 300 : 100;
}

// Each name is an alias in the query of arrearsListRows(), but the order differs: szerztelefon
// stands before ugrtel here and after Email there. Match the two by name, not by position.
const QStringList& arrearsGridFields() {
    static const QStringList fields{
        QStringLiteral("bktv"),         QStringLiteral("ktvszam"),   QStringLiteral("nemfiznapok"),
        QStringLiteral("dijhatralek"),  QStringLiteral("szerzneve"), QStringLiteral("szerzirszam"),
        QStringLiteral("szerzvaros"),   QStringLiteral("szerzutca"), QStringLiteral("uknev"),
        QStringLiteral("szerztelefon"), QStringLiteral("ugrtel"),    QStringLiteral("ugmtel"),
        QStringLiteral("ugprtel"),      QStringLiteral("Email")};
    return fields;
}

// Uzkot is joined twice: A is the contract's agent, H the one who handled the item. The columns
// ukkod, ÜkKódRégi and kintezonev come from H when there is one and otherwise from A, while uknev
// is A's in either case. The item's row version is selected too, for a later storeHandling().
std::shared_ptr<db::RowCursor> arrearsListRows(db::Connection& conn, const ArrearsFilter& filter) {
    const QString code = db::Schema::quoteIdent(QStringLiteral("ÜkKódRégi"));
    QString sql =
        QStringLiteral(
            "SELECT I.KtvSzam AS bktv, S.KTVSZAM AS ktvszam, I.NemFizNapok AS nemfiznapok, I.DijHatralek AS "
            "dijhatralek, COALESCE(I.SzerzNeve, U.UGNEV) AS szerzneve, I.SzerzIrSzam AS szerzirszam, "
            "I.SzerzVaros AS "
            "szerzvaros, I.SzerzUtca AS szerzutca, A.UKNEV AS uknev, U.UGRTEL AS ugrtel, U.UGMTEL AS ugmtel, "
            "U.UGPRTEL "
            "AS ugprtel, U.Email AS \"Email\", I.SzerzTelefon AS szerztelefon, I.ElintezesStatusz AS "
            "elintezesstatusz, "
            "I.id AS id, I.ElintezesDatum AS elintezesdatum, CASE WHEN H.UKKOD IS NOT NULL THEN H.UKKOD ELSE "
            "A.UKKOD END "
            "AS ukkod, CASE WHEN H.UKKOD IS NOT NULL THEN H.%1 ELSE A.%1 END AS %1, CASE WHEN H.UKKOD IS NOT "
            "NULL "
            "THEN H.UKNEV ELSE A.UKNEV END AS kintezonev, %2 FROM d_intervencio I LEFT JOIN Szerzek S ON "
            "S.KTVSZAM = "
            "REPLACE(I.KtvSzam, 'AHB', '') LEFT JOIN Uzkot A ON A.UKKOD = S.UZKOTO1 LEFT JOIN Uzkot H ON "
            "H.UKKOD = "
            "I.KiIntezte LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO")
            .arg(code, db::rowVersionSelected(QStringLiteral("I")));
    // Each condition with a question mark adds its parameter in the same step, because the marks
    // are filled by order.
    QStringList where;
    QVariantList params;
    // A negative status means no filter; 0 is a real status.
    if (filter.status >= 0) {
        where << QStringLiteral("I.ElintezesStatusz = ?");
        params << filter.status;
    }
    // Unless passed items are wanted, the deadline is compared with the filter's date when the
    // button was used, and with the database's current time otherwise. Items without a deadline
    // fail either comparison and drop out.
    if (!filter.passedToo) {
        if (filter.filterButton) {
            where << QStringLiteral("I.BeszamolasiHI >= ?");
            params << filter.deadlineFrom;
        } else {
            where << QStringLiteral("I.BeszamolasiHI >= ") + conn.dialect().now();
        }
    }
    // This filters on the contract's agent, not on the handler, so items without a contract drop
    // out too.
    if (!filter.agent.isNull() && !filter.agent.toString().isEmpty()) {
        where << QStringLiteral("A.UKKOD = ?");
        params << filter.agent;
    }
    if (filter.filterButton && !filter.insurerCode.isEmpty()) {
        where << QStringLiteral("I.FoBiztKod = ?");
        params << filter.insurerCode;
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The id settles the order among items of one policy, so the limit cuts the list at a definite
    // place.
    sql += QStringLiteral(" ORDER BY I.KtvSzam, I.id LIMIT %1").arg(arrearsListLimit(filter.filterButton));
    return std::make_shared<db::RowCursor>(conn, sql, params);
}

db::ResultSet arrearsList(db::Connection& conn, const ArrearsFilter& filter) {
    return db::readAll(*arrearsListRows(conn, filter));
}

// The profiles are tested with IN rather than joined, so an insurer appears once even if it had
// several profile rows.
db::ResultSet insurersWithArrearsProfiles(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT F.\"BiztosítóNeve\" AS \"BiztosítóNeve\", F.\"RövidNév\" AS \"RövidNév\" FROM "
            "\"főbiztosító\" F "
            "WHERE F.\"RövidNév\" IN (SELECT P.FoBiztKod_rsz FROM D_intervencio_param P) ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

std::optional<db::Versioned<QStringList>> readArrearsProfile(db::Connection& conn,
                                                             const QString& insurerCode) {
    // The profile's columns come first and the version after them, which lets the loop below use
    // one index for both the column list and the result.
    const auto rs =
        conn.query(QStringLiteral("SELECT %1, %2 FROM D_intervencio_param WHERE FoBiztKod_rsz = ?")
                       .arg(arrearsProfileColumns().join(QStringLiteral(", ")), db::rowVersionSelected()),
                   {insurerCode});
    if (rs.recordCount() == 0) return std::nullopt;
    db::Versioned<QStringList> out;
    // A null column becomes an empty text, so the record has one entry per column.
    for (int i = 0; i < arrearsProfileColumns().size(); ++i) out.record << rs.at(0, i).toString();
    out.version = db::rowVersionOf(rs, 0);
    return out;
}

QString arrearsProfileRecord(const QString& insurerCode) {
    return QStringLiteral("„%1” biztosító intervenciós paraméterei").arg(insurerCode);
}

// Gives -1 for an empty code without touching the database, otherwise the result of the versioned
// update. The version should be the one readArrearsProfile() returned with the boxes.
qint64 saveArrearsProfile(db::Connection& conn, const QString& insurerCode,
                          const db::Versioned<QStringList>& boxes) {
    if (insurerCode.isEmpty()) return -1;
    QStringList set;
    QVariantList params;
    for (int i = 0; i < arrearsProfileColumns().size(); ++i) {
        set << arrearsProfileColumns()[i] + QStringLiteral(" = ?");
        // A list of boxes that is too short does not shift the values; the columns left over get
        // an empty text.
        params << boxes.record.value(i, QString());
    }
    const db::VersionedRow row{QStringLiteral("D_intervencio_param"),
                               {QStringLiteral("FoBiztKod_rsz")},
                               {insurerCode},
                               arrearsProfileRecord(insurerCode)};
    return db::updateOverVersion(conn, row, set.join(QStringLiteral(", ")), params, boxes.version);
}

// The condition is the same as in deleteLoadedItems() and must stay so, since this count tells
// what a deletion would remove. A code that is not among the insurers gives 0.
int deletableItems(db::Connection& conn, const QString& insurerCode) {
    return conn
        .scalar(QStringLiteral(
                    "SELECT COUNT(*) FROM d_intervencio WHERE FoBiztKod = ? AND ElintezesStatusz = 0 AND "
                    "FoBiztKod IN (SELECT \"RövidNév\" FROM \"főbiztosító\")"),
                {insurerCode})
        .toInt();
}

int deleteLoadedItems(db::Connection& conn, const QString& insurerCode) {
    return conn.execute(
        QStringLiteral("DELETE FROM d_intervencio WHERE FoBiztKod = ? AND ElintezesStatusz = 0 AND "
                       "FoBiztKod IN (SELECT \"RövidNév\" FROM \"főbiztosító\")"),
        {insurerCode});
}

// Returns the text of the first check that fails, before anything is written, or nothing once the
// update has been made. The checks run in the order date, agent, status, then the form of the
// date.
std::optional<QString> storeHandling(db::Connection& conn, const db::Versioned<Handling>& handling) {
    const Handling& h = handling.record;
    if (h.date.trimmed().isEmpty()) return QStringLiteral("Dátum nincs megadva!");
    if (h.agent.isNull() || h.agent.toString().isEmpty()) return QStringLiteral("Elintéző nincs megadva!");
    // Status 0 is accepted, which puts an item back among the unhandled and deletable ones.
    if (h.status < 0) return QStringLiteral("Státusz nincs megadva!");
    const auto d = legacy::parseDate(h.date);
    if (!d) return QStringLiteral("Nem jó dátumot adott meg");
    // The record is named by its policy number, or by its id when there is none: id 12 gives "12
    // számú intervenciós tétel".
    const QString record = h.policy.isEmpty()
                               ? QStringLiteral("%1 számú intervenciós tétel").arg(h.id.toString())
                               : QStringLiteral("„%1” intervenciós tétel").arg(h.policy);
    db::updateOverVersion(conn, {QStringLiteral("d_intervencio"), {QStringLiteral("id")}, {h.id}, record},
                          QStringLiteral("KiIntezte = ?, ElintezesDatum = ?, ElintezesStatusz = ?"),
                          {h.agent, *d, h.status}, handling.version);
    return std::nullopt;
}

db::ResultSet agentSearch(db::Connection& conn, const QString& text, bool byName, bool activeOnly) {
    // The chosen column serves three ends: rows where it is empty are left out, the text is
    // matched against its start, and the result is sorted by it.
    const QString col =
        byName ? QStringLiteral("UKNEV") : db::Schema::quoteIdent(QStringLiteral("ÜkKódRégi"));
    QString sql = QStringLiteral("SELECT UKKOD, %1, UKNEV, UKTITULUS FROM Uzkot WHERE COALESCE(%2, '') <> ''")
                      .arg(db::Schema::quoteIdent(QStringLiteral("ÜkKódRégi")), col);
    QVariantList params;
    if (!text.isEmpty()) {
        // The dialect gets the bare column name here, while col is already quoted for the rest of
        // the statement. An empty text adds no condition and lists all agents that pass the
        // others.
        sql += QStringLiteral(" AND ") + conn.dialect().textPrefix(db::IndexedColumn{
                                             byName ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")});
        params << db::Dialect::prefixBounds(text);
    }
    if (activeOnly) sql += QStringLiteral(" AND UKKILEP IS NULL");
    return conn.query(sql + QStringLiteral(" ORDER BY ") + conn.dialect().orderByText(col), params);
}

// Both ends are allowed: on 1 March the deadlines from 6 March to 31 March pass. An invalid date
// gets the message about the 5 days.
std::optional<QString> deadlineProblem(const QDate& deadline, const QDate& today) {
    if (!deadline.isValid() || deadline < today.addDays(5))
        return QStringLiteral(
            "A beszámolási határidőnek a mai naphoz képest legalább 5 nappal későbbinek kell lenni!");
    if (deadline > today.addDays(30)) return QStringLiteral("A beszámolási idő nem lehet 30 napnál későbbi!");
    return std::nullopt;
}

}  // namespace kelvora::insurerlists
