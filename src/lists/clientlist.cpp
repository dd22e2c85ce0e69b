/*
 * Turns the window's filter values into the positional arguments of the list procedure, runs it
 * and passes the rows to the list export. A caller has to ask clientFilterProblem first, because
 * clientListParameters encodes "neither kind wanted" the same way as "companies only". The result
 * travels through the ListFileContext, so the rows and the file name remain there after
 * writeClientList returns.
 */
#include "lists/clientlist.h"

#include "common/rules/listexport.h"
#include "db/connection.h"
#include "db/procedures.h"

namespace kelvora::lists {

namespace {

QVariant textOrMinusOne(const QString& s) {
    return s.isEmpty() ? QVariant(-1) : QVariant(s);
}

// The null is typed as a date, so an empty filter still reaches the procedure as a date value
// without content.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

}  // namespace

QStringList classificationEntries() {
    return {QStringLiteral("Mindegyik"),          QStringLiteral("Nem ismert"),
            QStringLiteral("Potenciális ügyfél"), QStringLiteral("Semmi érdemleges"),
            QStringLiteral("Jó ügyfél"),          QStringLiteral("Kiemelt ügyfél")};
}

std::optional<QString> clientFilterProblem(const ClientFilter& f) {
    if (!f.persons && !f.companies)
        return QStringLiteral("A magánszemély és cég közül legalább az egyiket ki kell választani!!!");
    return std::nullopt;
}

QVariantList clientListParameters(const ClientFilter& f) {
    QString name;
    // For the name "Kov", Exact gives "Kov", Beginning gives "Kov%" and Contains gives "%Kov%".
    switch (f.match) {
        case NameMatch::Exact:
            name = f.name;
            break;
        case NameMatch::Beginning:
            name = f.name + QLatin1Char('%');
            break;
        case NameMatch::Contains:
            name = QLatin1Char('%') + f.name + QLatin1Char('%');
            break;
    }
    // Both kinds give -1, persons alone 1 and companies alone 0.
    const int kind = f.persons ? (f.companies ? -1 : 1) : 0;
    // The order is the procedure's own and must not change. The classification is shifted by one:
    // position 3 is sent as 2, while positions 0 and -1 are both sent as -1.
    return {f.agent.isValid() && !f.agent.isNull() ? f.agent : QVariant(-1),
            textOrMinusOne(f.postcodeFrom),
            textOrMinusOne(f.postcodeTo),
            name,
            f.town,
            dateOrNull(f.mandateStartFrom),
            dateOrNull(f.mandateStartTo),
            dateOrNull(f.mandateEndFrom),
            dateOrNull(f.mandateEndTo),
            f.classification >= 1 ? QVariant(f.classification - 1) : QVariant(-1),
            dateOrNull(f.contactFrom),
            dateOrNull(f.contactTo),
            kind,
            f.mainInsurer};
}

QVector<QVariantList> mainInsurerChoices(db::Connection& conn) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT \"BiztosítóNeve\", \"RövidNév\" FROM \"főbiztosító\" ORDER BY ") +
                   conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
    QVector<QVariantList> rows;
    for (const auto& r : rs.rows()) rows << QVariantList{r.value(0), r.value(1), QVariant()};
    return rows;
}

QString writeClientList(db::Connection& conn, const ListFileContext& list, const ClientFilter& f) {
    list.sharedRows =
        db::Procedures::call(conn, QStringLiteral("D_Ugyfellista_szurt"), clientListParameters(f));
    // The name goes in as the base name and is read back after the export as the result.
    list.fileName = QStringLiteral("Ugyfellista");
    ListaExcelbeMent(ListRows(list.sharedRows), list.fileName);
    return list.fileName;
}

}  // namespace kelvora::lists
