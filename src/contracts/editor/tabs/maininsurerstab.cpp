/*
 * Offers the main insurers as a filter, lists the in-force rows that no contract carries, and
 * reads back the row chosen in that grid. fill() leaves the combo box without a selection, which
 * build() takes as no insurer filter. build() also stores the kind of list it got in
 * state().HianyListaMod, and handOverNumber() and chosenPolicyNumber() depend on that mode as well
 * as on the grid's current row, so they have something to give only after build().
 */
#include "contracts/editor/tabs/maininsurerstab.h"

#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "contracts/editor/editordata.h"
#include "contracts/tariffimport/missingcontracts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kelvora::contracts {

void MainInsurersTab::fill() {
    auto* c = v<QComboBox>(QStringLiteral("cmbFobiztosito"));
    c->clear();
    // The entry's key -999 reaches build() through currentData() just like an insurer's own key.
    if (isInstallation(munkamenet().CegKulcs, QStringLiteral("xqj")))
        c->addItem(QStringLiteral("Brokka fájl"), -999);
    db::ResultSet rs = fobiztositok(munkamenet().fo());
    for (const auto& r : rs.rows()) c->addItem(decimalPointText(r.value(1)), r.value(0));
    // Qt selects the first item added to an empty combo box, so without this reset a fresh tab
    // would already filter by one insurer.
    c->setCurrentIndex(-1);
}

void MainInsurersTab::build() {
    // Cleared before the query, so that a query that throws does not leave the mode of the
    // previous list in force.
    state().HianyListaMod = hianyLista::Nincs;
    MissingFilter szuro;
    auto* c = v<QComboBox>(QStringLiteral("cmbFobiztosito"));
    if (c->currentIndex() >= 0) szuro.fobiztosito = c->currentData();
    szuro.nev = v<QLineEdit>(QStringLiteral("txtUgyfelnev"))->text();
    szuro.torolt = v<QCheckBox>(QStringLiteral("chkTorolt"))->isChecked();
    int lista = hianyLista::Nincs;
    db::ResultSet rs = hianyzoSzerzodesek(munkamenet().fo(), szuro, lista);
    auto* g = v<Racs>(QStringLiteral("grdHianyzoSzerzodesek"));
    const QStringList& mezok = hianyListaMezok();
    g->setCols(int(mezok.size()));
    g->setRows(1);
    g->setHeadings(hianyListaFejlecek());
    for (int i = 0; i < mezok.size(); ++i) g->setColWidthTwips(i, hianyListaSzelessegek().at(i));
    {
        // The braces end the guard once the rows are in, before the new mode is stored.
        GridFillGuard or_(state());
        RacsToltesRekordbol(4, *g, rs, mezok);
    }
    state().HianyListaMod = lista;
}

QString MainInsurersTab::handOverNumber() const {
    const auto* g = v<Racs>(QStringLiteral("grdHianyzoSzerzodesek"));
    const int sor = currentRow(QStringLiteral("grdHianyzoSzerzodesek"));
    if (sor < 0 || g->row() >= g->rows()) return QString();
    // Columns 0 and 8 count in the order of hianyListaMezok(); reordering that list changes what
    // is passed here.
    return hianyListaSorszam(state().HianyListaMod, g->textMatrix(g->row(), 0), g->textMatrix(g->row(), 8));
}

QString MainInsurersTab::chosenPolicyNumber() const {
    const auto* g = v<Racs>(QStringLiteral("grdHianyzoSzerzodesek"));
    if (state().HianyListaMod == hianyLista::Nincs ||
        currentRow(QStringLiteral("grdHianyzoSzerzodesek")) < 0 || g->row() >= g->rows())
        return QString();
    return g->textMatrix(g->row(), 0);
}

}  // namespace kelvora::contracts
