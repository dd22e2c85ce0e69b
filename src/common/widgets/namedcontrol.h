#pragma once

#include "common/rules/rights.h"

#include <QString>

namespace kelvora {

// Gives a new control its control name (the name the rights engine and the tests find it by) and
// hands it back, so a window can create, name and keep a control in one line.
template <typename W>
W* nevvel(W* w, const char* nev) {
    setControlName(w, QString::fromUtf8(nev));
    return w;
}

}  // namespace kelvora
