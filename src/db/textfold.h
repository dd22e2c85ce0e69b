#pragma once

// The folded text of foldText() (dialect.h) made without Qt's case tables for the texts most
// lists hold: every character below U+0800 (Latin, Greek, Cyrillic, Hebrew, Arabic…) whose lower
// case is one character below U+0800 is read from a table made once from Qt's own lower case, so
// that the folded text is the same character for character. A text with any other character goes
// through Qt's lower case whole.

#include <QString>
#include <string>

namespace kelvora::db {

// foldText() itself.
QString foldedText(const QString& text);

// The folded text of a UTF-8 text into `out` (emptied first); false when the text holds a
// character the table does not fold, or bytes that are not well-formed UTF-8 of one or two bytes
// a character (the caller then folds it through Qt).
bool foldUtf8(const char* text, qsizetype bytes, std::string& out);

}  // namespace kelvora::db
