/*
 * Keeps the run of typed keys beside the text the field last showed, and reads a date from the
 * keys alone. Around each key the order is keyComing, add or dropLast, keyDone; without keyDone,
 * seen_ falls behind the field and the next keyComing discards the run.
 */
#include "common/rules/typeddate.h"

#include "common/rules/legacy.h"

namespace kelvora {

namespace {

// An empty text passes, so callers check the length first.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// "dddd.dd.dd"
bool dottedDate(const QString& s) {
    if (s.size() != 10 || s[4] != QLatin1Char('.') || s[7] != QLatin1Char('.')) return false;
    return allDigits(s.left(4)) && allDigits(s.mid(5, 2)) && allDigits(s.mid(8, 2));
}

}  // namespace

void TypedDate::startAfresh(const QString& fieldText) {
    keys_.clear();
    seen_ = fieldText;
}

void TypedDate::keyComing(const QString& fieldText) {
    if (fieldText != seen_) startAfresh(fieldText);
}

void TypedDate::add(QChar typed) {
    keys_ += typed;
}

void TypedDate::dropLast() {
    keys_.chop(1);
}

void TypedDate::keyDone(const QString& fieldText) {
    seen_ = fieldText;
}

QString TypedDate::wholeDate(const QString& fieldText) const {
    if (fieldText != seen_) return QString();
    if (dottedDate(keys_)) return keys_;
    if ((keys_.size() == 6 || keys_.size() == 8) && allDigits(keys_)) {
        // "140501" has six digits and is tried as a compact date; seven digits never get here and
        // give the empty text.
        if (const auto d = legacy::parseDate(keys_, legacy::DateForms::AllowCompact))
            return legacy::dateText(*d);
        return keys_;
    }
    return QString();
}

}  // namespace kelvora
