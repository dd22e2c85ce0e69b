#pragma once

// The insurer forward file of an outgoing item: one fixed-field line per premium that the item
// forwarded to K&H, written by the list export under the name "KHfeladas".

#include "common/rules/listexport.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The insurer whose premiums the file lists, compared exactly.
inline const QString kForwardInsurer = QStringLiteral("K&H Biztosító Zrt.");

// A forwarded premium as the file reads it.
struct ForwardedPremium {
    QString policy, mode, plate, cheque, holder, postcode, town, street;
    QDate paid;
    qint64 amount = 0;  // whole forints
};

// The twelve columns the list export's "KHfeladas" writer takes by position (columns 1 and 2 are
// not written; the writer adds the running and the file number): SzerzodesAzon, -, -, Termekkod,
// Rendszam, Csekkazon, kotesnapja, reszletezofajlneve (the prefix: the writer adds the file
// number), BefizetoNeve, BefizetoCime, BefizetesDatum, Osszeg.
QVector<QVariant> forwardColumns(const ForwardedPremium& p, const QString& prefix);

// The item's K&H forwarded premiums as the writer's rows.
ListRows forwardRows(db::Connection& conn, qint64 item, const QString& prefix);

// What is said when the item (-1: none chosen) forwarded no premium of the insurer: "Nincs
// átadandó adat!", then the insurer looked for and the item looked at, with its statement and value
// date.
QString nothingToForwardText(db::Connection& conn, qint64 item);

// Writes the file for the item (that message, and nothing written, when it forwarded no K&H
// premium); returns the written path or the empty text.
QString writeForwardFile(db::Connection& conn, qint64 item, const QString& prefix);

}  // namespace kelvora::payments
