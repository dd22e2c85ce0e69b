/*
 * Edits the users, their passwords and the groups with their rights, one edit at a time. A button
 * in CmdB_Click enters an editing state, AllapotAlkalmaz fits the controls to it, and save or
 * cancel leads back to browsing. users_ and groups_ hold the rows as last read, and userRow_ and
 * groupRow_ are positions in them, so each reload sets the position anew. Three record editors
 * keep what was loaded, so that a save can notice another workstation's store and keep the user's
 * typing.
 */
#include "admin/grantwindow.h"

#include "admin/grantfields.h"
#include "admin/grantrules.h"
#include "common/rules/actionguard.h"
#include "common/rules/changedrecord.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "db/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvora::admin {

namespace {

constexpr qint16 kEnterKey = 13;
// The shift value is compared for equality, so a further modifier that alters it keeps the search
// from starting.
constexpr qint16 kCtrlOnly = 2;
const QString kWork = QStringLiteral("A felhasználói jogosultságok kezelése");
// The key of a right of the rights tree in the group editor, each right a field of its own (1 ticked,
// 0 not): a grant she ticked is kept beside the one another workstation ticked.
QString grantKey(const QString& code) {
    // The code 410101 gives the key TrvW(410101). JogFaToltes, groupValues and putGroupValues must
    // all build their keys here, or a right would not be found again.
    return QStringLiteral("TrvW(%1)").arg(code);
}

// Adding the content to the layout makes it a child of the box, which then owns it.
QGroupBox* titled(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* l = new QVBoxLayout(box);
    l->addWidget(content);
    return box;
}

// Made without a parent; the layout that takes the tree later gives it its owner.
QTreeWidget* makeTree(const QString& name, const QString& tag) {
    auto* t = new QTreeWidget;
    setControlName(t, name);
    setTag(t, tag);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    return t;
}

}  // namespace

// The password and group editors are limited to the controls named here, and JogFaToltes replaces
// the group editor once the rights are known. build must run before Form_Load, which writes into
// the controls that build creates.
FrmGrant::FrmGrant(QWidget* parent)
    : QWidget(parent),
      userEditor_(grantFields()),
      passwordEditor_(grantFields(), {QStringLiteral("TxtJelszó1"), QStringLiteral("TxtJelszó2")}),
      groupEditor_(grantFields(), {QStringLiteral("TxtCsoportnév")}) {
    setObjectName(QStringLiteral("FrmGrant"));
    setWindowTitle(QStringLiteral("Felhasználói jogosultságok"));
    // Filled from 1, so that a picture number serves as the index unchanged.
    for (int i = 1; i <= 8; ++i)
        pictures_[size_t(i)] = QIcon(installPath(QStringLiteral("icons/rights/jog%1.xpm").arg(i)));
    build();
    guardAction(kWork, [this] { Form_Load(); });
    // Escape closes the window while nothing is being edited and does nothing during an edit; an
    // edit is not lost unasked when the window is closed otherwise
    escBezarja(
        this, [this] { return state_ > kBrowsing; }, EscMentetlen::Semmi);
    openAtContentSize(this);
}

FrmGrant::~FrmGrant() = default;

QLineEdit* FrmGrant::line(const char* key) const {
    return form_->as<QLineEdit>(QString::fromUtf8(key));
}

// FieldForm makes the controls of the field table first, and the layouts below place them. The
// signals are connected before any data arrive, so the loads have to silence them: a negative
// state_ stops userRowChanged, and applyingRule_ stops checkRule.
void FrmGrant::build() {
    form_ = std::make_unique<FieldForm>(this, grantFields());
    FieldForm& f = *form_;
    FGSped = f.as<Racs>(QStringLiteral("FGSped"));
    FGSped->setCols(5);
    const int widths[] = {1500, 1000, 1500, 1500, 2800};
    for (int c = 0; c < 5; ++c) FGSped->setColWidthTwips(c, widths[c]);
    FGSped->setSelectionMode(Racs::SoronkentiKijeloles);
    connect(FGSped, &Racs::rowColChange, this, [this] { userRowChanged(); });
    Kiválasztott = f.as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
    ctrlEnterKeresesJelol(*Kiválasztott);
    connect(Kiválasztott, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        if (key == kEnterKey && shift == kCtrlOnly)
            guardAction(QStringLiteral("Az üzletkötők keresése"), [this] { searchAgents(); });
    });
    CmbJogosultság = f.as<QComboBox>(QStringLiteral("CmbJogosultság"));
    line("TxtAzon")->setReadOnly(true);
    for (const char* pw : {"TxtJelszó1", "TxtJelszó2"}) line(pw)->setEchoMode(QLineEdit::Password);
    // Three positions for three values: FelhasznaloMutat shows 1 as ticked, 2 as partly ticked and
    // the rest as unticked.
    f.as<QCheckBox>(QStringLiteral("CsakSaját"))->setTristate(true);
    for (int i = 0; i < kGrantButtons; ++i) {
        CmdB[size_t(i)] = f.as<QPushButton>(fieldKey("CmdB", i));
        // The index is captured by value, so each button reports its own place in the array.
        connect(CmdB[size_t(i)], &QPushButton::clicked, this, [this, i] {
            guardAction(
                kWork, [this, i] { CmdB_Click(i); }, windowTitle());
        });
    }

    // "OK" answers Enter, except while the agent picker has the focus (Ctrl+Enter searches there).
    for (QPushButton* b : CmdB) b->setAutoDefault(false);
    CmdB[kBtnOk]->setDefault(true);
    // The application outlives the window; naming this as the context ends the connection when the
    // window goes.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // isAncestorOf covers an inner widget of the picker that holds the focus in its place.
        // When the application loses the focus, now is null and OK is the default.
        CmdB[kBtnOk]->setDefault(!(now && (now == Kiválasztott || Kiválasztott->isAncestorOf(now))));
    });

    // The users' tab: the list above, the user's data and the password below it.
    auto* users = new QWidget;
    auto* uv = new QVBoxLayout(users);
    uv->addWidget(titled(QStringLiteral("Felhasználói lista"), FGSped), 1);
    auto* below = new QHBoxLayout;
    auto* data = new QWidget;
    auto* dataGrid = new QGridLayout(data);
    f.layOutCells(dataGrid, 0, QStringLiteral("Felhasználó adatai"));
    auto* userButtons = new QHBoxLayout;
    userButtons->addStretch();
    userButtons->addWidget(CmdB[kBtnNewUser]);
    userButtons->addWidget(CmdB[kBtnChangeUser]);
    // Row 8 follows the rows 0 to 7 that the field table gives this group.
    dataGrid->addLayout(userButtons, 8, 0, 1, 3);
    below->addWidget(titled(QStringLiteral("Felhasználó adatai"), data), 2);
    below->addWidget(
        titled(QStringLiteral("Jelszó módosítás"), f.group(0, QStringLiteral("Jelszó módosítás"))), 1,
        Qt::AlignTop);
    uv->addLayout(below);

    // The groups' tab: the groups and the group's data at the left, the rights tree at the right.
    TrVwCsop = makeTree(QStringLiteral("TrVwCsop"), QStringLiteral("<0>"));
    connect(TrVwCsop, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        guardAction(
            kWork, [this, item] { groupClicked(item); }, windowTitle());
    });
    TrvW = makeTree(QStringLiteral("TrvW"), QStringLiteral("<0><2><3><4>"));
    TrvW->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position of the click is not used: tickBranch works on the tree's current item, and a
    // held Ctrl turns ticking into unticking.
    connect(TrvW, &QTreeWidget::customContextMenuRequested, this,
            [this] { tickBranch(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    connect(TrvW, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { checkRule(item); });
    // A right that is not ticked folds again as soon as it is opened, in step with checkRule,
    // which folds a right when its tick goes.
    connect(TrvW, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (item->checkState(0) != Qt::Checked) item->setExpanded(false);
    });
    auto* groups = new QWidget;
    auto* gh = new QHBoxLayout(groups);
    auto* left = new QVBoxLayout;
    left->addWidget(titled(QStringLiteral("Felhasználói csoportok"), TrVwCsop), 1);
    left->addWidget(titled(QStringLiteral("Csoport adatok"), f.group(1, QStringLiteral("Csoport adatok"))));
    gh->addLayout(left, 1);
    // The rights tree with the branch buttons: ticking a right grants that right alone.
    auto* rightsBox = new QVBoxLayout;
    rightsBox->addWidget(TrvW, 1);
    lblAg = new QLabel(
        QStringLiteral("Egy jog bejelölése csak azt az egy jogot adja meg, az alatta lévőket nem. Egy menü "
                       "minden jogához jelölje ki a menüt, és nyomja meg az „Ág bejelölése” gombot (ugyanezt "
                       "teszi a jobb egérgomb; Ctrl + jobb egérgomb: az ág törlése)."));
    setControlName(lblAg, QStringLiteral("lblAg"));
    lblAg->setWordWrap(true);
    rightsBox->addWidget(lblAg);
    auto* branchRow = new QHBoxLayout;
    cmdAgBejeloles = new QPushButton(QStringLiteral("Ág bejelölése"));
    setControlName(cmdAgBejeloles, QStringLiteral("cmdAgBejeloles"));
    cmdAgTorles = new QPushButton(QStringLiteral("Ág törlése"));
    setControlName(cmdAgTorles, QStringLiteral("cmdAgTorles"));
    for (QPushButton* b : {cmdAgBejeloles, cmdAgTorles}) {
        b->setAutoDefault(false);
        branchRow->addWidget(b);
    }
    branchRow->addStretch();
    rightsBox->addLayout(branchRow);
    connect(cmdAgBejeloles, &QPushButton::clicked, this, [this] { tickBranch(false); });
    connect(cmdAgTorles, &QPushButton::clicked, this, [this] { tickBranch(true); });
    gh->addLayout(rightsBox, 2);

    SSTab = new QTabWidget;
    setControlName(SSTab, QStringLiteral("SSTab"));
    SSTab->addTab(users, QStringLiteral("Felhasználók"));
    SSTab->addTab(groups, QStringLiteral("Csoportok"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(SSTab, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CmdB[kBtnOk]);
    bottom->addWidget(CmdB[kBtnCancel]);
    main->addLayout(bottom);
}

// kLoading lasts through all the loads, so that the grid's row changes are not taken for the
// user's. The rights tree must stand before CsoportJogokToltes can tick the current group's grants
// in it. AllapotAlkalmaz comes last because it depends on the final state and on whether the lists
// are empty.
void FrmGrant::Form_Load() {
    state_ = kLoading;
    FelhasznaloListaToltes();
    // the group list first: the user's data show the user's own group from it
    CsoportFaToltes();
    FelhasznaloMutat();
    CsoportNevMutat();
    JogFaToltes();
    CsoportJogokToltes();
    state_ = kBrowsing;
    AllapotAlkalmaz();
}

// Null when the list is empty or no user row is current. The pointer leads into users_, so it must
// not be kept across FelhasznaloListaToltes, which replaces the list.
const UserRow* FrmGrant::currentUser() const {
    return userRow_ >= 0 && userRow_ < users_.size() ? &users_[userRow_].record : nullptr;
}

// As with the user, the pointer leads into groups_ and ends with the next CsoportFaToltes.
const GroupRow* FrmGrant::currentGroup() const {
    return groupRow_ >= 0 && groupRow_ < groups_.size() ? &groups_[groupRow_].record : nullptr;
}

// Puts back the state it found instead of going to browsing, because Form_Load and afterSave call
// it in the middle of a longer load and need kLoading to last.
void FrmGrant::FelhasznaloListaToltes() {
    const int was = state_;
    state_ = kLoading;  // row changes while the grid fills are not the user's
    db::Connection& fo = munkamenet().fo();
    users_ = loadUsers(fo);
    QHash<int, QString> groupNames;
    for (const auto& g : loadGroups(fo)) groupNames.insert(g.record.number, g.record.name);
    {
        // The braces end the bulk update before the current row is set below.
        Racs::BulkUpdate bulk(*FGSped);
        // Row 0 holds the headings, so users_[0] stands in grid row 1; userRowChanged takes the 1
        // off again.
        FGSped->setRows(1 + int(users_.size()));
        for (int r = 0; r < users_.size(); ++r) {
            const UserRow& u = users_[r].record;
            // A user holds the group's number with the opposite sign: group 3 is looked up as -3.
            // A number without a group is shown as it is.
            const QString group = groupNames.value(-u.group, QString::number(u.group));
            const QStringList cells = {u.nev, QString::number(u.ukkod), group, u.emailNev, u.emailCim};
            for (int c = 0; c < cells.size(); ++c) FGSped->setTextMatrix(r + 1, c, cells[c]);
        }
    }
    userRow_ = users_.isEmpty() ? -1 : 0;
    if (!users_.isEmpty()) FGSped->setRow(1);
    state_ = was;
}

// Fills the fields from the current user, or blanks them when new_ is set or nobody is current. At
// the end it takes shown_, against which a save tells typed fields from untouched ones, so it has
// to run before the user starts typing.
void FrmGrant::FelhasznaloMutat() {
    FieldForm& f = *form_;
    const UserRow* u = new_ ? nullptr : currentUser();
    auto* csakSajat = f.as<QCheckBox>(QStringLiteral("CsakSaját"));
    auto* lista = f.as<QComboBox>(QStringLiteral("cmbCsakSajat"));
    if (!u) {
        lista->setCurrentIndex(0);
        for (const char* key : {"TxtAzon", "TxtNév", "TxtEmailNév", "TxtEmailcím"}) line(key)->clear();
        CmbJogosultság->setCurrentIndex(-1);
        csakSajat->setCheckState(Qt::Unchecked);
        f.as<QCheckBox>(QStringLiteral("CTarifa"))->setChecked(false);
    } else {
        line("TxtAzon")->setText(u->nev);
        line("TxtNév")->setText(u->login);
        // A group missing from the combo gives index -1, an empty choice, and userSaveRefusal then
        // asks for a group before the user edit can be saved.
        CmbJogosultság->setCurrentIndex(CmbJogosultság->findData(u->group));
        line("TxtEmailNév")->setText(u->emailNev);
        line("TxtEmailcím")->setText(u->emailCim);
        csakSajat->setCheckState(u->csakSajat == 1   ? Qt::Checked
                                 : u->csakSajat == 2 ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
        // A value outside 0 to 2 selects nothing. A stored 5 gives index -1, which fieldsOnScreen
        // reads as 0 both for shown_ and at the save, so the untouched field does not look typed
        // in.
        lista->setCurrentIndex(u->csakSajat >= 0 && u->csakSajat <= 2 ? u->csakSajat : -1);
        f.as<QCheckBox>(QStringLiteral("CTarifa"))->setChecked(u->ctarifa != 0);
    }
    line("TxtJelszó1")->clear();
    line("TxtJelszó2")->clear();
    shown_ = fieldsOnScreen();
    // the user as listed: its version, its stored values and its fields as shown
    if (u)
        userEditor_.load(users_[userRow_].version, u->stored, editorValues(userEditor_, *form_));
    else
        userEditor_.clear();
}

// Serves both as the picture of what was shown and as what was typed, so both sides of the
// comparison go through the same conversions. No group chosen is read as 0.
UserFields FrmGrant::fieldsOnScreen() const {
    FieldForm& f = *form_;
    UserFields u;
    u.login = line("TxtNév")->text();
    u.group = CmbJogosultság->currentIndex() >= 0 ? CmbJogosultság->currentData().toInt() : 0;
    u.csakSajat = std::max(0, f.as<QComboBox>(QStringLiteral("cmbCsakSajat"))->currentIndex());
    u.ctarifa = f.as<QCheckBox>(QStringLiteral("CTarifa"))->isChecked() ? 1 : 0;
    u.emailNev = line("TxtEmailNév")->text();
    u.emailCim = line("TxtEmailcím")->text();
    return u;
}

// The general rule for tags, state and rights runs first; the lines after it correct its result
// and would be overwritten if they came earlier.
void FrmGrant::AllapotAlkalmaz() {
    VezerloJogAlkalmaz(this, state_);
    if (groups_.isEmpty())
        for (int i : {kBtnChangeGroup, kBtnNewSubgroup, kBtnDeleteGroup}) CmdB[size_t(i)]->setEnabled(false);
    if (users_.isEmpty())
        for (int i : {kBtnChangeUser, kBtnNewPassword}) CmdB[size_t(i)]->setEnabled(false);
    // For a new user the agent picker takes the place of the name field; the field table puts both
    // in row 0 of the same group.
    const bool picking = state_ == kUserEdit && new_;
    Kiválasztott->setVisible(picking);
    line("TxtAzon")->setVisible(!picking);
    // The tag of the password fields names the password edit alone, but a new user is entered in
    // state 1 and needs a password as well.
    if (picking)
        for (const char* pw : {"TxtJelszó1", "TxtJelszó2"}) line(pw)->setEnabled(true);
    setTicking(state_ == kGroupEdit || state_ == kNewGroup);
}

// Fills the combo and the tree from one list in one order, so a position in groups_ is also the
// position of the tree's top-level item; selectGroup relies on that. The current group goes back
// to the first one, and a caller that wants another selects it afterwards.
void FrmGrant::CsoportFaToltes() {
    groups_ = loadGroups(munkamenet().fo());
    {
        // the refill keeps the group chosen and never falls back to the first one
        const QVariant chosen = CmbJogosultság->currentData();
        const QSignalBlocker quiet(CmbJogosultság);
        CmbJogosultság->clear();
        // each group by the number a user of it holds (the group row's number without its sign)
        for (const auto& g : groups_) CmbJogosultság->addItem(g.record.name, -g.record.number);
        CmbJogosultság->setCurrentIndex(chosen.isValid() ? CmbJogosultság->findData(chosen) : -1);
    }
    TrVwCsop->clear();
    for (const auto& listed : groups_) {
        const GroupRow& g = listed.record;
        auto* node = new QTreeWidgetItem(TrVwCsop, {g.name});
        // The group numbered -3 gets the key M3, while the tag keeps -3, which groupClicked
        // compares with the numbers in groups_.
        node->setData(0, kNodeKeyRole, QStringLiteral("M%1").arg(-g.number));
        node->setData(0, kGroupTagRole, g.number);
        node->setExpanded(true);
    }
    groupRow_ = groups_.isEmpty() ? -1 : 0;
    if (TrVwCsop->topLevelItemCount() > 0) TrVwCsop->setCurrentItem(TrVwCsop->topLevelItem(0));
}

// A new group starts with an empty name although another group is still the current one.
void FrmGrant::CsoportNevMutat() {
    const GroupRow* g = currentGroup();
    line("TxtCsoportnév")->setText(g && state_ != kNewGroup ? g->name : QString());
}

// Builds the rights tree in the order of the catalogue. A parent's item is looked up in nodes by
// its index, so the parent has to come before its children. applyingRule_ is on during the fill
// because setting texts, data and ticks raises itemChanged, which would call checkRule on
// half-built items.
void FrmGrant::JogFaToltes() {
    applyingRule_ = true;
    TrvW->clear();
    // Emptied together with the tree, whose clear deletes the items that both lists point to.
    rightsNodes_.clear();
    rightsOrder_.clear();
    const QList<CatalogueEntry> entries = loadCatalogue(munkamenet().fo());
    const QVector<int> parents = treeParents(entries);
    QVector<QTreeWidgetItem*> nodes(entries.size(), nullptr);
    for (int i = 0; i < entries.size(); ++i) {
        // This test must come first, since below it a negative parent makes a top-level right.
        if (parents[i] == kLeftOut) continue;
        const CatalogueEntry& e = entries[i];
        QTreeWidgetItem* node =
            parents[i] < 0 ? new QTreeWidgetItem(TrvW) : new QTreeWidgetItem(nodes[parents[i]]);
        node->setText(0, e.nyelv1);
        node->setData(0, kNodeKeyRole, QStringLiteral("M") + e.azon);
        const int picture = treePicture(e.tipus, false);
        node->setData(0, kNodePictureRole, picture);
        node->setIcon(0, pictures_[size_t(picture)]);
        node->setCheckState(0, Qt::Unchecked);
        nodes[i] = node;
        rightsNodes_.insert(e.azon, node);
        rightsOrder_ << node;
    }
    applyingRule_ = false;
    // the group editor keeps the group's name and each right of the tree
    QStringList keys{QStringLiteral("TxtCsoportnév")};
    // mid(1) takes off the leading M, so the node key M410101 gives the field TrvW(410101).
    for (QTreeWidgetItem* node : std::as_const(rightsOrder_))
        keys << grantKey(node->data(0, kNodeKeyRole).toString().mid(1));
    // The editor's fields depend on the catalogue, so it is made anew with each load of the tree
    // and loses what it had loaded.
    groupEditor_ = RecordEditor(grantFields(), keys);
}

// Null for a code that the tree does not show.
QTreeWidgetItem* FrmGrant::rightsNode(const QString& code) const {
    return rightsNodes_.value(code);
}

// Changing an item's flags raises itemChanged too, so checkRule is silenced meanwhile. The earlier
// value of applyingRule_ is put back, not simply false, so that a caller which had silenced it
// stays silenced.
void FrmGrant::setTicking(bool allowed) {
    for (QPushButton* b : {cmdAgBejeloles, cmdAgTorles})
        if (b) b->setEnabled(allowed);
    const bool was = applyingRule_;
    applyingRule_ = true;
    for (QTreeWidgetItem* node : rightsOrder_) {
        Qt::ItemFlags flags = node->flags();
        flags.setFlag(Qt::ItemIsUserCheckable, allowed);
        if (flags != node->flags()) node->setFlags(flags);
    }
    applyingRule_ = was;
}

// Keeps a right's picture in step with its tick. The pictures go in pairs, the odd one ticked and
// the even one after it unticked: ticking turns 4 into 3, and unticking turns 3 into 4 and folds
// the branch. The changes made here raise itemChanged again, and applyingRule_ stops that second
// call at once.
void FrmGrant::checkRule(QTreeWidgetItem* node) {
    if (applyingRule_ || !node) return;
    applyingRule_ = true;
    int picture = node->data(0, kNodePictureRole).toInt();
    const bool ticked = node->checkState(0) == Qt::Checked;
    if (ticked && picture % 2 == 0) --picture;
    if (!ticked && picture % 2 == 1) {
        ++picture;
        node->setExpanded(false);
    }
    node->setData(0, kNodePictureRole, picture);
    // A number outside the loaded pictures is not used as an index, and the item keeps its icon.
    if (picture >= 1 && picture <= 8) node->setIcon(0, pictures_[size_t(picture)]);
    applyingRule_ = false;
}

// Each change passes through itemChanged to checkRule, which sets the unticked picture and folds
// the item, so applyingRule_ must be off when this is called.
void FrmGrant::untickAll() {
    for (QTreeWidgetItem* node : rightsOrder_)
        if (node->checkState(0) != Qt::Unchecked) node->setCheckState(0, Qt::Unchecked);
}

// Shows the stored grants of the current group. All ticks are removed first, as otherwise those of
// the group shown before would stay beside the new ones.
void FrmGrant::CsoportJogokToltes() {
    setTicking(state_ == kGroupEdit || state_ == kNewGroup);
    const GroupRow* g = currentGroup();
    untickAll();
    for (const QString& stored : loadGrants(munkamenet().fo(), g ? g->number : -1)) {
        // M410101 becomes 410101, and a code stored without the M is only stripped of surrounding
        // blanks. A code that the tree lacks is passed over.
        const QString code = stored.startsWith(QLatin1Char('M')) ? stored.mid(1) : stored.trimmed();
        if (QTreeWidgetItem* node = rightsNodes_.value(code)) node->setCheckState(0, Qt::Checked);
    }
}

// Lists each ticked right by itself, in the order of the tree: a ticked menu does not bring its
// unticked rights along, nor a ticked right its menu.
QStringList FrmGrant::tickedCodes() const {
    QStringList codes;
    for (QTreeWidgetItem* node : rightsOrder_)
        if (node->checkState(0) == Qt::Checked) codes << node->data(0, kNodeKeyRole).toString().mid(1);
    return codes;
}

// The state is tested here because the tree's context menu request calls this outside the group
// edits too, when the two branch buttons are disabled.
void FrmGrant::tickBranch(bool untick) {
    if (state_ != kGroupEdit && state_ != kNewGroup) return;
    QTreeWidgetItem* top = TrvW->currentItem();
    if (!top) return;
    const Qt::CheckState to = untick ? Qt::Unchecked : Qt::Checked;
    // Walks the branch level by level without recursion: a node is taken from the front and its
    // children join the end, until none is waiting. The current item itself belongs to the branch.
    QList<QTreeWidgetItem*> pending{top};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* node = pending.takeFirst();
        node->setCheckState(0, to);
        for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
    }
}

// A negative state means that a load is moving the row. Grid row 1 is the user at index 0; the
// heading row gives -1 and so no current user.
void FrmGrant::userRowChanged() {
    if (state_ < 0) return;
    const int row = FGSped->row() - 1;
    userRow_ = row >= 0 && row < users_.size() ? row : -1;
    FelhasznaloMutat();
    AllapotAlkalmaz();
}

// Clicks count only while browsing, so the group under edit cannot be exchanged for another. The
// group is found by the number in the item's tag.
void FrmGrant::groupClicked(QTreeWidgetItem* item) {
    if (state_ != kBrowsing || !item) return;
    const int number = item->data(0, kGroupTagRole).toInt();
    for (int i = 0; i < groups_.size(); ++i)
        if (groups_[i].record.number == number) {
            groupRow_ = i;
            CsoportJogokToltes();
            CsoportNevMutat();
            return;
        }
}

// An edit button sets the state before anything that reads it, and sets the focus last, because a
// disabled field cannot take it.
void FrmGrant::CmdB_Click(int index) {
    switch (index) {
        case kBtnNewPassword:
            if (!currentUser()) return;
            state_ = kPasswordEdit;
            // new_ makes FelhasznaloMutat blank the user fields, while userRow_ still names the
            // user whose password is changed. Code that means a new user must therefore look at
            // the state as well.
            new_ = true;
            AllapotAlkalmaz();
            FelhasznaloMutat();
            // Loaded after the fields were blanked, so the two empty passwords are what later
            // typing is compared with.
            passwordEditor_.load(users_[userRow_].version, {}, editorValues(passwordEditor_, *form_));
            line("TxtJelszó1")->setFocus();
            return;
        case kBtnChangeUser:
            if (!currentUser()) return;
            state_ = kUserEdit;
            AllapotAlkalmaz();
            line("TxtNév")->setFocus();
            return;
        case kBtnNewUser:
            state_ = kUserEdit;
            new_ = true;
            FelhasznaloMutat();
            Kiválasztott->clear();
            Kiválasztott->setText(QString());
            AllapotAlkalmaz();
            line("TxtNév")->setFocus();
            return;
        case kBtnOk:
            save();
            return;
        case kBtnCancel:
            cancel();
            return;
        case kBtnNewGroup:
        case kBtnNewSubgroup:
            startNewGroup(index == kBtnNewSubgroup);
            return;
        case kBtnChangeGroup:
            if (!currentGroup()) return;
            state_ = kGroupEdit;
            // The state is set before this call because ticking is allowed by it, and the grants
            // are ticked before groupEditor_ takes its starting values from the tree.
            CsoportJogokToltes();
            AllapotAlkalmaz();
            // the group as read: its version and its name and grants as shown
            groupEditor_.load(groups_[groupRow_].version, {}, groupValues());
            line("TxtCsoportnév")->setFocus();
            return;
        case kBtnDeleteGroup:
            deleteCurrentGroup();
            return;
        default:
            return;
    }
}

// A subgroup differs in starting from the current group's ticks and in the rights code of its
// save; saveGroupEdit stores both kinds the same way.
void FrmGrant::startNewGroup(bool subgroup) {
    if (subgroup && !currentGroup()) return;
    state_ = kNewGroup;
    // A new group has no stored version, so whatever an earlier edit loaded is dropped.
    groupEditor_.clear();
    subgroup_ = subgroup;
    if (subgroup) {
        CsoportJogokToltes();  // the new group starts from the current group's grants
    } else {
        setTicking(true);
        untickAll();
    }
    line("TxtCsoportnév")->clear();
    AllapotAlkalmaz();
    SSTab->setCurrentIndex(1);
    line("TxtCsoportnév")->setFocus();
}

// The right is checked before the question is asked, and the group goes only after a Yes.
// deleteGroup answers false while users still belong to the group, and then nothing is reloaded.
void FrmGrant::deleteCurrentGroup() {
    const GroupRow* g = currentGroup();
    if (!g) return;
    if (!UserRights::munkamenetbol().has(QString::fromLatin1(kDeleteGroupCode))) {
        showMessage(noRightMessage(), windowTitle(), Icon::Critical);
        return;
    }
    if (!askYesNo(QStringLiteral("Törli a(z) „%1” csoportot a jogaival együtt?").arg(g->name), windowTitle()))
        return;
    if (!deleteGroup(munkamenet().fo(), g->number)) {
        showMessage(QStringLiteral("A csoport nem törölhető, mert felhasználók tartoznak hozzá!"),
                    windowTitle(), Icon::Critical);
        return;
    }
    const UserRow* u = currentUser();
    // The reload replaces both lists, so g and u are not used after it; the user is found again by
    // number, and the first group becomes current.
    afterSave(std::nullopt, u ? std::optional<int>(u->ukkod) : std::nullopt);
}

// The rights code is worked out from the state and both flags, which afterSave clears, so it comes
// first. A missing right or a failed check leaves the state alone, and the edit stays open with
// what was typed.
void FrmGrant::save() {
    if (state_ < kUserEdit) return;
    const QString code = saveRightsCode(state_, new_, subgroup_);
    if (!code.isEmpty() && !UserRights::munkamenetbol().has(code)) {
        showMessage(noRightMessage(), windowTitle(), Icon::Critical);
        return;
    }
    if (state_ == kUserEdit || state_ == kPasswordEdit) {
        int ukkod = 0;
        if (saveUser(&ukkod)) afterSave(std::nullopt, ukkod);
        return;
    }
    int group = 0;
    // The saved group is selected by its number after the reload, and the current user stays
    // current.
    if (saveGroupEdit(&group))
        afterSave(group, currentUser() ? std::optional<int>(currentUser()->ukkod) : std::nullopt);
}

// Saves a new user, a changed one or a password. The checks on the input come first, then the
// search for the login in the database, then the store. The number is handed back only after a
// successful store.
bool FrmGrant::saveUser(int* savedUkkod) {
    UserSaveInput in;
    in.state = state_;
    in.newFlag = new_;
    in.hasCurrentUser = currentUser() != nullptr;
    in.login = line("TxtNév")->text();
    in.groupChosen = CmbJogosultság->currentIndex() >= 0;
    in.agentChosen = Kiválasztott->listIndex() >= 0;
    in.password1 = line("TxtJelszó1")->text();
    in.password2 = line("TxtJelszó2")->text();
    const auto refuse = [this](const SaveRefusal& r) {
        if (r.clearPasswords) {
            line("TxtJelszó1")->clear();
            line("TxtJelszó2")->clear();
        }
        showMessage(r.message, windowTitle(), Icon::Critical);
        focusField(form_->control(r.focus));
        return false;
    };
    if (const auto r = userSaveRefusal(in)) return refuse(*r);
    db::Connection& fo = munkamenet().fo();
    // new_ is set during a password edit too, so it takes the state as well to know a new user.
    const bool isNew = state_ == kUserEdit && new_;
    // a change stores what was typed over what was shown, and the stored value of every other field
    const auto typed = [&] {
        // Works with the fields, shown_ and the current user as they are at the moment of each
        // call.
        return isNew ? fieldsOnScreen() : keptUnlessChanged(*currentUser(), shown_, fieldsOnScreen());
    };
    // A new user takes the number of the agent chosen in the picker. Otherwise there is a current
    // user, because userSaveRefusal refuses both other cases without one.
    const int ukkod = isNew ? Kiválasztott->value().toInt() : currentUser()->ukkod;
    if (state_ == kUserEdit && loginTaken(fo, typed().login, ukkod))
        return refuse({QStringLiteral("A felhasználónév már foglalt!"), QStringLiteral("TxtNév")});
    if (isNew) {
        insertUser(fo, ukkod, Kiválasztott->text(), typed(), in.password1);
    } else {
        // Kept apart because the reload runs afterSave, which sets state_ to browsing before
        // resume has to know which edit to reopen.
        const int editing = state_;
        RecordEditor& editor = editing == kUserEdit ? userEditor_ : passwordEditor_;
        // another workstation's store of the user since it was shown: asked, and on Yes the user as
        // stored, in a change of it with the fields she changed (the passwords typed) put back
        const StoreOutcome out = storeKeepingTyping(
            editor, form_.get(),
            {.store =
                 [&] {
                     // A copy, so that its stored values can be exchanged for the editor's without
                     // changing the row in users_.
                     UserRow read = *currentUser();
                     if (editing == kUserEdit) {
                         read.stored = userEditor_.storedBase();
                         updateUser(fo, userEditor_.over(read), typed());
                     } else {
                         setUserPassword(fo, passwordEditor_.over(read), line("TxtJelszó1")->text());
                     }
                 },
             .reload =
                 [&] {
                     afterSave(std::nullopt, ukkod);
                     // afterSave falls back to the first user when the number is gone, so the
                     // comparison shows whether this user still exists.
                     return currentUser() && currentUser()->ukkod == ukkod;
                 },
             .resume = [&] { CmdB_Click(editing == kUserEdit ? kBtnChangeUser : kBtnNewPassword); }},
            windowTitle(), this);
        // With false, save leaves out its own afterSave, which would end an edit that has just
        // been reopened.
        if (out != StoreOutcome::Stored) return false;
    }
    line("TxtJelszó1")->clear();
    line("TxtJelszó2")->clear();
    *savedUkkod = ukkod;
    return true;
}

// Stores the name and the complete set of ticked rights, for a changed group over the row as
// loaded and for a new one with no group given.
bool FrmGrant::saveGroupEdit(int* savedGroup) {
    const QString name = line("TxtCsoportnév")->text();
    if (const auto r = groupSaveRefusal(name)) {
        showMessage(r->message, windowTitle());
        focusField(line("TxtCsoportnév"));
        return false;
    }
    const bool changing = state_ == kGroupEdit;
    if (changing && !currentGroup()) return false;
    // Copied before the store, since the reload replaces groups_ and a pointer into it would no
    // longer hold.
    const std::optional<int> number =
        changing ? std::optional<int>(currentGroup()->number) : std::optional<int>();
    // another workstation's store of the group since it was read: asked, and on Yes the group as
    // stored, in a change of it with the name and the grants she changed put back
    const StoreOutcome out = storeKeepingTyping(
        groupEditor_, form_.get(),
        {.store =
             [&] {
                 const std::optional<db::Versioned<GroupRow>> group =
                     changing ? std::optional(groupEditor_.over(*currentGroup())) : std::nullopt;
                 *savedGroup =
                     saveGroup(munkamenet().fo(), group, line("TxtCsoportnév")->text(), tickedCodes());
             },
         .reload =
             [&] {
                 const UserRow* u = currentUser();
                 afterSave(number, u ? std::optional<int>(u->ukkod) : std::nullopt);
                 // When the number is gone, another group is current and the comparison fails. For
                 // a new group the number is empty and equals none, so the answer is false.
                 return currentGroup() && currentGroup()->number == number;
             },
         .resume = [&] { CmdB_Click(kBtnChangeGroup); },
         .values = [&] { return groupValues(); },
         .put = [&](const EditValues& kept) { putGroupValues(kept); }},
        windowTitle(), this);
    return out == StoreOutcome::Stored;
}

// Unticked rights go in as 0 and are not left out, so that a tick taken away shows as a change
// from 1 to 0.
EditValues FrmGrant::groupValues() const {
    EditValues v{{QStringLiteral("TxtCsoportnév"), line("TxtCsoportnév")->text()}};
    for (QTreeWidgetItem* node : rightsOrder_)
        v.insert(grantKey(node->data(0, kNodeKeyRole).toString().mid(1)),
                 node->checkState(0) == Qt::Checked ? 1 : 0);
    return v;
}

// Puts back only the values it is given: with TrvW(410101) alone in the map, that one tick is set
// and the name and the other rights stay as reloaded.
void FrmGrant::putGroupValues(const EditValues& values) {
    if (values.contains(QStringLiteral("TxtCsoportnév")))
        line("TxtCsoportnév")->setText(values.value(QStringLiteral("TxtCsoportnév")).toString());
    for (QTreeWidgetItem* node : rightsOrder_) {
        const QString key = grantKey(node->data(0, kNodeKeyRole).toString().mid(1));
        if (!values.contains(key)) continue;
        const Qt::CheckState to = values.value(key).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        if (node->checkState(0) != to) node->setCheckState(0, to);
    }
}

// Reads users and groups again and returns to browsing on the given ones. new_ must be off before
// FelhasznaloMutat, or the fields would stay blank, and kLoading keeps the row changes away from
// userRowChanged. The groups are loaded before the user is shown, because the user's group is
// looked up in the combo. A user number that is empty or no longer listed leaves the first user
// current. The rights tree is not rebuilt, only ticked anew.
void FrmGrant::afterSave(std::optional<int> group, std::optional<int> ukkod) {
    new_ = false;
    subgroup_ = false;
    state_ = kLoading;
    FelhasznaloListaToltes();
    if (ukkod)
        for (int r = 0; r < users_.size(); ++r)
            if (users_[r].record.ukkod == *ukkod) {
                userRow_ = r;
                break;
            }
    if (userRow_ >= 0) FGSped->setRow(userRow_ + 1);
    CsoportFaToltes();
    FelhasznaloMutat();
    state_ = kBrowsing;
    selectGroup(group);
    AllapotAlkalmaz();
}

// An empty number, or one no longer listed, selects the first group, and an empty list gives -1.
// Setting the current item raises no itemClicked, so the name and the grants are loaded here
// explicitly.
void FrmGrant::selectGroup(std::optional<int> number) {
    groupRow_ = groups_.isEmpty() ? -1 : 0;
    if (number)
        for (int i = 0; i < groups_.size(); ++i)
            if (groups_[i].record.number == *number) groupRow_ = i;
    if (groupRow_ >= 0) TrVwCsop->setCurrentItem(TrVwCsop->topLevelItem(groupRow_));
    CsoportNevMutat();
    CsoportJogokToltes();
}

void FrmGrant::cancel() {
    // Remembers which edit ends, because state_ must be back at browsing before the reloads:
    // ticking is then locked, and an abandoned new group gives way to the name and grants of the
    // current one.
    const int was = state_;
    new_ = false;
    subgroup_ = false;
    state_ = kBrowsing;
    if (was == kUserEdit) {
        // The typing is overwritten from the row in users_, without reading the database again.
        FelhasznaloMutat();
    } else {
        CsoportNevMutat();
        CsoportJogokToltes();
    }
    AllapotAlkalmaz();
}

// Looks for agents without a user by the typed text and completes it with the first hit, leaving
// the added part selected so that further typing replaces it.
void FrmGrant::searchAgents() {
    const Munkamenet& m = munkamenet();
    const bool byName = m.Beallitas1 == 1;
    const db::ResultSet agents =
        agentsWithoutUser(munkamenet().fo(), Kiválasztott->text(), byName, untypedEquals(m.Beallitas4, 1));
    const QVector<QVector<QVariant>> rows = agentPickerRows(agents, byName);
    // Without a hit, the typed text and the picker's earlier rows stay.
    if (rows.isEmpty()) return;
    // Measured before the first row is chosen, since that changes the text. With Mi typed and
    // Minta chosen, the selection starts at 2 and is 3 long.
    const int typed = int(Kiválasztott->text().size());
    Kiválasztott->setRows(rows);
    Kiválasztott->setListIndex(0);
    Kiválasztott->setSelStart(typed);
    Kiválasztott->setSelLength(int(Kiválasztott->text().size()) - typed);
}

}  // namespace kelvora::admin
