#include "commission/entry/contractcommissionwindow.h"

#include "commission/entry/contractcommission.h"
#include "commission/entry/contractquery.h"
#include "common/procedures/searchrestriction.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/dberror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission {

namespace {
template <typename W>
W* nevvel(W* w, const char* nev) {
    setControlName(w, QString::fromUtf8(nev));
    return w;
}
}  // namespace

JutKerKtv::JutKerKtv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JutKerKtv"));
    setWindowTitle(caption());

    auto* kereses = new QGroupBox(QStringLiteral("Szerződés keresése"), this);
    auto* kg = new QFormLayout(kereses);
    KerAdat = nevvel(new QComboBox(kereses), "KerAdat");
    KerAdat->addItems({QStringLiteral("Kötvényszám"), QStringLiteral("Rendszám"),
                       QStringLiteral("Lízingazonosító"), QStringLiteral("Ajánlatszám"),
                       QStringLiteral("Ügyfél"), QStringLiteral("Fájlazonosító"),
                       QStringLiteral("Szerződés azonosító")});
    Keresendő = nevvel(new TobboszlopKombo(kereses), "Keresendő");
    Keresendő->setColumnCount(5);
    Keresendő->setColumnWidths(QString::fromLatin1(kKotvenyOszlopSzelessegek));
    Keresendő->setListWidth(kKotvenyListaSzelesseg);
    Keresendő->setTextColumn(0);
    Keresendő->setBoundColumn(1);
    KeresettÜgyfél = nevvel(new TobboszlopKombo(kereses), "KeresettÜgyfél");
    KeresettÜgyfél->setColumnCount(7);
    KeresettÜgyfél->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    KeresettÜgyfél->setListWidth(kUgyfelListaSzelesseg);
    KeresettÜgyfél->setTextColumn(0);
    KeresettÜgyfél->setBoundColumn(4);
    lblKeresettUgyfel = new QLabel(QStringLiteral("Az ügyfél neve:"), kereses);
    kg->addRow(QStringLiteral("Melyik adatra keressen:"), KerAdat);
    kg->addRow(lblKeresettUgyfel, KeresettÜgyfél);
    kg->addRow(QStringLiteral("A keresett érték:"), Keresendő);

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

    connect(KerAdat, &QComboBox::currentIndexChanged, this, [this] { KerAdat_Click(); });
    connect(Keresendő, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        KotvenyszamValasztoTolt(*Keresendő, kod, shift, qint16(KerAdat->currentIndex()));
    });
    connect(Keresendő, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) Keresendo_Click();
    });
    connect(KeresettÜgyfél, &TobboszlopKombo::keyDown, this, [this](qint16& kod, qint16& shift) {
        try {
            UgyfelValasztoTolt(*KeresettÜgyfél, kod, shift);
        } catch (const db::DbError& e) {
            showFailure(QStringLiteral("Hiba történt az ügyfelek keresése közben."), e.description(),
                        caption());
        }
    });
    connect(KeresettÜgyfél, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0) KeresettUgyfel_Click();
    });
    connect(Céges, &QCheckBox::clicked, this, [this] { Keresendo_Click(); });
    connect(Kilépés, &QPushButton::clicked, this, &QWidget::close);

    VezerloJogAlkalmaz(this, 0);
    KerAdat->setCurrentIndex(0);
    KerAdat_Click();
    fejlec();
}

void JutKerKtv::fejlec() {
    Lista->setCols(kJutalekKeresesOszlopok);
    Lista->setRows(1);
    Lista->setHeadings(jutalekKeresesFejlecek());
}

void JutKerKtv::KerAdat_Click() {
    const bool ugyfel = KerAdat->currentIndex() == 4;
    KeresettÜgyfél->setVisible(ugyfel);
    lblKeresettUgyfel->setVisible(ugyfel);
}

void JutKerKtv::KeresettUgyfel_Click() {
    const QVariant kod = KeresettÜgyfél->list(KeresettÜgyfél->listIndex(), 3);
    db::ResultSet rs;
    try {
        rs = ugyfelSzerzodesKulcsok(munkamenet().fo(), kod);
    } catch (const db::DbError& e) {
        showFailure(QStringLiteral("Hiba történt a szerződések keresése közben."), e.description(),
                    caption());
        return;
    }
    QVector<QVector<QVariant>> sorok;
    for (int i = 0; i < rs.recordCount(); ++i)
        sorok.append({rs.at(i, 0).toString() + QLatin1Char(' '), listaSzoveg(rs.at(i, 1))});
    Keresendő->setValue(QVariant());
    Keresendő->setRows(sorok);
}

void JutKerKtv::Keresendo_Click() {
    fejlec();
    if (Keresendő->listIndex() < 0) return;
    Munkamenet& m = munkamenet();
    SzerzodesJutalekai e;
    try {
        e = szerzodesJutalekai(m.fo(), Keresendő->value(), Céges->isChecked(), ugynokKulcs(m.CsakSajatAdat));
    } catch (const db::DbError& ex) {
        showFailure(QStringLiteral("Hiba történt a jutalékok keresése közben."), ex.description(), caption());
        return;
    }
    if (!e.talalt) return;
    ÜgyfélNeve->setText(e.ugyfel);
    SzerzKezd->setText(e.kezdet);
    Módozat->setText(e.modozat);
    Racs::BulkUpdate bulk(*Lista);
    Lista->setRows(1 + int(e.sorok.size()));
    for (int r = 0; r < e.sorok.size(); ++r)
        for (int c = 0; c < kJutalekKeresesOszlopok; ++c) Lista->setTextMatrix(r + 1, c, e.sorok[r].value(c));
}

}  // namespace kelvora::commission
