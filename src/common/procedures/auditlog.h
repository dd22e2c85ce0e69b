#pragma once

#include <QString>
#include <QVariant>

namespace kelvora {

namespace db {
class Connection;
}

// One line of the audit log (D_log), stamped by the database server's clock: who (the program
// user's name), the user's key (null when there is none or it is not a whole number) and the event.
void naploSorIr(db::Connection& conn, const QString& felhasznalo, const QVariant& felhasznaloKod,
                const QString& esemeny);

}  // namespace kelvora
