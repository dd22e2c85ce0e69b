#pragma once

// The checks every window's field table passes: the table as data (names unique, store positions
// used once, tags the rights engine accepts, with a rights code only from the catalogue the modules
// register), and the window built from it (every field made, named and tagged, inside the window).

#include "common/rules/fieldtable.h"
#include "common/rules/rights.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/formbuilder_p.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

namespace kelvora::test {

inline QStringList fieldTableCheck(const FieldTable& table, FieldTableRules rules = {}) {
    rules.tagAccepted = [](const QString& tag) {
        const QString code = jogKodTagbol(tag);
        return code.isEmpty() || regisztraltJogKodok().contains(code);
    };
    return fieldTableProblems(table, rules);
}

inline QStringList windowFieldProblems(const QWidget* window, const FieldForm& form) {
    QStringList out;
    for (const FieldSpec& f : form.table()) {
        const QString key = fieldKey(f);
        const QWidget* c = form.control(key);
        if (!c) {
            out << key + QStringLiteral(": not made");
            continue;
        }
        if (!window->isAncestorOf(c)) out << key + QStringLiteral(": not in the window");
        if (c->objectName() != QString::fromUtf8(f.control))
            out << key + QStringLiteral(": named ") + c->objectName();
        if (tagOf(c) != QString::fromUtf8(f.tag)) out << key + QStringLiteral(": tagged ") + tagOf(c);
        if (*f.caption && !formkinds::captionIsOwnText(f) && !form.caption(key))
            out << key + QStringLiteral(": no caption");
        if (form.caption(key) && !window->isAncestorOf(form.caption(key)))
            out << key + QStringLiteral(": its caption is not in the window");
    }
    return out;
}

// The widgets of `wanted` in the order the Tab key reaches them in `window` (its focus chain; a
// widget with a focus proxy, as a grid, where its proxy stands), each once; a widget outside the
// window's chain is left out.
inline QList<QWidget*> inFocusOrder(QWidget* window, const QList<QWidget*>& wanted) {
    const auto standsFor = [](QWidget* w) {
        while (w->focusProxy()) w = w->focusProxy();
        return w;
    };
    QHash<QWidget*, QWidget*> byPlace;
    for (QWidget* w : wanted) byPlace.insert(standsFor(w), w);
    QList<QWidget*> out;
    QWidget* w = window;
    do {
        if (QWidget* f = byPlace.value(w); f && !out.contains(f)) out << f;
        w = w->nextInFocusChain();
    } while (w && w != window);
    return out;
}

// The form's controls in the order of its table.
inline QList<QWidget*> controlsInTableOrder(const FieldForm& form) {
    QList<QWidget*> out;
    for (const FieldSpec& f : form.table())
        if (QWidget* c = form.control(fieldKey(f))) out << c;
    return out;
}

}  // namespace kelvora::test
