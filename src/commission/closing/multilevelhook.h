#pragma once

#include <QString>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// What the period closing hands the multi-level settlement when its box is ticked: the period's
// year and month as typed (the settlement names its own closing "yyyy.mm MLM") and a progress
// report (done, total) for the closing's progress bars.
struct MultiLevelRequest {
    QString year;
    QString month;
    std::function<void(int done, int total)> progress;
};

// The multi-level settlement, installed by the agent structures at start-up. It runs on the main
// connection inside the closing's transaction: a failure it throws undoes the whole closing.
using MultiLevelSettlement = std::function<void(db::Connection& conn, const MultiLevelRequest& request)>;

void setMultiLevelSettlement(MultiLevelSettlement settlement);
// Empty while nothing is installed; the closing then refuses a ticked multi-level box.
const MultiLevelSettlement& multiLevelSettlement();

}  // namespace kelvora::commission::closing
