#pragma once

#include <QList>
#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

// The main insurers whose statements are loaded from files (FloppyLista 1), by name.
struct StatementInsurer {
    QString code;  // RövidNév, the box's value
    QString name;  // BiztosítóNeve, the entry shown
};
QList<StatementInsurer> statementInsurers(db::Connection& conn);
// Every main insurer of the register, by name: the insurers a new layout can be made for.
QList<StatementInsurer> registerInsurers(db::Connection& conn);

}  // namespace kelvora::commission::import
