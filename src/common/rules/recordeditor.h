#pragma once

// The one shape of an editor that stores a record back over the version it read, so that two
// clerks on one record lose nothing (db/rowversion.h, keptedits.h). The editor's field table says
// which fields its store writes (their keys, their columns); a RecordEditor holds, from the load
// to the store:
//   - the version the record was read at,
//   - the stored values of those columns as read (the claim's base: a job that moved the version
//     without touching them refuses nothing),
//   - the fields' values as loaded (the base of her typing),
// and compares values as each field's kind holds them, never as a field happens to display them:
// an amount as a number ("5000", "5 000,00" and 5000.0 are one value), a date as a date, a combo
// by its stored key, a text after the trimming the store does.
//
//     RecordEditor editor_{myFields()};                    // keys and columns from the table
//     editor_.load(version, storedBase, form.values());   // the load
//     store(conn, editor_.over(record));                   // the store, over the version read
//     ... refused: the window's turn (common/widgets/editorturn.h) reads again, and
//     editor_.keep(base, mine, storedNow) says what of hers goes back and where she chooses.
//
// No widgets here: the window side stands in common/widgets/editorturn.h.

#include "common/rules/fieldtable.h"
#include "common/rules/keptedits.h"
#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora {

// A field's value as its kind holds it: Amount and Number a double (blanks between thousands
// ignored, a decimal comma or point; a text that is no number stays its trimmed text), Date a
// QDate (a text in any accepted date form; no date: its trimmed text), the combos and the picker
// their key (a number as a number, -1 and empty as none, another negative number a key), Check 0
// or 1, a text trimmed (a text field whose conversion is an amount's, AmountComma or AmountPoint,
// as an amount; Date or DateTime, as a date). An empty value of any kind is a null QVariant.
QVariant heldValue(const FieldSpec& field, const QVariant& value);
// Whether two values of the field are one as its kind holds them; without a field, as texts
// (a null and an empty text being one).
bool sameHeldValue(const FieldSpec* field, const QVariant& a, const QVariant& b);

// The three-way comparison of keptedits.h with every field compared as its kind holds it; a key
// the table lacks compares as text.
KeptEdits keepTypedEdits(const FieldTable& table, const QStringList& keys, const EditValues& base,
                         const EditValues& mine, const EditValues& stored);

// The fields of a table that a store writes: those that hold a value and have a column, in the
// table's order.
QStringList storedFieldKeys(const FieldTable& table);
// The columns of `keys` in `table` (a key without a column is left out), in the order of the keys.
QStringList fieldColumns(const FieldTable& table, const QStringList& keys);

class RecordEditor {
  public:
    // The fields the store writes are the table's with a column (storedFieldKeys), or `keys` when
    // the store writes fewer (a window whose table holds the fields of several records).
    explicit RecordEditor(FieldTable table);
    RecordEditor(FieldTable table, QStringList keys);

    const FieldTable& table() const { return table_; }
    const QStringList& keys() const { return keys_; }
    // The columns of the keys: the claim's base is read of these (db::loadedValuesOf).
    QStringList columns() const { return fieldColumns(table_, keys_); }

    // The record was read (or stored) at `version`, with `stored` the columns' values as read and
    // `typed` the fields as they show it.
    void load(qint64 version, db::LoadedValues stored, EditValues typed);
    // The same from row `row` of a result set that selected the version and the columns.
    void load(const db::ResultSet& rs, int row, EditValues typed);
    // No stored record (a new one): version -1, no base.
    void clear();

    qint64 version() const { return version_; }
    bool isNew() const { return version_ < 0; }
    const db::LoadedValues& storedBase() const { return stored_; }
    const EditValues& typedBase() const { return typed_; }
    // The record to store, over the version read.
    template <class T>
    db::Versioned<T> over(T record) const {
        return db::Versioned<T>(std::move(record), version_);
    }

    // What of her values `mine` goes back over the record read again (`storedNow` its fields now),
    // and where both changed a field to different values, against the fields as loaded (take
    // typedBase() before the record is read again: its load replaces it).
    KeptEdits keep(const EditValues& base, const EditValues& mine, const EditValues& storedNow) const;
    // The keys whose value in `mine` differs from the loaded one, as the kinds hold them.
    QStringList changedKeys(const EditValues& mine) const;

  private:
    FieldTable table_;
    QStringList keys_;
    qint64 version_ = -1;
    db::LoadedValues stored_;
    EditValues typed_;
};

}  // namespace kelvora
