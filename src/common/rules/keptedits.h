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
// she chooses (chooseKeptValues in common/widgets/keptvaluesdialog.h shows them). The comparison,
// each field as its kind holds it, is the record editor's (common/rules/recordeditor.h), and the
// one turn that asks, compares and stores again is the window's (common/widgets/editorturn.h).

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

// What to put over the record read again once she chose: the kept values and, of each clash, her
// value where `takeMine` holds true at its position (a missing position: hers, as she typed it).
EditValues valuesToKeep(const KeptEdits& edits, const QVector<bool>& takeMine);

}  // namespace kelvora
