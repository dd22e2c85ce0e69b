#pragma once

// The buyer block an invoice prints (PCIM): the buyer's name, then each address line after a line
// break. Every writer of an invoice builds it here; what differs between them is only which lines
// they have and, for the recurring run, the order of the two break characters.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::invoicing {

inline const QString kCrLf = QStringLiteral("\r\n");
// The recurring run writes line feed first, then carriage return.
inline const QString kLfCr = QStringLiteral("\n\r");

// The name, and every line after `lineBreak`.
QString buyerAddress(const QString& name, const QStringList& lines, const QString& lineBreak = kCrLf);

// A client as a premium-notice or handling-fee invoice's buyer: the name; a blank, the postcode, a
// blank, the town, ", "; the street ("Kiss Anna\r\n 1111 Budapest, \r\nKő utca 2.").
QString payerAddress(const QString& name, const QVariant& postcode, const QString& town,
                     const QString& street);

// An insurer as the recurring run's buyer: the name, then its mailing address with every ", " a break.
QString insurerAddress(const QString& name, const QString& mailingAddress, const QString& lineBreak = kLfCr);

}  // namespace kelvora::invoicing
