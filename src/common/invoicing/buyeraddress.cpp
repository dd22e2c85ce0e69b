/*
 * Builds the buyer block from a name and address lines; the payer and insurer forms only prepare
 * the lines and share one joining loop.
 */
#include "common/invoicing/buyeraddress.h"

namespace kelvora::invoicing {

QString buyerAddress(const QString& name, const QStringList& lines, const QString& lineBreak) {
    QString out = name;
    for (const QString& l : lines) out += lineBreak + l;
    return out;
}

QString payerAddress(const QString& name, const QVariant& postcode, const QString& town,
                     const QString& street) {
    // A null postcode becomes empty text, but both blanks around it stay.
    const QString irsz = postcode.isNull() ? QString() : postcode.toString();
    return buyerAddress(name,
                        {QLatin1Char(' ') + irsz + QLatin1Char(' ') + town + QStringLiteral(", "), street});
}

QString insurerAddress(const QString& name, const QString& mailingAddress, const QString& lineBreak) {
    // An empty address still splits into one empty part, so the name is then followed by a bare
    // break.
    return buyerAddress(name, mailingAddress.split(QStringLiteral(", ")), lineBreak);
}

}  // namespace kelvora::invoicing
