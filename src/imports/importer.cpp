#include "imports/importer.h"

namespace kelvora::imports {

namespace {
// Whether the text holds the word in any letter case. Only the places where the word's first
// letter stands (in any case) are compared in full, which spares folding the whole line.
// A character's case fold: ASCII here, every other character by the library's tables (some of
// them fold to ASCII, as the Kelvin sign to k).
inline char32_t folded(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? char32_t(c + 32) : char32_t(c);
    return QChar::toCaseFolded(char32_t(c));
}

bool containsAnyCase(const QString& text, const QString& word) {
    const qsizetype m = word.size();
    if (m == 0) return true;
    const char32_t first = folded(word[0].unicode());
    const QStringView view(text);
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i + m <= text.size(); ++i)
        if (folded(p[i]) == first && view.mid(i, m).compare(word, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

LineDecision decideLine(const Profile& profile, const Row& row) {
    if (!profile.lastSkippedLine || !(static_cast<double>(row.count) > *profile.lastSkippedLine)) return {};
    if (profile.skipEmptyLines && profile.kind != FileKind::Workbook && row.raw.isEmpty()) return {};
    for (const QString& word : profile.skipIfContains) {
        if (containsAnyCase(row.raw, word)) return {};
    }
    if (profile.skipColumn >= 0) {
        const Cell* c = row.cell(profile.skipColumn);
        if (!c && profile.kind != FileKind::Workbook) {
            if (profile.skipMissingFails)
                return {false, FieldIssue{QStringLiteral("%1. mező").arg(profile.skipColumn + 1),
                                          QStringLiteral("a sorban nincs ilyen mező")}};
            return {};
        }
        const QString text = c ? c->text : QString();
        for (const QString& v : profile.skipValues) {
            if (text == v) return {};
        }
    }
    return {true, std::nullopt};
}

ImportOutcome importRows(RecordSource& source, const Profile& profile, const RowHandler& handler,
                         const Progress& progress, const LinePolicy& policy) {
    ImportOutcome out;
    if (source.failure()) {
        out.failure = source.failure();
        return out;
    }
    // A bad line: the end of the import, or one more issue collected; false to stop.
    auto bad = [&](const Row& row, const FieldIssue& issue) {
        const Issue full{source.file(), row.line, issue.field, issue.message};
        if (policy.badLines == BadLines::CollectPerLine && out.rejected.size() < policy.limit) {
            out.rejected << full;
            return true;
        }
        out.failure = full;
        return false;
    };
    Row row;
    while (source.next(row)) {
        ++out.linesRead;
        if (progress) progress(row.count);
        const LineDecision d = decideLine(profile, row);
        if (d.issue) {
            if (!bad(row, *d.issue)) return out;
            continue;
        }
        if (!d.take) continue;
        ++out.linesHandled;
        if (auto issue = handler(row)) {
            if (!bad(row, *issue)) return out;
        }
    }
    if (source.failure()) out.failure = source.failure();
    return out;
}

ImportOutcome importFields(RecordSource& source, const Profile& profile, const FieldReader& fields,
                           const FieldHandler& handler, const Progress& progress, const LinePolicy& policy) {
    FieldRow values;
    return importRows(
        source, profile,
        [&](const Row& row) {
            fields.read(row, values);
            return handler(values, row);
        },
        progress, policy);
}

}  // namespace kelvora::imports
