#pragma once

// The main insurer's full name for an insurer as callers hold it: a main insurer's short code, an
// online offer's insurer code, or the two insurer digits of a payer identifier. A fixed table
// leads the codes to short codes; digits compare as numbers ("02" is the code "2"); a short code
// that the table lacks but the main insurers hold gives its own name; anything else is "PRAE".

#include <QHash>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The short code a code leads to (without the database's own short codes).
QString tableShortCode(const QVariant& code);

// Looks names up once per short code for the life of the object.
class MainInsurerNames {
  public:
    explicit MainInsurerNames(db::Connection& conn) : conn_(conn) {}
    // The name, or "" when the main insurers have no row for the short code.
    QString name(const QVariant& code);

  private:
    QString nameOf(const QString& shortCode);
    db::Connection& conn_;
    QHash<QString, QString> names_;  // short code -> name
    QHash<QString, bool> known_;     // short code -> held by the main insurers
};

}  // namespace kelvora::payments
