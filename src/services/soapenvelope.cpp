/*
 * Builds the XML text of a request from pieces that the caller joins: the head, opening tags,
 * parameters, closing tags and the tail. No state is kept, so the caller must close what it
 * opened, in reverse order. Parameter values and the namespace are escaped here, but element and
 * type names go in as given and must already be valid XML names.
 */
#include "services/soapenvelope.h"

namespace kelvora::services {

// Works in one pass, so the ampersand of an entity just written is not escaped again. Text that is
// already escaped would be escaped a second time, so pass raw values.
QString xmlEscape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
            case '&':
                out += QLatin1String("&amp;");
                break;
            case '<':
                out += QLatin1String("&lt;");
                break;
            case '>':
                out += QLatin1String("&gt;");
                break;
            case '"':
                out += QLatin1String("&quot;");
                break;
            case '\'':
                out += QLatin1String("&apos;");
                break;
            default:
                out += c;
        }
    }
    return out;
}

QString envelopeHead(const QString& ns1) {
    // Envelope and Body are left open here; envelopeTail closes both.
    return QStringLiteral(
               "<SOAP-ENV:Envelope"
               " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
               " xmlns:ns1=\"%1\""
               " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
               " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
               " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
               " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
               "<SOAP-ENV:Body>")
        .arg(xmlEscape(ns1));
}

QString envelopeTail() {
    return QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");
}

QString stringParam(const QString& name, const QString& value) {
    // Name and value go in through one arg call, so a value such as "50%1" is sent unchanged and
    // not taken for a placeholder.
    return QStringLiteral("<%1 xsi:type=\"xsd:string\">%2</%1>").arg(name, xmlEscape(value));
}

QString structOpen(const QString& name) {
    return QStringLiteral("<%1 xsi:type=\"ns1:%1\">").arg(name);
}

QString arrayOpen(const QString& name, const QString& memberType, int declaredCount) {
    return QStringLiteral("<%1 SOAP-ENC:arrayType=\"ns1:%2[%3]\" xsi:type=\"ns1:%2Array\">")
        .arg(name, memberType)
        .arg(declaredCount);
}

QString itemOpen(const QString& memberType) {
    // Close it with closeTag("item"), not with the member type, which appears only in the
    // attribute.
    return QStringLiteral("<item xsi:type=\"ns1:%1\">").arg(memberType);
}

QString closeTag(const QString& name) {
    return QStringLiteral("</%1>").arg(name);
}

}  // namespace kelvora::services
