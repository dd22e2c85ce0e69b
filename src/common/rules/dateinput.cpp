/*
 * Turns keys and typed text into dates on a plain field state, and works out due dates. A field
 * passes through filling on focus, key down, key press and the check on leaving, where
 * DatumMezoErvenyesit hands a copy of the text to DatumBevitelIgazit and reads the verdict from
 * the end of its result. The two message hooks are the only state kept between calls.
 */
#include "common/rules/dateinput.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"

namespace kelvora {

namespace {

constexpr qint16 kDelete = 46;
constexpr qint16 kBackspace = 8;
constexpr qint16 kLeft = 37;
constexpr qint16 kShift = 1;

// A function-local static is built at first use, so a hook may be set during the start-up of other
// static objects.
DatumUzenetHook& hook() {
    static DatumUzenetHook h;
    return h;
}

DatumUzenetHook& alapHook() {
    static DatumUzenetHook h;
    return h;
}

// The installed hook comes first, then the default, then the prompter; exactly one of them shows
// the message.
void uzenet() {
    if (hook()) {
        hook()(hibasDatumSzoveg(), hibasDatumFejlec());
        return;
    }
    if (alapHook()) {
        alapHook()(hibasDatumSzoveg(), hibasDatumFejlec());
        return;
    }
    showMessage(hibasDatumSzoveg(), hibasDatumFejlec(), Icon::Warning);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The overtyped text fits "yyyy.mm.dd": at most ten characters, the year starting with 1 or 2,
// points at the fifth and eighth place, digits everywhere else.
bool illikDatumMintara(const QString& s) {
    if (s.size() > 10) return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (i == 0) {
            if (c != QLatin1Char('1') && c != QLatin1Char('2')) return false;
        } else if (i == 4 || i == 7) {
            if (c != QLatin1Char('.')) return false;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString hibasDatumSzoveg() {
    return QStringLiteral("Nem jó dátumot adott meg");
}

QString hibasDatumFejlec() {
    return QStringLiteral("Hibás adatbevitel");
}

void setDatumUzenetHook(DatumUzenetHook h) {
    hook() = std::move(h);
}

void setDatumUzenetAlap(DatumUzenetHook h) {
    alapHook() = std::move(h);
}

void DatumMezoMaiNapTolt(TextFieldState& field, const QDate& today) {
    if (field.text.isEmpty()) field.setText(legacy::dateText(today));
}

void DatumMezoBillentyuKezel(TextFieldState& field, qint16& keyCode, qint16& shift) {
    if (shift == 0) {
        if (keyCode == kDelete)
            keyCode = 0;
        else if (keyCode == kBackspace)
            keyCode = kLeft;
    }
    // Tested after the block above, which acts only without modifiers. The key code stays Delete
    // here, so the caller still sees the key.
    if (keyCode == kDelete && shift == kShift) field.setText(QString());
}

void DatumMezoGepelesSegit(TextFieldState& field, qint16& keyAscii, const QDate& today) {
    const QChar typed(static_cast<char16_t>(keyAscii));
    keyAscii = 0;  // the field never processes the key itself
    if (field.text.isEmpty()) field.setText(legacy::shortDateText(today));
    int p = field.caret;
    // A short date text may end in a point, such as "2024.03.15."; the eleventh character is cut
    // off because the pattern allows ten.
    if (field.text.size() > 10 && field.text[10] == QLatin1Char('.')) {
        field.text.truncate(10);
        field.setCaret(p);
    }
    const QString& s = field.text;
    QString candidate;
    // At the end there is nothing to overtype, so the character is inserted; the text grows past
    // ten and is refused below.
    if (p >= 10)
        candidate = s.left(p) + typed + s.mid(p);
    else
        candidate = s.left(p) + typed + s.mid(p + 1);
    // Must follow the building of the candidate, which needs the old position. Typing 5 at caret 3
    // of "2024.03.15" gives "2025.03.15" and the caret lands at 5, behind the point.
    if (p == 3 || p == 6 || p == 9) ++p;  // the caret skips the point behind the digit
    if (!illikDatumMintara(candidate)) return;
    field.text = candidate;
    field.setCaret(p + 1);
}

QString DatumBevitelIgazit(QString& datum) {
    switch (datum.size()) {
        case 0:
            return QString();
        case 6:
            datum = datum.left(2) + QLatin1Char('.') + datum.mid(2, 2) + QLatin1Char('.') + datum.mid(4);
            break;
        case 8:
            datum = datum.left(4) + QLatin1Char('.') + datum.mid(4, 2) + QLatin1Char('.') + datum.mid(6);
            break;
        case 10:
        case 16:
            break;
        default: {
            // The result is built before `datum` is emptied, so it still carries the rejected text
            // in front of the mark.
            const QString eredmeny = datum + DatumElutasitasJel;
            uzenet();
            datum.clear();
            return eredmeny;
        }
    }
    // Only the length has been checked so far; letters or a thirteenth month are caught here.
    // "20240315" arrives as "2024.03.15", and after a failure `datum` keeps its points.
    const auto olvasott = legacy::parseDateTime(datum);
    if (!olvasott) {
        uzenet();
        return QString(DatumElutasitasJel);
    }
    return datum.size() > 10 ? legacy::dateTimeText(*olvasott) : legacy::dateText(olvasott->date());
}

void DatumMezoErvenyesit(TextFieldState& field, bool& cancel) {
    // Without this "2024.03.15." would have eleven characters and be refused for its length.
    if (field.text.endsWith(QLatin1Char('.'))) field.text.chop(1);
    // DatumBevitelIgazit may empty or rewrite its argument; working on a copy leaves the typed
    // text in a refused field for correction.
    QString masolat = field.text;
    const QString eredmeny = DatumBevitelIgazit(masolat);
    if (eredmeny.endsWith(DatumElutasitasJel)) {
        field.focusRequested = true;
        field.caret = 0;
        field.selectionLength = static_cast<int>(field.text.size());
        cancel = true;
        return;
    }
    // Ten characters drop the time: "2024.03.15 08:30" is written back as "2024.03.15".
    field.setText(eredmeny.left(10));
}

QVariant DatumEllenoriz(const QString& datum) {
    if (datum.isEmpty()) return QString();
    if (const auto olvasott = legacy::parseDateTime(datum)) {
        // A time of midnight counts as no time, even when it was typed.
        if (olvasott->time() == QTime(0, 0)) return olvasott->date();
        return *olvasott;
    }
    showMessage(hibasDatumSzoveg(), programTitle());
    return 0;
}

// Tells the outcomes apart by the type inside the QVariant, so DatumEllenoriz must keep returning
// a text for empty input and a number for a wrong date.
QString DatumEllenorizSzoveg(const QVariant& eredmeny) {
    switch (eredmeny.typeId()) {
        case QMetaType::QDate:
            return legacy::shortDateText(eredmeny.toDate());
        case QMetaType::QDateTime:
            return legacy::shortDateText(eredmeny.toDateTime().date());
        case QMetaType::QString:
            return eredmeny.toString();
        default:
            return QStringLiteral("0");
    }
}

QDate DatumLeptet(const QDate& kezdet, qint32& napok, qint16 mod) {
    QDate d = kezdet;
    if (mod == 1) {
        const int lepes = napok > 0 ? 1 : -1;
        // Saturday and Sunday are stepped over without being counted: from Friday 2024.03.15 with
        // 2, the result is Tuesday 2024.03.19. A count of 0 gives `kezdet` back, even on a
        // weekend.
        while (napok != 0) {
            d = d.addDays(lepes);
            // Checked at each step, so a huge count stops at the edge of the range.
            if (!legacy::inDateRange(d))
                throw legacy::RuntimeError(legacy::RuntimeError::Overflow, QStringLiteral("Túlcsordulás"));
            if (d.dayOfWeek() <= 5) napok -= lepes;
        }
        return d;
    }
    d = d.addDays(napok);
    if (!legacy::inDateRange(d))
        throw legacy::RuntimeError(legacy::RuntimeError::Overflow, QStringLiteral("Túlcsordulás"));
    return d;
}

}  // namespace kelvora
