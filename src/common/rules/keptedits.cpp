#include "common/rules/keptedits.h"

#include "common/rules/emptyvalue.h"

namespace kelvora {

bool sameEditValue(const QVariant& a, const QVariant& b) {
    if (isEmptyTextValue(a) || isEmptyTextValue(b)) return isEmptyTextValue(a) && isEmptyTextValue(b);
    return a.toString() == b.toString();
}

KeptEdits keepTypedEdits(const QStringList& keys, const EditValues& base, const EditValues& mine,
                         const EditValues& stored) {
    KeptEdits k;
    for (const QString& key : keys) {
        const QVariant b = base.value(key), m = mine.value(key), s = stored.value(key);
        if (sameEditValue(m, b) || sameEditValue(m, s)) continue;  // hers is no change, or theirs too
        if (sameEditValue(s, b))
            k.kept.insert(key, m);
        else
            k.clashes.append({key, m, s});
    }
    return k;
}

EditValues valuesToKeep(const KeptEdits& edits, const QVector<bool>& takeMine) {
    EditValues v = edits.kept;
    for (int i = 0; i < edits.clashes.size(); ++i)
        if (takeMine.value(i, true)) v.insert(edits.clashes[i].key, edits.clashes[i].mine);
    return v;
}

}  // namespace kelvora
