#pragma once

#include <QStringList>

#include <initializer_list>

namespace kelvora::db {

// Parameter lists for Procedures::define(): "@P1" .. "@Pn", or the given names (UTF-8) as they stand.
QStringList positionalParameters(int count);
QStringList parameterNames(std::initializer_list<const char*> utf8Names);

}  // namespace kelvora::db
