#pragma once

#include <QString>

namespace kelvora::services {

// The request envelopes of the SOAP services, built as text. Every value is XML-escaped.

// &, <, >, " and ' written as entities; every other character unchanged.
QString xmlEscape(const QString& value);

// The head shared by every operation of one service: the Envelope start tag declaring SOAP-ENV,
// ns1 (the service's namespace), xsd, xsi and SOAP-ENC, the SOAP 1.1 encoding style, then the
// Body start tag. No XML declaration, no Header element.
QString envelopeHead(const QString& ns1);
// "</SOAP-ENV:Body></SOAP-ENV:Envelope>"
QString envelopeTail();

// <name xsi:type="xsd:string">value</name>
QString stringParam(const QString& name, const QString& value);
// <name xsi:type="ns1:name">
QString structOpen(const QString& name);
// <name SOAP-ENC:arrayType="ns1:member[count]" xsi:type="ns1:memberArray">
QString arrayOpen(const QString& name, const QString& memberType, int declaredCount);
// <item xsi:type="ns1:member">
QString itemOpen(const QString& memberType);
// </name>
QString closeTag(const QString& name);

}  // namespace kelvora::services
