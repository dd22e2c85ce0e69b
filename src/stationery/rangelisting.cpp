/*
 * Clears and fills the grid that lists a serial range with state and agent. Filling does not clear
 * by itself, so a caller runs emptyGrid() first.
 */
#include "stationery/rangelisting.h"

#include "common/widgets/grid.h"

namespace kelvora::stationery {

void emptyGrid(Racs& grid) {
    Racs::BulkUpdate bulk(grid);
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) grid.setTextMatrix(r, c, QString());
}

void fillRangeListing(Racs& grid, const db::ResultSet& rows, StateWording wording,
                      const std::function<QString(int state, const QString& agent)>& agentFor) {
    // With no rows the grid is left untouched, headings included.
    if (rows.recordCount() == 0) return;
    Racs::BulkUpdate bulk(grid);
    grid.setRows(rows.recordCount() + 1);
    grid.setHeadings({QStringLiteral("Száma"), QStringLiteral("Állapot"), QStringLiteral("Üzletkötő")});
    for (int i = 0; i < rows.recordCount(); ++i) {
        const int state = rows.at(i, 1).toInt();
        grid.setTextMatrix(i + 1, 0, rows.at(i, 0).toString());
        grid.setTextMatrix(i + 1, 1, listedStateName(state, wording));
        // A null agent reaches agentFor as an empty string, and the callback decides per state
        // what is shown.
        grid.setTextMatrix(i + 1, 2,
                           agentFor(state, rows.at(i, 3).isNull() ? QString() : rows.at(i, 3).toString()));
    }
}

}  // namespace kelvora::stationery
