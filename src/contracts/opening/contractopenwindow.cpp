#include "contracts/opening/contractopenwindow.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "contracts/editor/contracteditor.h"
#include "db/error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace kelvora::contracts {

namespace {
const char* const kUk[] = {"ÜK1", "ÜK2", "ÜK3"};
const char* const kJut[] = {"Jut1", "Jut2", "Jut3"};
const char* const kJutF[] = {"JutF1", "JutF2", "JutF3"};

void szovegBeir(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(t);
    else if (auto* k = qobject_cast<TobboszlopKombo*>(w))
        k->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
}

QString szovegOlvas(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* k = qobject_cast<const TobboszlopKombo*>(w)) return k->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return QString();
}

void hatter(QWidget* w, bool jelolt) {
    if (!w) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               jelolt ? SzerzodesMegnyito::jeloltSzin() : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}
}  // namespace

QColor SzerzodesMegnyito::jeloltSzin() {
    return QColor(255, 208, 208);
}

SzerzodesMegnyito::SzerzodesMegnyito(frmSzerzModosito* ablak) : QObject(ablak), ablak_(ablak) {
    setObjectName(QStringLiteral("SzerzodesMegnyito"));
    auto* w = ablak_;
    auto* keresendo = w->v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    connect(keresendo, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        if (i >= 0 && !ugyfelListaToltes_) SzerzodesMegjelenit();
    });
    connect(keresendo, &TobboszlopKombo::keyDown, this, [this](qint16& code, qint16&) {
        if (code == 13) ablak_->SSTab1()->setCurrentIndex(0);
    });
    connect(w->v<QComboBox>(QStringLiteral("KerAdat")), &QComboBox::currentIndexChanged, this,
            [this] { KerAdat_Click(); });
    auto* ugyfel = w->v<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"));
    connect(ugyfel, &TobboszlopKombo::listIndexChanged, this, [this] { KeresettUgyfel_Click(); });
    connect(ugyfel, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        auto* text1 = ablak_->v<QLineEdit>(QStringLiteral("Text1"));
        ablak_->allapot.SzemelyValasztoToltes = 1;
        text1->setText(t);
        ablak_->allapot.SzemelyValasztoToltes = 0;
        text1->setCursorPosition(int(text1->text().size()));
    });
    text1_ = w->v<QLineEdit>(QStringLiteral("Text1"));
    keresendoSzoveg_ = keresendo->lineEdit();
    ugyfel_ = ugyfel;
    text1_->installEventFilter(this);
    keresendoSzoveg_->installEventFilter(this);
    connect(w->v<QComboBox>(QStringLiteral("CmbPrev")), &QComboBox::currentIndexChanged, this,
            [this] { CmbPrev_Click(); });
    verziokTolt({});
    KerAdat_Click();
}

bool SzerzodesMegnyito::eventFilter(QObject* watched, QEvent* event) {
    // the controls are compared by the pointers kept at the start: the filter also sees the events
    // of the window's own destruction
    if (event->type() == QEvent::FocusIn && watched == keresendoSzoveg_ && keresendoSzoveg_) {
        // entering the contract picker selects its text, so that typing replaces it
        QMetaObject::invokeMethod(keresendoSzoveg_.data(), &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == text1_ && text1_ && ugyfel_) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const qint16 shift = (k->modifiers() & Qt::ControlModifier) ? 2 : 0;
            try {
                UgyfelValasztoTolt(*ugyfel_, 13, shift);
            } catch (const Error& e) {
                showFailure(QStringLiteral("Hiba történt az ügyfelek keresésekor."), e.description(),
                            frmSzerzModosito::caption());
            }
            return shift == 2;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SzerzodesMegnyito::KerAdat_Click() {
    const bool ugyfel = ablak_->v<QComboBox>(QStringLiteral("KerAdat"))->currentIndex() == 4;
    for (const char* n : {"KeresettÜgyfél", "Text1"})
        ablak_->vezerlo(QString::fromUtf8(n))->setVisible(ugyfel);
    for (QLabel* l : ablak_->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Az ügyfél neve:")) l->setVisible(ugyfel);
    if (ugyfel) ablak_->vezerlo(QStringLiteral("KerAdat"))->setFocus();
}

void SzerzodesMegnyito::KeresettUgyfel_Click() {
    auto* ugyfel = ablak_->v<TobboszlopKombo>(QStringLiteral("KeresettÜgyfél"));
    if (ugyfel->listIndex() < 0) return;
    const QVariant kod = ugyfel->list(ugyfel->listIndex(), 3);
    QVector<QVector<QVariant>> sorok;
    try {
        sorok = ugyfelSzerzodesei(munkamenet().fo(), kod, munkamenet().SetErtek26,
                                  SajatAdatKorlat::munkamenetbol());
    } catch (const Error& e) {
        showFailure(QStringLiteral("Hiba történt az ügyfél szerződéseinek keresésekor."), e.description(),
                    frmSzerzModosito::caption());
        return;
    }
    for (auto& s : sorok) s.resize(5);
    auto* keresendo = ablak_->v<TobboszlopKombo>(QStringLiteral("Keresendő"));
    ugyfelListaToltes_ = true;
    keresendo->clear();
    keresendo->setRows(sorok);
    ugyfelListaToltes_ = false;
}

void SzerzodesMegnyito::CmbPrev_Click() {
    SzerkesztoAllapot& a = ablak_->allapot;
    if (a.VerzioListaToltesAlatt != 0) return;
    a.VerzioListaToltesAlatt = 1;
    auto* prev = ablak_->v<QComboBox>(QStringLiteral("CmbPrev"));
    if (prev->currentIndex() < 1) {
        a.ArchivVerzioId = 0;
        a.setMod(mod::Nyugalom);
        SzerzodesMegjelenit();
    } else {
        a.ArchivVerzioId = KomboItemDataOlvas(prev);
        a.setMod(mod::Archiv);
        SzerzodesMegjelenit();
        a.ArchivVerzioId = 0;
    }
    a.VerzioListaToltesAlatt = 0;
    ablak_->GombAllapot();
}

void SzerzodesMegnyito::verziokTolt(const QVector<Verzio>& verziok) {
    SzerkesztoAllapot& a = ablak_->allapot;
    const int elozo = a.VerzioListaToltesAlatt;
    a.VerzioListaToltesAlatt = 1;
    auto* prev = ablak_->v<QComboBox>(QStringLiteral("CmbPrev"));
    prev->clear();
    prev->addItem(QStringLiteral("(Aktuális)"), 0);
    for (const Verzio& v : verziok) prev->addItem(v.szoveg, v.id);
    if (a.ArchivVerzioId != 0)
        KomboItemDataKivalaszt(prev, a.ArchivVerzioId);
    else
        prev->setCurrentIndex(0);
    a.VerzioListaToltesAlatt = elozo;
}

JeloltErtekek SzerzodesMegnyito::kepernyoErtekek() const {
    JeloltErtekek e;
    for (const JeloltMezo& m : jeloltMezok()) {
        QWidget* w = ablak_->vezerlo(m.mod == JelolesMod::KiseroSzoveg ? m.kisero : m.vezerlo);
        if (!w) continue;
        e[m.vezerlo] =
            m.mod == JelolesMod::ItemData ? QVariant(KomboItemDataOlvas(w)) : QVariant(szovegOlvas(w));
    }
    return e;
}

void SzerzodesMegnyito::jelol(const JeloltErtekek& elotte, bool archiv) {
    const QSet<QString> valtozott = valtozottMezok(elotte, kepernyoErtekek(), archiv);
    for (const JeloltMezo& m : jeloltMezok()) {
        const bool j = valtozott.contains(m.vezerlo);
        hatter(ablak_->vezerlo(m.vezerlo), j);
        if (!m.kisero.isEmpty()) hatter(ablak_->vezerlo(m.kisero), j);
    }
}

// Everything an opening fills, emptied first: no step that fails leaves another contract's values.
void SzerzodesMegnyito::urit() {
    frmSzerzModosito& w = *ablak_;
    for (const char* p : {"Szerződő", "Biztosított"}) {
        auto* k = w.v<TobboszlopKombo>(QString::fromUtf8(p));
        k->clear();
        k->setText(QString());
    }
    for (int i = 0; i < 3; ++i) {
        auto* k = w.v<TobboszlopKombo>(QString::fromUtf8(kUk[i]));
        k->clear();
        k->setText(QString());
        w.v<QLineEdit>(QString::fromUtf8(kJut[i]))->clear();
        w.v<QLineEdit>(QString::fromUtf8(kJutF[i]))->clear();
    }
    panelTolt(uresPanel());
}

void SzerzodesMegnyito::SzerzodesMegjelenit() {
    frmSzerzModosito& w = *ablak_;
    SzerkesztoAllapot& a = w.allapot;
    const bool archiv = a.mod() == mod::Archiv;
    w.SSTab1()->setCurrentIndex(0);
    w.uzletkotoLista.sorok.clear();
    w.v<Racs>(QStringLiteral("grdUzletkotok"))->setRows(1);
    a.KiosztandoJutalek = 0;
    const JeloltErtekek elotte = kepernyoErtekek();
    const qint32 verzio = archiv ? KomboItemDataOlvas(w.vezerlo(QStringLiteral("CmbPrev"))) : 0;
    const QVariant kulcs = w.v<TobboszlopKombo>(QStringLiteral("Keresendő"))->value();
    try {
        megnyitott_ = szerzodesMegnyit(MegnyitasKornyezet::munkamenetbol(), kulcs, verzio);
    } catch (const Error& e) {
        showFailure(QStringLiteral("Hiba történt a szerződés megnyitásakor."), e.description(),
                    frmSzerzModosito::caption());
        return;
    }
    const MegnyitottSzerzodes& sz = megnyitott_;
    munkamenet().MunkaRekordhalmaz7 = sz.sor;
    if (!sz.megtalalt) return;
    urit();
    if (archiv) a.ArchivVerzioId = sz.archivId;
    verziokTolt(sz.verziok);
    a.SzerzodesMegnyitva = true;
    a.szerzodesKulcs = kulcs;
    a.ModozatTipus = sz.modTipus;
    w.ModozatTipusFeliratok(sz.feliratTipus);
    try {
        w.BiztositoListaTolt();
    } catch (const std::exception&) {
    }
    KomboItemDataKivalaszt(w.vezerlo(QStringLiteral("BiztositoCB")),
                           sz.biztosito.isNull() ? -1 : sz.biztosito.toInt());
    try {
        ModozatKomboTolt(sz.biztosito.toInt(), w.vezerlo(QStringLiteral("ModozatC")), 0, false,
                         sz.modozat.isNull() ? 0 : sz.modozat.toInt(), true, QString());
    } catch (const std::exception&) {
    }
    if (!sz.modozat.isNull())
        KomboItemDataKivalaszt(w.vezerlo(QStringLiteral("ModozatC")), sz.modozat.toInt());
    for (const QString& f : sz.figyelmeztetesek) showMessage(f, frmSzerzModosito::caption(), Icon::None);
    auto* tartam = w.v<QComboBox>(QStringLiteral("Tartam"));
    tartam->clear();
    for (const auto& [t, item] : sz.tartamLista) tartam->addItem(t, item);
    tartam->setCurrentIndex(-1);
    mezokTolt(sz);
    try {
        w.MellekletListaTolt();
    } catch (const std::exception&) {
    }
    felekTolt(sz);
    uzletkotokTolt(sz);
    panelTolt(sz.panel);
    for (const QString& u : sz.panel.uzenetek) showMessage(u, frmSzerzModosito::caption(), Icon::None);
    if (!sz.panel.modTipusSzuro.isEmpty()) a.ImportModozatTipus = sz.panel.modTipusSzuro;
    if (sz.panel.sorszamKijelol) {
        auto* s = w.v<QLineEdit>(QStringLiteral("txtSorszam"));
        s->selectAll();
        s->setFocus();
    }
    if (sz.vege == MegnyitasVege::KulsoAdat) {
        jelol(elotte, archiv);
        return;
    }
    w.v<TobboszlopKombo>(QStringLiteral("cmbNyiltkozat"))->setText(sz.nyilatkozat);
    if (sz.befizetesek) {
        befizetesekTolt(*sz.befizetesek);
        if (sz.befizetesek->hiba) {
            jelol(elotte, archiv);
            showMessage(*sz.befizetesek->hiba, programTitle(), Icon::None);
            return;
        }
    }
    w.SzerzodesMegnyitva(kulcs);
    for (int t : {4, 5}) w.SSTab1()->setTabEnabled(t, sz.jarmuFulek);
    w.SSTab1()->setTabEnabled(7, true);
    dokumentumNev_ = sz.dokumentumNev;
    for (const char* l : {"Lbl(9)", "Lbl(24)", "Lbl(30)"})
        if (sz.feliratok.contains(QString::fromLatin1(l)))
            if (QLabel* c = w.cimke(QString::fromLatin1(l)))
                c->setText(sz.feliratok.value(QString::fromLatin1(l)));
    jelol(elotte, archiv);
}

void SzerzodesMegnyito::mezokTolt(const MegnyitottSzerzodes& sz) {
    frmSzerzModosito& w = *ablak_;
    auto tolt = [&](const QString& nev, Kitoltes mod) {
        QWidget* c = w.vezerlo(nev);
        if (!c || !sz.rekord.van(nev)) return;
        switch (mod) {
            case Kitoltes::Szoveg:
            case Kitoltes::Datum:
                szovegBeir(c, sz.rekord.szoveg(nev));
                break;
            case Kitoltes::Item:
                KomboItemDataKivalaszt(c, sz.rekord.index(nev));
                break;
            case Kitoltes::Pozicio:
                if (auto* k = qobject_cast<QComboBox*>(c))
                    k->setCurrentIndex(sz.rekord.index(nev) < k->count() ? sz.rekord.index(nev) : -1);
                break;
            case Kitoltes::Jelolo:
                if (auto* k = qobject_cast<QCheckBox*>(c)) k->setChecked(sz.rekord.index(nev) != 0);
                break;
        }
    };
    for (const MegnyitasMezo& m : megnyitasMezok()) tolt(m.vezerlo, m.mod);
    tolt(QStringLiteral("Tartam"), Kitoltes::Item);
    tolt(QStringLiteral("ÉvesDíj"), Kitoltes::Szoveg);
    tolt(QStringLiteral("cmbFizMod"), Kitoltes::Pozicio);
    tolt(QStringLiteral("cmbFizUtem"), Kitoltes::Pozicio);
    for (auto it = sz.feliratok.cbegin(); it != sz.feliratok.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("Lbl(9)")) || it.key() == QLatin1String("Lbl(24)") ||
            it.key() == QLatin1String("Lbl(30)"))
            continue;
        if (QLabel* l = w.cimke(it.key())) l->setText(it.value());
    }
    for (auto it = sz.lathato.cbegin(); it != sz.lathato.cend(); ++it) {
        QWidget* c = w.vezerlo(it.key());
        if (!c) c = w.cimke(it.key());
        if (c) c->setVisible(it.value());
    }
}

void SzerzodesMegnyito::felekTolt(const MegnyitottSzerzodes& sz) {
    frmSzerzModosito& w = *ablak_;
    auto* szerzodo = w.v<TobboszlopKombo>(QStringLiteral("Szerződő"));
    szerzodo->setRows(sz.szerzodoSorok);
    if (!sz.szerzodoSorok.isEmpty()) szerzodo->setValue(sz.szerzodoKod);
    szerzodo->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    szerzodo->setListWidth(kUgyfelListaSzelesseg);
    auto* biztositott = w.v<TobboszlopKombo>(QStringLiteral("Biztosított"));
    biztositott->setColumnWidths(QString::fromLatin1(kUgyfelOszlopSzelessegek));
    biztositott->setListWidth(kUgyfelListaSzelesseg);
    if (sz.vanBiztositott) {
        biztositott->setRows(sz.biztositottSorok);
        if (!sz.biztositottSorok.isEmpty()) biztositott->setListIndex(0);
    }
    w.SzerzodoCime();
}

void SzerzodesMegnyito::uzletkotokTolt(const MegnyitottSzerzodes& sz) {
    frmSzerzModosito& w = *ablak_;
    if (sz.uzletkotoRacs) {
        w.uzletkotoLista = sz.uzletkotoLista;
        auto* g = w.v<Racs>(QStringLiteral("grdUzletkotok"));
        RacsToltesOr or_(w.allapot);
        g->setRows(1 + int(sz.uzletkotoLista.sorok.size()));
        for (int i = 0; i < sz.uzletkotoLista.sorok.size(); ++i) {
            const UzletkotoSor& s = sz.uzletkotoLista.sorok[i];
            const QStringList cellak{s.nev, s.resz, s.allapot, s.szerzodes, s.sorszam, s.ukKod.toString()};
            for (int c = 0; c < cellak.size(); ++c) g->setTextMatrix(i + 1, c, cellak[c]);
        }
        w.allapot.KiosztandoJutalek = sz.uzletkotoLista.osszesen();
        w.cimke(QStringLiteral("lblJutSzazOssz"))->setText(sz.uzletkotoLista.osszesenFelirat());
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const UzletkotoHely& h = sz.uzletkotoHelyek[i];
        auto* p = w.v<TobboszlopKombo>(QString::fromUtf8(kUk[i]));
        if (!h.ukKod.isNull()) {
            p->setRows({{h.oszlop0, h.oszlop1, h.ukKod}});
            p->setListIndex(0);
        }
        // after the picker's own handler, which writes the agent's default shares
        w.v<QLineEdit>(QString::fromUtf8(kJut[i]))->setText(h.jut);
        w.v<QLineEdit>(QString::fromUtf8(kJutF[i]))->setText(h.jutF);
    }
}

void SzerzodesMegnyito::panelTolt(const KulsoAdatPanel& p) {
    frmSzerzModosito& w = *ablak_;
    auto label = [&](int i) {
        return qobject_cast<QLabel*>(w.vezerlo(QStringLiteral("Label15(%1)").arg(i)));
    };
    for (auto it = p.feliratok.cbegin(); it != p.feliratok.cend(); ++it)
        if (QLabel* l = label(it.key())) l->setText(it.value());
    for (auto it = p.ertekek.cbegin(); it != p.ertekek.cend(); ++it)
        if (QLabel* l = label(it.key())) l->setText(it.value());
    auto* g = w.v<Racs>(QStringLiteral("grdRegiAdatok"));
    g->setRows(1);
    g->setCols(2);
    g->setColWidthTwips(0, 2800);
    g->setColWidthTwips(1, 4000);
    if (p.regiAdatokLathato) {
        g->setRows(1 + int(p.regiAdatok.size()));
        g->setTextMatrix(0, 0, QStringLiteral("Mező neve"));
        g->setTextMatrix(0, 1, QStringLiteral("Mező értéke"));
        for (int i = 0; i < p.regiAdatok.size(); ++i) {
            g->setTextMatrix(i + 1, 0, p.regiAdatok[i].first);
            g->setTextMatrix(i + 1, 1, p.regiAdatok[i].second);
        }
    }
    g->setVisible(p.regiAdatokLathato);
    if (p.jarmuFul) w.SSTab1()->setTabEnabled(5, true);
}

void SzerzodesMegnyito::befizetesekTolt(const BefizetesNezet& b) {
    frmSzerzModosito& w = *ablak_;
    auto racs = [&](const char* nev, const PenzRacs& r) {
        auto* g = w.v<Racs>(QString::fromLatin1(nev));
        g->setRows(1);
        g->setCols(int(r.fejlec.size()));
        g->setHeadings(r.fejlec);
        for (int c = 0; c < r.szelesseg.size(); ++c) g->setColWidthTwips(c, r.szelesseg[c]);
        g->setRows(1 + int(r.sorok.size()));
        for (int i = 0; i < r.sorok.size(); ++i)
            for (int c = 0; c < r.sorok[i].size(); ++c) g->setTextMatrix(i + 1, c, r.sorok[i][c]);
    };
    racs("grdBefizetesek", b.befizetesek);
    racs("grdTovabbutalasok", b.tovabbutalasok);
    w.cimke(QStringLiteral("lblOsszBefiz"))->setText(b.befizetesFelirat);
    w.cimke(QStringLiteral("lblOsszUtalas"))->setText(b.utalasFelirat);
}

}  // namespace kelvora::contracts
