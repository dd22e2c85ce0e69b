#pragma once

#include "common/widgets/gridfill.h"

#include <QString>
#include <QVariant>

namespace kelvora::commission::structures {

// A value as a grid cell shows it.
inline QString mezo(const QVariant& v) {
    return RacsCellaFormaz(v).szoveg;
}

}  // namespace kelvora::commission::structures
