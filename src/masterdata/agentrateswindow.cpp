#include "masterdata/agentrateswindow.h"
#include "common/rules/actionguard.h"
#include "common/widgets/contentsize.h"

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
    racs->addWidget(new QLabel(QStringLiteral("Biztosító:")), 0, 0);
    cmbFoBiztositok = nevvel(new TobboszlopKombo(fraUjJutalek), "cmbFoBiztositok");
    cmbFoBiztositok->setColumnCount(3);
    cmbFoBiztositok->setColumnWidths(QStringLiteral("150 pt;0 pt;0 pt"));
    cmbFoBiztositok->setTextColumn(0);
    cmbFoBiztositok->setBoundColumn(2);
    racs->addWidget(cmbFoBiztositok, 0, 1, 1, 2);
    racs->addWidget(new QLabel(QStringLiteral("Kötési jutalék%")), 1, 1);
    racs->addWidget(new QLabel(QStringLiteral("Fenntartási jutalék%")), 1, 2);
    auto mezo = [this](const char* nev) { return nevvel(new QLineEdit(fraUjJutalek), nev); };
    txtCascoJut = mezo("txtCascoJut");
    txtCascFennt = mezo("txtCascFennt");
    txtGFBjut = mezo("txtGFBjut");
    txtGFBfennt = mezo("txtGFBfennt");
    txtLAKjut = mezo("txtLAKjut");
    txtLAKfennt = mezo("txtLAKfennt");
    txtEGYEBjut = mezo("txtEGYEBjut");
    txtEGYEBfennt = mezo("txtEGYEBfennt");
    const struct {
        const char* felirat;
        QLineEdit* kotesi;
        QLineEdit* fennt;
    } sorok[] = {{"CASCO", txtCascoJut, txtCascFennt},
                 {"KGFB", txtGFBjut, txtGFBfennt},
                 {"LAKÁS", txtLAKjut, txtLAKfennt},
                 {"EGYÉB", txtEGYEBjut, txtEGYEBfennt}};
    int r = 2;
    for (const auto& s : sorok) {
        racs->addWidget(new QLabel(QString::fromUtf8(s.felirat)), r, 0);
        racs->addWidget(s.kotesi, r, 1);
        racs->addWidget(s.fennt, r, 2);
        ++r;
    }
    // only the casco and motor liability boxes filter what is typed
    for (QLineEdit* e : {txtCascoJut, txtGFBjut, txtCascFennt, txtGFBfennt}) wireNumberTextFilter(e);
    chkBefolyt =
        nevvel(new QCheckBox(QStringLiteral("Befolyt jutalékos rendszer"), fraUjJutalek), "chkBefolyt");
    racs->addWidget(chkBefolyt, r++, 0, 1, 3);
    racs->addWidget(new QLabel(QStringLiteral("A jutalékszámítás alapja:")), r, 0);
    cmbJutalap = nevvel(new QComboBox(fraUjJutalek), "cmbJutalap");
    cmbJutalap->addItems(
        {QStringLiteral("a befolyt jutalék összege"), QStringLiteral("a befizetett biztosítási díj")});
    racs->addWidget(cmbJutalap, r++, 1, 1, 2);
    auto* datumSor = new QHBoxLayout;
    datumSor->addWidget(new QLabel(QStringLiteral("érvényes:")));
    txtErvTol = nevvel(new DatumMezo(fraUjJutalek), "txtErvTol");
    datumSor->addWidget(txtErvTol);
    datumSor->addWidget(new QLabel(QStringLiteral("-tól")));
    racs->addLayout(datumSor, r++, 0, 1, 3);

    cmbRogzites = nevvel(new QPushButton(QStringLiteral("Rögzítés"), this), "cmbRogzites");
    cmbKilep = nevvel(new QPushButton(QStringLiteral("Bezár"), this), "cmbKilep");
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

void FrmBiztJutRogz::betoltes() {
    guardAction(
        QStringLiteral("Hiba történt a jutalékok betöltése közben."),
        [&] {
            BiztJutSzazalekRacsToltes();
            const db::ResultSet rs = foBiztositokNevSzerint(munkamenet().fo());
            QVector<QVector<QVariant>> sorok;
            for (int i = 0; i < rs.recordCount(); ++i)
                sorok.append({rs.at(i, QStringLiteral("BiztosítóNeve")).toString(), QString(),
                              rs.at(i, QStringLiteral("ID")).toString()});
            cmbFoBiztositok->setRows(sorok);
        },
        caption());
    VezerloJogAlkalmaz(this, 0);
    cmbJutalap->setCurrentIndex(0);
}

void FrmBiztJutRogz::BiztJutSzazalekRacsToltes() {
    Munkamenet& m = munkamenet();
    biztJutSzazalekRacsTolt(*grdJutSzazalekok, biztJutSzazalekLekerdez(m.fo(), KivalasztottUkKod()));
}

void FrmBiztJutRogz::cmbRogzites_Click() {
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
    const BiztJutMentes e = biztJutRogzites(munkamenet().fo(), KivalasztottUkKod(), sor);
    switch (e.allapot) {
        case BiztJutMentes::Elutasitva:
            if (e.mezo == BiztJutMentes::FoBiztosito) cmbFoBiztositok->setFocus();
            if (e.mezo == BiztJutMentes::ErvTol) txtErvTol->setFocus();
            return;
        case BiztJutMentes::Hiba:
            showFailure(QStringLiteral("Hiba történt a jutalék rögzítése közben."), e.hiba, caption());
            return;
        case BiztJutMentes::Mentve:
            break;
    }
    guardAction(
        QStringLiteral("Hiba történt a jutalékok betöltése közben."), [&] { BiztJutSzazalekRacsToltes(); },
        caption());
}

}  // namespace kelvora::masterdata
