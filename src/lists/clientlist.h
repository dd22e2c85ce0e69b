#pragma once

// The filtered client list: the window's filters as the list procedure's fourteen values, and the
// list file written from its result.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
struct ListFileContext;
}

namespace kelvora::lists {

enum class NameMatch { Exact, Beginning, Contains };

// What the filters hold, as the window reads them; an empty text or an invalid date is no filter.
struct ClientFilter {
    QVariant agent;  // the chosen agent's key; invalid: none chosen
    QString postcodeFrom;
    QString postcodeTo;
    QString name;
    NameMatch match = NameMatch::Beginning;
    QString town;
    QDate mandateStartFrom, mandateStartTo, mandateEndFrom, mandateEndTo;
    int classification = 0;  // the list's position: 0 "Mindegyik", 1..5 the codes 0..4; -1 none
    QDate contactFrom, contactTo;
    bool persons = true;
    bool companies = true;
    QString mainInsurer;  // RövidNév; empty: none chosen
};

// The message when neither private persons nor companies are wanted, else nothing.
std::optional<QString> clientFilterProblem(const ClientFilter& f);

// The procedure's values by position (1 to 14); the marks of an empty filter are -1 for keys,
// codes and bounds, the empty text for texts and NULL for dates.
QVariantList clientListParameters(const ClientFilter& f);

// Runs the procedure, leaves its result in the shared result set and writes it through the list
// export under "Ugyfellista"; gives the written file's path (empty when there were no rows).
QString writeClientList(db::Connection& conn, const ListFileContext& list, const ClientFilter& f);

// The main insurers for the live-contract filter, by name: name, short code.
QVector<QVariantList> mainInsurerChoices(db::Connection& conn);

// The classification list's entries, "Mindegyik" first.
QStringList classificationEntries();

}  // namespace kelvora::lists
