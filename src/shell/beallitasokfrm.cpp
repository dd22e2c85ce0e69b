#include "shell/beallitasokfrm.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"
#include "shell/usersettings.h"
#include "shell/windowhide.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora {

namespace {

struct KapcsoloLeiras {
    const char* nev;
    const char* keret;
    const char* elso;
    const char* masodik;
    int kezdo;  // the option selected when the window is created; -1 none
};

// Switches 1 to 4.
const KapcsoloLeiras kKapcsolok[4] = {
    {"Option1", "Üzletkötők megjelenítése", "Név szerint", "Kód szerint", 1},
    {"Option2", "Adatok betöltése", "ablak betöltésével egyidőben", "CTRL + Enter  -re", -1},
    {"CsakÉlőJutalék", "Jutaléktételek könyvelhetők", "Csak az élő szerződésekre", "Törölt szerződésekre is",
     1},
    {"CsakÉlőÜK", "Üzletkötő módosításnál a kilépettek", "nem jelennek meg", "megjelennek", 1},
};

}  // namespace

BeallitasokFrm::BeallitasokFrm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Beállítások"));
    setWindowTitle(QStringLiteral("Beállítások"));
    auto* layout = new QVBoxLayout(this);
    for (int kod = 1; kod <= 4; ++kod) {
        const KapcsoloLeiras& l = kKapcsolok[kod - 1];
        auto* keret = new QGroupBox(QString::fromUtf8(l.keret), this);
        auto* sor = new QVBoxLayout(keret);
        std::array<QRadioButton*, 2>& opciok = *kapcsolok_[size_t(kod - 1)];
        for (int i = 0; i < 2; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(i == 0 ? l.elso : l.masodik), keret);
            o->setObjectName(QString::fromUtf8(l.nev));
            setArrayIndex(o, i);
            o->setChecked(i == l.kezdo);
            sor->addWidget(o);
            opciok[size_t(i)] = o;
        }
        layout->addWidget(keret);
    }
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    OK = new QPushButton(QStringLiteral("&Rendben"), this);
    OK->setObjectName(QStringLiteral("OK"));
    Mégsem = new QPushButton(QStringLiteral("&Mégsem"), this);
    Mégsem->setObjectName(QStringLiteral("Mégsem"));
    cmdDbBackup = new QPushButton(QStringLiteral("Adatbázisok mentése"), this);
    cmdDbBackup->setObjectName(QStringLiteral("cmdDbBackup"));
    auto* gombok = new QHBoxLayout;
    gombok->addWidget(cmdDbBackup);
    gombok->addStretch();
    gombok->addWidget(OK);
    gombok->addWidget(Mégsem);
    layout->addLayout(gombok);
    connect(OK, &QPushButton::clicked, this, &BeallitasokFrm::OK_Click);
    connect(Mégsem, &QPushButton::clicked, this, &BeallitasokFrm::Mégsem_Click);

    VezerloJogAlkalmaz(this, 0);
    // Offered only on the maker's own database. The backup of all databases belongs to the
    // administration, which this program does not have yet: until then the button stays disabled.
    cmdDbBackup->setVisible(adatbazisMentesFelkinalva(munkamenet().AktAdatbazis));
    cmdDbBackup->setEnabled(false);
}

int BeallitasokFrm::ertek(int kod) const {
    return (*kapcsolok_[size_t(kod - 1)])[0]->isChecked() ? 1 : 2;
}

void BeallitasokFrm::OK_Click() {
    Munkamenet& m = munkamenet();
    const std::array<int, 4> ertekek = {ertek(1), ertek(2), ertek(3), ertek(4)};
    // the session takes the choice first; the other windows read it from there
    m.Beallitas1 = ertekek[0];
    m.Beallitas2 = ertekek[1];
    m.Beallitas3 = ertekek[2];
    m.Beallitas4 = ertekek[3];
    bool ok = false;
    const int felhasznalo = m.FelhasznaloKod.toInt(&ok);
    if (!ok) {
        showMessage(QStringLiteral("A beállítások nem menthetők: nincs bejelentkezett felhasználó."));
        return;
    }
    try {
        sajatBeallitasokTarol(m.fo(), felhasznalo, ertekek);
    } catch (const db::DbError& e) {
        showFailure(QStringLiteral("A beállítások mentése nem sikerült."), e.description());
        return;
    }
    ablakElrejt(this);
}

void BeallitasokFrm::Mégsem_Click() {
    ablakElrejt(this);
}

}  // namespace kelvora
