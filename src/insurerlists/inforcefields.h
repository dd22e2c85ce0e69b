#pragma once

// The 34 entries of an in-force import profile: 28 in-force fields (the allomany columns they
// fill) and six settings. `number` is the index of the value label txtOszlopok, `box` the index
// of the map box txtAdat over it, `caption` the index of its caption label LblOszlopok (-1: the
// mobile number shares the telephone's caption), `column`/`row` its place in the window.

#include <QString>
#include <QVector>

namespace kelvora::insurerlists {

struct InForceField {
    int number = 0;
    QString column;
    QString captionText;
    int caption = -1;
    int box = 0;
    int windowColumn = 1;
    int windowRow = 1;
    bool setting = false;
};

// In value-label order (number 0 to 33).
const QVector<InForceField>& inForceFields();
// The field of that allomany_param column (letter case aside); nullptr for none.
const InForceField* inForceField(const QString& column);
// The column a map box stores, by box index (0 to 33).
QString boxColumn(int box);
// The allomany_param columns the profile save writes, in the order it names them, each with the
// box that gives its value.
struct SavedColumn {
    QString column;
    int box = 0;
};
const QVector<SavedColumn>& savedColumns();

}  // namespace kelvora::insurerlists
