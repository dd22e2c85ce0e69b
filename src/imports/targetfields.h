#pragma once

// Target fields: the table a loader gives of the fields it takes from an insurer's file, and the
// one row reader that turns a source's row into those fields for every file kind. Each field of
// the table names where the profile places it, how a list reference is read, its type and its
// conversion; the reader finds the field in a delimited line (by field number), a fixed-width
// line (by position pair) or a workbook row (by column), and converts it. A field that cannot be
// read or converted carries its issue as a value: the loader raises it when it uses the field, so
// a field its rules never look at never fails a line.
//
// A loader on this framework gives three things: its field table (a function returning a
// FieldTable, one row per target field), a small adapter that turns its parameter row into a
// Profile (file kind, code page, first line, skips, and `fields`: the column reference of each
// target field), and its sink (the staging table's prepared statements inside one transaction).
// It then runs importFields(*openSource(profile, path, fallback).source, profile,
// FieldReader(table, profile), handler, progress, policy), the handler taking the typed fields.

#include "imports/columnref.h"
#include "imports/issue.h"
#include "imports/profile.h"
#include "imports/source.h"

#include <QDate>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace kelvora::imports {

enum class FieldType { Text, Number, Date };

// How a delimited line or a workbook row gives a field from its column reference. Fixed-width
// lines always cut the reference's position pair (unless the field is read by field number).
enum class Pick {
    Single,         // the one field or column the reference's number names
    First,          // the first entry of the reference's list
    Joined,         // every entry of the list, each appended after one blank
    JoinedNonEmpty  // the same, empty pieces left out
};

// One field as read from one row.
struct FieldValue {
    bool given = false;  // the profile places the field in the file (and its number reaches the limit)
    QString text;        // the text read; "" when not given or the cell is empty
    bool null = true;    // nothing stands there (not given, or an empty workbook cell)
    std::optional<double> cellNumber;  // workbooks: the number the cell stores
    QVariant value;                    // the converted value (QString, double or QDate; null: none)
    MaybeFieldIssue issue;             // where the field stands cannot be read in this row
    MaybeFieldIssue valueIssue;        // what was read is no value of the field's type
};

// A conversion gives the typed value of what was read, or the reason (in Hungarian) why it is none.
// It is a function of what was read and the field's reference alone: a row whose field reads as
// the row before read it takes the value converted then.
struct Converted {
    QVariant value;
    QString error;  // empty: converted
};
using Conversion = std::function<Converted(const FieldValue& read, const ColumnRef& column)>;

struct TargetField {
    QString name;     // the field's name; also the profile's field that places it unless `column` says
    QString caption;  // the name an issue of the field carries
    FieldType type = FieldType::Text;
    Conversion conversion;  // empty: the text itself, the point number, or the insurer date by type
    Pick pick = Pick::Single;
    // The reference counts as given when it is present and its number reaches this; nothing: the
    // field is always read (an absent reference reads as number 0), the loader deciding from its
    // layout whether it counts.
    std::optional<double> minimum = 0.0;
    // Single: -1 reads the number of the whole reference, n the number of its list entry n.
    int entry = -1;
    // Read by field number in fixed-width lines too (the line's split fields, which such a line
    // does not have: the field then fails when given).
    bool byFieldNumber = false;
    // Applied to each piece of a joined delimited field before it is appended.
    std::function<void(QString&)> piece;
    QString column;  // the profile's field name when it differs from `name`
};
using FieldTable = QVector<TargetField>;

// The ready conversions.
Converted pointNumberValue(const FieldValue& read, const ColumnRef& column);  // "a szám túl nagy"
// A workbook cell's number: a numeric cell as it is, a text by the workstation's number settings
// (grouping blanks allowed), 0 for an empty cell; any other text fails.
Converted cellNumberValue(const FieldValue& read, const ColumnRef& column);
Converted insurerDateValue(const FieldValue& read, const ColumnRef& column);

class FieldReader;

// The fields of one row, in the table's order. Each field is read when it is first asked for, so
// a field the loader's rules do not look at in this layout costs nothing; the row and the reader
// it was read by must stay as they are while its fields are used (the row handler's call).
class FieldRow {
  public:
    qint64 line = 0;

    int size() const { return int(values_.size()); }
    const FieldValue& operator[](int index) const;
    // The field's text, or the issue of reading it.
    MaybeFieldIssue text(int index, QString& out) const;
    // The field's converted value, or the issue of reading or converting it.
    MaybeFieldIssue value(int index, QVariant& out) const;
    MaybeFieldIssue number(int index, double& out) const;

    // Each field's last issue of a field missing from its line, given again while the lines have
    // as many fields, so that its text is made once.
    struct MissingField {
        int field = -1;
        qsizetype of = -1;
        FieldIssue issue;
    };

  private:
    friend class FieldReader;
    const FieldReader* reader_ = nullptr;
    const Row* row_ = nullptr;
    // the values keep their room from row to row
    mutable QVector<FieldValue> values_;
    mutable QVector<MissingField> missing_;
    mutable QVector<bool> read_;
    // Each field's last conversion: what was read and what it gave (statement lines repeat their
    // dates, modes and kinds from line to line).
    struct LastConversion {
        bool valid = false;
        bool given = false;
        bool null = true;
        bool textNull = true;
        std::optional<double> cellNumber;
        QString text;
        QVariant value;
        MaybeFieldIssue valueIssue;
    };
    mutable QVector<LastConversion> last_;
};

// The table bound to a profile: the column references are taken once, then each row is read.
class FieldReader {
  public:
    FieldReader(FieldTable table, const Profile& profile);

    const FieldTable& table() const { return table_; }
    FileKind kind() const { return kind_; }
    // The field's position in the table; -1 for a name it has not.
    int indexOf(const QString& name) const;
    const ColumnRef& column(int index) const { return bound_[index].ref; }

    void read(const Row& row, FieldRow& out) const;
    FieldRow read(const Row& row) const {
        FieldRow out;
        read(row, out);
        return out;
    }

  private:
    friend class FieldRow;
    struct Bound {
        ColumnRef ref;
        double number = 0;                    // the number the field is read by (Single)
        std::vector<double> entryNumbers;     // workbooks: each list entry's number
        std::optional<ColumnRef::Span> span;  // fixed width
        bool fixedGiven = false;
    };
    void readOne(const TargetField& field, const Bound& bound, const Row& row, FieldValue& out,
                 FieldRow::MissingField& missing, FieldRow::LastConversion& last) const;
    void readDelimited(const TargetField& field, const Bound& bound, const Row& row, FieldValue& out,
                       FieldRow::MissingField& missing) const;
    void readWorkbook(const TargetField& field, const Bound& bound, const Row& row, FieldValue& out) const;

    FieldTable table_;
    FileKind kind_;
    QVector<Bound> bound_;
};

}  // namespace kelvora::imports
