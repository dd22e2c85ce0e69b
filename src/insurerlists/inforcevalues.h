#pragma once

// The value rules of the in-force list loader, each a plain function: the policy number, the
// amounts, the dates, the cancellation date under its status condition, the anniversary and the
// value of one field of a line by the profile (TranslateInsurerCode).

#include "imports/issue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace kelvora::insurerlists {

// The policy number of a line: every "AHB" (capitals only) and every blank removed; with the
// zero switch the leading zeros go, a number of zeros only leaving "0".
QString normalisePolicyNumber(const QString& cell, bool stripZeros);
// Whether the zero switch is on: "i" in any letter case.
bool zeroSwitchOn(const QString& setting);

// An amount of the list: the blank-free text must be a number of the workstation (a decimal comma
// or point); its leading number (a comma ends it) rounded down. Nothing when it is no number.
std::optional<double> wholeAmount(const QString& cell);
// The sum insured: the blank-free text read as a number of the workstation; nothing when it is none.
std::optional<double> plainAmount(const QString& cell);
// A date of the list (SqlDatumFormaz without time): nothing for an empty or unreadable date.
std::optional<QDate> listDate(const QString& cell);

// TorlesDatumFormaz: the cancellation date as an SQL literal: the formatted date (SqlDatumFormaz:
// 'yyyy.mm.dd', or NULL for an empty text, "n/a", "0", "Nincs" or a text that is no date) when the
// list is empty or a non-empty comma-separated value of the list contains the probe (letter case
// counting; an empty probe is in every value), else "null". The loader takes every cancellation
// date through it.
QString TorlesDatumFormaz(const QString& date, const QString& list, const QString& probe);
// The value such a literal stands for in the typed column: null for NULL, the date of a quoted
// date; a quoted empty text is 1900.01.01 (read as no date). An error text for a quoted text that
// is no date.
struct CancellationValue {
    QVariant value;
    QString error;
};
CancellationValue cancellationValue(const QString& literal);

// The anniversary of a line: the value read as a date; a date before today moves one year on.
std::optional<QDate> anniversaryDate(const QString& value, const QDate& today);
// The anniversary cell as TranslateInsurerCode gives it: a date text stays, eight characters become
// "yyyy.mm.dd", anything else the empty text.
QString anniversaryText(const QString& cell);

// TranslateInsurerCode: the text of one in-force field of the current line by the profile entry
// of that field. `codes` looks up the system code of an insurer code for "fizutem"/"fizmod"
// (nothing: no code row). An issue when the entry is no whole number or names a cell beyond the
// line.
using CodeLookup = std::function<std::optional<QString>(const QString& field, const QString& code)>;
struct FieldText {
    QString text;
    std::optional<imports::FieldIssue> issue;
};
FieldText TranslateInsurerCode(const QString& field, const QString& entry, const QStringList& cells,
                               const CodeLookup& codes = {});
// The cells of a ";" list each followed by one blank, run together (modozatkod, szerzutca).
FieldText runTogetherCells(const QString& field, const QString& entry, const QStringList& cells);

}  // namespace kelvora::insurerlists
