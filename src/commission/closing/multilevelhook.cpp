/*
 * Holds the one installed settlement in a function-local static, empty until set, which the setter
 * and the getter share.
 */
#include "commission/closing/multilevelhook.h"

namespace kelvora::commission::closing {

namespace {
MultiLevelSettlement& installed() {
    static MultiLevelSettlement s;
    return s;
}
}  // namespace

void setMultiLevelSettlement(MultiLevelSettlement settlement) {
    installed() = std::move(settlement);
}

const MultiLevelSettlement& multiLevelSettlement() {
    return installed();
}

}  // namespace kelvora::commission::closing
