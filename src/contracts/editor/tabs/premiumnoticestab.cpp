/*
 * Shows the premium notices of the contract in state().szerzodesKulcs and totals them. One result
 * set feeds both the grid and the three sums, so the labels agree with the listed rows.
 */
#include "contracts/editor/tabs/premiumnoticestab.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "contracts/editor/editordata.h"

#include <QLabel>

namespace kelvora::contracts {

void PremiumNoticesTab::fill() {
    db::ResultSet rs = dijeloirasok(munkamenet().fo(), state().szerzodesKulcs);
    {
        GridFillGuard or_(state());
        RacsToltesRekordbol(4, *v<Racs>(QStringLiteral("grdDijak")), rs,
                            {QStringLiteral("DE_KEZD"), QStringLiteral("DE_VEG"), QStringLiteral("DE_OSSZEG"),
                             QStringLiteral("SZLASZAM"), QStringLiteral("SZKELT"), QStringLiteral("FIZHAT"),
                             QStringLiteral("BefizDatum"), QStringLiteral("BefizOsszeg")});
    }
    // The sums go by position in the result of dijeloirasok(), not by the field names given to the
    // grid, so columns 2 and 7 must stay the prescribed and the paid amount. A null payment
    // converts to 0 and leaves the notice outstanding.
    double eloirt = 0, befizetett = 0;
    for (int i = 0; i < rs.recordCount(); ++i) {
        eloirt += rs.at(i, 2).toDouble();
        befizetett += rs.at(i, 7).toDouble();
    }
    auto ft = [](double x) {
        return legacy::format(x, QStringLiteral("### ### ### ##0")).trimmed() + QStringLiteral(" Ft");
    };
    label(QStringLiteral("lblOsszEloirtDij"))->setText(ft(eloirt));
    label(QStringLiteral("lblOsszBefolytDij"))->setText(ft(befizetett));
    label(QStringLiteral("Label50"))->setText(ft(eloirt - befizetett));
    // Only a positive balance gets the first colour: 30000 prescribed and 20000 paid leave 10000
    // and show it, while a balance of zero or an overpayment shows green.
    label(QStringLiteral("Label50"))
        ->setStyleSheet(eloirt - befizetett > 0 ? QStringLiteral("background: rgb(192,64,0)")
                                                : QStringLiteral("background: rgb(0,128,0)"));
}

}  // namespace kelvora::contracts
