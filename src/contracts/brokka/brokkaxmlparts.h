#pragma once

// "proba.xml" cut into parts that are read side by side: a copy of 50,000 offers is a quarter of
// a gigabyte, and its rows are independent of each other.

#include <QByteArray>
#include <QByteArrayView>
#include <QVector>
#include <optional>

namespace kelvora::contracts {

// The copy's bytes (Windows-1250) cut into at most `n` parts, each beginning at a line that
// begins a row and ending after a row's end tag, so that every part read on its own gives the rows
// the whole document gives in that stretch. Nothing when the text cannot be cut so: fewer than two
// rows, a comment, CDATA, a document type or a processing instruction past the declaration, or a
// frame (what lies before the first and after the last row) that is no well-formed document of its
// own or holds a row. A cut that falls inside a row leaves a part that is no sequence of whole
// elements: reading it fails, and the caller reads the document whole.
std::optional<QVector<QByteArrayView>> brokkaXmlReszek(const QByteArray& szoveg, int n);

}  // namespace kelvora::contracts
