/*
 * Works out from a control's tag, a mode number and the user's right codes whether the control is
 * shown, enabled or left alone. The tag is a small language whose marks are each searched for on
 * their own, so their order in the text matters little. vezerloHatas weighs the mode together with
 * one code, tagHatas goes through a list of codes, and UserRights takes its codes from the
 * session. The process-wide registry of codes is separate: it lists codes with their captions and
 * grants nothing.
 */
#include "common/rules/rights.h"

#include "common/rules/session.h"

#include <QObject>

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

// The name is stored twice, so the property still holds it if the object name is changed later.
void setControlName(QObject* item, const QString& name) {
    if (!item) return;
    item->setObjectName(name);
    item->setProperty(kControlNameProperty, name);
}

void setArrayIndex(QObject* item, int index) {
    if (item) item->setProperty(kIndexProperty, index);
}

// ---- pure part ----

QStringList jogKodok(const db::ResultSet& jogLista) {
    QStringList out;
    const int col = jogLista.fieldIndex(QStringLiteral("JOG"));
    // Without the JOG column the list is empty, which means no rights at all.
    if (col < 0) return out;
    for (int row = 0; row < jogLista.recordCount(); ++row) {
        const QVariant v = jogLista.at(row, col);
        out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

bool jogListabanVan(const QStringList& jogok, const QString& code) {
    // Blanks around either side are ignored, but upper and lower case are different codes.
    const QString wanted = code.trimmed();
    for (const QString& held : jogok)
        if (held.trimmed() == wanted) return true;
    return false;
}

// The two forms are opposites: "<1><2>" blocks every mode but 1 and 2, "(3)" blocks mode 3 alone.
// When a tag has a "<", its round brackets are not looked at. The closing mark is part of the
// search, so mode 1 is not found in "<12>".
bool modBlokkol(const QString& tag, int mode) {
    const QString number = QString::number(mode);
    if (tag.contains(QLatin1Char('<'))) return !tag.contains(QLatin1Char('<') + number + QLatin1Char('>'));
    return tag.contains(QLatin1Char('(') + number + QLatin1Char(')'));
}

// A missing or unclosed bracket gives an empty text, which vezerloHatas takes as no right being
// required.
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
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0-9, which
    // subtracting '0' needs.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        value = value * 10 + (t[i].unicode() - '0');
        // Leaving at the first value beyond int keeps the 64-bit sum from overflowing however many
        // digits follow; the line after the loop then cuts it to the largest int.
        if (value > std::numeric_limits<int>::max()) break;
    }
    value = std::min<qint64>(value, std::numeric_limits<int>::max());
    return int(negative ? -value : value);
}
}  // namespace

// "$12@" gives 12 and "$@" gives 0, while a tag without the closing "@" gives no index.
std::optional<int> cimkeIndexTagbol(const QString& tag) {
    const int dollar = tag.indexOf(QLatin1Char('$'));
    if (dollar < 0) return std::nullopt;
    const int at = tag.indexOf(QLatin1Char('@'), dollar + 1);
    if (at < 0) return std::nullopt;
    return leadingWholeNumber(tag.mid(dollar + 1, at - dollar - 1));
}

VezerloHatas vezerloHatas(const QString& tag, int mode, const QStringList& jogok) {
    VezerloHatas h;
    // An untagged control gets the default result, with erintetlen not cleared.
    if (tag.isEmpty()) return h;
    h.erintetlen = false;
    const bool blocked = modBlokkol(tag, mode);
    h.cimkeIndex = cimkeIndexTagbol(tag);
    h.engedelyezett = !blocked;
    // Only a leading "!" ties visibility to the mode. A missing right disables the control but
    // does not hide it.
    if (tag.startsWith(QLatin1Char('!'))) h.lathato = !blocked;
    // A held right never lifts a block by mode. "!<1>[A5]" in mode 2 is hidden and disabled
    // whatever the rights; in mode 1 it is visible, and enabled only if A5 is held.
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
struct Segment {
    bool found = false;
    QString text;
};

// The closer is searched for after the opener, which lets "/" serve as both. `found` tells an
// empty pair such as "[]" from no pair.
Segment segment(const QString& tag, QChar opener, QChar closer) {
    const int open = tag.indexOf(opener);
    if (open < 0) return {};
    const int close = tag.indexOf(closer, open + 1);
    if (close < 0) return {};
    return {true, tag.mid(open + 1, close - open - 1)};
}
}  // namespace

TagHatas tagHatas(const QString& tag, const std::function<bool(const QString&)>& jogVan) {
    const Segment slashes = segment(tag, QLatin1Char('/'), QLatin1Char('/'));
    const Segment braces = segment(tag, QLatin1Char('{'), QLatin1Char('}'));
    const Segment brackets = segment(tag, QLatin1Char('['), QLatin1Char(']'));
    if (!slashes.found && !braces.found && !brackets.found) return TagHatas::Megjelenit;
    // A list between slashes grants nothing: the item stays hidden. A list in braces has no
    // effect. Neither appears on menu entries or buttons.
    if (slashes.found) return TagHatas::Elrejt;
    if (brackets.found) {
        // The first code not held decides. For "[A1,EB2]", lacking A1 hides the item, having A1
        // without B2 disables it, and having both shows it.
        for (const QString& raw : brackets.text.split(QLatin1Char(','))) {
            const QString item = raw.trimmed();
            // A leading E or e is always taken as the flag, so "E12" asks for the right "12".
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
// Built at the first call, so registering works even while other static objects are still being
// initialised.
QList<JogBejegyzes>& registeredEntries() {
    static QList<JogBejegyzes> entries;
    return entries;
}
}  // namespace

void jogKodokRegisztral(const QList<JogBejegyzes>& entries) {
    QList<JogBejegyzes>& known = registeredEntries();
    // Copied so the code can be trimmed. Each code is kept once: the first entry stays, unless it
    // has no caption and a later one brings it, which then replaces the whole entry.
    for (JogBejegyzes e : entries) {
        e.kod = e.kod.trimmed();
        if (e.kod.isEmpty()) continue;
        auto it =
            std::find_if(known.begin(), known.end(), [&](const JogBejegyzes& k) { return k.kod == e.kod; });
        if (it == known.end())
            known << e;
        else if (it->felirat.isEmpty() && !e.felirat.isEmpty())
            *it = e;
    }
}

void jogKodokRegisztral(const QStringList& codes) {
    QList<JogBejegyzes> entries;
    // With an empty caption, a bare code never overwrites a known entry, and a later entry with a
    // caption can still replace it.
    for (const QString& c : codes) entries << JogBejegyzes{c, {}, {}, {}};
    jogKodokRegisztral(entries);
}

QList<JogBejegyzes> regisztraltJogBejegyzesek() {
    return registeredEntries();
}

QStringList regisztraltJogKodok() {
    QStringList codes;
    for (const JogBejegyzes& e : registeredEntries()) codes << e.kod;
    return codes;
}

bool UserRights::has(const QString& code) const {
    if (codes.isEmpty()) return false;
    return jogListabanVan(codes, code);
}

// The codes are copied out of the session's list at this moment; a later change of that list does
// not reach the object returned.
UserRights UserRights::munkamenetbol() {
    return {jogKodok(munkamenet().JogLista)};
}

}  // namespace kelvora
