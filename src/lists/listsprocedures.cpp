#include "lists/listsprocedures.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/resultset.h"
#include "db/rowstream.h"
#include "db/schema.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <limits>

namespace kelvora::lists {

namespace {

int yearOf(const QVariant& v) {
    bool ok = false;
    const int year = v.toString().trimmed().toInt(&ok);
    if (!ok || year < 1000 || year > 9999)
        throw db::DbError(QStringLiteral("Az év nem értelmezhető: %1").arg(v.toString()));
    return year;
}

QDate dateOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime().date();
    const auto d = legacy::parseDate(v.toString());
    if (!d) throw db::DbError(QStringLiteral("A dátum nem értelmezhető: %1").arg(v.toString()));
    return *d;
}

const QStringList& dueDateColumns() {
    static const QStringList c = {QStringLiteral("Szerződéssorszám"), QStringLiteral("KTVSZAM"),
                                  QStringLiteral("UGNEV"), QStringLiteral("Esedékesség"),
                                  QStringLiteral("Díjrészlet")};
    return c;
}

// The instalments of a contract that fall due from `from` to `to`, each given to `due` with its day
// and amount (a null double for a contract without annual premium). A contract pays FIZUTEM
// instalments a year (none given: one) from its start; each is the annual premium divided by that
// count.
template <typename Due>
void forDueInstalments(const QVariant& start, const QVariant& fizutem, const QVariant& edij,
                       const QDate& from, const QDate& to, const Due& due) {
    const QDate first = dateOf(start);
    int perYear = fizutem.toInt();
    if (perYear != 1 && perYear != 2 && perYear != 4 && perYear != 12) perYear = 1;
    const int step = 12 / perYear;
    // the first instalment on or after the period's first day
    const int months = (from.year() - first.year()) * 12 + from.month() - first.month();
    int k = std::max(0, months / step - 1);
    QDate day = first.addMonths(k * step);
    while (day < from && day <= to) day = first.addMonths(++k * step);
    if (day > to) return;
    // a contract without annual premium yet (a proposal) keeps its due dates with no amount
    const QVariant instalment = edij.isNull()
                                    ? QVariant(QMetaType(QMetaType::Double))
                                    : QVariant(legacy::roundHalfEven(legacy::toDouble(edij) / perYear));
    for (; day <= to; day = first.addMonths(++k * step)) due(day, instalment);
}

// The instalments of one contract (a row of dueContractsSelect) that fall due from `from` to `to`,
// appended to `rows`.
void appendDueInstalments(const QVector<QVariant>& c, const QDate& from, const QDate& to,
                          QVector<QVector<QVariant>>& rows) {
    forDueInstalments(c.at(3), c.at(4), c.at(5), from, to, [&](const QDate& day, const QVariant& instalment) {
        rows.append(QVector<QVariant>{c.at(0), c.at(1), c.at(2), QVariant(day), instalment});
    });
}

// One row per main insurer of the contracts the condition takes: the main insurer's name, the
// count and annual premium of its life contracts (main mode 11), then of the others. The contracts
// are counted by insurer and mode first, so that the insurer, main insurer and mode are looked up
// once a group, not once a contract.
db::ResultSet countsByMainInsurer(db::Connection& conn, const QString& condition,
                                  const QVariantList& values) {
    return conn.query(QStringLiteral("SELECT F.\"BiztosítóNeve\" AS \"Főbiztosító\", "
                                     "SUM(CASE WHEN M.MODTIP = 11 THEN G.n ELSE 0 END) AS \"Élet db\", "
                                     "SUM(CASE WHEN M.MODTIP = 11 THEN G.d ELSE 0 END) AS \"Élet díj\", "
                                     "SUM(CASE WHEN M.MODTIP = 11 THEN 0 ELSE G.n END) AS \"Nem élet db\", "
                                     "SUM(CASE WHEN M.MODTIP = 11 THEN 0 ELSE G.d END) AS \"Nem élet díj\" "
                                     "FROM (SELECT S.biztosit, S.modozat, CAST(COUNT(*) AS INTEGER) AS n, "
                                     "SUM(COALESCE(S.EDIJ, 0)) AS d FROM szerzek S WHERE %1 "
                                     "GROUP BY S.biztosit, S.modozat) G "
                                     "JOIN Biztosit B ON B.BiztKod = G.biztosit "
                                     "JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" "
                                     "LEFT JOIN Modozat M ON M.ModKod = G.modozat "
                                     "GROUP BY F.\"BiztosítóNeve\" ORDER BY %2")
                          .arg(condition, conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\""))),
                      values);
}

// D_AlkJelentesTargyevbenKozvetitett(year): the contracts whose cover starts in the year.
db::ResultSet brokeredInYear(db::Connection& conn, QVariantList& a) {
    const int year = yearOf(a.value(0));
    return countsByMainInsurer(conn, QStringLiteral("S.KEZDET >= ? AND S.KEZDET <= ?"),
                               {QDate(year, 1, 1), QDate(year, 12, 31)});
}

// D_AlkJelentesEloAllomany(year): the contracts in force on 31 December: started by then and not
// cancelled on or before it.
db::ResultSet holdingsAtYearEnd(db::Connection& conn, QVariantList& a) {
    const QDate end(yearOf(a.value(0)), 12, 31);
    return countsByMainInsurer(conn, QStringLiteral("S.KEZDET <= ? AND (S.storno IS NULL OR S.storno > ?)"),
                               {end, end});
}

const QString& dueContractsSelect() {
    static const QString s = QStringLiteral(
        "SELECT S.\"Szerződéssorszám\", S.KTVSZAM, U.UGNEV, S.KEZDET, S.FIZUTEM, S.EDIJ, S.UZKOTO1 "
        "FROM szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
        "WHERE S.KEZDET <= ? AND (S.storno IS NULL OR S.storno >= ?)");
    return s;
}

// d_esedekessegilista(first day, last day, agent): see DueDateContracts.
db::ResultSet dueDateList(db::Connection& conn, QVariantList& a) {
    const QDate from = dateOf(a.value(0));
    const QDate to = dateOf(a.value(1));
    const db::ResultSet contracts = conn.query(
        dueContractsSelect() + QStringLiteral(" AND S.UZKOTO1 = ? ORDER BY S.\"Szerződéssorszám\""),
        {to, from, a.value(2)});
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < contracts.recordCount(); ++r)
        appendDueInstalments(contracts.rows().at(r), from, to, rows);
    return db::ResultSet(dueDateColumns(), rows);
}

// D_uzletkotolista_uj(first day, active only, last day): every agent (1 in the second parameter:
// only those not yet exited) with the count and annual premium of the contracts it brokered as first
// agent whose cover starts in the period.
db::ResultSet agentList(db::Connection& conn, QVariantList& a) {
    const QDate from = dateOf(a.value(0));
    const QDate to = dateOf(a.value(2));
    const bool activeOnly = a.value(1).toInt() == 1;
    return conn.query(
        QStringLiteral("SELECT K.UKNEV, K.\"ÜkKódRégi\", K.UKTITULUS, K.UKKILEP, "
                       "COUNT(S.\"Szerződéssorszám\") AS \"Szerződések\", "
                       "COALESCE(SUM(S.EDIJ), 0) AS \"Éves díj\" "
                       "FROM Uzkot K LEFT JOIN szerzek S ON S.UZKOTO1 = K.UKKOD AND S.KEZDET >= ? "
                       "AND S.KEZDET <= ? %1 "
                       "GROUP BY K.UKKOD, K.UKNEV, K.\"ÜkKódRégi\", K.UKTITULUS, K.UKKILEP "
                       "ORDER BY %2, K.UKKOD")
            .arg(activeOnly ? QStringLiteral("WHERE K.UKKILEP IS NULL") : QString(),
                 conn.dialect().orderByText(QStringLiteral("K.UKNEV"))),
        {from, to});
}

bool noMark(const QVariant& v) {
    return !(v.isNull() || !v.isValid() || v.toString() == QLatin1String("-1"));
}

// D_Ugyfellista_szurt(agent, postcode from, postcode to, name pattern, town, mandate start from, to,
// mandate end from, to, classification, next contact from, to, person kind, main insurer): the
// clients not deleted that pass every filter given; -1, the empty text and NULL mean no filter. A
// postcode alone is matched exactly, two are a range; the name is a LIKE pattern and the town a
// whole text, both compared without letter case; the person kind is 1 private persons, 0 companies,
// -1 both; a main insurer's short code keeps the clients holding a contract of it not cancelled.
db::ResultSet filteredClients(db::Connection& conn, QVariantList& a) {
    const db::Dialect& d = conn.dialect();
    QStringList where{QStringLiteral("(U.torolt IS NULL OR U.torolt = 0)")};
    QVariantList values;
    auto add = [&](const QString& condition, const QVariantList& v) {
        where << condition;
        values << v;
    };
    if (noMark(a.value(0))) add(QStringLiteral("U.UGUZKOT = ?"), {a.value(0)});
    if (noMark(a.value(1)) && noMark(a.value(2)))
        add(QStringLiteral("U.UGISZAM >= ? AND U.UGISZAM <= ?"),
            {legacy::leadingDigitsOrZero(a.value(1).toString()),
             legacy::leadingDigitsOrZero(a.value(2).toString())});
    else if (noMark(a.value(1)))
        add(QStringLiteral("U.UGISZAM = ?"), {legacy::leadingDigitsOrZero(a.value(1).toString())});
    if (!isEmptyTextValue(a.value(3)) && a.value(3).toString() != QLatin1String("%") &&
        a.value(3).toString() != QLatin1String("%%"))
        add(d.fold(QStringLiteral("U.UGNEV")) + QStringLiteral(" LIKE ?"),
            {db::foldText(a.value(3).toString())});
    if (!isEmptyTextValue(a.value(4)))
        add(d.textEquals(QStringLiteral("U.UGVAROS")), {a.value(4).toString()});
    const struct {
        int position;
        const char* condition;
    } dates[] = {{5, "U.UGMBSZK >= ?"},
                 {6, "U.UGMBSZK <= ?"},
                 {7, "U.\"MegbízásiMegszűnt\" >= ?"},
                 {8, "U.\"MegbízásiMegszűnt\" <= ?"},
                 {10, "U.UGMEGID >= ?"},
                 {11, "U.UGMEGID < ?"}};
    for (const auto& dt : dates) {
        if (isEmptyTextValue(a.value(dt.position))) continue;
        QDate day = dateOf(a.value(dt.position));
        if (dt.position == 11) day = day.addDays(1);  // the whole last day of the contact range
        add(QString::fromUtf8(dt.condition), {day});
    }
    if (noMark(a.value(9))) add(QStringLiteral("U.UGOSZT = ?"), {a.value(9).toInt()});
    const int kind = a.value(12).toInt();
    if (kind == 1) add(QStringLiteral("U.\"Magánszemély\" = 1"), {});
    if (kind == 0) add(QStringLiteral("(U.\"Magánszemély\" IS NULL OR U.\"Magánszemély\" <> 1)"), {});
    if (!isEmptyTextValue(a.value(13)))
        add(QStringLiteral("EXISTS (SELECT 1 FROM szerzek S JOIN Biztosit B ON B.BiztKod = S.biztosit "
                           "WHERE S.SZERZODO = U.UGKOD AND B.\"Főbiztosító\" = ? AND S.storno IS NULL)"),
            {a.value(13).toString()});
    return conn.query(
        QStringLiteral("SELECT U.UGKOD, U.UGNEV, U.UGISZAM, U.UGVAROS, U.UGUTCA, U.UGOSZT, "
                       "U.UGMBSZK, U.\"MegbízásiMegszűnt\", U.UGMEGID FROM Ugyfel U WHERE %1 "
                       "ORDER BY %2, U.UGKOD")
            .arg(where.join(QStringLiteral(" AND ")), conn.dialect().orderByText(QStringLiteral("U.UGNEV"))),
        values);
}

}  // namespace

void registerListsProcedures() {
    using db::Procedures;
    // The two counts read five columns of the contracts and sum them by insurer and mode: the
    // contracts of one year from an index of the start carrying the other four, the holdings (most
    // of the contracts) from an index in the order of the sums, neither visiting the wide rows.
    db::Schema::addIndex({QStringLiteral("ix_szerzek_kezdet_counts"),
                          QStringLiteral("szerzek"),
                          {QStringLiteral("KEZDET"), QStringLiteral("storno"), QStringLiteral("biztosit"),
                           QStringLiteral("modozat"), QStringLiteral("EDIJ")}});
    db::Schema::addIndex({QStringLiteral("ix_szerzek_insurer_counts"),
                          QStringLiteral("szerzek"),
                          {QStringLiteral("biztosit"), QStringLiteral("modozat"), QStringLiteral("KEZDET"),
                           QStringLiteral("storno"), QStringLiteral("EDIJ")}});
    // the commission of a year's closings, summed by mode and insurer, likewise
    db::Schema::addIndex({QStringLiteral("ix_jutprinc_zaras_sums"),
                          QStringLiteral("jutprinc"),
                          {QStringLiteral("zaras_id"), QStringLiteral("MODKOD"), QStringLiteral("BIZTOSITO"),
                           QStringLiteral("OSSZEG")}});
    Procedures::define(QStringLiteral("D_AlkJelentesTargyevbenKozvetitett"), db::positionalParameters(1),
                       brokeredInYear);
    Procedures::define(QStringLiteral("D_AlkJelentesEloAllomany"), db::positionalParameters(1),
                       holdingsAtYearEnd);
    Procedures::define(QStringLiteral("d_esedekessegilista"), db::positionalParameters(3), dueDateList);
    Procedures::define(QStringLiteral("D_Ugyfellista_szurt"), db::positionalParameters(14), filteredClients);
    Procedures::define(QStringLiteral("D_uzletkotolista_uj"), db::positionalParameters(3), agentList);
}

DueDateContracts::DueDateContracts(db::Connection& conn, const QVariant& from, const QVariant& to,
                                   const QVariantList& agents)
    : from_(dateOf(from)), to_(dateOf(to)) {
    for (const QVariant& a : agents) byAgent_.insert(a.toLongLong(), {});
    if (byAgent_.isEmpty()) return;
    // One statement for every agent, the contracts read in one pass: of an agent asked for, the
    // columns of the instalments first, the printed ones only for a contract with one due.
    const bool textDates = conn.backend() == db::Backend::SQLite;
    QHash<qint64, QVector<Line>>::iterator last = byAgent_.end();
    qint64 lastAgent = 0;
    db::forEachRow(conn, dueContractsSelect(), {to_, from_}, [&](const QSqlQuery& q) {
        const QVariant agent = q.value(6);
        if (agent.isNull()) return;
        const qint64 key = agent.toLongLong();
        if (last == byAgent_.end() || key != lastAgent) {
            last = byAgent_.find(key);
            lastAgent = key;
        }
        if (last == byAgent_.end()) return;
        QVector<Line>& lines = *last;
        qsizetype first = -1;  // the contract's first line
        forDueInstalments(db::valueAsRead(q, 3, textDates), db::valueAsRead(q, 4, textDates),
                          db::valueAsRead(q, 5, textDates), from_, to_,
                          [&](const QDate& day, const QVariant& instalment) {
                              Line l;
                              if (first < 0) {
                                  first = lines.size();
                                  l.number = db::valueAsRead(q, 0, textDates);
                                  l.policy = db::valueAsRead(q, 1, textDates);
                                  l.client = db::valueAsRead(q, 2, textDates);
                              } else {
                                  l.number = lines[first].number;
                                  l.policy = lines[first].policy;
                                  l.client = lines[first].client;
                              }
                              l.due = day;
                              l.noAmount = instalment.isNull();
                              if (!l.noAmount) l.amount = instalment.toDouble();
                              lines.append(std::move(l));
                          });
    });
    // each agent's lines by their contract's number, as one agent's list orders them (the rows
    // mostly come in that order already); a contract's lines keep the order of their days
    auto byNumber = [](const Line& x, const Line& y) {
        return x.number.toLongLong() < y.number.toLongLong();
    };
    for (QVector<Line>& lines : byAgent_)
        if (!std::is_sorted(lines.begin(), lines.end(), byNumber))
            std::stable_sort(lines.begin(), lines.end(), byNumber);
}

QVariant DueDateContracts::Line::amountValue() const {
    return noAmount ? QVariant(QMetaType(QMetaType::Double)) : QVariant(amount);
}

db::ResultSet DueDateContracts::listOf(const QVariant& agent) const {
    QVector<QVector<QVariant>> rows;
    const auto it = byAgent_.constFind(agent.toLongLong());
    if (it != byAgent_.constEnd()) {
        rows.reserve(it->size());
        for (const Line& l : *it)
            rows.append(QVector<QVariant>{l.number, l.policy, l.client, QVariant(l.due), l.amountValue()});
    }
    return db::ResultSet(dueDateColumns(), rows);
}

QString DueDateContracts::writeListOf(const QVariant& agent, const QString& baseName) const {
    const auto it = byAgent_.constFind(agent.toLongLong());
    if (it == byAgent_.constEnd() || it->isEmpty()) return {};
    // the K&H premium-forward file has a form of its own
    if (isForwardFile(baseName)) return ListaExportIr(ListRows(listOf(agent)), baseName);
    // a day's and an amount's text made once for the many lines that share it
    const auto cached = [](auto& texts, const auto& key, const auto& value) -> const QString& {
        auto t = texts.constFind(key);
        if (t == texts.constEnd()) t = texts.insert(key, ListaCellaSzoveg(value()));
        return *t;
    };
    ListaExportFolyam file(baseName, dueDateColumns());
    QString cells[5];
    for (const Line& l : *it) {
        cells[0] = ListaCellaSzoveg(l.number);
        cells[1] = ListaCellaSzoveg(l.policy);
        cells[2] = ListaCellaSzoveg(l.client);
        cells[3] = cached(dayTexts_, l.due, [&] { return QVariant(l.due); });
        quint64 bits = std::numeric_limits<quint64>::max();
        if (!l.noAmount) std::memcpy(&bits, &l.amount, sizeof bits);
        cells[4] = cached(amountTexts_, bits, [&] { return l.amountValue(); });
        file.addRow(cells, 5);
    }
    return file.finish();
}

}  // namespace kelvora::lists
