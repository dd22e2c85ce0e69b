#include "common/widgets/rightsapply.h"

#include "common/rules/session.h"
#include "common/widgets/multicombo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <optional>

namespace kelvora {

QLabel* labelArrayElement(QWidget* window, int index) {
    if (!window) return nullptr;
    const auto labels = window->findChildren<QLabel*>(QString::fromLatin1(kLabelArrayName));
    for (QLabel* label : labels) {
        bool ok = false;
        const int i = label->property(kIndexProperty).toInt(&ok);
        if (ok && i == index) return label;
    }
    return nullptr;
}

QHash<int, QLabel*> labelArrayElements(QWidget* window) {
    QHash<int, QLabel*> out;
    if (!window) return out;
    for (QLabel* label : window->findChildren<QLabel*>(QString::fromLatin1(kLabelArrayName))) {
        bool ok = false;
        const int i = label->property(kIndexProperty).toInt(&ok);
        if (ok && !out.contains(i)) out.insert(i, label);
    }
    return out;
}

bool isMenuEntry(const QObject* item) {
    const auto* action = qobject_cast<const QAction*>(item);
    if (!action) return false;
    if (action->menu()) return true;
    for (QObject* o : action->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o)) return true;
    return false;
}

bool isToolbarButton(const QObject* item) {
    const auto* action = qobject_cast<const QAction*>(item);
    if (!action || isMenuEntry(item)) return false;
    for (QObject* o : action->associatedObjects())
        if (qobject_cast<QToolBar*>(o)) return true;
    return false;
}

namespace {
// A feature window inside the window (or a dialog it owns) is a window of its own: its controls
// are not the caller's. Menus are popups, yet part of the window.
bool isOwnWindow(const QObject* o) {
    if (qobject_cast<const QMdiSubWindow*>(o)) return true;
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->isWindow() && !qobject_cast<const QMenu*>(o);
}

void collect(QObject* parent, QList<QObject*>& out) {
    for (QObject* child : parent->children()) {
        if (isOwnWindow(child)) continue;
        if (child->isWidgetType() || qobject_cast<QAction*>(child)) out << child;
        collect(child, out);
    }
}

// The object whose state stands for the item: a menu is shown and enabled through its action.
QObject* stateTarget(QObject* item) {
    if (auto* menu = qobject_cast<QMenu*>(item)) return menu->menuAction();
    return item;
}

void setEnabledOf(QObject* item, bool enabled) {
    if (auto* a = qobject_cast<QAction*>(item))
        a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(item))
        w->setEnabled(enabled);
}

// False when hiding is refused.
bool setVisibleOf(QObject* item, bool visible) {
    if (!visible && item->property(kCannotHideProperty).toBool()) return false;
    if (auto* a = qobject_cast<QAction*>(item))
        a->setVisible(visible);
    else if (auto* w = qobject_cast<QWidget*>(item))
        w->setVisible(visible);
    return true;
}

QString textOf(const QObject* item) {
    if (const auto* kombo = qobject_cast<const TobboszlopKombo*>(item)) return kombo->text();
    for (const char* name : {"text", "currentText", "title", "plainText"}) {
        const QVariant v = item->property(name);
        if (v.isValid()) return v.toString();
    }
    return {};
}

// A mirror label follows its control from the first time the rule links them: whatever sets the
// control's text (a look-up, a cancelled edit, an emptied window) shows in the label at once.
void mirrorFollows(QObject* item, QWidget* window, int index, QLabel* mirror) {
    const char* kLinked = "mirrorLabelLinked";
    if (item->property(kLinked).toInt() == index + 1) return;
    item->setProperty(kLinked, index + 1);
    const QPointer<QLabel> label(mirror);
    auto refresh = [item, label] {
        if (label) label->setText(textOf(item));
    };
    if (auto* e = qobject_cast<QLineEdit*>(item))
        QObject::connect(e, &QLineEdit::textChanged, window, refresh);
    else if (auto* c = qobject_cast<QComboBox*>(item))
        QObject::connect(c, &QComboBox::currentTextChanged, window, refresh);
    else if (auto* k = qobject_cast<TobboszlopKombo*>(item))
        QObject::connect(k, &TobboszlopKombo::textChanged, window, refresh);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(item))
        QObject::connect(p, &QPlainTextEdit::textChanged, window, refresh);
    else if (auto* t = qobject_cast<QTextEdit*>(item))
        QObject::connect(t, &QTextEdit::textChanged, window, refresh);
}
// Whether the rules hide or disable the control or a control around it in the window.
bool losesFocus(const QWidget* control, const QWidget* window,
                const QVector<std::pair<QObject*, VezerloHatas>>& rules) {
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        for (const auto& [item, h] : rules)
            if (stateTarget(item) == w && (!h.engedelyezett || (h.lathato && !*h.lathato))) return true;
    return false;
}

// The window's first control in its Tab order that can take the focus (a scroll area holding part
// of the window is no control).
QWidget* firstFocusable(QWidget* window) {
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisibleTo(window) && !qobject_cast<QScrollArea*>(w))
            return w;
    return nullptr;
}
}  // namespace

QList<QObject*> vezerlokSorrendben(QWidget* window) {
    QList<QObject*> out;
    if (window) collect(window, out);
    return out;
}

void VezerloJogAlkalmaz(QWidget* window, int mode) {
    if (!window) return;
    const QStringList codes = jogKodok(munkamenet().JogLista);
    QVector<std::pair<QObject*, VezerloHatas>> rules;
    for (QObject* item : vezerlokSorrendben(window)) {
        if (isToolbarButton(item)) continue;
        const QString tag = tagOf(item);
        if (tag.isEmpty()) continue;
        rules.append({item, vezerloHatas(tag, mode, codes)});
    }
    // The control holding the focus, when the rules hide or disable it, gives the focus up before
    // they are applied: Qt would pass it from one control being hidden to the next, entering every
    // field on the way (an empty date field takes today's date on entering), and leave it wherever
    // that ends (the window scrolled there). The window's first control that can take it gets it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && window->isAncestorOf(focused) && losesFocus(focused, window, rules))
        focused->clearFocus();
    else
        focused = nullptr;
    std::optional<QHash<int, QLabel*>> labels;  // the label array, found once when a rule needs it
    for (const auto& [item, h] : std::as_const(rules)) {
        QObject* target = stateTarget(item);
        if (h.cimkeIndex) {
            if (!labels) labels = labelArrayElements(window);
            if (QLabel* label = labels->value(*h.cimkeIndex)) {
                label->setText(textOf(item));
                mirrorFollows(item, window, *h.cimkeIndex, label);
            } else
                qWarning("Rights: label %d of %s does not exist", *h.cimkeIndex,
                         qPrintable(window->objectName()));
        }
        setEnabledOf(target, h.engedelyezett);
        if (h.lathato) setVisibleOf(target, *h.lathato);
    }
    if (focused && !QApplication::focusWidget())
        if (QWidget* first = firstFocusable(window)) first->setFocus(Qt::OtherFocusReason);
}

void TagJogAlkalmaz(QObject* item) {
    if (!item) return;
    QObject* target = stateTarget(item);
    QString tag = tagOf(item);
    if (tag.isEmpty() && target != item) tag = tagOf(target);
    switch (tagHatas(tag, [](const QString& code) { return UserRights::munkamenetbol().has(code); })) {
        case TagHatas::Megjelenit:
            setVisibleOf(target, true);
            break;
        case TagHatas::Elrejt:
            // An item that may not be hidden ends up disabled.
            if (!setVisibleOf(target, false)) setEnabledOf(target, false);
            break;
        case TagHatas::Letilt:
            setEnabledOf(target, false);
            break;
    }
}

void MenuJogAlkalmaz(QWidget* window) {
    if (!window) return;
    for (QObject* item : vezerlokSorrendben(window))
        if (isMenuEntry(item)) TagJogAlkalmaz(item);
}

}  // namespace kelvora
