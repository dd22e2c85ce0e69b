/*
 * Shows the commission rates of the agent given by KivalasztottUkKod() and takes in a new rate
 * row. The constructor builds the boxes from the field table and loads the lists; a click then
 * gathers the boxes into one record and hands it to biztJutRogzites together with the agent
 * version read at the last listing. That version is the state the steps share: it lets a save be
 * refused when something was stored after the grid was filled. After a save, or a refusal answered
 * with Yes, grid and version are read again.
 */
#include "masterdata/agentrateswindow.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/focusinview.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "masterdata/agentrates.h"
#include "masterdata/agentratesfields.h"
#include "masterdata/agentsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::masterdata {

FrmBiztJutRogz::FrmBiztJutRogz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBiztJutRogz"));
    setWindowTitle(caption());

    fraUjJutalek = nevvel(new QGroupBox(QStringLiteral("Új rögzítése"), this), "fraUjJutalék");
    auto* racs = new QGridLayout(fraUjJutalek);
    mezok_ = std::make_unique<FieldForm>(fraUjJutalek, biztJutMezok());
    mezok_->layOut(racs, 0, QString());
    const auto szoveg = [this](const char* nev) { return mezok_->as<QLineEdit>(QString::fromUtf8(nev)); };
    cmbFoBiztositok = mezok_->as<TobboszlopKombo>(QStringLiteral("cmbFoBiztositok"));
    // the headings stand above the first field of each column pair
    racs->addWidget(new QLabel(QStringLiteral("Kötési jutalék%")), kBiztJutFejlecSor, 1);
    racs->addWidget(new QLabel(QStringLiteral("Fenntartási jutalék%")), kBiztJutFejlecSor, 4);
    txtCascoJut = szoveg("txtCascoJut");
    txtCascFennt = szoveg("txtCascFennt");
    txtGFBjut = szoveg("txtGFBjut");
    txtGFBfennt = szoveg("txtGFBfennt");
    txtLAKjut = szoveg("txtLAKjut");
    txtLAKfennt = szoveg("txtLAKfennt");
    txtEGYEBjut = szoveg("txtEGYEBjut");
    txtEGYEBfennt = szoveg("txtEGYEBfennt");
    // only the casco and motor liability boxes filter what is typed
    for (QLineEdit* e : {txtCascoJut, txtGFBjut, txtCascFennt, txtGFBfennt}) wireNumberTextFilter(e);
    chkBefolyt = mezok_->as<QCheckBox>(QStringLiteral("chkBefolyt"));
    cmbJutalap = mezok_->as<QComboBox>(QStringLiteral("cmbJutalap"));
    txtErvTol = mezok_->as<DatumMezo>(QStringLiteral("txtErvTol"));

    cmbRogzites = nevvel(new QPushButton(QStringLiteral("Rögzítés"), this), "cmbRogzites");
    cmbKilep = nevvel(new QPushButton(QStringLiteral("Bezár"), this), "cmbKilep");
    // A push button in a QDialog is an auto-default button unless told otherwise, so Enter in a
    // rate box could press Rögzítés and store a half-filled row.
    cmbRogzites->setAutoDefault(false);
    cmbKilep->setAutoDefault(false);
    grdJutSzazalekok = nevvel(new Racs(this), "grdJutSzazalekok");

    auto* gombok = new QHBoxLayout;
    gombok->addWidget(cmbRogzites);
    gombok->addStretch();
    gombok->addWidget(cmbKilep);
    auto* fo = new QVBoxLayout(this);
    fo->addWidget(fraUjJutalek);
    fo->addLayout(gombok);
    fo->addWidget(new QLabel(QStringLiteral("A jutalékok mértéke:")));
    fo->addWidget(grdJutSzazalekok, 1);
    openAtContentSize(this);

    connect(cmbRogzites, &QPushButton::clicked, this, &FrmBiztJutRogz::cmbRogzites_Click);
    connect(cmbKilep, &QPushButton::clicked, this, &QDialog::reject);

    betoltes();
}

// guardAction ends a failed read with its message, so the rights and the preset base below are
// applied in either case. The grid is read first: if that fails, the insurer list stays empty.
void FrmBiztJutRogz::betoltes() {
    guardAction(
        QStringLiteral("Hiba történt a jutalékok betöltése közben."),
        [&] {
            BiztJutSzazalekRacsToltes();
            const db::ResultSet rs = foBiztositokNevSzerint(munkamenet().fo());
            QVector<QVector<QVariant>> sorok;
            // Three values per row, to suit the picker in the field table: the name, which is the
            // one column given a width, an empty text, and the ID as text in column 2.
            for (int i = 0; i < rs.recordCount(); ++i)
                sorok.append({rs.at(i, QStringLiteral("BiztosítóNeve")).toString(), QString(),
                              rs.at(i, QStringLiteral("ID")).toString()});
            cmbFoBiztositok->setRows(sorok);
        },
        caption());
    VezerloJogAlkalmaz(this, 0);
    cmbJutalap->setCurrentIndex(0);
}

// Grid and version are read together on each listing. If the version kept its old value after a
// refusal, the next attempt would be compared with the same outdated number and refused again.
void FrmBiztJutRogz::BiztJutSzazalekRacsToltes() {
    Munkamenet& m = munkamenet();
    biztJutSzazalekRacsTolt(*grdJutSzazalekok, biztJutSzazalekLekerdez(m.fo(), KivalasztottUkKod()));
    uzletkotoVerzio_ = biztJutUzletkotoVerzio(m.fo(), KivalasztottUkKod());
}

void FrmBiztJutRogz::cmbRogzites_Click() {
    // the record step gives its own failures as values; anything else it raises ends here
    guardAction(
        QStringLiteral("Hiba történt a jutalék rögzítése közben."), [this] { rogzites(); }, caption());
}

// The rates and the date go over as typed text and are not checked here; a refusal comes back in e
// with the field it concerns.
void FrmBiztJutRogz::rogzites() {
    BiztJutUjSor sor;
    sor.foBiztosito = kivalasztottErtek(*cmbFoBiztositok);
    sor.cascoJut = txtCascoJut->text();
    sor.gfbJut = txtGFBjut->text();
    sor.lakJut = txtLAKjut->text();
    sor.egyebJut = txtEGYEBjut->text();
    sor.cascFennt = txtCascFennt->text();
    sor.gfbFennt = txtGFBfennt->text();
    sor.lakFennt = txtLAKfennt->text();
    sor.egyebFennt = txtEGYEBfennt->text();
    sor.befolyt = chkBefolyt->isChecked();
    sor.jutalap = cmbJutalap->currentIndex();
    sor.ervTol = txtErvTol->text();
    BiztJutMentes e;
    bool ujraOlvas = false;
    // A new rate row is no stored record she changes: nothing of it is merged with what another
    // workstation stored. Refused (a rate or the agent stored since the rates were listed), she is
    // told, and Yes reads the rates again while the entry boxes keep what she typed: she sees what
    // the other stored (a rate of the same insurer hers would end) before she records hers again.
    if (!storeOrOfferReload(
            [&] {
                e = biztJutRogzites(munkamenet().fo(), KivalasztottUkKod(), {sor, uzletkotoVerzio_});
            },
            [&] { ujraOlvas = true; }, caption())) {
        if (ujraOlvas) BiztJutSzazalekRacsToltes();
        return;
    }
    // e is filled inside the store step, so it counts only from here on. A refusal moves the focus
    // where e.mezo names the insurer or the date, and the grid is left as it was.
    switch (e.allapot) {
        case BiztJutMentes::Elutasitva:
            if (e.mezo == BiztJutMentes::FoBiztosito) focusField(cmbFoBiztositok);
            if (e.mezo == BiztJutMentes::ErvTol) focusField(txtErvTol);
            return;
        case BiztJutMentes::Hiba:
            showFailure(QStringLiteral("Hiba történt a jutalék rögzítése közben."), e.hiba, caption());
            return;
        case BiztJutMentes::Mentve:
            break;
    }
    // The row is stored by now, so a failed listing gets its own guard and message. Left to the
    // outer guard, it would be reported as a failed recording and invite her to enter the same row
    // twice.
    guardAction(
        QStringLiteral("Hiba történt a jutalékok betöltése közben."), [&] { BiztJutSzazalekRacsToltes(); },
        caption());
}

}  // namespace kelvora::masterdata
