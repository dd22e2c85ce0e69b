/*
 * Reads the arrears items stored under state().szerzodesKulcs with one query and writes six of
 * their columns into FGData(3), holding the grid-filling guard from after the query until fill()
 * returns.
 */
#include "contracts/editor/tabs/interventionstab.h"

#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "contracts/core/editorload.h"

namespace kelvora::contracts {

void InterventionsTab::fill() {
    db::ResultSet rs = intervenciok(fo(), state().szerzodesKulcs);
    GridFillGuard or_(state());
    RacsToltesRekordbol(2, *v<Racs>(QStringLiteral("FGData(3)")), rs,
                        {QStringLiteral("bktv"), QStringLiteral("betoltve"), QStringLiteral("nemfiznapok"),
                         QStringLiteral("dijhatralek"), QStringLiteral("elintezesstatusz"),
                         QStringLiteral("elintezesdatum")});
}

}  // namespace kelvora::contracts
