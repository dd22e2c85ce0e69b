#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// ---- The versions of a contract ----

// One archived version: its key and the text of the version list ("id - yyyy-mm-dd").
struct ContractVersion {
    qint32 id = 0;
    QString szoveg;
};
// The archived versions of contract `kulcs`, newest first (same day: smaller id first).
QVector<ContractVersion> verzioLista(db::Connection& conn, const QVariant& kulcs);

// ---- Change marking ----

// How a marked field is compared: by its text, by the item data of its chosen entry (-1 none),
// or by the text of its companion box (a picker and its typing box, coloured together).
enum class MarkComparison { Szoveg, ItemData, KiseroSzoveg };

struct MarkedField {
    QString vezerlo;
    MarkComparison mod = MarkComparison::Szoveg;
    QString kisero;  // the companion box, KiseroSzoveg only
};

// The fields that show what changed between two versions, in the order the opening fills them.
const QVector<MarkedField>& jeloltMezok();

// The compared value of each marked field (text, or item data as a whole number), by control.
using MarkedValues = QHash<QString, QVariant>;

// The marked fields whose value differs between what was shown before (`elotte`) and what the
// opening shows now (`utana`). Texts compare exactly (letter case, blanks, decimals); a field
// missing on one side counts as empty text (item data -1). Only while an archived version is
// shown (`archiv`): otherwise nothing is marked.
QSet<QString> valtozottMezok(const MarkedValues& elotte, const MarkedValues& utana, bool archiv);

}  // namespace kelvora::contracts
