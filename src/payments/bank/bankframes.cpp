/*
 * Builds the titled boxes and grids of the bank windows; both functions create their widget
 * without a parent, so the caller must place it or delete it.
 */
#include "payments/bank/bankframes.h"

#include "common/rules/rights.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace kelvora::payments {

QGroupBox* bankFrame(FieldForm& form, const QString& title, const char* name, int tab,
                     const QStringList& groups) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromUtf8(name));
    auto* lay = new QVBoxLayout(box);
    // The groups stand in the order of the list, and the box becomes their parent.
    for (const QString& g : groups) lay->addWidget(form.group(tab, g));
    return box;
}

Racs* namedGrid(const char* name) {
    auto* g = new Racs;
    setControlName(g, QString::fromUtf8(name));
    return g;
}

}  // namespace kelvora::payments
