#include "common/widgets/requiredfield.h"

#include "common/widgets/multicombo.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace kelvora {

namespace {

const QColor kKotelezoSzin(255, 224, 192);

// The mark colours the field while it can be typed into; a disabled field keeps the desktop's
// disabled look, and the mark's end gives each state its own colour back.
void szinezSzerep(QPalette& p, const QPalette& alap, QPalette::ColorRole szerep, bool jelol) {
    for (QPalette::ColorGroup csoport : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool szines = jelol && csoport != QPalette::Disabled;
        p.setColor(csoport, szerep, szines ? kKotelezoSzin : alap.color(csoport, szerep));
    }
}

void szinez(QWidget* w, bool jelol) {
    const QPalette alap = QApplication::palette(w);
    QPalette p = w->palette();
    szinezSzerep(p, alap, QPalette::Base, jelol);
    // a drop-down's own face where it has no text part to colour
    if (qobject_cast<QComboBox*>(w) || qobject_cast<TobboszlopKombo*>(w))
        szinezSzerep(p, alap, QPalette::Button, jelol);
    w->setPalette(p);
}

}  // namespace

void kotelezoJelol(QWidget* mezo, bool jelol) {
    if (!mezo) return;
    szinez(mezo, jelol);
    if (auto* k = qobject_cast<TobboszlopKombo*>(mezo))
        szinez(k->lineEdit(), jelol);
    else if (auto* c = qobject_cast<QComboBox*>(mezo); c && c->lineEdit())
        szinez(c->lineEdit(), jelol);
}

bool kotelezoJelolve(const QWidget* mezo) {
    if (!mezo) return false;
    const QWidget* szoveg = mezo;
    if (auto* k = qobject_cast<const TobboszlopKombo*>(mezo)) szoveg = k->lineEdit();
    return szoveg->palette().color(QPalette::Base) == kKotelezoSzin;
}

}  // namespace kelvora
