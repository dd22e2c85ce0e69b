/*
 * Builds the sales groups window from three tabs and keeps its widgets in step with the chosen
 * group. Choosing a group in cmbCsoportok runs cmbCsoportok_Click, which reads the row, shows
 * either the payment parameters or the dealer rate frame, and hands the shown values to the record
 * editors. The group and its payment parameters are edited and stored apart, both through
 * CmdB_Click, and each store ends by reading the data again so that the next one starts from the
 * current version. New dealer rate sets take their own path through cmbRogzites_Click and
 * csoportVerzio_. The enabled state of frmCsoport and fraJutalek doubles as the mark that an edit
 * is open.
 */
#include "commission/structures/salesgroupswindow.h"

#include "commission/structures/grouprates.h"
#include "commission/structures/salesgroups.h"
#include "commission/structures/salesgroupsfields.h"
#include "commission/structures/structurecells.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/datefield.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/windowclose.h"
#include "masterdata/insurercombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::commission::structures {

namespace {
// The indexes at which JTábla holds a button. Slots 3, 4 and 5 stay null, so code that goes
// through the array must use this list and not count from 0 to 7.
constexpr int kTablak[] = {0, 1, 2, 6, 7};

// Shown in Label33 while table kind 6 is chosen; magyarazatB belongs to kind 7. The two describe
// opposite precedence: here the rate of the product comes first and the group's rate is the
// fallback, there the group's rate comes first.
QString magyarazatA() {
    return QStringLiteral(
        "Ennél a jutalékrendszernél elsősorban a módozatnál berögzített %-kal számol. Ha az nincs "
        "megadva, akkor az itt megadott %-ot használja.");
}
QString magyarazatB() {
    return QStringLiteral(
        "Ennél a jutalékrendszernél elsősorban az itt berögzített %-kal számol. Ha itt nincs "
        "megadva, akkor a módozatnál megadott %-ot használja.");
}
}  // namespace

// The editors get the "stored" field tables, which also hold the option fields this window places
// by hand, while the FieldForms made in build() use the shorter tables without them.
FrmCsoportok::FrmCsoportok(QWidget* parent)
    : QWidget(parent),
      csoportSzerkeszto_(salesGroupStoredFields()),
      parameterSzerkeszto_(salesGroupParameterStoredFields()) {
    setObjectName(QStringLiteral("frmCsoportok"));
    setWindowTitle(caption());
    // Creates every widget, so it must come before the calls below, which use the widget pointers
    // without a check.
    build();
    // before a group is chosen only "new" is offered and nothing can be edited
    csoportGombok(false);
    // Must follow csoportGombok(false), which shows the Modify button again.
    CmdB[1]->hide();
    frmCsoport->setEnabled(false);
    parameterSzerkeszt(false);
    // Until a group is loaded the second tab shows the parameters' frame, disabled; the dealer
    // frame appears only for a group whose kind is not 1.
    fraBiztJut->hide();
    Form_Load();
    // Escape closes the window as its close box does; a group or its payment parameters being edited are not
    // lost unasked when the window closes
    escBezarja(this, [this] { return frmCsoport->isEnabledTo(this) || fraJutalek->isEnabledTo(this); });
    openAtContentSize(this);
}

// Defined here because the header only forward-declares FieldForm, and the unique_ptr members need
// the complete type when they are destroyed.
FrmCsoportok::~FrmCsoportok() = default;

// Puts CmdB[0] to CmdB[3] in its layout, so build() must have made the buttons first.
QWidget* FrmCsoportok::csoportFul() {
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(
        new QLabel(QStringLiteral("Válassza ki a csoportot az adatok megtekintéséhez/módosításához:"), w));
    cmbCsoportok = nevvel(new QComboBox(w), "cmbCsoportok");
    l->addWidget(cmbCsoportok);
    frmCsoport = nevvel(new QGroupBox(QStringLiteral("A csoport adatai"), w), "frmCsoport");
    auto* f = new QFormLayout(frmCsoport);
    mezok_ = std::make_unique<FieldForm>(frmCsoport, salesGroupFields());
    txtCsopNev = mezok_->as<QLineEdit>(QStringLiteral("txtCsopNev"));
    chkAktiv = mezok_->as<QCheckBox>(QStringLiteral("chkAktiv"));
    f->addRow(mezok_->caption(QStringLiteral("txtCsopNev")), txtCsopNev);
    f->addRow(chkAktiv);
    // The table must have an entry optJutalap, since the pointer is dereferenced at once, and that
    // entry must list at least two items, one for each button below.
    const FieldSpec& kind = *findField(salesGroupStoredFields(), QStringLiteral("optJutalap"));
    f->addRow(new QLabel(QString::fromUtf8(kind.caption), frmCsoport));
    const QStringList opciok = kind.items();
    for (int i = 0; i < 2; ++i) {
        // Both buttons have frmCsoport as parent, which makes them exclusive in Qt: checking one
        // unchecks the other. csoportErtekek() relies on this when it looks at the first button
        // only.
        optJutalap[i] = new QRadioButton(opciok[i], frmCsoport);
        setControlName(optJutalap[i], QStringLiteral("optJutalap"));
        setArrayIndex(optJutalap[i], i);
        f->addRow(optJutalap[i]);
    }
    l->addWidget(frmCsoport);
    auto* gombok = new QHBoxLayout;
    // The layout moves these buttons from the window to the page w. They stay outside frmCsoport,
    // so they can still be clicked while that frame is disabled.
    for (int i = 0; i < 4; ++i) gombok->addWidget(CmdB[i]);
    gombok->addStretch();
    l->addLayout(gombok);
    l->addStretch();
    return w;
}

// Builds the frame for groups whose kind is not 1. It sits on the same tab as the payment
// parameters, and cmbCsoportok_Click shows one or the other.
QWidget* FrmCsoportok::dealerKeret() {
    fraBiztJut = nevvel(new QGroupBox(QStringLiteral("Márkakereskedői jutalékrendszer jutalékkulcsai"), this),
                        "fraBiztJut");
    auto* l = new QVBoxLayout(fraBiztJut);
    auto* uj = nevvel(new QGroupBox(QStringLiteral("Új rögzítése"), fraBiztJut), "fraUjJutalék");
    auto* g = new QGridLayout(uj);
    cmbFoBiztositok = nevvel(new QComboBox(uj), "cmbFoBiztositok");
    txtErvTol = nevvel(new DatumMezo(uj), "txtErvTol");
    txtCascoJut = nevvel(new QLineEdit(uj), "txtCascoJut");
    txtCascFennt = nevvel(new QLineEdit(uj), "txtCascFennt");
    txtGFBjut = nevvel(new QLineEdit(uj), "txtGFBjut");
    txtGFBfennt = nevvel(new QLineEdit(uj), "txtGFBfennt");
    txtLAKjut = nevvel(new QLineEdit(uj), "txtLAKjut");
    txtLAKfennt = nevvel(new QLineEdit(uj), "txtLAKfennt");
    for (QLineEdit* e : {txtCascoJut, txtGFBjut, txtCascFennt, txtGFBfennt}) wireNumberTextFilter(e);
    chkBefolyt = nevvel(new QCheckBox(QStringLiteral("Befolyt jutalékos rendszer"), uj), "chkBefolyt");
    ChkJutalékAlap =
        nevvel(new QCheckBox(QStringLiteral("A jutalék alapja a befolyt jutalék"), uj), "ChkJutalékAlap");
    cmbRogzites = nevvel(new QPushButton(QStringLiteral("Rögzítés"), uj), "cmbRogzites");
    cmbKilep = nevvel(new QPushButton(QStringLiteral("Bezár"), uj), "cmbKilep");
    g->addWidget(new QLabel(QStringLiteral("Biztosító:"), uj), 0, 0);
    g->addWidget(cmbFoBiztositok, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("érvényes:"), uj), 0, 4);
    g->addWidget(txtErvTol, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("-tól"), uj), 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Jutalék mértéke:"), uj), 1, 0);
    // Each row pairs a label with its binding box and its maintenance box, in that order; swapping
    // the two pointers would put the rates under the wrong words.
    const QList<std::tuple<QString, QLineEdit*, QLineEdit*>> sorok{
        {QStringLiteral("casco kötési:"), txtCascoJut, txtCascFennt},
        {QStringLiteral("KGFB kötési:"), txtGFBjut, txtGFBfennt},
        {QStringLiteral("Egyéb kötési:"), txtLAKjut, txtLAKfennt}};
    // Grid rows 0 and 1 are taken by the insurer line and the heading. Three rate rows follow in 2
    // to 4, so r leaves the loop as 5, and the check boxes and buttons below land in rows 5 and 6.
    // A further rate row moves them down by itself.
    int r = 2;
    for (const auto& [felirat, kotesi, fennt] : sorok) {
        g->addWidget(new QLabel(felirat, uj), r, 0);
        g->addWidget(kotesi, r, 1);
        g->addWidget(new QLabel(QStringLiteral("%, fenntartási:"), uj), r, 2);
        g->addWidget(fennt, r, 3);
        g->addWidget(new QLabel(QStringLiteral("%"), uj), r, 4);
        ++r;
    }
    g->addWidget(chkBefolyt, r, 0, 1, 3);
    g->addWidget(ChkJutalékAlap, r + 1, 0, 1, 3);
    g->addWidget(cmbRogzites, r, 5);
    g->addWidget(cmbKilep, r + 1, 5);
    l->addWidget(uj);
    grdJutSzazalekok = nevvel(new Racs(fraBiztJut), "grdJutSzazalekok");
    csoportJutalekRacsBeallit(*grdJutSzazalekok);
    l->addWidget(grdJutSzazalekok, 1);
    connect(cmbRogzites, &QPushButton::clicked, this, &FrmCsoportok::cmbRogzites_Click);
    connect(cmbKilep, &QPushButton::clicked, this, [this] { masterdata::ablakBezar(this); });
    return fraBiztJut;
}

QWidget* FrmCsoportok::jutalekFul() {
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    fraJutalek = nevvel(new QGroupBox(QStringLiteral("Jutalékkifizetés paraméterei"), w), "fraJutalek");
    auto* jl = new QVBoxLayout(fraJutalek);
    auto* doboz = nevvel(new QWidget(fraJutalek), "ÜkDoboz");
    auto* dl = new QHBoxLayout(doboz);
    // Captions in the order of kTablak, not by button index: the fourth, "Módozatonkénti 1",
    // belongs to JTábla[6] and the fifth to JTábla[7]. A change to one list needs the same change
    // in the other.
    const QStringList feliratok{QStringLiteral("&Klasszikus"), QStringLiteral("Klsszikus (élet külön)"),
                                QStringLiteral("Klasszikus (külön kötési fenntartási)"),
                                QStringLiteral("&Módozatonkénti 1"), QStringLiteral("Mó&dozatonkénti 2")};
    for (int k = 0; k < 5; ++k) {
        const int i = kTablak[k];
        JTábla[i] = new QRadioButton(feliratok[k], doboz);
        setControlName(JTábla[i], QStringLiteral("JTábla"));
        setArrayIndex(JTábla[i], i);
        dl->addWidget(JTábla[i]);
        // clicked is emitted for the user's click but not by setChecked(), so code that checks a
        // button itself must also call JTábla_Click, as cmbCsoportok_Click and parameterErtekekBe
        // do.
        connect(JTábla[i], &QRadioButton::clicked, this, [this, i] { JTábla_Click(i); });
    }
    jl->addWidget(doboz);
    auto* g = new QGridLayout;
    lblRégi = nevvel(new QLabel(QStringLiteral("régi"), fraJutalek), "lblRégi");
    lblUj = nevvel(new QLabel(QStringLiteral("új"), fraJutalek), "lblUj");
    lblKötési = nevvel(new QLabel(QStringLiteral("Kötési"), fraJutalek), "lblKötési");
    lblFenntartási = nevvel(new QLabel(QStringLiteral("Fenntarási"), fraJutalek), "lblFenntartási");
    parameterMezok_ = std::make_unique<FieldForm>(fraJutalek, salesGroupParameterFields());
    txtKotesiRegi = parameterMezok_->as<QLineEdit>(QStringLiteral("txtKotesiRegi"));
    txtKotesiUj = parameterMezok_->as<QLineEdit>(QStringLiteral("txtKotesiUj"));
    txtFenntRegi = parameterMezok_->as<QLineEdit>(QStringLiteral("txtFenntRegi"));
    txtFenntUj = parameterMezok_->as<QLineEdit>(QStringLiteral("txtFenntUj"));
    // the rates are labelled by their row and column; their own captions name them in messages
    for (const char* k : {"txtKotesiRegi", "txtKotesiUj", "txtFenntRegi", "txtFenntUj"})
        parameterMezok_->caption(QString::fromUtf8(k))->hide();
    lblUjErvTol = nevvel(new QLabel(QStringLiteral("Új jutalék:"), fraJutalek), "lblUjErvTol");
    lblUjErv1 = parameterMezok_->caption(QStringLiteral("txtUjErvTol"));
    lblUjErv2 = nevvel(new QLabel(QStringLiteral("-től"), fraJutalek), "lblUjErv2");
    txtUjErvTol = parameterMezok_->as<DatumMezo>(QStringLiteral("txtUjErvTol"));
    g->addWidget(lblRégi, 0, 1);
    g->addWidget(lblUj, 0, 2);
    g->addWidget(lblKötési, 1, 0);
    g->addWidget(txtKotesiRegi, 1, 1);
    g->addWidget(txtKotesiUj, 1, 2);
    g->addWidget(lblFenntartási, 2, 0);
    g->addWidget(txtFenntRegi, 2, 1);
    g->addWidget(txtFenntUj, 2, 2);
    g->addWidget(lblUjErvTol, 3, 0);
    g->addWidget(lblUjErv1, 3, 1);
    g->addWidget(txtUjErvTol, 3, 2);
    g->addWidget(lblUjErv2, 3, 3);
    jl->addLayout(g);
    Label33 = nevvel(new QLabel(fraJutalek), "Label33");
    Label33->setWordWrap(true);
    jl->addWidget(Label33);
    // A sibling of fraJutalek, not a child: the Modify button has to work while that frame is
    // disabled. For the same reason hiding fraJutalek does not hide these buttons, and
    // cmbCsoportok_Click switches both.
    fraJutaGombok = nevvel(new QWidget(w), "fraJutaGombok");
    auto* gl = new QHBoxLayout(fraJutaGombok);
    for (int i = 4; i < 7; ++i) gl->addWidget(CmdB[i]);
    gl->addStretch();
    l->addWidget(fraJutalek);
    l->addWidget(fraJutaGombok);
    l->addWidget(dealerKeret(), 1);
    return w;
}

// The order counts: the buttons come first because the tab pages place them, and the combo's
// signal is connected last, when all the widgets that loading a group touches exist.
void FrmCsoportok::build() {
    // The position is the index CmdB_Click switches on. The group's buttons run New, Modify, Save,
    // Cancel (0 to 3), but the parameters' run Modify, Cancel, Save (4 to 6), so Save and Cancel
    // stand in opposite order in the two sets.
    const QStringList feliratok{QStringLiteral("Új"),        QStringLiteral("Módosítás"),
                                QStringLiteral("Mentés"),    QStringLiteral("Mégsem"),
                                QStringLiteral("Módosítás"), QStringLiteral("Mégsem"),
                                QStringLiteral("Mentés")};
    for (int i = 0; i < 7; ++i) {
        CmdB[i] = new QPushButton(feliratok[i], this);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        CmdB[i]->setAutoDefault(false);
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    SSTab1 = nevvel(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(csoportFul(), QStringLiteral("Csoportok definiálása"));
    SSTab1->addTab(jutalekFul(), QStringLiteral("Jutalékok beállítása"));
    grdCsoporttagok = nevvel(new Racs(this), "grdCsoporttagok");
    grdCsoporttagok->setCols(6);
    grdCsoporttagok->setFixedRows(0);
    // One width for each of the six columns, in the order of the fields tagokTolt names.
    const int szelessegek[] = {2000, 500, 2000, 2500, 1200, 1200};
    for (int c = 0; c < 6; ++c) grdCsoporttagok->setColWidthTwips(c, szelessegek[c]);
    SSTab1->addTab(grdCsoporttagok, QStringLiteral("Csoporttagok"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(SSTab1);
    // The signal also comes with -1 when the choice is cleared, and then there is no group to
    // load. It does not come when the same index is set again, so code that needs a fresh read of
    // the chosen group calls cmbCsoportok_Click directly.
    connect(cmbCsoportok, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmbCsoportok_Click();
    });
}

// Fills both combos anew and restores the chosen group by its id, since its position may have
// changed. It runs at start and after each successful store of a group.
void FrmCsoportok::Form_Load() {
    guardAction(
        QStringLiteral("Hiba történt a csoportok betöltése közben."),
        [this] {
            // Has to be read before clear(), which drops the choice. After a new group is stored
            // this is still the group chosen before it, so that one comes back, not the new one.
            const qint32 elozo = valasztottCsoport();
            db::ResultSet cs = aktivCsoportok(munkamenet().fo());
            {
                // Adding the first item to an empty combo makes it current, which would load a
                // group nobody chose. The blocker ends with this scope, so that the restoring
                // setCurrentIndex below is heard again.
                const QSignalBlocker b(cmbCsoportok);
                cmbCsoportok->clear();
                for (int r = 0; r < cs.recordCount(); ++r)
                    cmbCsoportok->addItem(mezo(cs.at(r, QStringLiteral("nev"))),
                                          cs.at(r, QStringLiteral("id")).toInt());
                // Leaves no item current, so restoring is a real change even for the first group:
                // the index goes from -1 to 0 and the signal fires. Left at 0, setting 0 again
                // would load nothing.
                cmbCsoportok->setCurrentIndex(-1);
            }
            const db::ResultSet f = foBiztositok(munkamenet().fo());
            cmbFoBiztositok->clear();
            for (int r = 0; r < f.recordCount(); ++r)
                cmbFoBiztositok->addItem(mezo(f.at(r, 1)), f.at(r, 0).toInt());
            // No insurer is preselected; cmbRogzites_Click then leaves the insurer of the new set
            // unfilled until one is chosen.
            cmbFoBiztositok->setCurrentIndex(-1);
            // findData gives -1 when the earlier group is not in the list just read; then none
            // stays chosen and no group is loaded.
            const int i = elozo < 0 ? -1 : cmbCsoportok->findData(elozo);
            if (i >= 0) cmbCsoportok->setCurrentIndex(i);  // runs the group's loading
        },
        caption());
}

qint32 FrmCsoportok::valasztottCsoport() const {
    return cmbCsoportok->currentIndex() < 0 ? -1 : cmbCsoportok->currentData().toInt();
}

// Has no guard of its own and runs within that of cmbCsoportok_Click. A group without members
// empties the grid and returns before the filling.
void FrmCsoportok::tagokTolt(qint32 id) {
    db::ResultSet t = csoportTagok(munkamenet().fo(), id);
    if (t.recordCount() == 0) {
        grdCsoporttagok->setRows(0);
        return;
    }
    RacsToltesRekordbol(4, *grdCsoporttagok, t,
                        {QStringLiteral("uknev"), QStringLiteral("ukiszam"), QStringLiteral("ukvaros"),
                         QStringLiteral("ukutca"), QStringLiteral("uktelszam"), QStringLiteral("ukrtel")});
}

// The keys must match the names in salesGroupStoredFields(). The option is given as its position:
// second button checked gives 1, and so does neither button checked, as before the first group is
// loaded.
EditValues FrmCsoportok::csoportErtekek() const {
    return {{QStringLiteral("txtCsopNev"), txtCsopNev->text()},
            {QStringLiteral("chkAktiv"), chkAktiv->isChecked() ? 1 : 0},
            {QStringLiteral("optJutalap"), optJutalap[0]->isChecked() ? 0 : 1}};
}

// Sets just the fields present in the map. After a reload this lays the kept typing over the newly
// read values and leaves the other fields as read.
void FrmCsoportok::csoportErtekekBe(const EditValues& ertekek) {
    if (ertekek.contains(QStringLiteral("txtCsopNev")))
        txtCsopNev->setText(ertekek.value(QStringLiteral("txtCsopNev")).toString());
    if (ertekek.contains(QStringLiteral("optJutalap")))
        optJutalap[ertekek.value(QStringLiteral("optJutalap")).toInt() == 0 ? 0 : 1]->setChecked(true);
    if (ertekek.contains(QStringLiteral("chkAktiv")))
        chkAktiv->setChecked(ertekek.value(QStringLiteral("chkAktiv")).toInt() == 1);
}

// Built from parameterek(), so the values compared as typing and the values sent to the store come
// from one reading of the widgets.
EditValues FrmCsoportok::parameterErtekek() const {
    const CsoportParameterek p = parameterek();
    return {{QStringLiteral("txtUjErvTol"), p.ervTol},   {QStringLiteral("txtKotesiRegi"), p.kotesiRegi},
            {QStringLiteral("txtKotesiUj"), p.kotesiUj}, {QStringLiteral("txtFenntRegi"), p.fenntRegi},
            {QStringLiteral("txtFenntUj"), p.fenntUj},   {QStringLiteral("JTábla"), p.juttipus}};
}

void FrmCsoportok::parameterErtekekBe(const EditValues& ertekek) {
    const std::pair<const char*, QLineEdit*> szovegek[] = {{"txtUjErvTol", txtUjErvTol},
                                                           {"txtKotesiRegi", txtKotesiRegi},
                                                           {"txtKotesiUj", txtKotesiUj},
                                                           {"txtFenntRegi", txtFenntRegi},
                                                           {"txtFenntUj", txtFenntUj}};
    // Inside this loop mezo is the line edit from the pair and hides the function mezo() used
    // elsewhere to turn a database value into text.
    for (const auto& [kulcs, mezo] : szovegek)
        if (ertekek.contains(QString::fromUtf8(kulcs)))
            mezo->setText(ertekek.value(QString::fromUtf8(kulcs)).toString());
    if (ertekek.contains(QStringLiteral("JTábla"))) {
        const int jt = ertekek.value(QStringLiteral("JTábla")).toInt();
        // Looking the value up in kTablak keeps an index without a button, such as 3, from
        // reaching a null pointer; it is simply passed over.
        for (int i : kTablak)
            if (i == jt) {
                JTábla[i]->setChecked(true);
                // setChecked() alone would leave the visible fields and labels those of the former
                // table kind.
                JTábla_Click(i);
            }
    }
}

// Takes the texts as typed, without conversion, including those of fields JTábla_Click has hidden.
// With no button checked, juttipus keeps the default of CsoportParameterek.
CsoportParameterek FrmCsoportok::parameterek() const {
    CsoportParameterek p;
    p.ervTol = txtUjErvTol->text();
    p.kotesiRegi = txtKotesiRegi->text();
    p.kotesiUj = txtKotesiUj->text();
    p.fenntRegi = txtFenntRegi->text();
    p.fenntUj = txtFenntUj->text();
    for (int i : kTablak)
        if (JTábla[i]->isChecked()) p.juttipus = i;
    return p;
}

// Reads the chosen group and brings the whole window in line with it. Besides the combo's signal,
// the cancel of the parameters and the reload steps after a conflict call it to get fresh values
// and versions. The widgets are filled before the editors are loaded, because load() is given the
// values as shown.
void FrmCsoportok::cmbCsoportok_Click() {
    guardAction(
        QStringLiteral("Hiba történt a csoport betöltése közben."),
        [this] {
            const qint32 id = valasztottCsoport();
            const db::ResultSet r = csoportSor(munkamenet().fo(), id);
            // Both editors are cleared so that neither goes on with the group read before; the
            // reload steps of CmdB_Click report through isNew() whether there is still a record to
            // resume with.
            if (r.recordCount() == 0) {
                csoportSzerkeszto_.clear();
                parameterSzerkeszto_.clear();
                grdCsoporttagok->setRows(0);
                return;
            }
            csoportVerzio_ = db::rowVersionOf(r, 0);
            txtCsopNev->setText(mezo(r.at(0, QStringLiteral("nev"))));
            chkAktiv->setChecked(r.at(0, QStringLiteral("aktiv")).toInt() == 1);
            // Kind 1 has payment parameters; any other kind is treated as a dealer group, which
            // has rate sets and nothing for parameterSzerkeszto_ to hold.
            const bool elso = r.at(0, QStringLiteral("tipus")).toInt() == 1;
            if (elso) {
                optJutalap[0]->setChecked(true);
                fraBiztJut->hide();
                fraJutalek->show();
                txtUjErvTol->setText(mezo(r.at(0, QStringLiteral("ErvTol"))));
                txtKotesiRegi->setText(mezo(r.at(0, QStringLiteral("KotesiRegi"))));
                txtKotesiUj->setText(mezo(r.at(0, QStringLiteral("KotesiUj"))));
                txtFenntRegi->setText(mezo(r.at(0, QStringLiteral("FenntRegi"))));
                txtFenntUj->setText(mezo(r.at(0, QStringLiteral("FenntUj"))));
                // the group's table kind, and the fields it asks for
                const int jt = r.at(0, QStringLiteral("juttipus")).toInt();
                for (int i : kTablak)
                    if (i == jt) {
                        JTábla[i]->setChecked(true);
                        // Needed after setChecked(), which does not emit clicked; it also has to
                        // come after it, since JTábla_Click looks at the buttons to choose the
                        // explanation.
                        JTábla_Click(i);
                    }
                fraJutaGombok->show();
                // the parameters as read: the group's version, their stored values and as shown
                parameterSzerkeszto_.load(r, 0, parameterErtekek());
            } else {
                parameterSzerkeszto_.clear();
                optJutalap[1]->setChecked(true);
                fraBiztJut->show();
                fraJutalek->hide();
                fraJutaGombok->hide();
            }
            csoportGombok(false);
            // Follows csoportGombok(false), which shows Modify for any group. The group with id 0
            // gets no Modify button, though its rates and members are still listed.
            CmdB[1]->setVisible(id != 0);
            // the group as read: its version, its stored values and its fields as shown
            csoportSzerkeszto_.load(r, 0, csoportErtekek());
            CsoportJutalekRacsTolt();
            tagokTolt(id);
        },
        caption());
}

// Shows either New and Modify or Save and Cancel. It knows nothing of the chosen group, so a
// caller that must keep Modify hidden hides it after this call.
void FrmCsoportok::csoportGombok(bool szerkeszt) {
    CmdB[0]->setVisible(!szerkeszt);
    CmdB[1]->setVisible(!szerkeszt);
    CmdB[2]->setVisible(szerkeszt);
    CmdB[3]->setVisible(szerkeszt);
}

// Opens or closes the editing of the payment parameters. The frame and the buttons must change
// together, as the window's closing check reads the frame's state.
void FrmCsoportok::parameterSzerkeszt(bool be) {
    fraJutalek->setEnabled(be);
    CmdB[4]->setVisible(!be);
    CmdB[5]->setVisible(be);
    CmdB[6]->setVisible(be);
}

// Serves both the clicks and the resume steps of the two stores, which reopen an edit by calling
// it with the index of a Modify button.
void FrmCsoportok::CmdB_Click(int index) {
    switch (index) {
        case 0:
            // New empties the fields, sets kind 1 and inactive, then falls through to the opening
            // of the edit that it shares with Modify. The choice in cmbCsoportok stays as it was.
            txtCsopNev->clear();
            optJutalap[0]->setChecked(true);
            chkAktiv->setChecked(false);
            [[fallthrough]];
        case 1:
            // Must come before setFocus() below, since a disabled widget cannot take the focus.
            frmCsoport->setEnabled(true);
            csoportGombok(true);
            // The button's index, 0 for New or 1 for Modify, is kept because csoportMentes
            // receives it later, when the clicked button is Save.
            CsoportMuvelet = index;
            // her typing from the fields as the change begins
            csoportSzerkeszto_.load(csoportSzerkeszto_.version(), csoportSzerkeszto_.storedBase(),
                                    csoportErtekek());
            txtCsopNev->setFocus();  // the group's first field, for the clerk to type in
            break;
        case 2:
            // Any outcome but Stored leaves by the early return, so the lines that close the edit
            // and fill the list again run only after a successful store.
            guardAction(
                QStringLiteral("Hiba történt a csoport mentése közben."),
                [this] {
                    // another workstation's change of the group since it was read: asked, and on Yes
                    // the group as it stored it, in a change of it with the fields she changed put back
                    if (storeKeepingTyping(
                            csoportSzerkeszto_, mezok_.get(),
                            {.store =
                                 [this] {
                                     // The fields and the version are read when the store step
                                     // runs, not when Save was clicked, so a repeated attempt
                                     // sends what is shown and held at that moment.
                                     csoportMentes(munkamenet().fo(), CsoportMuvelet, valasztottCsoport(),
                                                   txtCsopNev->text(), optJutalap[0]->isChecked(),
                                                   chkAktiv->isChecked(), csoportSzerkeszto_.version(),
                                                   csoportSzerkeszto_.storedBase());
                                 },
                             .reload =
                                 [this] {
                                     // The edit is closed before the fresh read, and resume opens
                                     // it again through the Modify branch. That branch takes the
                                     // newly read fields as the starting point, so only the typing
                                     // put back afterwards counts as changed.
                                     frmCsoport->setEnabled(false);
                                     csoportGombok(false);
                                     CsoportMuvelet = Megsem;
                                     // Called directly because the combo's index has not changed
                                     // and its signal would not fire.
                                     cmbCsoportok_Click();
                                     return !csoportSzerkeszto_.isNew();
                                 },
                             .resume = [this] { CmdB_Click(Modosit); },
                             .values = [this] { return csoportErtekek(); },
                             .put = [this](const EditValues& kept) { csoportErtekekBe(kept); }},
                            caption(), this) != StoreOutcome::Stored)
                        return;
                    frmCsoport->setEnabled(false);
                    csoportGombok(false);
                    CsoportMuvelet = Mentve;
                    // The name or the active mark may have changed, so the list itself is read
                    // again; restoring the choice then also loads the group's new version.
                    Form_Load();
                },
                caption());
            break;
        case 3:
            // Nothing is read back here, so the fields may still show unsaved typing. Modify is
            // therefore unavailable until a group is loaded, and it must be hidden after
            // csoportGombok(false), which shows it.
            frmCsoport->setEnabled(false);
            csoportGombok(false);
            CmdB[1]->hide();
            CsoportMuvelet = Megsem;
            break;
        case 4:
            parameterSzerkeszt(true);
            // her typing from the parameters as their change begins
            parameterSzerkeszto_.load(parameterSzerkeszto_.version(), parameterSzerkeszto_.storedBase(),
                                      parameterErtekek());
            break;
        case 5:
            // Unlike the group's Cancel, this reads the group again, which puts the stored
            // parameters back over the typing before the frame is closed.
            cmbCsoportok_Click();
            parameterSzerkeszt(false);
            break;
        case 6:
            guardAction(
                QStringLiteral("Hiba történt a jutalékparaméterek mentése közben."),
                [this] {
                    // another workstation's change of the group since it was read: asked, and on Yes
                    // the parameters as it stored them, in a change of them with the fields she
                    // changed put back
                    if (storeKeepingTyping(
                            parameterSzerkeszto_, parameterMezok_.get(),
                            {.store =
                                 [this] {
                                     // Takes the parameters through the editor's over() together
                                     // with the base read earlier, whereas the group's store
                                     // passes its version as a separate argument.
                                     csoportParameterMentes(munkamenet().fo(), valasztottCsoport(),
                                                            parameterSzerkeszto_.over(parameterek()),
                                                            parameterSzerkeszto_.storedBase());
                                 },
                             .reload =
                                 [this] {
                                     // Works as the group's reload does: close, read, then report
                                     // whether a record is held. Button 4 reopens the edit from
                                     // the values just read.
                                     parameterSzerkeszt(false);
                                     cmbCsoportok_Click();
                                     return !parameterSzerkeszto_.isNew();
                                 },
                             .resume = [this] { CmdB_Click(4); },
                             .values = [this] { return parameterErtekek(); },
                             .put = [this](const EditValues& kept) { parameterErtekekBe(kept); }},
                            caption(), this) != StoreOutcome::Stored)
                        return;
                    parameterSzerkeszt(false);
                    // the group as stored: its version and values for the next store of either part
                    cmbCsoportok_Click();
                },
                caption());
            break;
        default:
            break;
    }
}

// Shows the fields the given table kind asks for. The button must already be checked, because the
// explanation depends on the buttons and not on index. Hiding a field does not empty it, so its
// text still takes part in parameterek().
void FrmCsoportok::JTábla_Click(int index) {
    const QList<QWidget*> parameterek{lblKötési,    lblFenntartási, txtKotesiRegi, txtKotesiUj,
                                      txtFenntRegi, txtFenntUj,     lblUjErvTol,   lblUjErv1,
                                      lblUjErv2,    txtUjErvTol,    lblRégi,       lblUj};
    // Starting from all hidden means a branch only has to name what it shows. Kind 0 shows four of
    // the twelve widgets, the two labels and the two old rates; kinds 1, 2, 6 and 7 show all
    // twelve. An index outside these leaves them hidden.
    for (QWidget* w : parameterek) w->hide();
    // Kind 1 replaces these two captions, so they are reset on every call; otherwise its wording
    // would stay after a switch to another kind.
    lblKötési->setText(QStringLiteral("Kötési"));
    lblFenntartási->setText(QStringLiteral("Fenntarási"));
    if (index == 0) {
        // The casts give the list one element type; labels and line edits mixed in braces would
        // not compile.
        for (QWidget* w : {static_cast<QWidget*>(lblKötési), static_cast<QWidget*>(lblFenntartási),
                           static_cast<QWidget*>(txtKotesiRegi), static_cast<QWidget*>(txtFenntRegi)})
            w->show();
    } else if (index == 1 || index == 2 || index == 6 || index == 7) {
        for (QWidget* w : parameterek) w->show();
        if (index == 1) {
            lblKötési->setText(QStringLiteral("Életbiztosítás"));
            lblFenntartási->setText(QStringLiteral("Egyéb módozatok"));
        }
    }
    Label33->clear();
    Label33->hide();
    if (JTábla[6]->isChecked()) {
        Label33->setText(magyarazatA());
        Label33->show();
    }
    if (JTábla[7]->isChecked()) {
        Label33->setText(magyarazatB());
        Label33->show();
    }
}

// Calls the free function whose name differs only in its first letter. It reads from the database
// without a guard of its own, so callers run it inside guardAction.
void FrmCsoportok::CsoportJutalekRacsTolt() {
    csoportJutalekRacsTolt(*grdJutSzazalekok, csoportJutalekok(munkamenet().fo(), valasztottCsoport()));
}

void FrmCsoportok::cmbRogzites_Click() {
    guardAction(
        QStringLiteral("Hiba történt a jutalékkulcsok rögzítése közben."),
        [this] {
            // Collects the boxes as typed; csoportJutalekRogzites answers with a message and the
            // field concerned when it does not accept them.
            CsoportJutUjSor s;
            s.csoport = valasztottCsoport();
            if (cmbFoBiztositok->currentIndex() >= 0) s.foBiztosito = cmbFoBiztositok->currentData();
            s.ervTol = txtErvTol->text();
            s.cascoJut = txtCascoJut->text();
            s.cascFennt = txtCascFennt->text();
            s.gfbJut = txtGFBjut->text();
            s.gfbFennt = txtGFBfennt->text();
            s.lakJut = txtLAKjut->text();
            s.lakFennt = txtLAKfennt->text();
            s.befolyt = chkBefolyt->isChecked();
            s.jutalekAlapBefolyt = ChkJutalékAlap->isChecked();
            CsoportJutMentes m;
            // storeOrOfferReload gives false whether or not the clerk agrees to a reload; this
            // flag tells the two apart. The reading itself waits until the call has returned.
            bool ujraOlvas = false;
            // A new set is no stored record she changes: nothing of it is merged with what another
            // workstation stored. Refused (a set or the group stored since the list was read), she is
            // told, and Yes reads the group and its sets again while the boxes keep what she typed:
            // she sees what the other stored (a set of the same insurer hers would end) before she
            // records hers again.
            if (!storeOrOfferReload(
                    [&] {
                        m = csoportJutalekRogzites(munkamenet().fo(), {s, csoportVerzio_});
                    },
                    [&] { ujraOlvas = true; }, caption())) {
                // Also renews csoportVerzio_, which the next attempt is stored over; with the old
                // version it would be refused again.
                if (ujraOlvas) cmbCsoportok_Click();
                return;
            }
            // A refusal of the input, as opposed to a conflict: the message is shown and the focus
            // goes to the field named. For a percentage that is txtCascoJut, the first of the rate
            // boxes.
            if (!m.rendben()) {
                showMessage(m.uzenet, caption(), Icon::Critical);
                if (m.mezo == CsoportJutMezo::FoBiztosito) focusField(cmbFoBiztositok);
                if (m.mezo == CsoportJutMezo::ErvTol) focusField(txtErvTol);
                if (m.mezo == CsoportJutMezo::Szazalek) focusField(txtCascoJut);
                return;
            }
            // Keeps the version in step, so that a second set can be recorded without choosing the
            // group again. If 7 was read and the store reports 8, the next set goes over 8; a
            // negative value reports no version and leaves 7 in place.
            if (m.csoportVerzio >= 0) csoportVerzio_ = m.csoportVerzio;
            // Only the grid is read again. The boxes keep their contents, so a similar set for
            // another insurer can be recorded from them.
            CsoportJutalekRacsTolt();
        },
        caption());
}

}  // namespace kelvora::commission::structures
