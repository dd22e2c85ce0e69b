/*
 * Shows the structures, their levels, the tree and the agents' places, and drives their editing.
 * Allapot is the hub: 0 is browsing, 1, 2 and 3 edit a structure, a level or an agent's place, and
 * a value below 0 marks a grid being filled. The current records of RsRendszerek, RsSzintek and
 * RsUzletkotok are the selection; a grid row change moves them and reloads what depends on them.
 * The buttons set the state, OK sends the typed values to the save for that state, and after a
 * successful save the list is read again and the stored row selected.
 */
#include "commission/structures/mlmwindow.h"

#include "commission/structures/mlmfields.h"
#include "commission/structures/mlmstructures.h"
#include "commission/structures/structurecells.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "db/rowversion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace kelvora::commission::structures {

namespace {
constexpr int kAlapadatok = 0;
constexpr int kFastruktura = 1;
constexpr int kUzletkotok = 2;

// While a grid fills, the state is lowered so that its row changes are not handled.
class Toltes {
  public:
    // Subtracting keeps the state recoverable: 0 to 3 become -100 to -97, which
    // FGData_RowColChange ignores as below 0. The destructor adds the 100 back on each way out,
    // also when filling throws, and nested use still ends at the old value.
    explicit Toltes(qint16& allapot) : allapot_(allapot) { allapot_ -= 100; }
    ~Toltes() { allapot_ += 100; }

  private:
    qint16& allapot_;
};
}  // namespace

FrmMLM::FrmMLM(QWidget* parent)
    : QWidget(parent),
      rendszerSzerkeszto_(mlmGroupFields("rendszer")),
      szintSzerkeszto_(mlmGroupFields("szint")) {
    setObjectName(QStringLiteral("FrmMLM"));
    setWindowTitle(caption());
    build();
    // Form_Load
    Allapot = 0;
    UjRekord = false;
    guardAction(
        QStringLiteral("Hiba történt az MLM törzsadatok betöltése közben."),
        [this] {
            // The order matters: the levels and agents are read for the current structure, and
            // MlmUzletkotoHelyTolt chooses in the two boxes that the calls for levels and agents
            // have just filled.
            MlmRendszerekTolt();
            MlmSzintekTolt();
            MlmUzletkotokTolt();
            MlmUzletkotoHelyTolt();
            MlmRendszerMezokTolt();
            MlmSzintMezokTolt();
        },
        caption());
    MlmGombAllapot();
    // Escape closes the window as its close box does; a structure, level or agent place being edited is not
    // lost unasked when the window closes
    escBezarja(this, [this] { return Allapot > 0; });
    openAtContentSize(this);
}

FrmMLM::~FrmMLM() = default;

// Creates the controls, tags them, lays them out in three tabs and only then connects the grid,
// tab and tree signals. The grid numbers 0, 1 and 2 stand for structures, levels and agents
// throughout the class.
void FrmMLM::build() {
    for (int i = 0; i < 3; ++i) {
        FGData[i] = new Racs(this);
        setControlName(FGData[i], QStringLiteral("FGData"));
        setArrayIndex(FGData[i], i);
        FGData[i]->setFixedRows(1);
        FGData[i]->setSelectionMode(Racs::SoronkentiKijeloles);
    }
    FGData[0]->setCols(2);
    FGData[0]->setHeadings({QStringLiteral("Id"), QStringLiteral("Név")});
    FGData[0]->setColWidthTwips(0, 450);
    FGData[0]->setColWidthTwips(1, 2000);
    FGData[1]->setCols(4);
    FGData[1]->setHeadings({QStringLiteral("Szint"), QStringLiteral("Sajátpont"), QStringLiteral("Összpont"),
                            QStringLiteral("Egységár")});
    for (int c = 0; c < 4; ++c) FGData[1]->setColWidthTwips(c, c == 0 ? 500 : 1200);
    FGData[2]->setCols(4);
    FGData[2]->setHeadings(
        {QStringLiteral("kod"), QStringLiteral("üzletkötő"), QStringLiteral("felettes"), QString()});
    FGData[2]->setColWidthTwips(0, 500);
    FGData[2]->setColWidthTwips(1, 2500);
    FGData[2]->setColWidthTwips(2, 2500);

    const QStringList feliratok{QStringLiteral("Új"),
                                QStringLiteral("Új"),
                                QStringLiteral("Módosít"),
                                QString(),
                                QStringLiteral("OK"),
                                QStringLiteral("Mégsem"),
                                QStringLiteral("Módosítás"),
                                QStringLiteral("Módosít"),
                                QString()};
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 8) continue;  // "Törlés" and "Zárás" have no work here
        CmdB[i] = new QPushButton(feliratok[i], this);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        CmdB[i]->setAutoDefault(false);
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    // The names looked up below have to match the field table exactly, accents included; they are
    // read as UTF-8.
    mezok_ = std::make_unique<FieldForm>(this, mlmWindowFields());
    const auto mezo = [this](const char* nev) { return mezok_->as<QLineEdit>(QString::fromUtf8(nev)); };
    TxtMLMNév = mezo("TxtMLMNév");
    TxtPont = mezo("TxtPont");
    TxtSzint = mezo("TxtSzint");
    TxtSpont = mezo("TxtSpont");
    TxtTpont = mezo("TxtTpont");
    TxtEAr = mezo("TxtEAr");
    CmbFelettes = nevvel(new QComboBox(this), "CmbFelettes");
    CmbSzint = nevvel(new QComboBox(this), "CmbSzint");
    TrvW = nevvel(new QTreeWidget(this), "TrvW");
    TrvW->setHeaderHidden(true);
    TrvW->setContextMenuPolicy(Qt::CustomContextMenu);
    SSTab = nevvel(new QTabWidget(this), "SSTab");

    // The tags tie controls to a value of Allapot, which MlmGombAllapot applies: two of the lists
    // and the edit buttons carry 0, the boxes of the agent's place 3, and the text fields bring 1
    // or 2 from the field table. OK and Cancel have their 0 in round brackets.
    for (int i : {0, 1}) setTag(FGData[i], QStringLiteral("<0>"));
    for (int i : {0, 1, 2, 6, 7}) setTag(CmdB[i], QStringLiteral("<0>"));
    for (int i : {4, 5}) setTag(CmdB[i], QStringLiteral("(0)"));
    for (QComboBox* c : {CmbFelettes, CmbSzint}) setTag(c, QStringLiteral("<3>"));

    // left: the structures
    auto* lista = new QGroupBox(QStringLiteral("MLM rendszer lista"), this);
    auto* ll = new QVBoxLayout(lista);
    ll->addWidget(FGData[0], 1);
    auto* okSor = new QHBoxLayout;
    okSor->addWidget(CmdB[4]);
    okSor->addWidget(CmdB[5]);
    ll->addLayout(okSor);

    // tab 1: the structure and its levels
    auto* alap = new QWidget(this);
    auto* al = new QVBoxLayout(alap);
    auto* rendszer = new QGroupBox(QStringLiteral("MLM rendszer adatai"), alap);
    auto* rf = new QFormLayout(rendszer);
    for (const char* m : {"TxtMLMNév", "TxtPont"})
        rf->addRow(mezok_->caption(QString::fromUtf8(m)), mezok_->control(QString::fromUtf8(m)));
    auto* rg = new QHBoxLayout;
    rg->addWidget(CmdB[0]);
    rg->addWidget(CmdB[7]);
    rg->addStretch();
    rf->addRow(rg);
    auto* szintek = new QGroupBox(QStringLiteral("MLM szintek adatai"), alap);
    auto* sl = new QVBoxLayout(szintek);
    sl->addWidget(FGData[1], 1);
    auto* sf = new QFormLayout;
    for (const char* m : {"TxtSzint", "TxtSpont", "TxtTpont", "TxtEAr"})
        sf->addRow(mezok_->caption(QString::fromUtf8(m)), mezok_->control(QString::fromUtf8(m)));
    sl->addLayout(sf);
    auto* sg = new QHBoxLayout;
    sg->addWidget(CmdB[1]);
    sg->addWidget(CmdB[2]);
    sg->addStretch();
    sl->addLayout(sg);
    al->addWidget(rendszer);
    al->addWidget(szintek, 1);

    // tab 3: the agents' places
    auto* uk = new QWidget(this);
    auto* ul = new QVBoxLayout(uk);
    auto* adat = new QGroupBox(QStringLiteral("Üzletkötő adatai"), uk);
    auto* af = new QFormLayout(adat);
    af->addRow(QStringLiteral("Felettes"), CmbFelettes);
    af->addRow(QStringLiteral("Szint"), CmbSzint);
    af->addRow(CmdB[6]);
    auto* ukLista = new QGroupBox(QStringLiteral("Üzletötők listája"), uk);
    auto* ukl = new QVBoxLayout(ukLista);
    ukl->addWidget(FGData[2]);
    ul->addWidget(adat);
    ul->addWidget(ukLista, 1);

    SSTab->addTab(alap, QStringLiteral("Alapadatok"));
    SSTab->addTab(TrvW, QStringLiteral("Fastruktúra"));
    SSTab->addTab(uk, QStringLiteral("Üzletkötők"));
    SSTab->setCurrentIndex(kAlapadatok);

    auto* fo = new QHBoxLayout(this);
    fo->addWidget(lista);
    fo->addWidget(SSTab, 1);

    for (int i = 0; i < 3; ++i)
        connect(FGData[i], &Racs::rowColChange, this, [this, i] { FGData_RowColChange(i); });
    // Connected after the tabs are added, since adding the first tab already changes the current
    // one and would run SSTab_Click before a structure has been read.
    connect(SSTab, &QTabWidget::currentChanged, this, &FrmMLM::SSTab_Click);
    connect(TrvW, &QTreeWidget::customContextMenuRequested, this, [this] { TrvW_MouseUp(Qt::RightButton); });
}

// -1 stands for no structure: the level and superior queries then look for structure -1, while the
// agent list still gives the agents without a structure.
qint32 FrmMLM::aktualisRendszer() const {
    if (RsRendszerek.recordCount() == 0) return -1;
    return RsRendszerek.value(QStringLiteral("ID")).toInt();
}

void FrmMLM::fillGrid(int index, db::ResultSet& rs, const QStringList& mezok) {
    Toltes t(Allapot);
    RacsToltesRekordbol(4, *FGData[index], rs, mezok);
}

void FrmMLM::MlmRendszerekTolt() {
    RsRendszerek = mlmRendszerek(munkamenet().fo());
    fillGrid(0, RsRendszerek, {QStringLiteral("ID"), QStringLiteral("NEV")});
}

// Also refills the level box, with the level number as item data, which MlmUzletkotoHelyTolt
// searches and helyOk stores. The box is left without a choice, so the agent's place has to be
// loaded again before it shows.
void FrmMLM::MlmSzintekTolt() {
    RsSzintek = mlmSzintek(munkamenet().fo(), aktualisRendszer());
    {
        Toltes t(Allapot);
        CmbSzint->clear();
        for (int r = 0; r < RsSzintek.recordCount(); ++r)
            CmbSzint->addItem(mezo(RsSzintek.at(r, QStringLiteral("SZINT"))),
                              RsSzintek.at(r, QStringLiteral("SZINT")).toInt());
        CmbSzint->setCurrentIndex(-1);
    }
    fillGrid(1, RsSzintek,
             {QStringLiteral("SZINT"), QStringLiteral("SAJATPONT"), QStringLiteral("TOTALPONT"),
              QStringLiteral("EGYSEGAR")});
}

void FrmMLM::MlmUzletkotokTolt() {
    const qint32 id = aktualisRendszer();
    RsUzletkotok = mlmUzletkotok(munkamenet().fo(), id, munkamenet().Beallitas4 == 1);
    fillGrid(2, RsUzletkotok,
             {QStringLiteral("ukkod"), QStringLiteral("uknev"), QStringLiteral("felettes"),
              QStringLiteral("ukmlm_szint")});
    const db::ResultSet f = mlmFelettesek(munkamenet().fo(), id);
    CmbFelettes->clear();
    // Both entries carry 0, so only their index tells them apart: 0 is no superior, 1 the company,
    // and 2 onwards the agents with their code as data. MlmUzletkotoHelyTolt and helyOk rely on
    // these positions.
    CmbFelettes->addItem(QStringLiteral("(Nincs)"), 0);
    CmbFelettes->addItem(QStringLiteral("Cég"), 0);
    for (int r = 0; r < f.recordCount(); ++r) CmbFelettes->addItem(mezo(f.at(r, 1)), f.at(r, 0).toInt());
    CmbFelettes->setCurrentIndex(-1);
}

// Shows the current agent's place in the two boxes. A superior who is not in the list leaves its
// box empty, as a null one does.
void FrmMLM::MlmUzletkotoHelyTolt() {
    if (RsUzletkotok.recordCount() == 0) {
        CmbFelettes->setCurrentIndex(0);
        CmbSzint->setCurrentIndex(-1);
        return;
    }
    const QVariant f = RsUzletkotok.value(QStringLiteral("ukmlm"));
    if (!f.isNull() && f.toInt() == 0) {
        CmbFelettes->setCurrentIndex(1);
        CmbSzint->setCurrentIndex(-1);
        return;
    }
    int fi = -1;
    if (!f.isNull())
        for (int i = 2; i < CmbFelettes->count(); ++i)
            if (CmbFelettes->itemData(i).toInt() == f.toInt()) fi = i;
    CmbFelettes->setCurrentIndex(fi);
    const QVariant sz = RsUzletkotok.value(QStringLiteral("ukmlm_szint"));
    CmbSzint->setCurrentIndex(sz.isNull() ? -1 : CmbSzint->findData(sz.toInt()));
}

// UjRekord serves both the structure and the level fields; a new structure starts from an empty
// name and 0 points, not from the selected record.
void FrmMLM::MlmRendszerMezokTolt() {
    if (RsRendszerek.recordCount() == 0 || UjRekord) {
        TxtMLMNév->clear();
        TxtPont->setText(QStringLiteral("0"));
        return;
    }
    TxtMLMNév->setText(mezo(RsRendszerek.value(QStringLiteral("NEV"))));
    TxtPont->setText(mezo(RsRendszerek.value(QStringLiteral("PONT"))));
}

void FrmMLM::MlmSzintMezokTolt() {
    const std::array<QLineEdit*, 4> mezok{TxtSzint, TxtSpont, TxtTpont, TxtEAr};
    const QStringList oszlopok{QStringLiteral("SZINT"), QStringLiteral("SAJATPONT"),
                               QStringLiteral("TOTALPONT"), QStringLiteral("EGYSEGAR")};
    for (int i = 0; i < 4; ++i)
        mezok[i]->setText((RsSzintek.recordCount() == 0 || UjRekord) ? QStringLiteral("0")
                                                                     : mezo(RsSzintek.value(oszlopok[i])));
}

// The state and tags are applied first; what follows only switches buttons off, so it can narrow
// that result but not widen it. "Új" for a structure stays out of these lists, as it is the one
// way to begin when there is none.
void FrmMLM::MlmGombAllapot() {
    VezerloJogAlkalmaz(this, Allapot);
    if (RsUzletkotok.recordCount() == 0) CmdB[6]->setEnabled(false);
    if (RsRendszerek.recordCount() == 0)
        for (int i : {1, 2, 6, 7}) CmdB[i]->setEnabled(false);
    if (RsSzintek.recordCount() == 0) CmdB[2]->setEnabled(false);
}

// The key goes into the item's user data, because the text does not hold the UKKOD that
// TrvW_MouseUp needs.
void FrmMLM::faAg(const MlmFaCsomopont& cs, QTreeWidgetItem* szulo) {
    for (const MlmFaCsomopont& gy : cs.gyerekek) {
        auto* elem = new QTreeWidgetItem(szulo, {gy.szoveg});
        elem->setData(0, Qt::UserRole, gy.kulcs);
        faAg(gy, elem);
    }
}

void FrmMLM::MlmFaTolt() {
    const MlmFaCsomopont fa = mlmFa(mlmFaSorok(munkamenet().fo(), aktualisRendszer()));
    TrvW->hide();
    TrvW->clear();
    auto* gyoker = new QTreeWidgetItem(TrvW, {fa.szoveg});
    gyoker->setData(0, Qt::UserRole, fa.kulcs);
    faAg(fa, gyoker);
    TrvW->expandAll();
    TrvW->show();
}

void FrmMLM::rekordraAll(int index) {
    db::ResultSet* rs[] = {&RsRendszerek, &RsSzintek, &RsUzletkotok};
    // Row 0 is the heading, so grid row 3 is record 2. A row outside the records leaves the
    // current record as it was.
    const int rekord = FGData[index]->row() - 1;
    if (rekord >= 0 && rekord < rs[index]->recordCount()) rs[index]->moveTo(rekord);
}

// Calls the handler itself, so the dependent lists are loaded even if setRow reports no change, as
// when the row was already selected.
void FrmMLM::sortKivalaszt(int index, int rekord) {
    FGData[index]->setRow(rekord + 1);
    FGData_RowColChange(index);
}

// A new structure reloads its levels at once, but the tree or the agents only when their tab is in
// front; otherwise SSTab_Click loads them when the tab is opened.
void FrmMLM::FGData_RowColChange(int index) {
    if (Allapot < 0) return;
    guardAction(
        QStringLiteral("Hiba történt az MLM adatok betöltése közben."),
        [&] {
            db::ResultSet* rs[] = {&RsRendszerek, &RsSzintek, &RsUzletkotok};
            if (rs[index]->recordCount() > 0) {
                rekordraAll(index);
                if (index == 0) {
                    MlmSzintekTolt();
                    MlmRendszerMezokTolt();
                    MlmSzintMezokTolt();
                    if (SSTab->currentIndex() == kFastruktura) MlmFaTolt();
                    if (SSTab->currentIndex() == kUzletkotok) {
                        MlmUzletkotokTolt();
                        MlmUzletkotoHelyTolt();
                    }
                } else if (index == 1) {
                    MlmSzintMezokTolt();
                } else {
                    MlmUzletkotoHelyTolt();
                }
            }
        },
        caption());
    MlmGombAllapot();
}

// The tree and the agents are loaded each time their tab comes to the front, so they follow the
// structure chosen in the meantime; the first tab is kept current by the grid handler.
void FrmMLM::SSTab_Click(int index) {
    guardAction(
        QStringLiteral("Hiba történt az MLM adatok betöltése közben."),
        [&] {
            if (index == kFastruktura) MlmFaTolt();
            if (index == kUzletkotok) {
                MlmUzletkotokTolt();
                MlmUzletkotoHelyTolt();
            }
        },
        caption());
    MlmGombAllapot();
}

void FrmMLM::CmdB_Click(int index) {
    switch (index) {
        case 0:
        case 7:
            Allapot = 1;
            // "Új" has to set UjRekord before the calls below, since the field loading and
            // szerkesztoBetolt read it. "Módosít" relies on it being false already, as cancelling
            // and a successful save of a structure or level reset it.
            if (index == 0) {
                UjRekord = true;
                MlmRendszerMezokTolt();
            }
            szerkesztoBetolt(0);
            MlmGombAllapot();
            // Focus comes after MlmGombAllapot, as Qt does not give it to a disabled field.
            TxtMLMNév->setFocus();
            break;
        case 1:
        case 2:
            Allapot = 2;
            if (index == 1) {
                UjRekord = true;
                MlmSzintMezokTolt();
            }
            szerkesztoBetolt(1);
            MlmGombAllapot();
            TxtSzint->setFocus();
            break;
        case 6:
            Allapot = 3;
            MlmGombAllapot();
            CmbFelettes->setFocus();
            break;
        case 4:
            guardAction(
                QStringLiteral("Hiba történt az MLM adatok mentése közben."), [this] { ok(); }, caption());
            break;
        case 5:
            // Loading the fields again from the current records throws away what was typed;
            // UjRekord has to be false by then, or they would come up as for a new record.
            Allapot = 0;
            UjRekord = false;
            MlmRendszerMezokTolt();
            MlmSzintMezokTolt();
            MlmGombAllapot();
            break;
        default:
            break;
    }
}

void FrmMLM::elutasit(const QString& uzenet) {
    showMessage(uzenet, caption(), Icon::Critical);
}

// Each save leaves the state at its own number or at 0, so at most one of the three runs.
void FrmMLM::ok() {
    if (Allapot == 1) rendszerOk();
    if (Allapot == 2) szintOk();
    if (Allapot == 3) helyOk();
}

// Reads a list again and looks the record up by its key, index 0 for structures and 1 for levels.
// False tells the caller that the record was not found. UjRekord is cleared first because the
// field loading would otherwise show a new record.
bool FrmMLM::ujraOlvas(int index, const QVariant& kulcs) {
    Allapot = 0;
    UjRekord = false;
    bool megvan = false;
    if (index == 0) {
        MlmRendszerekTolt();
        megvan = RsRendszerek.recordCount() > 0 && RsRendszerek.findEqual(QStringLiteral("ID"), kulcs, true);
        if (megvan)
            sortKivalaszt(0, RsRendszerek.position());
        else
            MlmSzintekTolt();
    } else {
        MlmSzintekTolt();
        megvan = RsSzintek.recordCount() > 0 && RsSzintek.findEqual(QStringLiteral("AZON"), kulcs, true);
        if (megvan) sortKivalaszt(1, RsSzintek.position());
    }
    MlmRendszerMezokTolt();
    MlmSzintMezokTolt();
    MlmGombAllapot();
    return megvan;
}

// The editor gets the list's record and the form's values only for an existing record; a new one
// or an empty list clears it, so nothing of the record edited before remains.
void FrmMLM::szerkesztoBetolt(int index) {
    RecordEditor& sz = index == 0 ? rendszerSzerkeszto_ : szintSzerkeszto_;
    const db::ResultSet& rs = index == 0 ? RsRendszerek : RsSzintek;
    if (UjRekord || rs.recordCount() == 0)
        sz.clear();
    else
        sz.load(rs, rs.position(), editorValues(sz, *mezok_));
}

void FrmMLM::rendszerOk() {
    // a structure is stored over the version its list read: when another workstation stored it
    // since, Yes reads it again keeping what was typed and No leaves it as typed
    const qint32 id = aktualisRendszer();
    // Kept in a local because a reload through ujraOlvas clears UjRekord.
    const bool uj = UjRekord;
    MlmMentes m;
    if (storeKeepingTyping(rendszerSzerkeszto_, mezok_.get(),
                           {.store =
                                [&] {
                                    m = mlmRendszerMentes(munkamenet().fo(), uj, id, TxtMLMNév->text(),
                                                          TxtPont->text(), rendszerSzerkeszto_.version());
                                },
                            .reload =
                                [&] {
                                    if (!ujraOlvas(0, id)) return false;
                                    szerkesztoBetolt(0);
                                    return true;
                                },
                            .resume = [this] { CmdB_Click(7); }},
                           caption(), this) != StoreOutcome::Stored)
        return;
    // The outcome above only says that the save ran through; a refused value is reported in m. The
    // state is left at 1, so the typing stays and can be corrected.
    if (!m.rendben()) return elutasit(m.uzenet);
    MlmRendszerekTolt();
    // The structure is searched by name, the key the save returns, as the ID of a new one is not
    // known here.
    if (RsRendszerek.recordCount() == 0) {
        MlmSzintekTolt();
    } else if (RsRendszerek.findEqual(QStringLiteral("NEV"), m.kulcs, true)) {
        sortKivalaszt(0, RsRendszerek.position());
    } else {
        RsRendszerek.moveTo(0);
        sortKivalaszt(0, 0);
    }
    // UjRekord was still set while sortKivalaszt loaded the fields, so after a new structure they
    // show blanks; they are loaded again below once it is cleared.
    Allapot = 0;
    UjRekord = false;
    MlmRendszerMezokTolt();
    MlmSzintMezokTolt();
    MlmGombAllapot();
}

void FrmMLM::szintOk() {
    const bool uj = UjRekord;
    const QVariant azon =
        !uj && RsSzintek.recordCount() > 0 ? RsSzintek.value(QStringLiteral("AZON")) : QVariant();
    MlmMentes m;
    // a level likewise, over the version its list read
    if (storeKeepingTyping(szintSzerkeszto_, mezok_.get(),
                           {.store =
                                [&] {
                                    m = mlmSzintMentes(munkamenet().fo(), uj, aktualisRendszer(), azon,
                                                       TxtSzint->text(), TxtSpont->text(), TxtTpont->text(),
                                                       TxtEAr->text(), szintSzerkeszto_.version());
                                },
                            .reload =
                                [&] {
                                    if (!ujraOlvas(1, azon)) return false;
                                    szerkesztoBetolt(1);
                                    return true;
                                },
                            .resume = [this] { CmdB_Click(2); }},
                           caption(), this) != StoreOutcome::Stored)
        return;
    if (!m.rendben()) return elutasit(m.uzenet);
    MlmSzintekTolt();
    if (RsSzintek.recordCount() > 0 && RsSzintek.findEqual(QStringLiteral("SZINT"), m.kulcs, true))
        sortKivalaszt(1, RsSzintek.position());
    Allapot = 0;
    UjRekord = false;
    MlmSzintMezokTolt();
    MlmGombAllapot();
}

void FrmMLM::helyOk() {
    if (RsUzletkotok.recordCount() == 0) return;
    MlmHely h;
    h.ukkod = RsUzletkotok.value(QStringLiteral("ukkod")).toInt();
    // The superior as listed is what the subordinates move up to if the agent leaves its
    // structure.
    h.korabbiFelettes = RsUzletkotok.value(QStringLiteral("ukmlm"));
    // An empty box (-1) and "(Nincs)" (0) both leave felettes unset, which mlmHelyMentes takes as
    // leaving the structure; a value of 0 would mean the company.
    const int fi = CmbFelettes->currentIndex();
    if (fi == 1) h.felettes = 0;
    if (fi >= 2) h.felettes = CmbFelettes->itemData(fi).toInt();
    if (CmbSzint->currentIndex() >= 0) h.szint = CmbSzint->currentData().toInt();
    const MlmMentes m = mlmHelyMentes(munkamenet().fo(), aktualisRendszer(), h);
    if (!m.rendben()) return elutasit(m.uzenet);
    MlmUzletkotokTolt();
    Allapot = 0;
    if (RsUzletkotok.recordCount() > 0) {
        if (RsUzletkotok.findEqual(QStringLiteral("ukkod"), m.kulcs, true))
            sortKivalaszt(2, RsUzletkotok.position());
        else
            RsUzletkotok.moveTo(0);
    }
    MlmUzletkotoHelyTolt();
    MlmGombAllapot();
}

void FrmMLM::TrvW_MouseUp(Qt::MouseButton button) {
    if (button != Qt::RightButton) return;
    // the place is edited from the tree only while nothing else is being edited
    if (Allapot != 0 && Allapot != 3) return;
    QTreeWidgetItem* elem = TrvW->currentItem();
    if (!elem) return;
    // The key is "M" and the code, so "M7" gives 7; the company's "M0" gives 0.
    const QString kulcs = elem->data(0, Qt::UserRole).toString().mid(1);
    if (kulcs.isEmpty() || RsUzletkotok.recordCount() == 0) return;
    // The first search only asks whether the agent is listed, before the tab is changed; if not,
    // the position is put back and the tree stays in front.
    const int vissza = RsUzletkotok.position();
    if (!RsUzletkotok.findEqual(QStringLiteral("ukkod"), kulcs.toInt(), true)) {
        RsUzletkotok.moveTo(vissza);
        return;
    }
    SSTab->setCurrentIndex(kUzletkotok);  // reloads the agents list
    // The tab change has replaced RsUzletkotok, so the position found above no longer counts and
    // the agent is searched again.
    if (!RsUzletkotok.findEqual(QStringLiteral("ukkod"), kulcs.toInt(), true)) {
        RsUzletkotok.moveTo(0);
        return;
    }
    // Selecting loads the agent's place into the boxes before the button's path sets state 3 for
    // editing.
    sortKivalaszt(2, RsUzletkotok.position());
    CmdB_Click(6);
}

}  // namespace kelvora::commission::structures
