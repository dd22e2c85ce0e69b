/*
 * Reads a fixed-width payment file line by line and turns each line into a list of typed values.
 * The field table drives it all: readPekLine cuts every field by position, checks it and appends
 * its value, so the values stand in table order. readPekFile opens the source with the shared
 * profile, sends each raw line through readPekLine and gives only good lines to the caller's
 * function. A bad line yields an issue that names its column.
 */
#include "payments/cheques/pekfile.h"

#include "imports/importer.h"
#include "imports/source.h"

#include <QDate>

namespace kelvora::payments {

const QVector<PekField>& pekFields() {
    // Each entry holds the column, its start counted from 1, its width and whether it is a number.
    // The fields join without gaps: the first covers 1 to 6, the second starts at 7, and the last,
    // 120 with width 8, ends at 127. A changed width moves every later start.
    static const QVector<PekField> fields{
        {"FeldolgDat", 1, 6, false},   {"Szlaszam", 7, 24, false},        {"RekordID", 31, 6, true},
        {"BefizAzon", 37, 24, false},  {"HibaJel", 61, 1, true},          {"BefizOsszeg", 62, 9, true},
        {"FelvevoPosta", 71, 4, true}, {"BefizDat", 75, 6, false},        {"TranzKod", 81, 2, true},
        {"GyartoKod", 83, 3, true},    {"Bizonylatszam", 86, 8, false},   {"OutputKod", 94, 2, true},
        {"BelsoAzon", 96, 16, false},  {"FeldolgozasDat", 112, 8, false}, {"BefizetsDatuma", 120, 8, false},
    };
    return fields;
}

const imports::Profile& pekProfile() {
    static const imports::Profile profile = [] {
        imports::Profile p;
        p.kind = imports::FileKind::FixedWidth;
        // This code page has one byte per character, so field positions are the same in bytes and
        // in characters.
        p.codePage = "windows-1250";
        p.quotes = imports::QuoteHandling::Keep;
        p.lastSkippedLine = -1.0;
        return p;
    }();
    return profile;
}

// Tests the shape only, by comparing text: "20231301" fails on its month, while "20230231" passes
// although that day does not exist.
bool pekDateShaped(const QString& t) {
    if (t.size() != 8) return false;
    const QString y = t.mid(0, 4), m = t.mid(4, 2), d = t.mid(6, 2);
    return y >= QLatin1String("1900") && y <= QLatin1String("2999") && m >= QLatin1String("01") &&
           m <= QLatin1String("12") && d >= QLatin1String("01") && d <= QLatin1String("31");
}

namespace {
// The number a field's digits give; nothing for a blank field (`blank`) or one holding anything
// but digits between its blanks.
std::optional<qint64> digitsValue(QStringView text, bool& blank) {
    const QStringView t = text.trimmed();
    blank = t.isEmpty();
    if (blank) return std::nullopt;
    qint64 value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

const QStringList& pekFieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const PekField& f : pekFields()) n << QString::fromLatin1(f.column);
        return n;
    }();
    return names;
}
}  // namespace

// Stops at the first faulty field, leaving the values incomplete, so the issue must be tested
// before they are used.
PekLine readPekLine(const QString& line) {
    PekLine out;
    const QVector<PekField>& fields = pekFields();
    out.values.reserve(fields.size() + 1);  // room for the file name the loader adds
    const QStringView view(line);
    for (int i = 0; i < fields.size(); ++i) {
        const PekField& f = fields[i];
        // Checked field by field: a line of 100 characters fails at BelsoAzon, which needs 111.
        // Characters beyond the last field are ignored.
        if (view.size() < f.start - 1 + f.width) {
            out.issue = imports::FieldIssue{pekFieldNames()[i],
                                            QStringLiteral("A sor rövidebb %1 karakternél (%2 karakter).")
                                                .arg(kPekLineLength)
                                                .arg(line.size())};
            return out;
        }
        const QStringView cut = view.mid(f.start - 1, f.width);
        if (!f.number) {
            // Only the field at 120 gets the calendar check, and only when it looks like a date:
            // "20230231" is an error, while blanks or "00000000" pass on as text. Moving that
            // field in the table means changing this number too.
            if (f.start == 120 && pekDateShaped(cut.toString()) &&
                !QDate::fromString(cut.toString(), QStringLiteral("yyyyMMdd")).isValid()) {
                out.issue =
                    imports::FieldIssue{pekFieldNames()[i], QStringLiteral("Érvénytelen dátum: %1").arg(cut)};
                return out;
            }
            out.values << cut.toString();
            continue;
        }
        bool blank = false;
        const std::optional<qint64> n = digitsValue(cut, blank);
        if (!n && !blank) {
            out.issue = imports::FieldIssue{pekFieldNames()[i],
                                            QStringLiteral("Nem szám: \"%1\"").arg(cut.trimmed())};
            return out;
        }
        // A blank number becomes a null of the integer type, which keeps it distinct from a real
        // 0.
        out.values << (n ? QVariant(*n) : QVariant(QMetaType::fromType<qint64>()));
    }
    return out;
}

std::optional<imports::Issue> readPekFile(const QString& path, const std::function<void(QVariantList&)>& line,
                                          const std::function<void(qint64)>& progress) {
    std::unique_ptr<imports::RecordSource> source = imports::openSource(pekProfile(), path);
    const imports::ImportOutcome outcome = imports::importRows(
        *source, pekProfile(),
        [&](const imports::Row& row) -> imports::MaybeFieldIssue {
            PekLine read = readPekLine(row.raw);
            // A faulty line never reaches the caller's function, but the good lines before it
            // already have.
            if (read.issue) return read.issue;
            line(read.values);
            return std::nullopt;
        },
        progress);
    return outcome.failure;
}

}  // namespace kelvora::payments
