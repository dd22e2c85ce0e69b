/*
 * Turns service replies into DOM documents and reads values out of them. Lookups rest on
 * elementsNamed, which matches full tag names, while soapFault ignores prefixes through
 * localNameIs. The two readers at the end run their lookup as a step of a services::Operation and
 * report bad input by throwing ServiceError inside it.
 */
#include "services/xmlreply.h"

#include "services/serviceerror.h"
#include "services/soapcall.h"

namespace kelvora {

namespace services {

QDomDocument loadReplyDocument(const QByteArray& body) {
    QDomDocument parsed;
    // The false switches namespace processing off, so a tag name stays "soap:Body" as written;
    // elementsNamed and localNameIs both depend on that.
    if (parsed.setContent(body, false)) return parsed;
    QDomDocument empty;
    empty.setContent(QByteArray());  // a document without any node, not a null one
    return empty;
}

QList<QDomElement> elementsNamed(const QDomNode& node, const QString& name) {
    QList<QDomElement> out;
    QDomNodeList list;
    // On an element the search covers its descendants, not the element itself. A node that is
    // neither document nor element gives an empty list.
    if (node.isDocument())
        list = node.toDocument().elementsByTagName(name);
    else if (node.isElement())
        list = node.toElement().elementsByTagName(name);
    out.reserve(list.count());
    for (int i = 0; i < list.count(); ++i) out << list.at(i).toElement();
    return out;
}

std::optional<QDomNode> childAtPath(const QDomNode& start, const QList<int>& path) {
    QDomNode node = start;
    // Positions count every child node, text and comments included, not just elements. {0, 2}
    // means the third child of the first child, and an empty path gives start itself.
    for (int index : path) {
        const QDomNodeList children = node.childNodes();
        if (index < 0 || index >= children.count()) return std::nullopt;
        node = children.at(index);
    }
    return node;
}

namespace {
bool localNameIs(const QDomNode& node, const QString& local) {
    const QString name = node.nodeName();
    // The colon is part of the test: "soap:Envelope" and "Envelope" match "Envelope", but
    // "MyEnvelope" does not.
    return name == local || name.endsWith(QLatin1Char(':') + local);
}
}  // namespace

std::optional<QString> soapFault(const QDomDocument& reply) {
    const QDomElement envelope = reply.documentElement();
    if (envelope.isNull() || !localNameIs(envelope, QStringLiteral("Envelope"))) return std::nullopt;
    for (QDomElement part = envelope.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
        if (!localNameIs(part, QStringLiteral("Body"))) continue;
        const QDomElement first = part.firstChildElement();
        // The first Body decides: unless its first element is a Fault, the reply counts as no
        // fault.
        if (first.isNull() || !localNameIs(first, QStringLiteral("Fault"))) return std::nullopt;
        QString text;
        for (QDomElement f = first.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
            if (localNameIs(f, QStringLiteral("faultstring"))) text = f.text().trimmed();
        if (text.isEmpty())
            for (QDomElement f = first.firstChildElement(); !f.isNull(); f = f.nextSiblingElement())
                if (localNameIs(f, QStringLiteral("faultcode"))) text = f.text().trimmed();
        // The text can be empty when the fault has neither part filled, so callers must test
        // whether there is a value, not whether the text is empty.
        return text;
    }
    return std::nullopt;
}

}  // namespace services

QString XmlElemSzovegOlvas(const QDomNode& node, const QString& elemNev) {
    QString result;
    services::Operation op;
    op.step([&] {
        if (node.isNull() || !(node.isDocument() || node.isElement()))
            throw services::ServiceError(QStringLiteral("Nincs megadva a beolvasandó XML dokumentum."));
        const QList<QDomElement> found = services::elementsNamed(node, elemNev);
        result = found.isEmpty() ? QString() : found.first().text();
    });
    return result;
}

QString XmlAttributumOlvas(const QDomNode& node, const QString& elemNev, const QString& attributumNev) {
    QString result;
    services::Operation op;
    op.step([&] {
        if (node.isNull() || !(node.isDocument() || node.isElement()))
            throw services::ServiceError(QStringLiteral("Nincs megadva a beolvasandó XML dokumentum."));
        const QList<QDomElement> found = services::elementsNamed(node, elemNev);
        if (found.isEmpty()) {
            result.clear();
            return;
        }
        // attribute() would give an empty text for a missing attribute too; hasAttribute tells
        // that failure from an attribute that is present but empty.
        if (!found.first().hasAttribute(attributumNev))
            throw services::ServiceError(
                QStringLiteral("A(z) %1 elemnek nincs %2 attribútuma.").arg(elemNev, attributumNev));
        result = found.first().attribute(attributumNev);
        // "O'Neil" is returned as "O`Neil"; XmlElemSzovegOlvas makes no such change to element
        // text.
        result.replace(QLatin1Char('\''), QLatin1Char('`'));
    });
    return result;
}

}  // namespace kelvora
