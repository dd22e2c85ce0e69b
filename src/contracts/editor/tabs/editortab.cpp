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

QString tabCellText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::QDate) return legacy::dateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return legacy::dateText(v.toDateTime().date());
    if (v.typeId() == QMetaType::Double)
        return legacy::generalText(v.toDouble()).replace(QLatin1Char(','), QLatin1Char('.'));
    return v.toString();
}

}  // namespace kelvora::contracts
