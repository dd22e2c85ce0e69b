/*
 * Shows the commission rows of one contract in a grid. Choosing a contract in the search block or
 * clicking the check box runs the same handler, which resets the grid, reads the contract through
 * szerzodesJutalekai and fills in the three captions and the rows. Nothing is kept between two
 * look-ups except what the controls show.
 */
#include "commission/entry/contractcommissionwindow.h"

#include "commission/entry/contractcommission.h"
#include "commission/entry/contractquery.h"
#include "common/procedures/searchrestriction.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/contractsearch.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/insurercombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission {

JutKerKtv::JutKerKtv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutKerKtv"));
    setWindowTitle(caption());

    auto* kereses = ContractSearch::forLookup(caption(), this);
    // Copies the search block's control pointers into the base part of this window, so that
    // Keresendő can be used here as a member.
    static_cast<ContractSearchControls&>(*this) = kereses->controls();

    Céges = nevvel(new QCheckBox(QStringLiteral("A kapott jutalékokat mutatja"), this), "Céges");
    ÜgyfélNeve = nevvel(new QLabel(this), "ÜgyfélNeve");
    SzerzKezd = nevvel(new QLabel(this), "SzerzKezd");
    Módozat = nevvel(new QLabel(this), "Módozat");
    Lista = nevvel(new Racs(this), "Lista");
    Lista->setSelectionMode(Racs::SoronkentiKijeloles);
    Kilépés = nevvel(new QPushButton(QStringLiteral("&Kilépés"), this), "Kilépés");

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(kereses);
    fo->addWidget(Céges);
    fo->addWidget(ÜgyfélNeve);
    fo->addWidget(SzerzKezd);
    fo->addWidget(Módozat);
    fo->addWidget(Lista, 1);
    fo->addWidget(Kilépés, 0, Qt::AlignRight);

    connect(kereses, &ContractSearch::contractChosen, this, [this] { Keresendo_Click(); });
    connect(Céges, &QCheckBox::clicked, this, [this] { Keresendo_Click(); });
    connect(Kilépés, &QPushButton::clicked, this, [this] { masterdata::ablakBezar(this); });

    VezerloJogAlkalmaz(this, 0);
    fejlec();
}

// Cuts the grid back to its heading row, so a look-up that ends early leaves no rows of the
// previous contract.
void JutKerKtv::fejlec() {
    Lista->setCols(kJutalekKeresesOszlopok);
    Lista->setRows(1);
    Lista->setHeadings(jutalekKeresesFejlecek());
}

void JutKerKtv::Keresendo_Click() {
    fejlec();
    if (Keresendő->listIndex() < 0) return;
    Munkamenet& m = munkamenet();
    SzerzodesJutalekai e;
    if (!guardAction(
            QStringLiteral("Hiba történt a jutalékok keresése közben."),
            [&] {
                // The check box picks the table: received rows when ticked, the agents' rows
                // otherwise. The last argument limits the look-up to one agent's contracts, and 0
                // means no limit.
                e = szerzodesJutalekai(m.fo(), Keresendő->value(), Céges->isChecked(),
                                       ugynokKulcs(m.CsakSajatAdat));
            },
            caption()))
        return;
    if (!e.talalt) return;
    ÜgyfélNeve->setText(e.ugyfel);
    SzerzKezd->setText(e.kezdet);
    Módozat->setText(e.modozat);
    Racs::BulkUpdate bulk(*Lista);
    // Row 0 holds the headings, so result row r goes to grid row r + 1: three results make four
    // grid rows.
    Lista->setRows(1 + int(e.sorok.size()));
    for (int r = 0; r < e.sorok.size(); ++r)
        for (int c = 0; c < kJutalekKeresesOszlopok; ++c) Lista->setTextMatrix(r + 1, c, e.sorok[r].value(c));
}

}  // namespace kelvora::commission
