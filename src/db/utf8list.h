#pragma once

#include <QStringList>

#include <initializer_list>

namespace kelvora::db {

// Names written in the source as UTF-8 literals (columns with their types, parameters, fields) as
// a list of texts.
inline QStringList utf8List(std::initializer_list<const char*> utf8) {
    QStringList out;
    out.reserve(qsizetype(utf8.size()));
    for (const char* s : utf8) out << QString::fromUtf8(s);
    return out;
}

}  // namespace kelvora::db
