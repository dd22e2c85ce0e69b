#pragma once

#include <QString>

namespace kelvora::fleets {

// A text of the source, written in UTF-8, as a QString.
inline QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace kelvora::fleets
