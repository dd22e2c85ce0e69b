/*
 * Decides from a short tag on a control or menu entry, the window's mode and the session's rights
 * codes what the user may see and use, then applies it. The tag rules work on plain strings and
 * return a VezerloHatas or TagHatas; the widget functions walk the object tree and carry these
 * out. VezerloJogAlkalmaz handles tagged items by mode except toolbar buttons, while
 * MenuJogAlkalmaz sends menu entries through TagJogAlkalmaz, which ignores the mode. Tags and
 * indexes live as dynamic properties, so they must be set before a pass runs.
 */
#include "common/rights.h"

#include "common/multicombo.h"
#include "common/session.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace kelvora {

void setTag(QObject* item, const QString& tag) {
    if (item) item->setProperty(kTagProperty, tag);
}

QString tagOf(const QObject* item) {
    if (!item) return {};
    return item->property(kTagProperty).toString();
}

void setControlName(QObject* item, const QString& name) {
    if (!item) return;
    item->setObjectName(name);
    item->setProperty(kControlNameProperty, name);
}

void setArrayIndex(QObject* item, int index) {
    if (item) item->setProperty(kIndexProperty, index);
}

// Labels of the array share one object name and differ by their index property. A label without
// that property fails the ok test, so it is not taken for element 0.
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

// ---- pure part ----

QStringList jogKodok(const db::ResultSet& jogLista) {
    QStringList out;
    const int col = jogLista.fieldIndex(QStringLiteral("JOG"));
    if (col < 0) return out;
    for (int row = 0; row < jogLista.recordCount(); ++row) {
        const QVariant v = jogLista.at(row, col);
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

// Blanks around either code are ignored, but letter case counts.
bool jogListabanVan(const QStringList& jogok, const QString& code) {
    const QString wanted = code.trimmed();
    for (const QString& held : jogok)
        if (held.trimmed() == wanted) return true;
    return false;
}

// Angle brackets list the allowed modes and make the tag ignore its round brackets, which list
// blocked modes. A tag with 1 and 3 in angle brackets blocks mode 2; "(2)" blocks mode 2 alone.
// The brackets are part of the searched text, so mode 1 does not match "(12)".
bool modBlokkol(const QString& tag, int mode) {
    const QString number = QString::number(mode);
    if (tag.contains(QLatin1Char('<'))) return !tag.contains(QLatin1Char('<') + number + QLatin1Char('>'));
    return tag.contains(QLatin1Char('(') + number + QLatin1Char(')'));
}

// The text between the first pair of square brackets is returned whole: commas are not split here,
// unlike in tagHatas. No pair, or an unclosed one, gives the empty text, which vezerloHatas reads
// as no code.
QString jogKodTagbol(const QString& tag) {
    const int open = tag.indexOf(QLatin1Char('['));
    if (open < 0) return {};
    const int close = tag.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) return {};
    return tag.mid(open + 1, close - open - 1);
}

namespace {
// A leading whole number: spaces skipped, an optional sign, the digits up to the first other
// character; no digits read as 0.
int leadingWholeNumber(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value, hence the ASCII limit.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        value = value * 10 + (t[i].unicode() - '0');
        // Stopping once past the int range keeps the next multiplication within qint64; the clamp
        // below then turns 99999999999 into 2147483647.
        if (value > std::numeric_limits<int>::max()) break;
    }
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    return int(negative ? -value : value);
}
}  // namespace

// "$3@" gives 3 and "$@" gives 0; a missing mark gives nothing, since 0 is itself an index a tag
// can name.
std::optional<int> cimkeIndexTagbol(const QString& tag) {
    const int dollar = tag.indexOf(QLatin1Char('$'));
    if (dollar < 0) return std::nullopt;
    const int at = tag.indexOf(QLatin1Char('@'), dollar + 1);
    if (at < 0) return std::nullopt;
    return leadingWholeNumber(tag.mid(dollar + 1, at - dollar - 1));
}

// An untagged control gets the default effect. Otherwise the mode is judged first, and a held code
// cannot lift its block: the tag "!(2)[A5]" with A5 held is shown and enabled in mode 1, hidden
// and disabled in mode 2. Visibility is set just for tags starting with "!" and follows the mode
// alone, so a missing code disables without hiding.
VezerloHatas vezerloHatas(const QString& tag, int mode, const QStringList& jogok) {
    VezerloHatas h;
    if (tag.isEmpty()) return h;
    h.erintetlen = false;
    const bool blocked = modBlokkol(tag, mode);
    h.cimkeIndex = cimkeIndexTagbol(tag);
    h.engedelyezett = !blocked;
    if (tag.startsWith(QLatin1Char('!'))) h.lathato = !blocked;
    const QString code = jogKodTagbol(tag);
    if (!code.isEmpty()) {
        // An empty list holds no code, so a coded control is disabled then as well.
        if (jogok.isEmpty())
            h.engedelyezett = false;
        else if (!blocked)
            h.engedelyezett = jogListabanVan(jogok, code);
    }
    return h;
}

namespace {
// Tells an empty pair, found with no text, from a pair that is absent.
struct Segment {
    bool found = false;
    QString text;
};

Segment segment(const QString& tag, QChar opener, QChar closer) {
    const int open = tag.indexOf(opener);
    if (open < 0) return {};
    const int close = tag.indexOf(closer, open + 1);
    if (close < 0) return {};
    return {true, tag.mid(open + 1, close - open - 1)};
}
}  // namespace

// Slashes win over square brackets. Within the brackets all codes must be held, and the first one
// missing decides: a leading E, in either case, asks for disabling instead of hiding and is cut
// off before the check. With "[12,E13]", lacking 12 hides the item, while holding 12 but not 13
// disables it.
TagHatas tagHatas(const QString& tag, const std::function<bool(const QString&)>& jogVan) {
    const Segment slashes = segment(tag, QLatin1Char('/'), QLatin1Char('/'));
    const Segment braces = segment(tag, QLatin1Char('{'), QLatin1Char('}'));
    const Segment brackets = segment(tag, QLatin1Char('['), QLatin1Char(']'));
    if (!slashes.found && !braces.found && !brackets.found) return TagHatas::Megjelenit;
    // A list between slashes grants nothing: the item stays hidden. A list in braces has no
    // effect. Neither appears on menu entries or buttons.
    if (slashes.found) return TagHatas::Elrejt;
    if (brackets.found) {
        for (const QString& raw : brackets.text.split(QLatin1Char(','))) {
            const QString item = raw.trimmed();
            const bool disableFlag = item.startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
            const QString code = disableFlag ? item.mid(1) : item;
            if (!jogVan(code)) return disableFlag ? TagHatas::Letilt : TagHatas::Elrejt;
        }
    }
    return TagHatas::Megjelenit;
}

TagHatas tagHatas(const QString& tag, const QStringList& jogok) {
    return tagHatas(tag, [&jogok](const QString& code) { return jogListabanVan(jogok, code); });
}

// ---- applying to widgets ----

namespace {
QStringList& registeredCodes() {
    static QStringList codes;
    return codes;
}
}  // namespace

void jogKodokRegisztral(const QStringList& codes) {
    for (const QString& c : codes)
        if (!registeredCodes().contains(c)) registeredCodes() << c;
}

QStringList regisztraltJogKodok() {
    return registeredCodes();
}

bool JogVan(const QString& code) {
    const QStringList codes = jogKodok(munkamenet().JogLista);
    if (codes.isEmpty()) return false;
    return jogListabanVan(codes, code);
}

// An action with a submenu counts even before it is placed in a menu. An action sitting in both a
// menu and a toolbar is a menu entry, and isToolbarButton turns it down.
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

// Lists depth first, each parent before its children. Objects that are neither widget nor action,
// such as layouts, are left out but still searched; a separate window is skipped with all it
// contains.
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
void mirrorFollows(QObject* item, QWidget* window, int index) {
    const char* kLinked = "mirrorLabelLinked";
    // Index plus one is stored because an unset property reads as 0, which would otherwise look
    // like a link to label 0. The test keeps later passes from connecting the same signal again.
    if (item->property(kLinked).toInt() == index + 1) return;
    item->setProperty(kLinked, index + 1);
    const QPointer<QWidget> w(window);
    // The label is looked up at each change rather than captured, so one deleted later is simply
    // not found. The window is the context object of the connections, so they end with it.
    auto refresh = [item, w, index] {
        if (!w) return;
        if (QLabel* label = labelArrayElement(w, index)) label->setText(textOf(item));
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
}  // namespace

QList<QObject*> vezerlokSorrendben(QWidget* window) {
    QList<QObject*> out;
    if (window) collect(window, out);
    return out;
}

void VezerloJogAlkalmaz(QWidget* window, int mode) {
    if (!window) return;
    const QStringList codes = jogKodok(munkamenet().JogLista);
    for (QObject* item : vezerlokSorrendben(window)) {
        if (isToolbarButton(item)) continue;
        const QString tag = tagOf(item);
        if (tag.isEmpty()) continue;
        const VezerloHatas h = vezerloHatas(tag, mode, codes);
        QObject* target = stateTarget(item);
        if (h.cimkeIndex) {
            if (QLabel* label = labelArrayElement(window, *h.cimkeIndex)) {
                label->setText(textOf(item));
                mirrorFollows(item, window, *h.cimkeIndex);
            } else
                qWarning("Rights: label %d of %s does not exist", *h.cimkeIndex,
                         qPrintable(window->objectName()));
        }
        // Enabling works both ways, so a pass after a mode change also brings back controls that
        // the earlier mode had disabled.
        setEnabledOf(target, h.engedelyezett);
        if (h.lathato) setVisibleOf(target, *h.lathato);
    }
}

// Unlike VezerloJogAlkalmaz, this never enables: a permitted item is made visible and keeps its
// enabled state. An item without a tag counts as permitted.
void TagJogAlkalmaz(QObject* item) {
    if (!item) return;
    QObject* target = stateTarget(item);
    QString tag = tagOf(item);
    // A menu's own tag comes first; the tag on its action is the fallback.
    if (tag.isEmpty() && target != item) tag = tagOf(target);
    switch (tagHatas(tag, [](const QString& code) { return JogVan(code); })) {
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

// A submenu is reached through its action, since a QMenu itself is not a QAction and fails
// isMenuEntry().
void MenuJogAlkalmaz(QWidget* window) {
    if (!window) return;
    for (QObject* item : vezerlokSorrendben(window))
        if (isMenuEntry(item)) TagJogAlkalmaz(item);
}

}  // namespace kelvora
