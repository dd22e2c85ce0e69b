#include "contracts/editor/tabs/maininsurerstab.h"

#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "contracts/editor/editordata.h"

#include <QComboBox>

namespace kelvora::contracts {

void MainInsurersTab::fill() {
    auto* c = v<QComboBox>(QStringLiteral("cmbFobiztosito"));
    c->clear();
    if (munkamenet().CegKulcs.toLower() == QLatin1String("xqj"))
        c->addItem(QStringLiteral("Brokka fájl"), -999);
    db::ResultSet rs = fobiztositok(munkamenet().fo());
    for (const auto& r : rs.rows()) c->addItem(decimalPointText(r.value(1)), r.value(0));
}

}  // namespace kelvora::contracts
