#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kelvora {

// What a clerk typed survives a refused store (db::RowChanged): the editor reads the record again
// and puts her changes back over it, field by field, from three values of each field it stores:
// the one it loaded (base), hers (on screen when the store was refused) and the one stored now
// (read again). A field only she changed gets her value; a field only the other workstation
// changed, or both to one value, keeps the stored one; where both changed it to different values
// she chooses (chooseKeptValues in common/widgets/keptvaluesdialog.h shows them).
//
//     const EditValues mine = valuesOf(editor), base = loadedValuesOf(editor);
//     ... the editor reads the record again ...
//     const KeptEdits k = keepTypedEdits(storedKeys, base, mine, valuesOf(editor));
//     const QVector<bool> choice = chooseKeptValues(rowsOf(k.clashes), title);
//     apply(editor, valuesToKeep(k, choice));   // then the clerk stores again, over the new version

// An editor's values keyed by field (its field table's keys).
using EditValues = QHash<QString, QVariant>;

// A field both changed, to different values.
struct EditClash {
    QString key;
    QVariant mine;
    QVariant stored;
};

struct KeptEdits {
    EditValues kept;             // hers, to put over the record read again
    QVector<EditClash> clashes;  // in the order of the keys
    bool isEmpty() const { return kept.isEmpty() && clashes.isEmpty(); }
};

// Two values of one field as the editor holds them: a null and an empty text are one value, the
// rest compare by their text ("2" and 2 are one).
bool sameEditValue(const QVariant& a, const QVariant& b);

// The three-way comparison over `keys` (a key missing from a side reads as null there).
KeptEdits keepTypedEdits(const QStringList& keys, const EditValues& base, const EditValues& mine,
                         const EditValues& stored);

// What to put over the record read again once she chose: the kept values and, of each clash, her
// value where `takeMine` holds true at its position (a missing position: hers, as she typed it).
EditValues valuesToKeep(const KeptEdits& edits, const QVector<bool>& takeMine);

}  // namespace kelvora
