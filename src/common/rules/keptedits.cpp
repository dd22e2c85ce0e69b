/*
 * Starts from a copy of the kept values; a clash she gives up adds no entry.
 */
#include "common/rules/keptedits.h"

namespace kelvora {

EditValues valuesToKeep(const KeptEdits& edits, const QVector<bool>& takeMine) {
    EditValues v = edits.kept;
    for (int i = 0; i < edits.clashes.size(); ++i)
        if (takeMine.value(i, true)) v.insert(edits.clashes[i].key, edits.clashes[i].mine);
    return v;
}

}  // namespace kelvora
