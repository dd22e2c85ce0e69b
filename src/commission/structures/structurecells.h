#pragma once

#include "common/rules/session.h"
#include "common/widgets/gridfill.h"

#include <QString>
#include <QVariant>

namespace kelvora::commission::structures {

// The main connection of the session.
inline db::Connection& fo() {
    return munkamenet().fo();
}

// A value as a grid cell shows it.
inline QString mezo(const QVariant& v) {
    return RacsCellaFormaz(v).szoveg;
}

}  // namespace kelvora::commission::structures
