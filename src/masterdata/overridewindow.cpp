#include "masterdata/overridewindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"

#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/agentsearch.h"
#include "masterdata/insurercombos.h"
#include "masterdata/override.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::masterdata {

FrmFeluljutalek::FrmFeluljutalek(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmFelüljutalék"));
    setWindowTitle(caption());

    Kiválasztott = nevvel(new TobboszlopKombo(this), "Kiválasztott");
    ukKeresoDobozBeallit(*Kiválasztott);
    cmbMarkakereskedes = nevvel(new TobboszlopKombo(this), "cmbMarkakereskedes");
    cmbMarkakereskedes->setColumnCount(4);
    cmbMarkakereskedes->setColumnWidths(QStringLiteral("150 pt;60 pt;0 pt;0 pt"));
    cmbMarkakereskedes->setTextColumn(0);
    cmbMarkakereskedes->setBoundColumn(2);
    auto* szazalek = nevvel(new OsszegMezo(this), "txtJutSzazalek");
    szazalek->setFormatum(QStringLiteral("#,##0.00;(#,##0.00)"));
    txtJutSzazalek = szazalek;
    txtErvTol = nevvel(new DatumMezo(this), "txtErvTol");
    cmbRogzites = nevvel(new QPushButton(QStringLiteral("Rögzítés"), this), "cmbRogzites");
    cmbBezar = nevvel(new QPushButton(QStringLiteral("Bezár"), this), "cmbBezar");
    cmdLista = nevvel(new QPushButton(QStringLiteral("Listakészítés"), this), "cmdLista");
    for (QPushButton* b : {cmbRogzites, cmbBezar, cmdLista}) b->setAutoDefault(false);
    grdKereskedesek = nevvel(new Racs(this), "grdKereskedesek");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("A felüljutalékra jogosult:"), this), 0, 0);
    g->addWidget(Kiválasztott, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Alkusz/márkakereskedés:"), this), 1, 0);
    g->addWidget(cmbMarkakereskedes, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Jutalék mértéke:"), this), 2, 0);
    g->addWidget(txtJutSzazalek, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("érvényessége:"), this), 3, 0);
    g->addWidget(txtErvTol, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("-tól"), this), 3, 2);
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(cmbRogzites);
    gombok->addWidget(cmdLista);
    gombok->addStretch();
    gombok->addWidget(cmbBezar);
    auto* fo = new QVBoxLayout(this);
    fo->addLayout(g);
    fo->addLayout(gombok);
    fo->addWidget(new QLabel(QStringLiteral("Akik után a felüljutalékot kapja:"), this));
    fo->addWidget(grdKereskedesek, 1);
    openAtContentSize(this);

    connect(Kiválasztott, &TobboszlopKombo::keyDown, this,
            [this](qint16& k, qint16&) { billentyu(Kiválasztott, k); });
    connect(cmbMarkakereskedes, &TobboszlopKombo::keyDown, this,
            [this](qint16& k, qint16&) { billentyu(cmbMarkakereskedes, k); });
    connect(Kiválasztott, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) FeluljutalekRacsToltes();
    });
    connect(cmbRogzites, &QPushButton::clicked, this, &FrmFeluljutalek::cmbRogzites_Click);
    connect(cmdLista, &QPushButton::clicked, this, &FrmFeluljutalek::cmdLista_Click);
    connect(cmbBezar, &QPushButton::clicked, this, &FrmFeluljutalek::cmbBezar_Click);

    feluljutalekRacsBeallit(*grdKereskedesek);
    VezerloJogAlkalmaz(this, 0);
}

void FrmFeluljutalek::billentyu(TobboszlopKombo* doboz, qint16& kod) {
    Bill2 = Bill;
    Bill = kod;
    if (!(Bill == 13 && Bill2 == 17)) return;
    kod = 0;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] {
            if (doboz == Kiválasztott)
                ukKeresoListaTolt(*Kiválasztott);
            else
                UzletkotoValasztoTolt(*cmbMarkakereskedes, true, 0, 0);
        },
        caption());
}

void FrmFeluljutalek::FeluljutalekRacsToltes() {
    Munkamenet& m = munkamenet();
    const QVariant kap = kivalasztottErtek(*Kiválasztott);
    guardAction(
        QStringLiteral("Hiba történt a felüljutalékok betöltése közben."),
        [&] { feluljutalekRacsTolt(*grdKereskedesek, feluljutalekLekerdez(m.fo(), legacy::toInt32(kap))); },
        caption());
}

void FrmFeluljutalek::cmbRogzites_Click() {
    FeluljutalekUj uj;
    uj.ukKodKap = kivalasztottErtek(*Kiválasztott);
    uj.ukKodAd = kivalasztottErtek(*cmbMarkakereskedes);
    uj.szazalek = txtJutSzazalek->text();
    uj.ervTol = txtErvTol->text();
    const FeluljutalekMentes e = feluljutalekRogzites(munkamenet().fo(), uj);
    switch (e.allapot) {
        case FeluljutalekMentes::Elutasitva:
            if (e.mezo == FeluljutalekMentes::Jogosult) Kiválasztott->setFocus();
            if (e.mezo == FeluljutalekMentes::Markakereskedes) cmbMarkakereskedes->setFocus();
            if (e.mezo == FeluljutalekMentes::ErvTol) txtErvTol->setFocus();
            return;
        case FeluljutalekMentes::Hiba:
            showFailure(QStringLiteral("Hiba történt a felüljutalék rögzítése közben."), e.hiba, caption());
            return;
        case FeluljutalekMentes::Mentve:
            break;
    }
    FeluljutalekRacsToltes();
}

void FrmFeluljutalek::cmdLista_Click() {
    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("Hiba történt a lista készítése közben."), [&] { feluljutalekListaKeszit(m.fo()); },
        caption());
}

void FrmFeluljutalek::cmbBezar_Click() {
    ablakBezar(this);
}

}  // namespace kelvora::masterdata
