/*
 * Turns a Row into the loader's target fields, each read and converted only when first asked for.
 * The FieldReader constructor resolves the field table against the profile once; read() then just
 * points a FieldRow at the row and marks its fields unread. The first access to a field goes
 * through operator[] to readOne(), which takes the text by slice, readDelimited() or
 * readWorkbook() and converts it. The FieldRow holds pointers to the reader and the row, so both
 * must live as long as fields are asked for. Keeping one FieldRow from row to row lets text
 * buffers and repeated conversions be reused.
 */
#include "imports/targetfields.h"

#include "imports/conversions.h"

#include <cmath>
#include <cstring>

namespace kelvora::imports {

Converted pointNumberValue(const FieldValue& read, const ColumnRef&) {
    const auto v = pointNumber(read.text);
    // The quoted text is cut to 40 characters to keep the message short.
    if (!v) return {QVariant(), QStringLiteral("a szám túl nagy: %1").arg(read.text.left(40))};
    return {*v, QString()};
}

Converted cellNumberValue(const FieldValue& read, const ColumnRef&) {
    // An empty cell counts as 0, not as an error. A number stored in the cell wins over its text,
    // which is parsed only when there is none.
    if (read.null || (read.text.isEmpty() && !read.cellNumber)) return {0.0, QString()};
    if (read.cellNumber) return {*read.cellNumber, QString()};
    const auto v = groupedLocaleNumber(read.text);
    if (!v) return {QVariant(), QStringLiteral("a cella nem szám: %1").arg(read.text.left(40))};
    return {*v, QString()};
}

Converted insurerDateValue(const FieldValue& read, const ColumnRef&) {
    const auto d = insurerDate(read.text);
    // A text that gives no date becomes an invalid QVariant without an error, so value() succeeds
    // and the loader has to check what it got.
    return {d ? QVariant(*d) : QVariant(), QString()};
}

const FieldValue& FieldRow::operator[](int index) const {
    // The index is not checked here, so a -1 from indexOf() must not get this far. A second access
    // returns the stored value, issue included.
    if (!read_[index]) {
        reader_->readOne(reader_->table_[index], reader_->bound_[index], *row_, values_[index],
                         missing_[index], last_[index]);
        read_[index] = true;
    }
    return values_[index];
}

// Only a reading issue counts here: a text whose conversion failed is still given. On an issue,
// out keeps its old content.
MaybeFieldIssue FieldRow::text(int index, QString& out) const {
    const FieldValue& v = (*this)[index];
    if (v.issue) return v.issue;
    out = v.text;
    return std::nullopt;
}

MaybeFieldIssue FieldRow::value(int index, QVariant& out) const {
    const FieldValue& v = (*this)[index];
    if (v.issue) return v.issue;
    // The reading issue goes first, since without a text no conversion was run.
    if (v.valueIssue) return v.valueIssue;
    out = v.value;
    return std::nullopt;
}

MaybeFieldIssue FieldRow::number(int index, double& out) const {
    QVariant v;
    if (auto e = value(index, v)) return e;
    // An invalid QVariant, such as one from an unread date, gives 0 here.
    out = v.toDouble();
    return std::nullopt;
}

FieldReader::FieldReader(FieldTable table, const Profile& profile)
    : table_(std::move(table)), kind_(profile.kind) {
    bound_.reserve(table_.size());
    // The loop walks table_, as the parameter has been moved from. bound_ gets one entry per field
    // in the same order, so one index serves both.
    for (const TargetField& f : table_) {
        Bound b;
        b.ref = profile.field(f.column.isEmpty() ? f.name : f.column);
        // A field with an entry takes its number from that item of the column list; value() gives
        // an empty string when the list is shorter.
        b.number = f.entry < 0 ? b.ref.number : layoutNumber(b.ref.entries.value(f.entry));
        for (const QString& e : b.ref.entries) b.entryNumbers.push_back(layoutNumber(e));
        b.span = b.ref.span();
        // Kept apart from the span so that a start without a usable span is reported by readOne()
        // instead of passing as a field not given.
        b.fixedGiven = b.ref.present && wholeLayoutNumber(b.ref.text) > 0;
        bound_ << b;
    }
}

int FieldReader::indexOf(const QString& name) const {
    for (int i = 0; i < table_.size(); ++i)
        if (table_[i].name == name) return i;
    return -1;
}

void FieldReader::read(const Row& row, FieldRow& out) const {
    out.line = row.line;
    out.reader_ = this;
    out.row_ = &row;
    out.values_.resize(table_.size());
    out.missing_.resize(table_.size());
    // Values are not cleared here; readOne() clears each one when it is read, so fields never
    // asked for cost nothing.
    out.read_.fill(false, table_.size());
    // The last conversions outlive the row on purpose. They record only the input, not the reader,
    // so a FieldRow belongs with one FieldReader.
    if (out.last_.size() != table_.size()) out.last_ = QVector<FieldRow::LastConversion>(table_.size());
}

namespace {
// The value of the row before taken back to a field not read yet; its text keeps its room.
void clearValue(FieldValue& v) {
    v.given = false;
    // A field starts as null, and readWorkbook() changes that only when it finds content.
    v.null = true;
    v.cellNumber.reset();
    v.value.clear();
    v.issue.reset();
    v.valueIssue.reset();
}

// A cell's text as the field's text, written into the field's own room when no one else holds
// it (a null text stays null).
void copyText(QString& to, const QString& from) {
    // Writing in place needs a buffer that exists, is unshared and is large enough; otherwise
    // plain assignment is used. With room for 20 characters, a text of 12 is copied as 24 bytes
    // without a new allocation.
    if (from.isNull() || to.isNull() || !to.isDetached() || to.capacity() < from.size()) {
        to = from;
        return;
    }
    to.resize(from.size());
    std::memcpy(to.data(), from.constData(), size_t(from.size()) * sizeof(QChar));
}
}  // namespace

// Reads one field in three steps: the text by file kind, then a comparison with the last converted
// input, then the conversion if that differs. A reading issue ends it before the conversion and
// leaves the last conversion as it was.
void FieldReader::readOne(const TargetField& field, const Bound& bound, const Row& row, FieldValue& out,
                          FieldRow::MissingField& missing, FieldRow::LastConversion& last) const {
    clearValue(out);
    bool textSet = false;
    auto fault = [&field](const QString& message) { return FieldIssue{field.caption, message}; };
    if (kind_ == FileKind::FixedWidth && !field.byFieldNumber) {
        out.given = bound.fixedGiven;
        if (out.given && !bound.span)
            out.issue =
                fault(QStringLiteral("a fix szélességű leírásban hiányzik a hossz vagy hibás a kezdet (%1)")
                          .arg(bound.ref.text));
        else if (out.given) {
            out.text = row.slice(*bound.span);
            textSet = true;
            out.null = false;
        }
    } else {
        // Without a minimum the field always counts as given. With a minimum of 0, a column number
        // of -1 means not given, which is no issue: the conversion still runs, on a null text.
        out.given = !field.minimum || (bound.ref.present && bound.number >= *field.minimum);
        if (out.given && kind_ == FileKind::Workbook) {
            out.text = QString();
            readWorkbook(field, bound, row, out);
        } else if (out.given) {
            readDelimited(field, bound, row, out, missing);
        }
        textSet = out.given;
    }
    // clearValue() leaves the old text in place, so without this the row before would show
    // through.
    if (!textSet) out.text = QString();
    if (out.issue) return;
    // what the row before read here, read again: its value (a null text and an empty one differ)
    if (last.valid && last.given == out.given && last.null == out.null && last.cellNumber == out.cellNumber &&
        last.textNull == out.text.isNull() && last.text == out.text) {
        out.value = last.value;
        out.valueIssue = last.valueIssue;
        return;
    }
    // The field's own conversion comes before the one for its type; a field with neither keeps its
    // text as the value.
    Converted c = field.conversion                  ? field.conversion(out, bound.ref)
                  : field.type == FieldType::Number ? pointNumberValue(out, bound.ref)
                  : field.type == FieldType::Date   ? insurerDateValue(out, bound.ref)
                                                    : Converted{out.text, QString()};
    out.value = std::move(c.value);
    if (!c.error.isEmpty()) out.valueIssue = fault(c.error);
    last.valid = true;
    last.given = out.given;
    last.null = out.null;
    last.textNull = out.text.isNull();
    last.cellNumber = out.cellNumber;
    // Plain assignment would share the buffer with out.text, and the next row could then not write
    // into it in place.
    copyText(last.text, out.text);
    last.value = out.value;
    last.valueIssue = out.valueIssue;
}

void FieldReader::readDelimited(const TargetField& field, const Bound& bound, const Row& row, FieldValue& out,
                                FieldRow::MissingField& missing) const {
    auto fault = [&field](const QString& message) { return FieldIssue{field.caption, message}; };
    auto cellText = [&](int n, QString& text) -> bool {
        const Cell* c = row.cell(n);
        if (!c) {
            // The issue is rebuilt only when the column or the row's cell count changes, so a run
            // of equally short lines formats it once. Index 7 in a row of 5 cells reports field 8
            // of 5.
            if (missing.field != n || missing.of != row.cells.size())
                missing = {n, row.cells.size(),
                           fault(QStringLiteral("a sorban nincs %1. mező (a sor %2 mezőből áll)")
                                     .arg(n + 1)
                                     .arg(row.cells.size()))};
            out.issue = missing.issue;
            return false;
        }
        copyText(text, c->text);
        return true;
    };
    out.null = false;
    switch (field.pick) {
        case Pick::Single: {
            // Checked before the cast, as converting a double outside the range of int is
            // undefined.
            if (std::fabs(bound.number) > 1e9) {
                out.text = QString();
                out.issue = fault(QStringLiteral("hibás mezőszám a leírásban"));
                return;
            }
            if (!cellText(static_cast<int>(roundHalfEvenFast(bound.number, 0)), out.text))
                out.text = QString();
            return;
        }
        case Pick::First: {
            const auto& cols = bound.ref.columns();
            if (!cols || cols->empty()) {
                out.text = QString();
                out.issue = fault(QStringLiteral("a leírás oszlopszáma hibás (%1)").arg(bound.ref.text));
                return;
            }
            if (!cellText(cols->front(), out.text)) out.text = QString();
            return;
        }
        case Pick::Joined:
        case Pick::JoinedNonEmpty: {
            const auto& cols = bound.ref.columns();
            if (!cols) {
                out.text = QString();
                out.issue = fault(QStringLiteral("a leírás oszlopszámai hibásak (%1)").arg(bound.ref.text));
                return;
            }
            // the text of the row before keeps its room; no piece leaves the text null
            if (out.text.isNull() || !out.text.isDetached())
                out.text = QString();
            else
                out.text.resize(0);
            bool any = false;
            QString piece;
            for (int n : *cols) {
                // A missing cell ends the joining; its issue makes readOne() skip the conversion,
                // whatever was joined so far.
                if (!cellText(n, piece)) break;
                if (field.piece) field.piece(piece);
                if (field.pick == Pick::JoinedNonEmpty && piece.isEmpty()) continue;
                // Each piece gets a space before it, the first one too: "a", "" and "b" give " a
                // b" when Joined and " a b" when JoinedNonEmpty.
                out.text.append(QLatin1Char(' ')).append(piece);
                any = true;
            }
            if (!any) out.text = QString();
            return;
        }
    }
}

void FieldReader::readWorkbook(const TargetField& field, const Bound& bound, const Row& row,
                               FieldValue& out) const {
    // The cell of a column number (its whole part); false when the sheet has no such column.
    auto cellAt = [&](double number, const Cell*& cell) -> bool {
        // A number too large for the cast becomes -1, which hasColumn() refuses. Otherwise the
        // fraction is dropped: 2.7 reads index 2.
        const int n = std::fabs(number) > 1e9 ? -1 : static_cast<int>(std::floor(number));
        if (!row.hasColumn(n)) {
            out.issue = FieldIssue{field.caption, QStringLiteral("a munkalapon nincs %1. oszlop").arg(n + 1)};
            return false;
        }
        cell = row.cell(n);
        return true;
    };
    auto take = [&](double number) {
        const Cell* c = nullptr;
        if (!cellAt(number, c)) return;
        // A column the sheet has but this row leaves empty is no issue: the field stays null with
        // a null text.
        if (!c || c->null) return;
        out.text = c->text;
        out.null = false;
        out.cellNumber = c->number;
    };
    switch (field.pick) {
        case Pick::Single:
            take(bound.number);
            return;
        case Pick::First:
            if (bound.entryNumbers.empty()) {
                // An empty column list means the field is not given, where readDelimited() reports
                // an issue.
                out.given = false;
                return;
            }
            take(bound.entryNumbers.front());
            return;
        case Pick::Joined:
        case Pick::JoinedNonEmpty:
            for (double number : bound.entryNumbers) {
                const Cell* c = nullptr;
                if (!cellAt(number, c)) return;
                // An empty cell counts as an empty piece, which Joined still adds as a lone space.
                // cellNumber stays unset, so cellNumberValue() would go by the joined text.
                const QString piece = c && !c->null ? c->text : QString();
                if (field.pick == Pick::JoinedNonEmpty && piece.isEmpty()) continue;
                out.text += QLatin1Char(' ') + piece;
                out.null = false;
            }
            return;
    }
}

}  // namespace kelvora::imports
