#pragma once

#include "contracts/contractfields.h"

#include <functional>

class QLineEdit;

namespace kelvora::contracts {

// The date boxes of the contract window, by kind:
//  A  today on entering an empty box, the typing aid, validation when leaving (a wrong date keeps
//     the focus);
//  B  no today on entering, but the first key in an empty box puts today in; Delete empties it;
//     idle while `mod` reads 3 (a loan contract, whose boxes hold plain text there);
//  C  the leave check: a wrong date shows the message and takes the focus back with the text
//     selected, a good one is rewritten in the workstation's short date form;
//  BC B, then C when the validation passes.
// The handling is owned by the box.
void datumMezo(QLineEdit* box, DateKind kind, std::function<int()> mod);

// What leaving a box does, without the screen (tests and the window's own checks): the text
// after leaving and whether the leave is refused.
struct DatumElhagyas {
    QString szoveg;
    bool elutasitva = false;
};
DatumElhagyas datumElhagyas(const QString& szoveg, DateKind kind, int mod);

}  // namespace kelvora::contracts
