#include "shell/startmode.h"

#include "common/rules/legacy.h"

namespace kelvora {

namespace {
// The decimal number a text begins with, read the old way (leading blanks skipped, reading stops at
// the first character that cannot continue it, 0 when there is none), as its text.
QString leadingNumberText(const QString& text) {
    return QString::number(legacy::val(text), 'g', 15);
}
}  // namespace

InditasiAdatok inditasiSorErtelmez(const QString& parancssor) {
    InditasiAdatok a;
    const QString text = parancssor.trimmed();
    if (text.size() > 2) a.szam = leadingNumberText(text.mid(1));
    a.mod = text.left(1);
    return a;
}

}  // namespace kelvora
