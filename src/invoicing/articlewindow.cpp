/*
 * Shows the articles in a grid beside the fields of the current one, and lets the user add,
 * change, delete or pick an article. parancs carries out the button presses; mod_ is 0 while
 * browsing and 1 during an edit, and uj_ marks the edit of a new article. listaTolt reads the list
 * into lista_ and the grid, mutat fills the fields from the current row, and gombok sets the
 * controls for the mode. rogzit stores the edit, and after a success the list is read again and
 * browsing goes on.
 */
#include "invoicing/articlewindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/rules/valuetext.h"
#include "common/widgets/combofill.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/articlefields.h"
#include "invoicing/articlestore.h"
#include "invoicing/windowkit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kArticleCaption = QStringLiteral("Cikk/Szolgáltatás törzs");
}

// Builds the grid and the fields, fills the lists, then connects the grid and shows the first
// state. The editor and the form are made from the same field table, so that the values of one fit
// the widgets of the other.
FrmCikkSzolg::FrmCikkSzolg(QWidget* parent) : QWidget(parent), szerkeszto_(articleFields()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kArticleCaption);
    auto* fo = new QHBoxLayout(this);
    auto* listaKeret = new QGroupBox(QStringLiteral("Cikk/Szolgáltatás lista"), this);
    auto* listaElrendezes = new QVBoxLayout(listaKeret);
    FGSped = new Racs(listaKeret);
    setControlName(FGSped, QStringLiteral("FGSped"));
    setTag(FGSped, QStringLiteral("<0>"));
    FGSped->setCols(3);
    // The one row is the heading; the articles come below it, which is why positions are converted
    // with fixedRows elsewhere.
    FGSped->setRows(1);
    const char* const fejlec[] = {"Megnevezés", "Cikkszám", "Ár"};
    const int szelesseg[] = {1500, 1000, 1000};
    for (int c = 0; c < 3; ++c) {
        FGSped->setColWidthTwips(c, szelesseg[c]);
        FGSped->setTextMatrix(0, c, QString::fromUtf8(fejlec[c]));
    }
    listaElrendezes->addWidget(FGSped);
    fo->addWidget(listaKeret, 1);

    auto* adatKeret = new QGroupBox(QStringLiteral("Cikk/Szolgáltatás adatai"), this);
    auto* jobb = new QVBoxLayout(adatKeret);
    auto* urlap = new QFormLayout;
    mezok_ = std::make_unique<FieldForm>(adatKeret, articleFields());
    for (int i = 0; i < 4; ++i) {
        const QString kulcs = fieldKey("TxtSzöveg", i);
        TxtSzöveg[size_t(i)] = mezok_->as<QLineEdit>(kulcs);
        // each box found by its own name too, as a refused article points to it
        TxtSzöveg[size_t(i)]->setObjectName(QStringLiteral("TxtSzöveg%1").arg(i));
        urlap->addRow(mezok_->caption(kulcs), TxtSzöveg[size_t(i)]);
    }
    // Takes the member pointer by reference, so one call both sets it and adds the captioned row
    // to the form.
    const auto kombo = [&](QComboBox*& k, const char* nev) {
        k = mezok_->as<QComboBox>(QString::fromUtf8(nev));
        urlap->addRow(mezok_->caption(QString::fromUtf8(nev)), k);
    };
    kombo(CmbME, "CmbME");
    kombo(CmbÁFA, "CmbÁFA");
    kombo(CmbCikkCsoport, "CmbCikkCsoport");
    kombo(CmbTípus, "CmbTípus");
    jobb->addLayout(urlap);
    auto* gombSor = new QHBoxLayout;
    // The rows stand in the order of the buttons on the screen, while the index is the button's
    // place in CmdB and its case in parancs: the first button is CmdB[3] and runs case 3.
    const struct {
        int index;
        const char* felirat;
        const char* tag;
    } kGombok[] = {{3, "Új", "431800<0>[130001]"},
                   {4, "Módosítás", "431750<0>[130002]"},
                   {5, "Törlés", "431700<0>[130003]"},
                   {2, "Nyomtatás", "431850<0>[135000]"},
                   {0, "OK", "431950(0)"},
                   {1, "Mégsem", "431900(0)*"},
                   {9, "Kiválaszt", "<0>"}};
    for (const auto& g : kGombok) {
        auto* b = new QPushButton(QString::fromUtf8(g.felirat), adatKeret);
        setControlName(b, QStringLiteral("CmdB"));
        setArrayIndex(b, g.index);
        setTag(b, QString::fromUtf8(g.tag));
        // Copied for the lambda, which outlives the loop and its g.
        const int i = g.index;
        connect(b, &QPushButton::clicked, this, [this, i] { parancs(i); });
        CmdB[size_t(i)] = b;
        gombSor->addWidget(b);
    }
    jobb->addLayout(gombSor);
    jobb->addStretch(1);
    fo->addWidget(adatKeret, 1);
    // Esc closes the window while browsing and does nothing during an edit; the close box and the
    // end of the program ask before an edit is lost
    escBezarja(
        this, [this] { return mod_ == 1; }, EscMentetlen::Semmi);
    // Enter in a box of an edit stores it, as "OK" does
    setDialogCommands(this, CmdB[0], nullptr);

    guardAction(
        QStringLiteral("A cikktörzs betöltése közben hiba történt."),
        [this] {
            // count() is taken before the entry is added, so the four kinds get the data 0 to 3,
            // equal to their positions. mutat and rogzit rely on this when they use the position
            // as the kind.
            for (const char* t : {"-", "Biztosítási díj", "Biztosítási jutalék", "Ügyintézési díj"})
                CmbTípus->addItem(QString::fromUtf8(t), CmbTípus->count());
            // The code lists have to be filled before the first mutat, which chooses their entries
            // by the codes stored with the article.
            KomboToltesSzotarbol(CmbÁFA, QStringLiteral("1"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbME, QStringLiteral("2"), QStringLiteral("KOD"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbCikkCsoport, QStringLiteral("6"), QStringLiteral("KOD"), ElsoSorNincs);
            listaTolt({});
        },
        kArticleCaption);
    // mod_ is negative while listaTolt refills the grid; row changes reported then are ignored, as
    // they are not the user's.
    connect(FGSped, &Racs::rowColChange, this, [this] {
        if (mod_ < 0) return;
        mutat();
        gombok();
    });
    mod_ = 0;
    // Called by hand, because the grid was not yet connected when the list was loaded.
    mutat();
    gombok();
}

FrmCikkSzolg::~FrmCikkSzolg() = default;

void FrmCikkSzolg::showEvent(QShowEvent* event) {
    Munkamenet& m = munkamenet();
    // A caller that wants an article picked sets SzamlaAzonAtadas to 1 before the window is shown.
    // It is set back to 0 at once, so that a window opened later does not take the request for its
    // own.
    valaszto_ = m.SzamlaAzonAtadas == 1;
    if (valaszto_) m.SzamlaAzonAtadas = 0;
    gombok();
    QWidget::showEvent(event);
}

// Reads the list again and, if sor is given, moves to the record it names. The fields are not
// refreshed here, so callers run mutat afterwards.
void FrmCikkSzolg::listaTolt(const std::function<int(const db::ResultSet&)>& sor) {
    lista_ = articleList(munkamenet().fo());
    // Both modes turn negative, 0 into -100 and 1 into -99, which silences the row change handler,
    // and adding 100 at the end gives the mode back unchanged.
    mod_ -= 100;
    refillGrid(*FGSped, lista_, {QStringLiteral("MEGN"), QStringLiteral("AZON"), QStringLiteral("AR")});
    // sor answers with a record number counted from 0, and the heading is added to it: with one
    // fixed row, record 4 is grid row 5. An empty list has no record to choose, so sor is not
    // called.
    if (sor && lista_.recordCount() > 0) FGSped->setRow(sor(lista_) + FGSped->fixedRows());
    mod_ += 100;
}

// Turns the grid's row into a record number of lista_, or -1 when the row is the heading or beyond
// the list, as with an empty list.
int FrmCikkSzolg::aktualis() const {
    const int r = FGSped->row() - FGSped->fixedRows();
    return r >= 0 && r < lista_.recordCount() ? r : -1;
}

// A new article and a missing row both give empty fields, with price 0 and the first kind.
// Otherwise the fields are filled from lista_ without another query.
void FrmCikkSzolg::mutat() {
    const int r = aktualis();
    if (uj_ || r < 0) {
        TxtSzöveg[0]->clear();
        TxtSzöveg[1]->clear();
        TxtSzöveg[2]->clear();
        TxtSzöveg[3]->setText(QStringLiteral("0"));
        CmbME->setCurrentIndex(-1);
        CmbÁFA->setCurrentIndex(-1);
        CmbCikkCsoport->setCurrentIndex(-1);
        CmbTípus->setCurrentIndex(0);
        return;
    }
    TxtSzöveg[0]->setText(lista_.at(r, 0).toString());
    TxtSzöveg[1]->setText(lista_.at(r, 1).toString());
    TxtSzöveg[2]->setText(lista_.at(r, 6).toString());
    TxtSzöveg[3]->setText(generalFloatText(lista_.at(r, 5)));
    // The order follows the columns 2, 3 and 4 of articleList: group, unit, VAT key.
    QComboBox* const listak[] = {CmbCikkCsoport, CmbME, CmbÁFA};
    for (int i = 0; i < 3; ++i) {
        // The choice is cleared first, so that the entry of the article shown before does not
        // remain when this one's code is not in the list.
        listak[i]->setCurrentIndex(-1);
        KomboItemDataKivalaszt(listak[i], lista_.at(r, 2 + i).toInt());
    }
    // Kinds outside 0 to 3 are brought to the nearer end, so a stored 7 shows as entry 3.
    CmbTípus->setCurrentIndex(qBound(0, lista_.at(r, 7).toInt(), 3));
}

void FrmCikkSzolg::gombok() {
    // This sets the controls by mode, so the exceptions below must come after it or they could be
    // overwritten.
    VezerloJogAlkalmaz(this, mod_);
    CmdB[9]->setVisible(valaszto_);
    // With no articles there is nothing to change or delete, so those two buttons are switched
    // off.
    if (mod_ == 0 && lista_.recordCount() == 0) {
        CmdB[4]->setEnabled(false);
        CmdB[5]->setEnabled(false);
    }
}

// Runs one button's command inside the guard and then sets the buttons for the mode it left
// behind.
void FrmCikkSzolg::parancs(int index) {
    guardAction(
        QStringLiteral("A cikk műveletének végrehajtása közben hiba történt."),
        [this, index] {
            switch (index) {
                case 3:
                    mod_ = 1;
                    // Has to be set before mutat, which empties the fields because of it.
                    uj_ = true;
                    for (QComboBox* k : {CmbME, CmbÁFA, CmbCikkCsoport}) kotelezoJelol(k, true);
                    mutat();
                    szerkeszto_.clear();
                    TxtSzöveg[1]->setFocus();
                    break;
                case 4:
                    modositasKezd();
                    break;
                case 0:
                    // Outside an edit there is nothing to store, so the press is ignored.
                    if (mod_ == 1) rogzit();
                    break;
                case 1:
                    for (QComboBox* k : {CmbME, CmbÁFA, CmbCikkCsoport}) kotelezoJelol(k, false);
                    mod_ = 0;
                    // Cleared before mutat, so that the listed article comes back in place of what
                    // was typed.
                    uj_ = false;
                    mutat();
                    break;
                case 5: {
                    const int r = aktualis();
                    if (r < 0) break;
                    const ArticleCheck c = deleteArticle(munkamenet().fo(), lista_.at(r, 0).toInt());
                    if (!c.ok()) showMessage(c.message, kArticleCaption, Icon::Critical);
                    // The list is read again after a refusal too, and mutat then shows whichever
                    // row is current.
                    listaTolt({});
                    mutat();
                    break;
                }
                case 9: {
                    const int r = aktualis();
                    // The number is passed to the caller through the session as text, empty when
                    // no article is current.
                    munkamenet().KivalasztottFajl = r < 0 ? QString() : lista_.at(r, 0).toString();
                    close();
                    // This leaves the lambda only; the line after the guard still runs.
                    return;
                }
                default:
                    break;
            }
        },
        kArticleCaption);
    // After a pick the window is closed and its buttons are left alone; if it stayed open, they
    // are refreshed.
    if (isVisible() || index != 9) gombok();
}

// The listed article's change begun: its editor loaded as listed, its fields open.
void FrmCikkSzolg::modositasKezd() {
    mod_ = 1;
    uj_ = false;
    for (QComboBox* k : {CmbME, CmbÁFA, CmbCikkCsoport}) kotelezoJelol(k, true);
    // The starting values are read from the widgets, so mutat must already have shown the current
    // article in them.
    szerkeszto_.load(lista_, aktualis(), editorValues(szerkeszto_, *mezok_));
    // The fields are opened before the focus is set, since a disabled box cannot take it.
    gombok();
    TxtSzöveg[1]->setFocus();
}

// Stores the typed article and handles three ends: a conflict with another workstation, a refused
// check and success.
void FrmCikkSzolg::rogzit() {
    const int r = aktualis();
    // Taken before saving, because a reload can move the current row; 0 stands for a new article,
    // which saveArticle then numbers.
    const int azon = uj_ || r < 0 ? 0 : lista_.at(r, 0).toInt();
    const auto cikk = [&] {
        Article a;
        a.azon = azon;
        a.megn = TxtSzöveg[1]->text();
        a.szj = TxtSzöveg[2]->text();
        a.ar = TxtSzöveg[3]->text();
        // A list without a choice gives -1 for the unit and the group, which may stay empty, but 0
        // for the VAT key, which saveArticle refuses.
        a.me = CmbME->currentIndex() < 0 ? -1 : KomboItemDataOlvas(CmbME);
        a.afa = CmbÁFA->currentIndex() < 0 ? 0 : KomboItemDataOlvas(CmbÁFA);
        a.cikkcsop = CmbCikkCsoport->currentIndex() < 0 ? -1 : KomboItemDataOlvas(CmbCikkCsoport);
        a.tipus = qMax(0, CmbTípus->currentIndex());
        return a;
    };
    int stored = 0;
    ArticleCheck c;
    // another workstation's change of the article since it was listed: asked, and on Yes the
    // article as it stored it, in a change of it with the fields she changed put back
    const StoreOutcome kimenet =
        storeKeepingTyping(szerkeszto_, mezok_.get(),
                           {.store =
                                [&] {
                                    // A refused check is an ordinary return value here, not an
                                    // exception, so it is kept in c and looked at after the store
                                    // is over.
                                    c = saveArticle(munkamenet().fo(), szerkeszto_.over(cikk()), stored,
                                                    szerkeszto_.storedBase());
                                },
                            .reload =
                                [&] {
                                    for (QComboBox* k : {CmbME, CmbÁFA, CmbCikkCsoport})
                                        kotelezoJelol(k, false);
                                    mod_ = 0;
                                    uj_ = false;
                                    listaTolt([azon](const db::ResultSet& l) {
                                        for (int i = 0; i < l.recordCount(); ++i)
                                            if (l.at(i, 0).toInt() == azon) return i;
                                        return 0;
                                    });
                                    mutat();
                                    const int sor = aktualis();
                                    // If the article has been deleted meanwhile, the search above
                                    // falls back to row 0, whose number differs, so the answer is
                                    // false; it is also false for an empty list.
                                    return sor >= 0 && lista_.at(sor, 0).toInt() == azon;
                                },
                            .resume = [this] { modositasKezd(); }},
                           kArticleCaption, this);
    if (kimenet != StoreOutcome::Stored) return;
    // The mode stays 1 after a refusal, so the typed values remain and the user can correct the
    // field that gets the focus.
    if (!c.ok()) {
        showMessage(c.message, kArticleCaption, Icon::Critical);
        focusField(this, c.focus);
        return;
    }
    for (QComboBox* k : {CmbME, CmbÁFA, CmbCikkCsoport}) kotelezoJelol(k, false);
    mod_ = 0;
    // Worked out from azon, as uj_ is reset on the next line.
    const bool wasNew = azon <= 0;
    uj_ = false;
    // The mode is already 0 at this point, so listaTolt restores browsing and not the edit. After
    // it the grid stands on the new article, or on the first row after a change.
    listaTolt([wasNew, stored](const db::ResultSet& l) { return articleRowAfterSave(l, wasNew, stored); });
    mutat();
}

// The registry gets the window's own form name and a factory making a new window at each call;
// closing the window deletes it.
void registerArticleWindow() {
    WindowRegistry::registerForm(FrmCikkSzolg::formName(), [] { return new FrmCikkSzolg; });
}

}  // namespace kelvora::invoicing
