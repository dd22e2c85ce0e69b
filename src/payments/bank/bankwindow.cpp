#include "payments/bank/bankwindow.h"

#include "common/procedures/chequemoney.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/paths.h"
#include "payments/bank/bankfields.h"
#include "payments/bank/batches.h"
#include "payments/bank/items.h"
#include "payments/bank/paymentlist.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

namespace {

QString key(const char* control, int index = -1) {
    return fieldKey(control, index);
}

// A frame of the window: a titled box holding the given groups of the field table, one below the
// other.
QGroupBox* frame(FieldForm& form, const QString& title, const char* name, int tab,
                 const QStringList& groups) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromUtf8(name));
    auto* lay = new QVBoxLayout(box);
    for (const QString& g : groups) lay->addWidget(form.group(tab, g));
    return box;
}

// A grid of the window that no field table names (the cheque work's lists).
Racs* namedGrid(const char* name) {
    auto* g = new Racs;
    setControlName(g, QString::fromUtf8(name));
    return g;
}

}  // namespace

void registerBankWindows() {
    WindowRegistry::registerForm(BankWindow::formName(BankWindowKind::Newer),
                                 [] { return new BankWindow(BankWindowKind::Newer); });
    WindowRegistry::registerForm(BankWindow::formName(BankWindowKind::Older),
                                 [] { return new BankWindow(BankWindowKind::Older); });
}

namespace {
struct RegisteredPanel {
    BankWindowKind kind;
    int tab;
    BankWindow::TabPanel make;
};
QVector<RegisteredPanel>& tabPanels() {
    static QVector<RegisteredPanel> panels;
    return panels;
}
}  // namespace

void BankWindow::addTabPanel(BankWindowKind kind, int tab, TabPanel panel) {
    tabPanels().append({kind, tab, std::move(panel)});
}

QString BankWindow::formName(BankWindowKind kind) {
    return kind == BankWindowKind::Newer ? QStringLiteral("frmElsodijakBankiKezelese")
                                         : QStringLiteral("frmBankiOsszevezetes");
}

QString BankWindow::caption(BankWindowKind kind) {
    return kind == BankWindowKind::Newer ? QStringLiteral("Első díjak banki kezelése")
                                         : QStringLiteral("Banki listák feldolgozása");
}

BankWindow::BankWindow(BankWindowKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setObjectName(formName(kind));
    setWindowTitle(caption(kind));
    form_ = std::make_unique<FieldForm>(this, bankFields(kind));
    build();
    wire();
    VezerloJogAlkalmaz(this, 0);
    resize(1200, 800);
    guardAction(
        QStringLiteral("Hiba történt az ablak betöltésekor."), [this] { Form_Load(); }, caption(kind_));
}

BankWindow::~BankWindow() = default;

void BankWindow::build() {
    FieldForm& f = *form_;
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    const QStringList captions = bankTabCaptions(kind_);
    QVector<QWidget*> pages;
    for (const QString& c : captions) {
        auto* page = new QWidget;
        tabs_->addTab(page, c);
        pages << page;
    }

    // Tab 0.
    {
        auto* left = new QVBoxLayout;
        left->addWidget(
            frame(f, QStringLiteral("Banki folyószámlák listája"), "Fram(0)", 0, {QStringLiteral("Fram0")}));
        left->addWidget(frame(f, QStringLiteral("Banki kivonatok listája"), "Fram(1)", 0,
                              {QStringLiteral("Fram1"), QStringLiteral("Fram1b"), QStringLiteral("Fram1g")}),
                        1);
        left->addWidget(
            frame(f, QStringLiteral("Főkönyvi feladás"), "Fram(3)", 0, {QStringLiteral("Fram3")}));
        auto* items = frame(f, QStringLiteral("Bankkivonat tételek rögzítése"), "Frame3", 0,
                            {QStringLiteral("Frame3"), QStringLiteral("Frame3b"), QStringLiteral("Frame3g")});
        auto* row = new QHBoxLayout(pages[0]);
        row->addLayout(left, 2);
        row->addWidget(items, 3);
    }
    // Tab 1: the cheque work's frames; their lists and actions come with the cheque payments.
    QVBoxLayout* chequeLeft = nullptr;
    {
        auto* list = frame(f, QStringLiteral("A betöltésre váró tételek"), "fraLista", 1,
                           {QStringLiteral("fraLista")});
        list->layout()->addWidget(namedGrid("grdBetoltLista"));
        list->layout()->addWidget(f.group(1, QStringLiteral("fraListab")));
        auto* work = frame(f, QStringLiteral("Feldogozással kapcsolatos műveletek"), "fraFeldolgozas", 1,
                           {QStringLiteral("fraFeldolgozas")});
        auto* bar = new QProgressBar;
        setControlName(bar, QStringLiteral("prbJelzo"));
        bar->hide();
        work->layout()->addWidget(bar);
        auto* left = new QVBoxLayout;
        chequeLeft = left;
        left->addWidget(list, 1);
        left->addWidget(work);
        left->addWidget(frame(f, QStringLiteral("Azonosító nélküli csekk rögzítése"), "fraAzonNelkuliRogz", 1,
                              {QStringLiteral("fraAzonNelkuliRogz"), QStringLiteral("fraAzonNelkuliRogzb")}));
        left->addWidget(f.group(1, QStringLiteral("tab1b")));
        auto* right = new QVBoxLayout;
        right->addWidget(
            frame(f, QStringLiteral("Bankkivonat adatai"), "Frame1", 1, {QStringLiteral("Frame1")}));
        right->addWidget(frame(f, QStringLiteral("Berögzített tételek"), "Frame2", 1,
                               {QStringLiteral("Frame2"), QStringLiteral("Frame2b")}),
                         1);
        right->addWidget(f.group(1, QStringLiteral("tab1cmd")));
        auto* row = new QHBoxLayout(pages[1]);
        row->addLayout(left, 1);
        row->addLayout(right, 1);
        if (kind_ == BankWindowKind::Newer) {
            auto* ready = new QGroupBox(QStringLiteral("Utalásra kész tételek"));
            ready->setObjectName(QStringLiteral("fraUtalasraVaroTetelek"));
            auto* rl = new QVBoxLayout(ready);
            rl->addWidget(new QLabel(QStringLiteral("Biztosítóba utalandó tételek:")));
            rl->addWidget(namedGrid("grdUtalando"), 1);
            rl->addWidget(new QLabel(QStringLiteral("Jutaléktételek:")));
            rl->addWidget(namedGrid("grdJutalek"), 1);
            rl->addWidget(f.group(1, QStringLiteral("fraUtalasraVaroTetelekb")));
            row->addWidget(ready, 1);
            // the forwarding panel of the cheque payments is this window's frame of the items ready
            // for forwarding with their processing commands
            for (QWidget* own : {static_cast<QWidget*>(ready), static_cast<QWidget*>(work),
                                 f.group(1, QStringLiteral("tab1b"))})
                own->hide();
        }
    }
    // Tab 2.
    {
        auto* lay = new QVBoxLayout(pages[2]);
        lay->addWidget(frame(f, QStringLiteral("Eltrés lista"), "Frame4", 2,
                             {QStringLiteral("Frame4"), QStringLiteral("Frame4g")}));
    }
    if (kind_ == BankWindowKind::Older) {
        auto* lay = new QHBoxLayout(pages[3]);
        lay->addWidget(frame(f, QStringLiteral("Zárás lista"), "Fram(4)", 3, {QStringLiteral("Fram4")}), 1);
        lay->addWidget(frame(f, QStringLiteral("Díjutalás tételek"), "Fram(5)", 3,
                             {QStringLiteral("Fram5"), QStringLiteral("Fram5b")}),
                       3);
        if (auto* l3 = f.as<QLabel>(QStringLiteral("Label3"))) {
            // a coloured mark for the chosen batch: its colour speaks, it shows no text of its own
            l3->setAutoFillBackground(true);
            l3->clear();
            l3->setMinimumSize(l3->fontMetrics().height() * 2, l3->fontMetrics().height());
        }
    } else {
        auto* lay = new QVBoxLayout(pages[3]);
        lay->addWidget(f.group(4, QStringLiteral("szamlazas")));
        lay->addWidget(f.group(4, QStringLiteral("szamlazasg")), 1);
        auto* search = new QVBoxLayout(pages[4]);
        auto* picture = f.group(5, QStringLiteral("Picture1"), true);
        search->addWidget(picture);
        search->addWidget(new QLabel(QStringLiteral("Befizetések:")));
        search->addWidget(namedGrid("grdBefizetesek"), 1);
        search->addWidget(new QLabel(QStringLiteral("Továbbutalt összegek:")));
        search->addWidget(namedGrid("grdTovabbutalasok"), 1);
        search->addWidget(f.group(5, QStringLiteral("Picture1b")));
        breakdown_ =
            frame(f, QStringLiteral("Banktétel részletező"), "fraBanktételRészletező", 9,
                  {QStringLiteral("fraBanktételRészletező"), QStringLiteral("fraBanktételRészletezőb")});
        // the row's direction and type
        auto* options = new QHBoxLayout;
        auto* direction = new QGroupBox(QStringLiteral("Típus:"));
        auto* dl = new QVBoxLayout(direction);
        const char* const directions[] = {"Jóváírás", "Terhelés"};
        for (int i = 0; i < 2; ++i) {
            directionOptions_[i] = new QRadioButton(QString::fromUtf8(directions[i]));
            setControlName(directionOptions_[i], QStringLiteral("txtBankR_Tipus"));
            setArrayIndex(directionOptions_[i], i);
            dl->addWidget(directionOptions_[i]);
        }
        auto* type = new QGroupBox(QStringLiteral("Típus:"));
        type->setObjectName(QStringLiteral("Frame5"));
        auto* tl = new QVBoxLayout(type);
        const char* const types[] = {"Biztosítási díj (D)", "Jutalék (J)", "MABISZ díj (M)", "Technikai (T)"};
        for (int i = 0; i < 4; ++i) {
            typeOptions_[i] = new QRadioButton(QString::fromUtf8(types[i]));
            setControlName(typeOptions_[i], QStringLiteral("txtBankR_JutalekDij"));
            setArrayIndex(typeOptions_[i], i);
            tl->addWidget(typeOptions_[i]);
        }
        directionOptions_[0]->setChecked(true);
        typeOptions_[0]->setChecked(true);
        options->addWidget(direction);
        options->addWidget(type);
        options->addStretch();
        static_cast<QVBoxLayout*>(breakdown_->layout())->insertLayout(0, options);
        breakdown_->hide();
    }
    for (const RegisteredPanel& p : tabPanels())
        if (p.kind == kind_ && p.tab < pages.size())
            if (auto* box = qobject_cast<QBoxLayout*>(pages[p.tab]->layout()))
                box->insertWidget(0, p.make(*this));
    // On the first-premium window the waiting items stand above the entry of cheques without an
    // identifier, beside the items ready for forwarding and the statement's items: three columns
    // that fit the screen.
    if (kind_ == BankWindowKind::Newer && chequeLeft)
        if (auto* waiting = pages[1]->findChild<QWidget*>(QStringLiteral("fraBetoltesreVaro"),
                                                          Qt::FindDirectChildrenOnly)) {
            pages[1]->layout()->removeWidget(waiting);
            chequeLeft->insertWidget(0, waiting);
        }
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs_, 1);
    if (breakdown_) main->addWidget(breakdown_);
    for (int i = 0; i <= 9; ++i)
        if (Racs* g = grid(i)) g->setSelectionMode(Racs::SoronkentiKijeloles);
}

void BankWindow::wire() {
    // The older window's forwarding tab reads the batch list again each time it is shown.
    if (kind_ == BankWindowKind::Older)
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
            if (tab == 3)
                guardAction(
                    QStringLiteral("Hiba történt a lista frissítésekor."), [this] { ZarasListaTolt(); },
                    caption(kind_));
        });
    for (int i = 0; i <= 30; ++i)
        if (QPushButton* b = button(i)) connect(b, &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    for (int i = 0; i <= 9; ++i)
        if (Racs* g = grid(i)) {
            connect(g, &Racs::rowColChange, this, [this, i] {
                guardAction(
                    QStringLiteral("Hiba történt a lista frissítésekor."), [&] { FGData_RowColChange(i); },
                    caption(kind_));
            });
            connect(g, &Racs::dblClick, this, [this, i] { FGData_DblClick(i); });
        }
    auto on = [this](const char* control, auto handler) {
        if (auto* b = form_->as<QPushButton>(QString::fromUtf8(control)))
            connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on("CmdFokFelad", &BankWindow::CmdFokFelad_Click);
    on("CmdFokFelad_szamla", &BankWindow::CmdFokFelad_szamla_Click);
    on("Command4", &BankWindow::Command4_Click);
    on("Command6", &BankWindow::Command6_Click);
    on("Command5", &BankWindow::Command5_Click);
    if (auto* b = form_->as<QPushButton>(QStringLiteral("Command2")))
        connect(b, &QPushButton::clicked, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a lekérdezés közben."), [this] { Command2_Click(); },
                caption(kind_));
        });
    on("Command3", &BankWindow::Command3_Click);
    on("cmbBankR_Rogzit", &BankWindow::cmbBankR_Rogzit_Click);
    on("cmbBankR_Megsem", &BankWindow::cmbBankR_Megsem_Click);
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbJogcím")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a jogcím választásakor."), [this] { CmbJogcim_Click(); },
                caption(kind_));
        });
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbPTípus")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a partner választásakor."), [this] { CmbPTipus_Click(); },
                caption(kind_));
        });
    const auto payersAgain = [this] {
        if (kind_ == BankWindowKind::Older && allapot_ == 1 && !comboQuiet_)
            guardAction(
                QStringLiteral("Hiba történt a befizetők keresésekor."),
                [this] { TetelBefizetoEgyenlegTolt(); }, caption(kind_));
    };
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók")))
        connect(c, &QComboBox::currentIndexChanged, this, payersAgain);
    if (auto* k = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))) {
        connect(k, &TobboszlopKombo::listIndexChanged, this, payersAgain);
        connect(k, &TobboszlopKombo::listIndexChanged, this, [this] {
            if (kind_ == BankWindowKind::Newer)
                guardAction(
                    QStringLiteral("Hiba történt a befizetések keresésekor."),
                    [this] { NyitottBefizetesekTolt(); }, caption(kind_));
        });
        // the client search: in the newer window's "Ügyfél (2)" the bank clients on Ctrl+Enter only
        connect(k, &TobboszlopKombo::keyDown, this, [this, k](qint16& keyCode, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] {
                    const bool bankClients =
                        kind_ == BankWindowKind::Newer &&
                        KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus"))) == 5;
                    if (bankClients)
                        UgyfelValasztoBankTolt(*k, keyCode, shift);
                    else
                        UgyfelValasztoTolt(*k, keyCode, shift);
                },
                caption(kind_));
        });
    }
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbCsekk")); c && kind_ == BankWindowKind::Older)
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a csekk választásakor."), [this] { CmbCsekk_Click(); },
                caption(kind_));
        });
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók")))
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (kind_ == BankWindowKind::Newer && state() != 0)
                guardAction(
                    QStringLiteral("Hiba történt a befizetések keresésekor."),
                    [this] { NyitottBefizetesekTolt(); }, caption(kind_));
        });
    if (auto* t = form_->as<QLineEdit>(key("txtOsszeg", 1)); t && kind_ == BankWindowKind::Older)
        connect(t, &QLineEdit::editingFinished, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt az összeg megadásakor."), [this] { txtOsszeg_LostFocus(); },
                caption(kind_));
        });
    if (auto* t = form_->as<QLineEdit>(QStringLiteral("TxtCsekk")); t && kind_ == BankWindowKind::Older)
        connect(t, &QLineEdit::editingFinished, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a befizető keresésekor."), [this] { TxtCsekk_LostFocus(); },
                caption(kind_));
        });
    if (auto* t = form_->as<QLineEdit>(QStringLiteral("TxtCsekk")))
        connect(t, &QLineEdit::returnPressed, this, [this] {
            if (kind_ == BankWindowKind::Newer)
                guardAction(
                    QStringLiteral("Hiba történt a befizetések keresésekor."), [this] { CmbPTipus_Click(); },
                    caption(kind_));
        });
    if (auto* t = form_->as<QLineEdit>(QStringLiteral("txtBankR_csekkazon")))
        connect(t, &QLineEdit::editingFinished, this, [this] {
            guardAction(
                QStringLiteral("Hiba történt a csekk adatainak keresésekor."),
                [this] { txtBankR_csekkazon_LostFocus(); }, caption(kind_));
        });
    for (const bool policy : {true, false})
        if (auto* t = form_->as<QLineEdit>(policy ? QStringLiteral("txtBankR_Ktvszam")
                                                  : QStringLiteral("txtBankR_Ajanlatszam")))
            connect(t, &QLineEdit::editingFinished, this, [this, policy] {
                guardAction(
                    QStringLiteral("Hiba történt a szerződés adatainak keresésekor."),
                    [this, policy] { contractNumberLookUp(policy); }, caption(kind_));
            });
    if (auto* k = form_->as<TobboszlopKombo>(QStringLiteral("CmbBoxÜT")))
        connect(k, &TobboszlopKombo::keyDown, this, [this, k](qint16& keyCode, qint16& shift) {
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresésekor."),
                [&] { UgyfelValasztoTolt(*k, keyCode, shift); }, caption(kind_));
        });
    if (auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"))) {
        l3->installEventFilter(this);
        l3->setCursor(Qt::PointingHandCursor);
    }
}

Racs* BankWindow::grid(int index) const {
    return form_->as<Racs>(key("FGData", index));
}

QPushButton* BankWindow::button(int index) const {
    return form_->as<QPushButton>(key("CmdB", index));
}

QWidget* BankWindow::breakdownFrame() const {
    return breakdown_;
}

int& BankWindow::stateRef() {
    return kind_ == BankWindowKind::Newer ? munkamenet().BetoltesFolyamatban : allapot_;
}

int BankWindow::state() const {
    return kind_ == BankWindowKind::Newer ? munkamenet().BetoltesFolyamatban : allapot_;
}

void BankWindow::setState(int value) {
    stateRef() = value;
}

bool BankWindow::hasRight(const QString& code) const {
    return JogVan(code);
}

QString BankWindow::cell(int gridIndex, int column) const {
    const Racs* g = grid(gridIndex);
    if (!g || g->row() < g->fixedRows() || g->rows() <= g->fixedRows()) return {};
    return g->textMatrix(g->row(), column);
}

// ---- lists ----

void BankWindow::fillGrid(int index, db::ResultSet& rs, const QStringList& fields, int layout) {
    Racs* g = grid(index);
    if (!g) return;
    ScopedValue<int> loading(stateRef(), state() - 100);
    g->setRows(g->fixedRows());
    RacsToltesRekordbol(layout, *g, rs, fields);
}

void BankWindow::BankiRacsokBeallit() {
    for (int i = 0; i <= 9; ++i) {
        Racs* g = grid(i);
        if (!g) continue;
        const QVector<GridColumn> cols = gridColumns(kind_, i);
        if (cols.isEmpty()) continue;
        g->setRows(1);
        g->setCols(int(cols.size()));
        QStringList headings;
        for (int c = 0; c < cols.size(); ++c) {
            headings << QString::fromUtf8(cols[c].heading);
            if (cols[c].width >= 0) g->setColWidthTwips(c, cols[c].width);
        }
        g->setHeadings(headings);
    }
}

void BankWindow::BankszamlaListaTolt() {
    accounts_ = accountList(munkamenet().fo());
    fillGrid(0, accounts_, {QStringLiteral("BSZLASZ"), QStringLiteral("NEV")}, 4);
}

qint64 BankWindow::currentAccount() const {
    const Racs* g = grid(0);
    if (!g || accounts_.recordCount() == 0 || g->row() < 1) return -1;
    return accounts_.at(g->row() - 1, QStringLiteral("AZON")).toLongLong();
}

void BankWindow::KivonatokTolt() {
    const Racs* g = grid(0);
    statements_ = statementList(munkamenet().fo(), currentAccount(), g && g->row() == 1, kind_);
    QStringList fields = {QStringLiteral("kivonat"), QStringLiteral("datum"), QStringLiteral("nyito"),
                          QStringLiteral("zaro"), QStringLiteral("osszesen")};
    if (kind_ == BankWindowKind::Newer) fields << QStringLiteral("id");
    fillGrid(3, statements_, fields, 4);
}

qint64 BankWindow::currentStatement() const {
    const Racs* g = grid(3);
    if (!g || statements_.recordCount() == 0 || g->row() < 1) return -1;
    return statements_.at(g->row() - 1, QStringLiteral("id")).toLongLong();
}

void BankWindow::KivonatMezokTolt() {
    const bool empty = ujFelvitel_ != 0 || currentStatement() < 0;
    const Racs* g = grid(3);
    for (int c = 0; c < 4; ++c) {
        static const char* names[] = {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"};
        form_->setValue(QString::fromUtf8(names[c]), empty ? QString() : g->textMatrix(g->row(), c));
    }
}

void BankWindow::KivonatTetelekTolt() {
    db::Connection& conn = munkamenet().fo();
    const qint64 statement = currentStatement();
    items_ = kind_ == BankWindowKind::Newer ? itemList(conn, statement) : olderItemList(conn, statement);
    auto* total = form_->as<QLabel>(QStringLiteral("LblÖsszeg"));
    if (statement < 0) {
        total->setText(QStringLiteral("Összesen: 0"));
    } else {
        const double tot = itemTotal(conn, statement);
        const double turnover = statements_.at(grid(3)->row() - 1, QStringLiteral("osszesen")).toDouble();
        QPalette p = total->palette();
        p.setColor(QPalette::WindowText,
                   std::abs(turnover - tot) < 0.005 ? QColor(0, 128, 0) : QColor(128, 0, 0));
        total->setPalette(p);
        total->setText(kind_ == BankWindowKind::Newer
                           ? itemTotalCaption(tot)
                           : QStringLiteral("Összesen: ") + legacy::generalText(tot));
    }
    QStringList fields = {QStringLiteral("nev"), QStringLiteral("Sorszam"), QStringLiteral("Osszeg"),
                          QStringLiteral("Erteknap"), QStringLiteral("FOKKONYV_AZON")};
    if (kind_ == BankWindowKind::Newer)
        fields << QStringLiteral("ID") << QStringLiteral("Ptipus") << QStringLiteral("Pneve")
               << QStringLiteral("Jutalek");
    fillGrid(1, items_, fields, 10);
}

qint64 BankWindow::currentItem() const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return -1;
    return items_.at(g->row() - 1, QStringLiteral("ID")).toLongLong();
}

void BankWindow::setMark(int gridIndex, int row, bool marked) {
    Racs* g = grid(gridIndex);
    const int markColumn = gridIndex == 9 ? 9 : 6;
    g->setTextMatrix(row, markColumn,
                     gridIndex == 9 ? (marked ? QStringLiteral("1") : QStringLiteral("0"))
                                    : (marked ? QStringLiteral("A") : QString()));
    showPicture(gridIndex, row, marked);
}

void BankWindow::showPicture(int gridIndex, int row, bool marked) {
    Racs* g = grid(gridIndex);
    const int pictureColumn = gridIndex == 9 ? 0 : 1;
    // the picked rows show the tick; grid 9 shows both pictures
    if (marked || gridIndex == 9) {
        g->setCellTick(row, pictureColumn, marked);
        return;
    }
    g->setCellPicture(row, pictureColumn, QIcon());
    g->setTextMatrix(row, pictureColumn, QString());
}

void BankWindow::BanktetelReszletezoTolt() {
    if (kind_ == BankWindowKind::Older) {
        BefizetesListaTolt();
        TetelMezokbeTolt();
        return;
    }
    const qint64 item = currentItem();
    if (item < 0) return;
    db::ResultSet rs = breakdownList(munkamenet().fo(), item);
    {
        ScopedValue<int> loading(stateRef(), -1);
        Racs* g = grid(4);
        g->setRows(g->fixedRows());
        RacsToltesRekordbol(4, *g, rs,
                            {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("csekkazon"),
                             QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                             QStringLiteral("kivalaszt"), QStringLiteral("Egyenleg"), QStringLiteral("ID")});
        for (int r = 1; r < g->rows(); ++r) setMark(4, r, g->textMatrix(r, 6) == QLatin1String("A"));
        KijeloltOsszegSzamol();
    }
    tetelOsszeg_ = legacy::val(cell(1, 2));
    if (auto* l = form_->as<QLabel>(key("Label6", 2)))
        l->setText(legacy::format(tetelOsszeg_, QStringLiteral("# ##0 Ft")));
    if (auto* l = form_->as<QLabel>(key("Lbl", 7)))
        l->setText(cell(3, 0) + QLatin1Char('/') + cell(1, 1) + QStringLiteral(" - ") + cell(1, 3) +
                   QStringLiteral(" - ") + cell(1, 0));
}

void BankWindow::BefizetesListaTolt() {
    const int row = grid(1)->row() - 1;
    const bool hasItems = items_.recordCount() > 0 && row >= 0;
    PaymentListRequest r;
    r.item = hasItems ? currentItem() : -1;
    if (hasItems) {
        r.legalTitle = items_.at(row, QStringLiteral("Jogcim")).toInt();
        r.valueDate = items_.at(row, QStringLiteral("Erteknap")).toDate();
    }
    r.collecting = collecting_;
    payments_ = paymentList(munkamenet().fo(), r);
    Racs* g = grid(4);
    g->setRows(g->fixedRows());
    fillGrid(2, payments_,
             {QStringLiteral("OSZLOP2"), QStringLiteral("ugyfNev"), QStringLiteral("osszeg"),
              QStringLiteral("ID")},
             4);
    emit payerRowsLoaded();
}

QVariant BankWindow::chosenItemValue(const QString& column) const {
    const Racs* g = grid(1);
    if (!g || items_.recordCount() == 0 || g->row() < 1) return {};
    return items_.at(g->row() - 1, column);
}

QString BankWindow::chosenStatementNumber() const {
    const Racs* g = grid(3);
    if (!g || statements_.recordCount() == 0 || g->row() < 1) return {};
    return statements_.at(g->row() - 1, QStringLiteral("kivonat")).toString();
}

void BankWindow::setPayerMode(int mode, bool collecting) {
    allapot_ = mode;
    collecting_ = collecting;
}

void BankWindow::TetelMezokbeTolt() {
    const int row = grid(1)->row() - 1;
    const bool hasItems = items_.recordCount() > 0 && row >= 0;
    auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
    auto* caption7 = form_->as<QLabel>(key("Lbl", 7));
    if (ujFelvitel_ != 0 || !hasItems) {
        for (const char* n : {"txtKivonatszam", "TxtCsekk"}) form_->setValue(QString::fromUtf8(n), QString());
        setAmountValue(QVariant());
        if (caption7) caption7->clear();
        Racs* g = grid(4);
        g->setRows(g->fixedRows());
        {
            const QSignalBlocker quiet(jog);
            jog->setCurrentIndex(-1);
        }
        TxtCsekk_LostFocus();
        txtOsszeg_LostFocus();
        return;
    }
    const auto field = [&](const char* name) {
        const int c = items_.fieldIndex(QString::fromUtf8(name));
        return c < 0 ? QVariant() : items_.at(row, c);
    };
    const bool browsing = allapot_ == 0;
    if (browsing) befizetoListaKell_ = true;
    form_->setValue(QStringLiteral("txtKivonatszam"), field("KivonatSzam").toString());
    const QVariant valueDate = field("Erteknap");
    form_->setValue(QStringLiteral("txtErteknap"),
                    valueDate.isNull() ? QString() : legacy::dateText(valueDate.toDate()));
    {
        const QSignalBlocker quiet(jog);
        const QVariant title = field("Jogcim");
        jog->setCurrentIndex(title.isNull() ? -1 : jog->findData(title.toInt()));
    }
    setAmountValue(field("Osszeg"));
    form_->setValue(QStringLiteral("TxtCsekk"), field("Csekkszam").toString());
    if (browsing) {
        TetelBefizetoEgyenlegTolt();
        // every listed row belongs to the item: each gets the tick, its mark column stays as listed
        Racs* g = grid(4);
        g->hide();
        for (int r = g->fixedRows(); r < g->rows(); ++r) showPicture(4, r, true);
        g->show();
    }
    TxtCsekk_LostFocus();
    if (caption7) {
        const QVariant title = field("Jogcim");
        caption7->setText(cell(3, 0) + QLatin1Char('/') + field("Sorszam").toString() +
                          QStringLiteral(" - ") + form_->value(QStringLiteral("txtErteknap")).toString() +
                          (title.isNull()
                               ? QStringLiteral("-")
                               : QStringLiteral("[") + field("nev").toString() + QStringLiteral("]")));
    }
    if (browsing && field("ERTEK").toInt() == 4) showPayerNameInClientPicker();
    txtOsszeg_LostFocus();
}

void BankWindow::showPayerNameInClientPicker() {
    // The client picker is a pick list: the payer's name becomes its chosen entry, so that what it shows is
    // also what a later save reads from it.
    auto* picker = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
    auto* payer = form_->as<QLabel>(key("Lbl", 17));
    if (!picker || !payer) return;
    const QString name = payer->text();
    const QSignalBlocker quiet(picker);
    if (picker->findText(name) < 0 && !name.isEmpty()) picker->addRow({name});
    picker->setText(name);
}

void BankWindow::txtOsszeg_LostFocus() {
    const auto show = [this](const QString& name, bool on) {
        if (QWidget* w = form_->control(name)) w->setVisible(on);
    };
    const bool on = befizetoListaKell_;
    show(key("FGData", 4), on);
    for (int i : {14, 15}) show(key("Lbl", i), on);
    for (int i : {15, 16, 17, 18}) show(key("CmdB", i), on);
    show(QStringLiteral("TxtKimenő"), on);
    if (on) {
        KijeloltOsszegSzamol();
        return;
    }
    show(QStringLiteral("CmbBiztosítók"), false);
    if (allapot_ == 1) button(8)->setEnabled(true);
}

void BankWindow::TxtCsekk_LostFocus() {
    if (auto* l = form_->as<QLabel>(key("Lbl", 17)))
        l->setText(payerLabel(munkamenet().fo(), form_->value(QStringLiteral("TxtCsekk")).toString()));
}

void BankWindow::KijeloltOsszegSzamol() {
    kijeloltOsszeg_ = 0;
    const Racs* g = grid(4);
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 6) == QLatin1String("A") && !g->textMatrix(r, 7).isEmpty())
            kijeloltOsszeg_ += legacy::val(g->textMatrix(r, 7));
    if (auto* l = form_->as<QLabel>(key("Lbl", 14)))
        l->setText(QStringLiteral("Összesen : ") + legacy::generalText(kijeloltOsszeg_));
    if (kind_ == BankWindowKind::Older) BankiGombokEngedelyez();
}

void BankWindow::NyitottBefizetesekTolt() {
    Racs* g = grid(4);
    g->setRows(g->fixedRows());
    const int position = KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus")));
    if (position < 0) return;
    const auto type = PartnerType(position);
    QString text;
    switch (type) {
        case PartnerType::Client:
        case PartnerType::ClientExact:
            text = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))->text();
            break;
        case PartnerType::Insurer:
        case PartnerType::Other:
            text = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"))->currentText();
            break;
        case PartnerType::Cheque:
            text = form_->value(QStringLiteral("TxtCsekk")).toString();
            if (text.trimmed().isEmpty()) return;
            break;
        case PartnerType::Commission:
            break;
    }
    db::ResultSet rs = openPayments(munkamenet().fo(), type, text);
    RacsToltesRekordbol(4, *g, rs,
                        {QStringLiteral("ID"), QStringLiteral("SEMMI"), QStringLiteral("csekkazon"),
                         QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                         QStringLiteral("kivalaszt"), QStringLiteral("Egyenleg"), QStringLiteral("ID"),
                         QStringLiteral("Tipus")});
    for (int r = 1; r < g->rows(); ++r) setMark(4, r, false);
    KijeloltOsszegSzamol();
}

void BankWindow::BiztositoKomboTolt() {
    auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
    const QSignalBlocker quiet(c);
    c->clear();
    const db::ResultSet rs = insurerChoices(munkamenet().fo(), kind_ == BankWindowKind::Older);
    for (const auto& r : rs.rows()) c->addItem(r[0].toString());
    c->setCurrentIndex(-1);
}

void BankWindow::ZarasListaTolt() {
    batches_ = batchList(munkamenet().fo());
    fillGrid(7, batches_, {QStringLiteral("tovabbutal"), QStringLiteral("tovabbutaldatum")}, 4);
}

void BankWindow::DijutalasTetelekTolt() {
    db::ResultSet rs = batchItems(munkamenet().fo(), valasztottZaras_);
    fillGrid(8, rs,
             {QStringLiteral("biztneve"), QStringLiteral("ktvszam"), QStringLiteral("ugnev"),
              QStringLiteral("de_kezd"), QStringLiteral("de_veg"), QStringLiteral("modneve"),
              QStringLiteral("tovabbutalas"), QStringLiteral("jutalekosszeg")},
             4);
}

// ---- start-up and row changes ----

void BankWindow::Form_Load() {
    db::Connection& conn = munkamenet().fo();
    setState(0);
    ujFelvitel_ = 0;
    if (kind_ == BankWindowKind::Newer) tabs_->setCurrentIndex(0);
    BiztositoKomboTolt();
    legalTitles_ = KomboToltesSzotarbol(form_->control(QStringLiteral("CmbJogcím")), QStringLiteral("8"),
                                        QStringLiteral("NEV"), 0);
    BankiRacsokBeallit();
    BankszamlaListaTolt();
    KivonatokTolt();
    KivonatMezokTolt();
    KivonatTetelekTolt();
    if (kind_ == BankWindowKind::Newer) {
        FGData_RowColChange(3);
        FGData_RowColChange(0);
    } else {
        Command2_Click();
        BanktetelReszletezoTolt();
        BankiGombokEngedelyez();
    }
    for (const char* n : {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"})
        form_->control(QString::fromUtf8(n))->setEnabled(false);
    if (kind_ == BankWindowKind::Newer) searchGridsSetUp();
    (void)conn;
}

void BankWindow::searchGridsSetUp() {
    for (const char* n : {"lblOsszBefiz", "lblOsszUtalas", "lblEgyebInfo"})
        form_->setValue(QString::fromUtf8(n), QString());
    // the same grids as the contract window's payments tab, empty until a search
    const auto lay = [this](const char* name, const MoneyGrid& m) {
        auto* g = findChild<Racs*>(QString::fromUtf8(name));
        if (!g) return;
        g->setRows(1);
        g->setCols(int(m.fejlec.size()));
        for (int c = 0; c < m.szelesseg.size(); ++c) g->setColWidthTwips(c, m.szelesseg[c]);
        g->setHeadings(m.fejlec);
    };
    lay("grdTovabbutalasok", forwardingsGrid());
    lay("grdBefizetesek", shortPaymentsGrid());
}

void BankWindow::FGData_RowColChange(int index) {
    if (state() < 0) return;
    switch (index) {
        case 0:
            KivonatokTolt();
            KivonatMezokTolt();
            KivonatTetelekTolt();
            BanktetelReszletezoTolt();
            if (kind_ == BankWindowKind::Older)
                for (const char* n : {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"})
                    form_->control(QString::fromUtf8(n))->setEnabled(false);
            break;
        case 1: {
            if (grid(1)->row() < 1 || items_.recordCount() == 0) break;
            BanktetelReszletezoTolt();
            if (kind_ == BankWindowKind::Newer) {
                if (auto* u = form_->control(QStringLiteral("CmbUgyf"))) u->hide();
                form_->control(QStringLiteral("CmbBiztosítók"))->hide();
                auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
                {
                    const QSignalBlocker quiet(jog);
                    jog->setCurrentIndex(jog->findText(cell(1, 0)));
                }
                const int ptype = cell(1, 6).toInt();
                if (!cell(1, 6).isEmpty() && ptype > 0) {
                    auto* pt = form_->as<QComboBox>(QStringLiteral("CmbPTípus"));
                    pt->setCurrentIndex(ptype);
                    const QString name = cell(1, 7);
                    if (!name.isEmpty()) {
                        auto* b = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók"));
                        const QSignalBlocker quiet(b);
                        const int found = b->findText(name);
                        b->setCurrentIndex(found >= 0 ? found : (b->count() > 0 ? 0 : -1));
                        b->show();
                    }
                }
                const bool full = KomboItemDataOlvas(jog) == 26 &&
                                  std::abs(legacy::val(cell(1, 2)) - kijeloltOsszeg_) < 0.005;
                for (int i : {24, 25, 26}) button(i)->setVisible(!full);
            }
            break;
        }
        case 3: {
            Racs* g = grid(4);
            g->setRows(g->fixedRows());
            KivonatMezokTolt();
            KivonatTetelekTolt();
            BanktetelReszletezoTolt();
            if (kind_ == BankWindowKind::Newer) {
                const Racs* s = grid(3);
                for (int c = 0; c < 4; ++c) {
                    static const char* names[] = {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"};
                    form_->setValue(QString::fromUtf8(names[c]),
                                    s->row() >= 1 ? s->textMatrix(s->row(), c) : QString());
                }
                FGData_RowColChange(1);
            }
            break;
        }
        case 4:
            if (kind_ == BankWindowKind::Older) {
                // the row's amount and its payee, as "Átír" writes them back
                form_->setValue(QStringLiteral("TxtKimenő"), cell(4, 7));
                form_->setValue(QStringLiteral("TxtNév"), cell(4, 3));
                form_->setValue(QStringLiteral("TxtIrsz"), cell(4, 8));
                form_->setValue(QStringLiteral("TxtVáros"), cell(4, 9));
                form_->setValue(QStringLiteral("TxtUtca"), cell(4, 10));
            }
            break;
        case 5:
            if (kind_ == BankWindowKind::Older) BefizetoTortenetTolt();
            break;
        case 7:
            if (kind_ == BankWindowKind::Older && grid(7)->row() >= 1 && batches_.recordCount() > 0) {
                auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"));
                QPalette p = l3->palette();
                p.setColor(QPalette::Window, QColor(255, 192, 192));
                l3->setPalette(p);
                valasztottZaras_ = batches_.at(grid(7)->row() - 1, 0).toInt();
                DijutalasTetelekTolt();
            }
            break;
        default:
            break;
    }
    if (kind_ == BankWindowKind::Older) BankiGombokEngedelyez();
}

void BankWindow::Label3_Click() {
    auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"));
    QPalette p = l3->palette();
    p.setColor(QPalette::Window, QColor(128, 255, 128));
    l3->setPalette(p);
    valasztottZaras_ = 0;
    DijutalasTetelekTolt();
}

int BankWindow::legalTitleClass() const {
    const int code = KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím")));
    for (int r = 0; r < legalTitles_.recordCount(); ++r)
        if (legalTitles_.at(r, QStringLiteral("AZON")).toInt() == code)
            return legacy::toInt32(legalTitles_.at(r, QStringLiteral("ERTEK")).isNull()
                                       ? 0.0
                                       : legalTitles_.at(r, QStringLiteral("ERTEK")).toDouble());
    return 0;
}

void BankWindow::BankiGombokEngedelyez() {
    if (kind_ != BankWindowKind::Older) return;
    VezerloJogAlkalmaz(this, allapot_);
    if (allapot_ == 0) {
        const bool closed = items_.recordCount() > 0 && grid(1)->row() >= 1 &&
                            items_.at(grid(1)->row() - 1, QStringLiteral("Betoltve")).toInt() == 1;
        int cls = 0;
        if (items_.recordCount() > 0 && grid(1)->row() >= 1) {
            const QVariant e = items_.at(grid(1)->row() - 1, QStringLiteral("ertek"));
            cls = e.isNull() ? 0 : legacy::toInt32(e.toDouble());
        }
        button(5)->setEnabled(accounts_.recordCount() > 0);
        // the manual payments of the item: none while the item is loaded, and nothing to change
        // or delete while its payment list is empty
        const bool noPayments = grid(2)->rows() <= grid(2)->fixedRows();
        button(0)->setEnabled(!closed);
        button(1)->setEnabled(!(noPayments || closed));
        button(2)->setEnabled(!(noPayments || closed));
        const bool noItems = items_.recordCount() == 0;
        button(6)->setEnabled(!(noItems || closed || (cls > 1 && cls != 4)));
        button(7)->setEnabled(!(noItems || closed || (cls > 1 && cls != 4)));
        tabs_->setTabEnabled(0, true);
        return;
    }
    tabs_->setTabEnabled(0, allapot_ != 2);
    if (grid(4)->isVisible())
        button(8)->setEnabled(std::abs(std::abs(legacy::val(amountText())) - kijeloltOsszeg_) < 0.005);
}

}  // namespace kelvora::payments
