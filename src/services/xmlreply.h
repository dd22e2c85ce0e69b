#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <optional>

namespace kelvora {

// The reply readers. `node` is a reply document or one of its elements; element names are
// compared exactly as the reply writes them (letter case and prefix included).

// The text content of the first element of that name below the node (any depth), or an empty
// text. A null node is a failure: the retry question; No gives an empty text.
QString XmlElemSzovegOlvas(const QDomNode& node, const QString& elemNev);
// The named attribute of that first element with every apostrophe turned into a grave accent;
// an empty text when there is no such element. An element without the attribute is a failure:
// the retry question (Yes reads again), No gives an empty text.
QString XmlAttributumOlvas(const QDomNode& node, const QString& elemNev, const QString& attributumNev);

namespace services {

// A reply text loaded as an XML document; text that is not well-formed XML gives an empty
// document. Names keep their prefixes; whitespace-only text between elements is not kept.
QDomDocument loadReplyDocument(const QByteArray& body);

// The elements of that name below the node, in document order.
QList<QDomElement> elementsNamed(const QDomNode& node, const QString& name);

// The node reached by child positions (counted from 0) from `start`; empty when a position is
// missing.
std::optional<QDomNode> childAtPath(const QDomNode& start, const QList<int>& path);

// When the reply is a SOAP fault: its faultstring (or faultcode when that is empty).
std::optional<QString> soapFault(const QDomDocument& reply);

}  // namespace services
}  // namespace kelvora
