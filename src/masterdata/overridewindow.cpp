/*
 * Runs the window where a user picks an entitled agent, sees that agent's override settings in a
 * grid and records a new one. Ctrl+Enter in either picker fills its list, and picking an agent
 * loads the grid. Saving sends the box values to feluljutalekRogzites and, on success, loads the
 * grid again. Database work started by the user goes through guardAction, with a message that
 * names the failed step.
 */
#include "masterdata/overridewindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/focusinview.h"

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
#include "masterdata/overridefields.h"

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

    // feluljutalekMezok supplies both the names and the kinds of the fields, so a change there
    // must be matched in the as<> calls below.
    mezok_ = std::make_unique<FieldForm>(this, feluljutalekMezok());
    Kiválasztott = mezok_->as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
    ukKeresoDobozBeallit(*Kiválasztott);
    cmbMarkakereskedes = mezok_->as<TobboszlopKombo>(QStringLiteral("cmbMarkakereskedes"));
    ctrlEnterKeresesJelol(*cmbMarkakereskedes);
    auto* szazalek = mezok_->as<OsszegMezo>(QStringLiteral("txtJutSzazalek"));
    // The second section shows negative rates in brackets, the form that feluljutalekSzazalek
    // turns back into a minus sign when saving.
    szazalek->setFormatum(QStringLiteral("#,##0.00;(#,##0.00)"));
    txtJutSzazalek = szazalek;
    txtErvTol = mezok_->as<DatumMezo>(QStringLiteral("txtErvTol"));
    cmbRogzites = nevvel(new QPushButton(QStringLiteral("Rögzítés"), this), "cmbRogzites");
    cmbBezar = nevvel(new QPushButton(QStringLiteral("Bezár"), this), "cmbBezar");
    cmdLista = nevvel(new QPushButton(QStringLiteral("Listakészítés"), this), "cmdLista");
    // Inside a QDialog an auto-default button reacts to Enter, a key the pickers need for their
    // Ctrl+Enter search.
    for (QPushButton* b : {cmbRogzites, cmbBezar, cmdLista}) b->setAutoDefault(false);
    grdKereskedesek = nevvel(new Racs(this), "grdKereskedesek");

    auto* g = new QGridLayout;
    mezok_->layOut(g, 0, QString());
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
    // A negative index means no agent is selected; it is skipped, so the grid keeps its present
    // rows until one is picked.
    connect(Kiválasztott, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) FeluljutalekRacsToltes();
    });
    connect(cmbRogzites, &QPushButton::clicked, this, &FrmFeluljutalek::cmbRogzites_Click);
    connect(cmdLista, &QPushButton::clicked, this, &FrmFeluljutalek::cmdLista_Click);
    connect(cmbBezar, &QPushButton::clicked, this, &FrmFeluljutalek::cmbBezar_Click);

    // Gives the empty grid its headings and widths before an agent has been chosen.
    feluljutalekRacsBeallit(*grdKereskedesek);
    VezerloJogAlkalmaz(this, 0);
}

// Ctrl+Enter is recognised from two successive key presses: Ctrl stores 17 in Bill, then Enter
// moves that to Bill2 and stores 13, which starts the search. Another Enter straight after finds
// 13 in Bill2 and does nothing. Both pickers share Bill and Bill2.
void FrmFeluljutalek::billentyu(TobboszlopKombo* doboz, qint16& kod) {
    Bill2 = Bill;
    Bill = kod;
    if (!(Bill == 13 && Bill2 == 17)) return;
    kod = 0;
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] {
            // Any box other than Kiválasztott takes the dealer branch, so a third picker would
            // need a case of its own.
            if (doboz == Kiválasztott)
                ukKeresoListaTolt(*Kiválasztott, munkamenet().fo(), UkKeresoBeallitas::munkamenetbol());
            else
                UzletkotoValasztoTolt(*cmbMarkakereskedes, true, 0, 0);
        },
        caption());
}

void FrmFeluljutalek::FeluljutalekRacsToltes() {
    Munkamenet& m = munkamenet();
    const QVariant kap = kivalasztottErtek(*Kiválasztott);
    // toInt32 is called inside the guarded step, so a value that fails to convert is reported like
    // a failed query. The lambda holds kap and m by reference and must run before this method
    // returns.
    guardAction(
        QStringLiteral("Hiba történt a felüljutalékok betöltése közben."),
        [&] { feluljutalekRacsTolt(*grdKereskedesek, feluljutalekLekerdez(m.fo(), legacy::toInt32(kap))); },
        caption());
}

void FrmFeluljutalek::cmbRogzites_Click() {
    // the record step gives its own failures as values; anything else it raises ends here
    guardAction(
        QStringLiteral("Hiba történt a felüljutalék rögzítése közben."), [this] { rogzites(); }, caption());
}

void FrmFeluljutalek::rogzites() {
    FeluljutalekUj uj;
    uj.ukKodKap = kivalasztottErtek(*Kiválasztott);
    uj.ukKodAd = kivalasztottErtek(*cmbMarkakereskedes);
    uj.szazalek = txtJutSzazalek->text();
    uj.ervTol = txtErvTol->text();
    // A refused save has already shown its message in feluljutalekRogzites, so that case just
    // moves the focus to the field at fault. Hiba carries only text, which is shown here. Both
    // return early and leave the grid as it was.
    const FeluljutalekMentes e = feluljutalekRogzites(munkamenet().fo(), uj);
    switch (e.allapot) {
        case FeluljutalekMentes::Elutasitva:
            if (e.mezo == FeluljutalekMentes::Jogosult) focusField(Kiválasztott);
            if (e.mezo == FeluljutalekMentes::Markakereskedes) focusField(cmbMarkakereskedes);
            if (e.mezo == FeluljutalekMentes::ErvTol) focusField(txtErvTol);
            return;
        case FeluljutalekMentes::Hiba:
            showFailure(QStringLiteral("Hiba történt a felüljutalék rögzítése közben."), e.hiba, caption());
            return;
        case FeluljutalekMentes::Mentve:
            break;
    }
    // Reached only after a successful save; reading from the database again also shows what the
    // procedures changed in the agent's earlier settings.
    FeluljutalekRacsToltes();
}

void FrmFeluljutalek::cmdLista_Click() {
    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("Hiba történt a lista készítése közben."),
        [&] { feluljutalekListaKeszit(m.fo(), ListFileContext::munkamenetbol()); }, caption());
}

void FrmFeluljutalek::cmbBezar_Click() {
    ablakBezar(this);
}

}  // namespace kelvora::masterdata
