// The tabs of the contract window beyond the contract's own fields: fleet lines, commission
// invoices, interventions, premium notices, the in-force-list insurers; and the wiring of the
// window's events.

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/editor/editordata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::contracts {

namespace {
const char* const kJarmuMezok[] = {"TxtG_Alvaz",  "TxtG_Fajta", "TxtG_Típus",      "TxtG_Érték", "TxtG_Ccm",
                                   "TxtG_SzSzem", "TxtG_Gyev",  "TxtG_Teherbiras", "TxtForgHely"};

QString szoveg(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return QString();
    if (v.typeId() == QMetaType::QDate) return legacy::dateText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return legacy::dateText(v.toDateTime().date());
    if (v.typeId() == QMetaType::Double)
        return legacy::generalText(v.toDouble()).replace(QLatin1Char(','), QLatin1Char('.'));
    return v.toString();
}
}  // namespace

void frmSzerzModosito::bekot() {
    bekotFelek();
    bekotFulek();
    bekotMentes();
    auto gomb = [this](const char* nev, std::function<void()> f) {
        connect(v<QPushButton>(QString::fromUtf8(nev)), &QPushButton::clicked, this, std::move(f));
    };
    for (int i : {0, 1, 17, 3, 7, 8, 9, 10})
        gomb(qPrintable(QStringLiteral("Cmm(%1)").arg(i)), [this, i] { Cmm_Click(i); });
    for (int i : {1, 2, 4, 5, 6, 8})
        gomb(qPrintable(QStringLiteral("CmdB(%1)").arg(i)), [this, i] { CmdB_Click(i); });
    gomb("Kilép", [this] { Kilép_Click(); });
    gomb("CmdCsekk", [this] { CmdCsekk_Click(); });
    gomb("cmdElsoLevel", [this] { cmdElsoLevel_Click(); });
    gomb("CmdB(9)", [] { munkamenet().NyomtatasTipus = 512; });
    gomb("Rögzítés", [this] { Rögzítés_Click(); });
    auto* bizt = v<QComboBox>(QStringLiteral("BiztositoCB"));
    connect(bizt, &QComboBox::currentIndexChanged, this, [this] {
        vedett([&] { BiztositoCB_Click(); }, QStringLiteral("Hiba történt a módozatok betöltésekor."));
    });
    auto* mod = v<QComboBox>(QStringLiteral("ModozatC"));
    connect(mod, &QComboBox::currentIndexChanged, this, [this] {
        vedett([&] { ModozatC_Click(); }, QStringLiteral("Hiba történt a módozat betöltésekor."));
    });
    connect(v<Racs>(QStringLiteral("FGMelléklet")), &Racs::dblClick, this,
            [this] { FGMelléklet_DblClick(); });
    auto* sajat = v<QCheckBox>(QStringLiteral("SajátDíj"));
    connect(sajat, &QCheckBox::toggled, this, [this](bool be) {
        vezerlo(QStringLiteral("DíjszKezd"))->setVisible(be);
        cimke(QStringLiteral("Label24"))->setVisible(be);
    });
    auto* sorszam = v<QLineEdit>(QStringLiteral("txtSorszam"));
    connect(sorszam, &QLineEdit::textChanged, this, [sorszam](const QString& t) {
        const QString kicsi = t.toLower();
        if (kicsi == t) return;
        const int hely = sorszam->cursorPosition();
        sorszam->setText(kicsi);
        sorszam->setCursorPosition(hely);
    });
    auto* rendszam = v<QLineEdit>(QStringLiteral("Rendszám"));
    connect(rendszam, &QLineEdit::textChanged, this, [this, rendszam](const QString& t) {
        const QString u = rendszamIgazit(t, allapot.mod(), allapot.UjSzerzodes);
        if (u == t) return;
        const int hely = rendszam->cursorPosition();
        rendszam->setText(u);
        rendszam->setCursorPosition(std::min<int>(hely, int(u.size())));
    });
    auto* alvaz = v<QLineEdit>(QStringLiteral("Alvázszám"));
    connect(alvaz, &QLineEdit::textChanged, this, [alvaz](const QString& t) {
        const QString u = alvazszamIgazit(t);
        if (u == t) return;
        const int hely = alvaz->cursorPosition();
        alvaz->setText(u);
        alvaz->setCursorPosition(hely);
    });
    connect(SSTab1(), &QTabWidget::currentChanged, this, [this](int i) { SSTab1_Click(i); });
}

void frmSzerzModosito::bekotFulek() {
    // fleet panel
    auto* rendszam = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    rendszam->setColumnCount(2);
    rendszam->setBoundColumn(1);
    rendszam->setTextColumn(0);
    rendszam->setColumnWidths(QStringLiteral("80 pt;0 pt"));
    connect(rendszam, &TobboszlopKombo::listIndexChanged, this, [this] {
        vedett([&] { jarmuAdatokTolt(); }, QStringLiteral("Hiba történt a gépjármű betöltésekor."));
    });
    connect(rendszam, &TobboszlopKombo::keyDown, this, [this, rendszam](qint16& code, qint16&) {
        if (code != 13) return;
        vedett(
            [&] {
                const int p = rendszam->selStart();
                const db::ResultSet rs = jarmuKereses(
                    munkamenet().fo(), rendszam->text().left(p > 0 ? p : rendszam->text().size()));
                QVector<QVector<QVariant>> sorok;
                for (const auto& r : rs.rows())
                    sorok.append({r.value(1), r.value(0).isNull() ? QVariant(QString()) : r.value(0)});
                const QString gepelt = rendszam->text().left(p > 0 ? p : rendszam->text().size());
                rendszam->setRows(sorok);
                if (!sorok.isEmpty()) rendszam->setListIndex(0);
                rendszam->setSelStart(0);
                rendszam->setSelLength(int(gepelt.size()));
            },
            QStringLiteral("Hiba történt a gépjárművek keresésekor."));
    });
    connect(v<Racs>(QStringLiteral("FGData(1)")), &Racs::rowColChange, this, [this] {
        if (allapot.racsToltes()) return;
        FlottaListaTolt();
        GombAllapot();
    });
    // invoices
    connect(v<Racs>(QStringLiteral("FGData(4)")), &Racs::rowColChange, this, [this] {
        if (allapot.racsToltes()) return;
        vedett([&] { SzlaListaTolt(); }, QStringLiteral("Hiba történt a számla betöltésekor."));
        GombAllapot();
    });
    for (const char* m : {"TxtSzlaÖsszeg", "TxtJÁrfolyam", "TxtSzlaJutalék"}) {
        auto* e = v<QLineEdit>(QString::fromUtf8(m));
        connect(e, &QLineEdit::textChanged, this, [this, e] { szamlaOsszegSzabaly(e); });
    }
    connect(v<QComboBox>(QStringLiteral("CmbJValuta")), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != v<QComboBox>(QStringLiteral("CmbSzValuta"))->currentIndex())
            v<QLineEdit>(QStringLiteral("TxtJÁrfolyam"))->setText(QStringLiteral("1"));
    });
}

int frmSzerzModosito::aktualisSor(const QString& racs) const {
    const auto* g = v<Racs>(racs);
    return g ? g->row() - g->fixedRows() : -1;
}

// ---- tab clicks ----

void frmSzerzModosito::SSTab1_Click(int index) {
    vedett(
        [&] {
            switch (index) {
                case 4:
                    FlottaAdatRacsTolt();
                    FlottaListaTolt();
                    break;
                case 7:
                    SzlaAdatRacsTolt();
                    SzlaListaTolt();
                    break;
                case 8: {
                    db::ResultSet rs = dijeloirasok(munkamenet().fo(), allapot.szerzodesKulcs);
                    {
                        RacsToltesOr or_(allapot);
                        RacsToltesRekordbol(
                            4, *v<Racs>(QStringLiteral("grdDijak")), rs,
                            {QStringLiteral("DE_KEZD"), QStringLiteral("DE_VEG"), QStringLiteral("DE_OSSZEG"),
                             QStringLiteral("SZLASZAM"), QStringLiteral("SZKELT"), QStringLiteral("FIZHAT"),
                             QStringLiteral("BefizDatum"), QStringLiteral("BefizOsszeg")});
                    }
                    double eloirt = 0, befizetett = 0;
                    for (int i = 0; i < rs.recordCount(); ++i) {
                        eloirt += rs.at(i, 2).toDouble();
                        befizetett += rs.at(i, 7).toDouble();
                    }
                    auto ft = [](double x) {
                        return legacy::format(x, QStringLiteral("### ### ### ##0")).trimmed() +
                               QStringLiteral(" Ft");
                    };
                    cimke(QStringLiteral("lblOsszEloirtDij"))->setText(ft(eloirt));
                    cimke(QStringLiteral("lblOsszBefolytDij"))->setText(ft(befizetett));
                    cimke(QStringLiteral("Label50"))->setText(ft(eloirt - befizetett));
                    cimke(QStringLiteral("Label50"))
                        ->setStyleSheet(eloirt - befizetett > 0 ? QStringLiteral("background: rgb(192,64,0)")
                                                                : QStringLiteral("background: rgb(0,128,0)"));
                    break;
                }
                case 9: {
                    auto* c = v<QComboBox>(QStringLiteral("cmbFobiztosito"));
                    c->clear();
                    if (munkamenet().CegKulcs.toLower() == QLatin1String("xqj"))
                        c->addItem(QStringLiteral("Brokka fájl"), -999);
                    db::ResultSet rs = fobiztositok(munkamenet().fo());
                    for (const auto& r : rs.rows()) c->addItem(szoveg(r.value(1)), r.value(0));
                    break;
                }
                default:
                    break;
            }
        },
        QStringLiteral("Hiba történt a lap betöltésekor."));
}

void frmSzerzModosito::IntervenciokBetolt() {
    vedett(
        [&] {
            db::ResultSet rs = intervenciok(munkamenet().fo(), allapot.szerzodesKulcs);
            RacsToltesOr or_(allapot);
            RacsToltesRekordbol(2, *v<Racs>(QStringLiteral("FGData(3)")), rs,
                                {QStringLiteral("bktv"), QStringLiteral("betoltve"),
                                 QStringLiteral("nemfiznapok"), QStringLiteral("dijhatralek"),
                                 QStringLiteral("elintezesstatusz"), QStringLiteral("elintezesdatum")});
        },
        QStringLiteral("Hiba történt az intervenciók betöltésekor."));
}

// ---- fleet lines ----

void frmSzerzModosito::FlottaAdatRacsTolt() {
    flottaSorok_ =
        flottaSorok(munkamenet().fo(), allapot.SzerzodesMegnyitva ? allapot.szerzodesKulcs : QVariant(-1));
    RacsToltesOr or_(allapot);
    RacsToltesRekordbol(4, *v<Racs>(QStringLiteral("FGData(1)")), flottaSorok_,
                        {QStringLiteral("rendszam"), QStringLiteral("edij"), QStringLiteral("kezdet"),
                         QStringLiteral("storno"), QStringLiteral("onreszszaz"), QStringLiteral("onreszft"),
                         QStringLiteral("lizingazon"), QStringLiteral("lejar")});
}

void frmSzerzModosito::FlottaListaTolt() {
    const int sor = aktualisSor(QStringLiteral("FGData(1)"));
    FlottaMezok m;
    const bool ures = flottaSorok_.recordCount() == 0 || allapot.UjSzerzodes || sor < 0 ||
                      sor >= flottaSorok_.recordCount();
    if (ures) {
        v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"))->clear();
        v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"))->setText(QString());
        for (const char* j : kJarmuMezok) v<QLineEdit>(QString::fromUtf8(j))->clear();
    } else {
        m = flottaMezokSorbol(flottaSorok_, sor);
        GepjarmuTolt(m.jarmu);
    }
    const QPair<const char*, QString> mezok[] = {
        {"TxtG_Díj", m.edij},          {"TxtG_Kezd", m.kezdet},
        {"TxtG_storno", m.storno},     {"TxtG_OnreszSz", m.onreszszaz},
        {"TxtG_OnreszFt", m.onreszft}, {"TxtG_Lizing", m.lizingazon},
        {"TxtG_Lejarat", m.lejar},     {"TxtG_Megj", m.megj},
        {"TxtBelsőKtv", m.bKtvszam}};
    for (const auto& [nev, ertek] : mezok) v<QLineEdit>(QString::fromUtf8(nev))->setText(ertek);
}

void frmSzerzModosito::GepjarmuTolt(const QVariant& id) {
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    const db::ResultSet rs =
        munkamenet().fo().query(QStringLiteral("SELECT rendszam, id FROM d_gepj WHERE id = ?"), {id});
    QVector<QVector<QVariant>> sorok;
    for (const auto& r : rs.rows()) sorok.append({r.value(0), r.value(1)});
    k->setRows(sorok);
    k->setListIndex(sorok.isEmpty() ? -1 : 0);
    if (sorok.isEmpty()) jarmuAdatokTolt();
}

void frmSzerzModosito::jarmuAdatokTolt() {
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    db::ResultSet rs;
    if (k->listCount() > 0)
        rs = jarmuAdatok(munkamenet().fo(), k->listIndex() >= 0 ? k->value() : QVariant());
    for (int i = 0; i < 9; ++i)
        v<QLineEdit>(QString::fromUtf8(kJarmuMezok[i]))
            ->setText(rs.recordCount() ? szoveg(rs.at(0, i)) : QString());
}

FlottaMezok frmSzerzModosito::flottaMezok() const {
    FlottaMezok m;
    auto* k = v<TobboszlopKombo>(QStringLiteral("CmbBoxRendszám"));
    m.jarmu = k->listIndex() >= 0 ? k->value() : QVariant();
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n))->text(); };
    m.edij = t("TxtG_Díj");
    m.kezdet = t("TxtG_Kezd");
    m.storno = t("TxtG_storno");
    m.onreszszaz = t("TxtG_OnreszSz");
    m.onreszft = t("TxtG_OnreszFt");
    m.lizingazon = t("TxtG_Lizing");
    m.lejar = t("TxtG_Lejarat");
    m.megj = t("TxtG_Megj");
    m.bKtvszam = t("TxtBelsőKtv");
    return m;
}

void frmSzerzModosito::flottaGombok() {
    const FlottaGombok g =
        contracts::flottaGombok(allapot.SzerzodesMegnyitva, flottaSorok_.recordCount() > 0);
    vezerlo(QStringLiteral("Cmm(7)"))->setEnabled(g.uj);
    vezerlo(QStringLiteral("Cmm(8)"))->setEnabled(g.modosit);
    vezerlo(QStringLiteral("Cmm(3)"))->setEnabled(g.modosit);
}

void frmSzerzModosito::flottaParancs(int index) {
    const int m = allapot.mod();
    switch (index) {
        case 7:
            if (m != mod::Nyugalom || !allapot.SzerzodesMegnyitva) return;
            allapot.setMod(mod::Flotta);
            allapot.UjSzerzodes = true;
            FlottaListaTolt();
            GombAllapot();
            break;
        case 8:
            if (m != mod::Nyugalom || flottaSorok_.recordCount() == 0) return;
            allapot.setMod(mod::Flotta);
            GombAllapot();
            break;
        case 9: {
            if (m != mod::Flotta) return;
            const FlottaMezok f = flottaMezok();
            const int sor = aktualisSor(QStringLiteral("FGData(1)"));
            const QVariant id = allapot.UjSzerzodes || sor < 0 || sor >= flottaSorok_.recordCount()
                                    ? QVariant()
                                    : flottaSorok_.at(sor, QStringLiteral("szid"));
            bool kesz = false;
            vedett(
                [&] {
                    if (const auto hiba = flottaEllenorzes(munkamenet().fo(), f, id)) {
                        showMessage(*hiba, caption(), Icon::Critical);
                        return;
                    }
                    flottaMentes(munkamenet().fo(), allapot.szerzodesKulcs, f, id);
                    kesz = true;
                },
                QStringLiteral("Hiba történt a gépjármű mentésekor."));
            if (!kesz) return;
            allapot.setMod(mod::Nyugalom);
            allapot.UjSzerzodes = false;
            vedett([&] { FlottaAdatRacsTolt(); }, QStringLiteral("Hiba történt a gépjárművek betöltésekor."));
            FlottaListaTolt();
            GombAllapot();
            break;
        }
        case 10:
            if (m != mod::Flotta) return;
            allapot.setMod(mod::Nyugalom);
            allapot.UjSzerzodes = false;
            FlottaListaTolt();
            GombAllapot();
            break;
        case 3: {
            const int sor = aktualisSor(QStringLiteral("FGData(1)"));
            if (m != mod::Nyugalom || sor < 0 || sor >= flottaSorok_.recordCount()) return;
            if (!askYesNo(flottaTorlesKerdes(), caption())) return;
            vedett(
                [&] {
                    flottaTorles(munkamenet().fo(), flottaSorok_.at(sor, QStringLiteral("szid")));
                    FlottaAdatRacsTolt();
                },
                QStringLiteral("Hiba történt a gépjármű törlésekor."));
            FlottaListaTolt();
            GombAllapot();
            break;
        }
        default:
            break;
    }
}

// ---- commission invoices ----

void frmSzerzModosito::SzlaAdatRacsTolt() {
    szamlaSorok_ =
        szamlaSorok(munkamenet().fo(), allapot.SzerzodesMegnyitva ? allapot.szerzodesKulcs : QVariant(-1));
    RacsToltesOr or_(allapot);
    RacsToltesRekordbol(
        4, *v<Racs>(QStringLiteral("FGData(4)")), szamlaSorok_,
        {QStringLiteral("szlaszam"), QStringLiteral("idoszaktol"), QStringLiteral("idoszakig"),
         QStringLiteral("osszeg"), QStringLiteral("kod"), QStringLiteral("jutszaz"),
         QStringLiteral("jutosszeg"), QStringLiteral("kszla"), QStringLiteral("st")});
}

void frmSzerzModosito::SzlaListaTolt() {
    const int sor = aktualisSor(QStringLiteral("FGData(4)"));
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n)); };
    szamlaToltes_ = true;
    if (szamlaSorok_.recordCount() == 0 || allapot.UjSzerzodes || sor < 0 ||
        sor >= szamlaSorok_.recordCount()) {
        t("TxtSzlaszám")->clear();
        t("TxtIdőszaktól")->clear();
        t("TxtIdőszakig")->clear();
        t("TxtSzlaÖsszeg")->setText(QStringLiteral("0"));
        t("TxtSzlaJutalék")->setText(QStringLiteral("0"));
        t("TxtSzlaJutalékösszeg")->setText(QStringLiteral("0"));
        v<QComboBox>(QStringLiteral("CmbSzValuta"))->setCurrentIndex(-1);
        v<QComboBox>(QStringLiteral("CmbJValuta"))->setCurrentIndex(-1);
        t("TxtJÁrfolyam")->clear();
        szamlaToltes_ = false;
        v<Racs>(QStringLiteral("FGData(0)"))->setRows(1);
        return;
    }
    auto e = [&](const char* mezo) { return szoveg(szamlaSorok_.at(sor, QString::fromUtf8(mezo))); };
    t("TxtSzlaszám")->setText(e("szlaszam"));
    t("TxtIdőszaktól")->setText(e("idoszaktol"));
    t("TxtIdőszakig")->setText(e("idoszakig"));
    t("TxtSzlaÖsszeg")->setText(e("osszeg"));
    t("TxtSzlaJutalék")->setText(e("jutszaz"));
    const QVariant valuta = szamlaSorok_.at(sor, QStringLiteral("valuta"));
    const QVariant jvaluta = szamlaSorok_.at(sor, QStringLiteral("jvaluta"));
    KomboItemDataKivalaszt(vezerlo(QStringLiteral("CmbSzValuta")), valuta.isNull() ? -1 : valuta.toInt());
    KomboItemDataKivalaszt(vezerlo(QStringLiteral("CmbJValuta")), jvaluta.isNull() ? -1 : jvaluta.toInt());
    t("TxtJÁrfolyam")->setText(e("arfolyam"));
    t("TxtSzlaJutalékösszeg")->setText(e("jutosszeg"));
    szamlaToltes_ = false;
    db::ResultSet sorai = szamlaSzamlaSorai(munkamenet().fo(), szamlaSorok_.at(sor, QStringLiteral("id")));
    RacsToltesOr or_(allapot);
    RacsToltesRekordbol(4, *v<Racs>(QStringLiteral("FGData(0)")), sorai,
                        {QStringLiteral("szlaszam"), QStringLiteral("szkelt"), QStringLiteral("sztelj"),
                         QStringLiteral("bert")});
}

void frmSzerzModosito::szamlaOsszegSzabaly(QLineEdit*) {
    // runs on every change of the three boxes, also while a row is shown (the stored commission
    // is written last and stays)
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n)); };
    const QString arf = arfolyamIgazit(t("TxtJÁrfolyam")->text());
    if (arf != t("TxtJÁrfolyam")->text()) {
        t("TxtJÁrfolyam")->setText(arf);  // runs this rule again with the rate in place
        return;
    }
    t("TxtSzlaJutalékösszeg")
        ->setText(jutalekOsszeg(arf, t("TxtSzlaÖsszeg")->text(), t("TxtSzlaJutalék")->text()));
}

SzamlaMezok frmSzerzModosito::szamlaMezok() const {
    SzamlaMezok m;
    auto t = [this](const char* n) { return v<QLineEdit>(QString::fromUtf8(n))->text(); };
    m.szlaszam = t("TxtSzlaszám");
    m.idoszaktol = t("TxtIdőszaktól");
    m.idoszakig = t("TxtIdőszakig");
    m.osszeg = t("TxtSzlaÖsszeg");
    m.jutszaz = t("TxtSzlaJutalék");
    m.jutosszeg = t("TxtSzlaJutalékösszeg");
    m.arfolyam = t("TxtJÁrfolyam");
    m.valuta = KomboItemDataOlvas(vezerlo(QStringLiteral("CmbSzValuta")));
    m.jvaluta = KomboItemDataOlvas(vezerlo(QStringLiteral("CmbJValuta")));
    return m;
}

void frmSzerzModosito::CmdB_Click(int index) {
    const int sor = aktualisSor(QStringLiteral("FGData(4)"));
    const bool vanSor = sor >= 0 && sor < szamlaSorok_.recordCount();
    const QVariant id = vanSor ? szamlaSorok_.at(sor, QStringLiteral("id")) : QVariant();
    switch (index) {
        case 1: {
            allapot.setMod(mod::Szamla);
            allapot.UjSzerzodes = true;
            allapot.StornozottSzlaId = 0;
            SzlaListaTolt();
            vedett(
                [&] {
                    const QString szazalek = modozatJutalekSzazalek(
                        munkamenet().fo(), KomboItemDataOlvas(vezerlo(QStringLiteral("ModozatC"))));
                    if (!szazalek.isEmpty())
                        v<QLineEdit>(QStringLiteral("TxtSzlaJutalék"))->setText(szazalek);
                },
                QStringLiteral("Hiba történt a módozat jutalékának olvasásakor."));
            GombAllapot();
            vezerlo(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        }
        case 2:
            if (!vanSor) return;
            allapot.setMod(mod::Szamla);
            GombAllapot();
            vezerlo(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        case 4:
            if (!vanSor || !askYesNo(szamlaTorlesKerdes(), caption())) return;
            vedett(
                [&] {
                    if (const auto hiba = szamlaTorles(munkamenet().fo(), id)) {
                        showMessage(*hiba, caption(), Icon::Critical);
                        return;
                    }
                    SzlaAdatRacsTolt();
                    SzlaListaTolt();
                },
                QStringLiteral("Hiba történt a számla törlésekor."));
            GombAllapot();
            break;
        case 5: {
            if (allapot.mod() != mod::Szamla) return;
            const SzamlaMezok m = szamlaMezok();
            if (const auto hiba = szamlaEllenorzes(m)) {
                showMessage(*hiba, caption(), Icon::Critical);
                return;
            }
            bool kesz = false;
            vedett(
                [&] {
                    szamlaMentes(munkamenet().fo(), allapot.szerzodesKulcs, m,
                                 allapot.UjSzerzodes ? QVariant() : id, allapot.StornozottSzlaId);
                    kesz = true;
                },
                QStringLiteral("Hiba történt a számla mentésekor."));
            if (!kesz) return;
            allapot.UjSzerzodes = false;
            allapot.StornozottSzlaId = 0;
            allapot.setMod(mod::Nyugalom);
            vedett(
                [&] {
                    SzlaAdatRacsTolt();
                    SzlaListaTolt();
                },
                QStringLiteral("Hiba történt a számlák betöltésekor."));
            GombAllapot();
            break;
        }
        case 6:
            allapot.setMod(mod::Nyugalom);
            allapot.StornozottSzlaId = 0;
            allapot.UjSzerzodes = false;
            vedett([&] { SzlaListaTolt(); }, QStringLiteral("Hiba történt a számla betöltésekor."));
            GombAllapot();
            break;
        case 8: {
            if (!vanSor) return;
            bool lehet = false;
            vedett([&] { lehet = stornozhato(munkamenet().fo(), id); },
                   QStringLiteral("Hiba történt a számla olvasásakor."));
            if (!lehet) {
                showMessage(marStornozva(), caption(), Icon::Critical);
                return;
            }
            allapot.setMod(mod::Szamla);
            allapot.UjSzerzodes = true;
            allapot.StornozottSzlaId = id.toInt();
            v<QLineEdit>(QStringLiteral("TxtSzlaszám"))->clear();
            v<QLineEdit>(QStringLiteral("TxtSzlaÖsszeg"))->setText(QStringLiteral("0"));
            GombAllapot();
            vezerlo(QStringLiteral("TxtSzlaszám"))->setFocus();
            break;
        }
        default:
            break;
    }
}

}  // namespace kelvora::contracts
