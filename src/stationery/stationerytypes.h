#pragma once

// The proposal-form types of the main insurers.

#include "common/widgets/pickers.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::stationery {

struct NewType {
    QString insurer;    // short code; empty: none chosen
    QVariant mainMode;  // FőModKod; invalid: none chosen
    QString name;
};

// A type needs its main insurer, its main mode and a name.
std::optional<QString> newTypeRefusal(const NewType& t);
// Adds the type; its code comes from the database.
void addType(db::Connection& conn, const NewType& t);
// The main modes by code: [Megnevezés, FőModKod].
KomboSorok mainModeRows(db::Connection& conn);

}  // namespace kelvora::stationery
