/*
 * Turns the cell texts of one list line into values for the in-force fields. A profile entry is
 * first resolved to text by TranslateInsurerCode or runTogetherCells, and the other functions
 * convert such text to a policy number, amount or date. The cancellation date takes two steps:
 * TorlesDatumFormaz builds an SQL literal and cancellationValue reads it back as a value. No state
 * is shared, and bad input comes back as an empty optional, an issue or an error text.
 */
#include "insurerlists/inforcevalues.h"

#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"

#include <cmath>

namespace kelvora::insurerlists {

namespace {
// Removes the ordinary space only; tabs and no-break spaces stay in the text.
QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    return text;
}

// A profile entry as a cell number: a whole number, blanks around allowed.
std::optional<int> cellNumber(const QString& entry) {
    // Negative numbers pass here, so each caller must check the range against the line's cells.
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
}

imports::FieldIssue entryIssue(const QString& field, const QString& entry) {
    return {field, QStringLiteral("a(z) \"%1\" nem oszlopszám").arg(entry)};
}
imports::FieldIssue beyondIssue(const QString& field, int n) {
    return {field, QStringLiteral("a sorban nincs %1. cella").arg(n)};
}

// The cells the pieces of a ";" entry name, each followed by one blank.
FieldText cellsFollowedByBlank(const QString& field, const QString& entry, const QStringList& cells) {
    FieldText out;
    // Cells count from 0: "0;2" on the cells A, B, C gives "A C " with the last blank kept. Empty
    // pieces are not skipped, so "0;;2" is an issue, and any issue discards the text joined so
    // far.
    for (const QString& piece : entry.split(QLatin1Char(';'))) {
        const auto n = cellNumber(piece);
        if (!n) return {QString(), entryIssue(field, piece)};
        if (*n < 0 || *n >= cells.size()) return {QString(), beyondIssue(field, *n)};
        out.text += cells[*n] + QLatin1Char(' ');
    }
    return out;
}
}  // namespace

// Example: "AHB 00120" becomes "00120", and "120" with stripZeros; "000" becomes "0", so a number
// made only of zeros does not end up empty.
QString normalisePolicyNumber(const QString& cell, bool stripZeros) {
    QString n = cell;
    n.remove(QStringLiteral("AHB"), Qt::CaseSensitive);
    n.remove(QLatin1Char(' '));
    if (stripZeros) {
        qsizetype i = 0;
        while (i < n.size() && n[i] == QLatin1Char('0')) ++i;
        if (i > 0) n = i == n.size() ? QStringLiteral("0") : n.mid(i);
    }
    return n;
}

bool zeroSwitchOn(const QString& setting) {
    return setting.compare(QLatin1String("i"), Qt::CaseInsensitive) == 0;
}

// Example: "1 234,56" loses its blank, is read up to the comma and gives 1234. An exception from
// legacy::val counts as no number.
std::optional<double> wholeAmount(const QString& cell) {
    const QString text = withoutBlanks(cell);
    if (!legacy::isNumeric(text)) return std::nullopt;
    try {
        return std::floor(legacy::val(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> plainAmount(const QString& cell) {
    return legacy::numericValue(withoutBlanks(cell));
}

std::optional<QDate> listDate(const QString& cell) {
    QVariant v(cell);
    const QString literal = SqlDatumFormaz(v, false);
    // A quoted date is 12 characters, ten plus two quotes, so NULL and the quoted empty text are
    // both shorter and give nothing.
    if (literal.size() < 12 || !literal.startsWith(QLatin1Char('\''))) return std::nullopt;
    const QDate d = QDate::fromString(literal.mid(1, 10), QStringLiteral("yyyy.MM.dd"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

QString TorlesDatumFormaz(const QString& date, const QString& list, const QString& probe) {
    if (list.isEmpty()) {
        // no condition: the date as every date of the list is read, NULL when it is none
        QVariant v(date);
        return SqlDatumFormaz(v, false);
    }
    bool holds = false;
    for (const QString& value : list.split(QLatin1Char(','))) {
        if (value.isEmpty()) continue;
        // The list value must contain the probe, not the other way round: the value "abc" holds
        // for the probe "ab", but "ab" does not hold for "abc".
        if (value.contains(probe, Qt::CaseSensitive)) {
            holds = true;
            break;
        }
    }
    if (!holds) return QStringLiteral("null");
    QVariant v(date);
    return SqlDatumFormaz(v, false);
}

CancellationValue cancellationValue(const QString& literal) {
    // The NULL keeps the date type, which sets it apart from the invalid QVariant returned with an
    // error.
    if (literal.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return {QVariant(QMetaType::fromType<QDate>()), QString()};
    // Takes off the outer quotes, then turns doubled quotes back into single ones.
    QString inner = literal.mid(1, literal.size() - 2);
    inner.replace(QStringLiteral("''"), QStringLiteral("'"));
    if (inner.isEmpty()) return {QDate(1900, 1, 1), QString()};
    if (const auto d = legacy::parseDate(inner, legacy::DateForms::AllowCompact)) return {*d, QString()};
    return {QVariant(), QStringLiteral("a(z) \"%1\" nem dátum").arg(inner)};
}

std::optional<QDate> anniversaryDate(const QString& value, const QDate& today) {
    auto d = listDate(value);
    if (!d) return std::nullopt;
    // A date equal to today stays. The step is one year at most, and 29 February moves to 28
    // February when the next year has no such day.
    if (*d < today) d = d->addYears(1);
    return d;
}

QString anniversaryText(const QString& cell) {
    // Tested first, so that an eight-character text which already is a date is not cut up.
    // Otherwise "20300415" becomes "2030.04.15"; the characters are not checked to be digits.
    if (legacy::isDate(cell)) return cell;
    if (cell.size() == 8)
        return cell.left(4) + QLatin1Char('.') + cell.mid(4, 2) + QLatin1Char('.') + cell.mid(6, 2);
    return QString();
}

FieldText TranslateInsurerCode(const QString& field, const QString& entry, const QStringList& cells,
                               const CodeLookup& codes) {
    if (entry.isEmpty()) return {};
    // A list returns here, before the code lookup and the anniversary rule, so neither applies to
    // it. Unlike in runTogetherCells the closing blank is trimmed.
    if (entry.contains(QLatin1Char(';'))) {
        FieldText joined = cellsFollowedByBlank(field, entry, cells);
        joined.text = joined.text.trimmed();
        return joined;
    }
    const auto n = cellNumber(entry);
    if (!n) return {QString(), entryIssue(field, entry)};
    if (*n < 0 || *n >= cells.size()) return {QString(), beyondIssue(field, *n)};
    const QString c = cells[*n];
    if (field == QLatin1String("fizutem") || field == QLatin1String("fizmod")) {
        // Calling an empty std::function would throw, hence the test. Without a lookup or a code
        // row the insurer's own code is kept.
        if (codes)
            if (const auto code = codes(field, c)) return {*code, std::nullopt};
        return {c, std::nullopt};
    }
    if (field == QLatin1String("EvforduloDatum")) return {anniversaryText(c), std::nullopt};
    return {c, std::nullopt};
}

FieldText runTogetherCells(const QString& field, const QString& entry, const QStringList& cells) {
    if (entry.isEmpty()) return {};
    // A single cell comes back without an added blank, and no lookup is passed, so a payment code
    // would stay untranslated.
    if (!entry.contains(QLatin1Char(';'))) return TranslateInsurerCode(field, entry, cells);
    return cellsFollowedByBlank(field, entry, cells);
}

}  // namespace kelvora::insurerlists
