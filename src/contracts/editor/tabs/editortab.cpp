/*
 * Turns a grid's current row into a zero-based data row by subtracting its fixed rows.
 */
#include "contracts/editor/tabs/editortab.h"

#include "common/rules/legacy.h"
#include "common/widgets/grid.h"

#include <QDate>
#include <QDateTime>

namespace kelvora::contracts {

int EditorTab::currentRow(const QString& name) const {
    const auto* g = v<Racs>(name);
    return g ? g->row() - g->fixedRows() : -1;
}

}  // namespace kelvora::contracts
