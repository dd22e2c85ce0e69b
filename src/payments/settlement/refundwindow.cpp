/*
 * Shows bank accounts, their statements and the statements' items as a cascade of grids, and lets
 * the user enter or change an item together with the payer rows it settles. Choosing an account
 * reloads the statements, which reloads the items, which reloads the candidates, so each loader
 * ends by calling the next. One state number governs everything: 0 browses, 1 edits an item, 3
 * edits a statement, and a negative value mutes row changes while a grid is filled. Button clicks
 * go first to the statement panel and then to the item commands, and finish by recomputing which
 * controls are enabled.
 */
#include "payments/settlement/refundwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/paths.h"
#include "payments/bank/bankrights.h"
#include "payments/bank/differences.h"
#include "payments/bank/items.h"
#include "payments/bank/markedrows.h"
#include "payments/bank/statementpanel.h"
#include "payments/bank/statements.h"
#include "payments/settlement/refunditem.h"
#include "payments/settlement/refundwindowfields.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

// The factory hands over a new window without a parent on each call, so whoever opens the form by
// its name decides its owner and lifetime.
void registerRefundWindow() {
    WindowRegistry::registerForm(RefundWindow::formName(), [] { return new RefundWindow; });
}

namespace {

// A column missing from the result gives a null value instead of an error, and callers then read
// it as 0 or an empty text.
QVariant field(const db::ResultSet& rs, int row, const QString& name) {
    const int c = rs.fieldIndex(name);
    return c < 0 ? QVariant() : rs.at(row, c);
}

// Chooses the listed row `key` (its ID) of the grid that shows `rs`; false when it is not listed.
bool chooseRow(const db::ResultSet& rs, Racs& grid, qint64 key) {
    // Record i stands in grid row i + 1, because row 0 holds the headings: the third record (i =
    // 2) is chosen as row 3.
    for (int i = 0; i < rs.recordCount(); ++i)
        if (field(rs, i, QStringLiteral("ID")).toLongLong() == key) {
            grid.setRow(i + 1);
            return true;
        }
    return false;
}

// Leaves the grid with its heading row alone. A negative width, or a width list shorter than the
// headings, keeps the column's existing width; the statements grid passes an empty list for that
// reason.
void setupGrid(Racs* g, const QStringList& headings, const QList<int>& widths) {
    g->setCols(int(headings.size()));
    g->setFixedRows(1);
    g->setRows(1);
    g->setHeadings(headings);
    for (int c = 0; c < widths.size(); ++c)
        if (widths[c] >= 0) g->setColWidthTwips(c, widths[c]);
}

// Cutting the grid back to its heading row first drops the rows of the previous list, so an empty
// result shows an empty grid and not stale rows.
void fillRefundGrid(Racs* g, int mode, db::ResultSet& rs, const QStringList& fields) {
    g->setRows(1);
    if (rs.recordCount() > 0) RacsToltesRekordbol(mode, *g, rs, fields);
}

// A picture of the installation folder in place of the button's sign, when the file is there.
void pictureButton(QPushButton* b, const QString& file, const QString& tip) {
    // The button keeps its text when the picture file is missing, so it stays recognisable on an
    // installation without the icons folder.
    const QString picture = installPath(QStringLiteral("icons/") + file);
    if (QFileInfo::exists(picture)) {
        b->setIcon(QIcon(picture));
        b->setText(QString());
    }
    b->setToolTip(tip);
}

}  // namespace

RefundWindow::RefundWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    // The form has to exist before anything else here, since the grids, fields and most buttons
    // below are looked up in it by name and kept as plain pointers.
    mezok_ = std::make_unique<FieldForm>(this, refundWindowFields());
    const FieldForm& m = *mezok_;
    const auto racs = [&m](const char* nev) { return m.as<Racs>(QString::fromUtf8(nev)); };
    const auto mezo = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    accounts_ = racs("FGData(0)");
    statements_ = racs("FGData(3)");
    items_ = racs("FGData(1)");
    candidates_ = racs("FGData(4)");
    total_ = m.as<QLabel>(QStringLiteral("LblÖsszeg"));
    tickedLabel_ = m.as<QLabel>(QStringLiteral("Lbl(14)"));
    txtKivonatszam_ = mezo("txtKivonatszam");
    txtErteknap_ = mezo("txtErteknap");
    txtOsszeg_ = mezo("txtOsszeg(1)");
    cmbJogcim_ = m.as<QComboBox>(QStringLiteral("CmbJogcím"));
    cmbUgyf_ = m.as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
    cmbPTipus_ = m.as<QComboBox>(QStringLiteral("CmbPTípus"));
    // The order name, postcode, town, street is relied on wherever payee_ is indexed: when a
    // candidate's address is shown and when the marked payers are collected for storing.
    const char* payeeNames[] = {"TxtNév", "TxtIrsz", "TxtVáros", "TxtUtca"};
    for (int i = 0; i < 4; ++i) payee_[i] = mezo(payeeNames[i]);
    txtKimeno_ = mezo("TxtKimenő");
    setFieldSample(txtKimeno_, QString::fromLatin1(kAmountSample));
    // These are the form's own buttons; 10 to 14 are taken from the statement panel further down.
    // Indexes 0 to 3 and 9 stay null, so loops over buttons_ must leave them out.
    for (int i : {4, 5, 6, 7, 8, 15, 16, 17, 18})
        buttons_[i] = m.as<QPushButton>(QStringLiteral("CmdB(%1)").arg(i));
    statementPanel_ = new StatementPanel(true, this);
    statementPanel_->bindCommands({.create = [this] { statementNew(); },
                                   .change = [this] { statementChange(); },
                                   .remove = [this] { statementDelete(); },
                                   .cancel = [this] { statementCancel(); },
                                   .store = [this] { statementSave(); }});
    // Tab goes from the payee through the statement's fields to the outgoing amount and the
    // commands: these follow the panel's last field
    QWidget* previous = statementPanel_;
    // The walk stops at the first widget outside the panel and remembers the last one inside that
    // accepts focus. If none does, the chain simply starts from the panel itself.
    for (QWidget* w = statementPanel_->nextInFocusChain(); statementPanel_->isAncestorOf(w);
         w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus) previous = w;
    for (QWidget* w : std::initializer_list<QWidget*>{txtKimeno_, buttons_[4], buttons_[5], buttons_[6],
                                                      buttons_[7], buttons_[8], buttons_[18], buttons_[15],
                                                      buttons_[16], buttons_[17]}) {
        setTabOrder(previous, w);
        previous = w;
    }
    auto* itemButtons = new QHBoxLayout;
    for (int i = 4; i <= 8; ++i) {
        itemButtons->addWidget(buttons_[i]);
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    itemButtons->addStretch();
    for (int i = 10; i <= 14; ++i) buttons_[i] = statementPanel_->button(i);
    pictureButton(buttons_[15], QStringLiteral("yes.gif"), QStringLiteral("Minden sor kijelölése"));
    pictureButton(buttons_[16], QStringLiteral("no.gif"), QStringLiteral("Kijelölések törlése"));
    pictureButton(buttons_[17], QStringLiteral("sum.gif"), QStringLiteral("A kijelölt összeg átvétele"));
    // Starts at 10 because 4 to 8 were connected above and 9 has no button. The panel's buttons
    // also report to CmdB_Click, which passes them back to the panel's bound commands.
    for (int i = 10; i <= 18; ++i)
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });

    auto* accountsFrame = new QGroupBox(QStringLiteral("Banki folyószámlák listája"), this);
    (new QVBoxLayout(accountsFrame))->addWidget(accounts_);
    auto* statementsFrame = new QGroupBox(QStringLiteral("Banki kivonatok listája"), this);
    auto* statementsLayout = new QVBoxLayout(statementsFrame);
    statementsLayout->addWidget(statements_, 1);
    statementsLayout->addWidget(statementPanel_);
    auto* itemsFrame = nevvel(new QGroupBox(QStringLiteral("Bankkivonat tételek rögzítése"), this), "Frame3");
    auto* itemsLayout = new QGridLayout(itemsFrame);
    auto* left = new QVBoxLayout;
    left->addWidget(items_, 1);
    left->addWidget(total_);
    auto* editor = new QGridLayout;
    mezok_->layOut(editor, 0, QStringLiteral("tetel"));
    left->addLayout(editor);
    left->addLayout(itemButtons);
    auto* right = new QVBoxLayout;
    auto* payeeForm = new QGridLayout;
    mezok_->layOut(payeeForm, 0, QStringLiteral("kedvezmenyezett"));
    // the street takes twice the room of the postcode and the town
    payeeForm->setColumnStretch(7, 2);
    right->addLayout(payeeForm);
    right->addWidget(candidates_, 1);
    auto* tickRow = new QHBoxLayout;
    for (int i : {15, 16, 17}) tickRow->addWidget(buttons_[i]);
    tickRow->addWidget(tickedLabel_, 1);
    tickRow->addWidget(m.caption(QStringLiteral("TxtKimenő")));
    tickRow->addWidget(txtKimeno_);
    tickRow->addWidget(buttons_[18]);
    right->addLayout(tickRow);
    itemsLayout->addLayout(left, 0, 0);
    itemsLayout->addLayout(right, 0, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(accountsFrame);
    top->addWidget(statementsFrame, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(itemsFrame, 1);

    setupGrid(accounts_, {QStringLiteral("Bankszámlaszám"), QStringLiteral("Bank")}, {3000, 1350});
    setupGrid(statements_,
              {QStringLiteral("Azonosító"), QStringLiteral("Dátum"), QStringLiteral("Nyitó"),
               QStringLiteral("Záró"), QStringLiteral("Forgalom")},
              {});
    setupGrid(items_,
              {QStringLiteral("Jogcím"), QStringLiteral("Sorszám"), QStringLiteral("Összeg"),
               QStringLiteral("Értéknap"), QStringLiteral("Fkny")},
              {1400, 600, 900, 1000, 500});
    // Columns 0, 6, 8, 9 and 10 get zero width, yet some carry data: column 0 is read back as the
    // payer's identifier and column 8 as the payer row's ID. Moving a column means changing the
    // fixed indexes used with textMatrix as well.
    setupGrid(candidates_,
              {QString(), QString(), QStringLiteral("Azonosító"), QStringLiteral("Ügyfél"),
               QStringLiteral("Bejövő"), QStringLiteral("Kimenő"), QString(), QStringLiteral("Akt."),
               QStringLiteral("Azon"), QString(), QString()},
              {0, 275, 1500, 1500, 1000, 1000, 0, 1000, 0, 0, 0});

    // The row signals are connected only after the grids are set up, so building the headings
    // starts no loading.
    connect(accounts_, &Racs::rowColChange, this, [this] { FGData_RowColChange(0); });
    connect(statements_, &Racs::rowColChange, this, [this] { FGData_RowColChange(3); });
    connect(items_, &Racs::rowColChange, this, [this] { FGData_RowColChange(1); });
    connect(candidates_, &Racs::rowColChange, this, [this] { FGData_RowColChange(4); });
    connect(candidates_, &Racs::dblClick, this, [this] { FGData_DblClick(4); });
    ctrlEnterKeresesJelol(*cmbUgyf_);
    connect(cmbUgyf_, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        guardAction(
            QStringLiteral("Hiba történt az ügyfelek keresése közben."),
            [&] { UgyfelValasztoTolt(*cmbUgyf_, key, shift); }, caption());
    });
    // Choosing a client narrows the request for candidates, which carries this control's text, so
    // the list is read again.
    connect(cmbUgyf_, &TobboszlopKombo::listIndexChanged, this, [this](int) {
        guardAction(
            QStringLiteral("Hiba történt a lista betöltése közben."), [this] { NyitottEgyenlegekTolt(); },
            caption());
    });
    // The store button can depend on the typed amount, so every change of the text re-evaluates
    // it.
    connect(txtOsszeg_, &QLineEdit::textChanged, this, [this] { buttons(); });
    // While an item is edited its candidates follow the chosen title.
    connect(cmbJogcim_, &QComboBox::currentIndexChanged, this, [this](int) {
        if (state_ != 1) return;
        guardAction(
            QStringLiteral("Hiba történt a lista betöltése közben."), [this] { NyitottEgyenlegekTolt(); },
            caption());
    });

    guardAction(
        QStringLiteral("Hiba történt az ablak megnyitása közben."),
        [this] {
            db::Connection& conn = munkamenet().fo();
            const db::ResultSet titles = refundTitleList(conn);
            for (const auto& r : titles.rows()) {
                // Each title row gives its key (kept as the entry's data), its shown text and its
                // kind. Adding the first entry makes Qt select it, but the title handler ignores
                // that because the state is still 0; the index is then set back to -1 so that no
                // title is chosen.
                cmbJogcim_->addItem(r[1].toString(), r[0]);
                kinds_.insert(r[0].toInt(), r[2].toInt());
            }
            cmbJogcim_->setCurrentIndex(-1);
            accountRows_ = accountList(conn);
            // Taking 100 off makes any state negative (0 becomes -100, 1 becomes -99, 3 becomes
            // -97), and FGData_RowColChange returns at once on a negative state. Adding 100 back
            // restores the mode exactly, so filling a grid never sets off the cascade row by row.
            state_ -= 100;
            fillRefundGrid(accounts_, 4, accountRows_, {QStringLiteral("BSZLASZ"), QStringLiteral("NEV")});
            state_ += 100;
            // Called explicitly because the row change raised by filling the accounts was muted.
            KivonatokTolt();
        },
        caption());
    buttons();
    // an item or a statement being entered is not lost unasked
    bezaraskorKerdez(this, [this] { return state_ > 0; });
}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// FieldForm type, which the header only declares.
RefundWindow::~RefundWindow() = default;

// Every index other than 0, 1 and 3 yields the candidates grid, so a mistyped index is not noticed
// here.
Racs* RefundWindow::grid(int index) const {
    switch (index) {
        case 0:
            return accounts_;
        case 3:
            return statements_;
        case 1:
            return items_;
        default:
            return candidates_;
    }
}

// Gives the key of the record behind the grid's current row, or -1 when the heading is current,
// the row lies beyond the result or the key is null. Callers test for a negative value to mean
// "nothing chosen". The result set passed must be the one the grid was filled from, as the two are
// matched by position alone.
qint64 RefundWindow::currentId(const db::ResultSet& rs, int gridIndex) const {
    const int row = grid(gridIndex)->row() - 1;
    if (row < 0 || row >= rs.recordCount()) return -1;
    const QVariant id = field(rs, row, gridIndex == 0 ? QStringLiteral("AZON") : QStringLiteral("ID"));
    return id.isNull() ? -1 : id.toLongLong();
}

void RefundWindow::KivonatokTolt() {
    db::Connection& conn = munkamenet().fo();
    // The last argument is true when the first account, or no account at all, is current: row 0 is
    // the heading and row 1 the first record.
    statementRows_ = refundStatementList(conn, currentId(accountRows_, 0), accounts_->row() <= 1);
    state_ -= 100;
    fillRefundGrid(statements_, 4, statementRows_,
                   {QStringLiteral("Kivonat"), QStringLiteral("Datum"), QStringLiteral("nyito"),
                    QStringLiteral("zaro"), QStringLiteral("osszesen")});
    state_ += 100;
    // The fields come from the statement row that is now current, and the items follow from the
    // same row, so both calls must come after the grid is filled.
    KivonatMezokbeTolt();
    KivonatTetelekTolt();
}

// Shows the listed statement, or four blanks when none is current or a new one is being entered.
// The panel's new-entry flag must therefore be set or ended before this is called.
void RefundWindow::KivonatMezokbeTolt() {
    const int row = statements_->row() - 1;
    const bool shown = !statementPanel_->isNew() && row >= 0 && row < statementRows_.recordCount();
    const char* fields[] = {"Kivonat", "Datum", "nyito", "zaro"};
    QStringList values;
    for (int i = 0; i < 4; ++i) {
        const QVariant v = shown ? field(statementRows_, row, QString::fromUtf8(fields[i])) : QVariant();
        if (v.isNull())
            values << QString();
        else if (i == 1)
            values << v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
        else
            values << (i == 0 ? v.toString() : QString::number(v.toDouble(), 'g', 15));
    }
    statementPanel_->showStatement(values);
}

void RefundWindow::KivonatTetelekTolt() {
    db::Connection& conn = munkamenet().fo();
    // Is -1 when no statement is current; the item list is still requested with it, so that the
    // grid and the fields below are refreshed too.
    const qint64 statement = currentId(statementRows_, 3);
    itemRows_ = refundItemList(conn, statement);
    if (statement < 0) {
        total_->setText(QStringLiteral("Összesen: 0"));
    } else {
        const double sum = itemTotal(conn, statement);
        const int row = statements_->row() - 1;
        // The total turns green when the items add up exactly to the turnover listed for the
        // statement, and dark red otherwise: items of 700 and 300 against a turnover of 1000 show
        // green.
        const bool balanced = sum == field(statementRows_, row, QStringLiteral("osszesen")).toDouble();
        total_->setText(QStringLiteral("Összesen: ") + QString::number(sum, 'g', 15));
        total_->setStyleSheet(balanced ? QStringLiteral("color: #008000") : QStringLiteral("color: #800000"));
    }
    state_ -= 100;
    fillRefundGrid(items_, 10, itemRows_,
                   {QStringLiteral("nev"), QStringLiteral("Sorszam"), QStringLiteral("Osszeg"),
                    QStringLiteral("Erteknap"), QStringLiteral("FOKKONYV_AZON")});
    state_ += 100;
    TetelMezokbeTolt();
}

// Puts the current item into the editing fields, or blanks them for a new item or an empty list.
// It reads newItem_ and state_, so callers set both first.
void RefundWindow::TetelMezokbeTolt() {
    const int row = items_->row() - 1;
    if (!newItem_ && row >= 0 && row < itemRows_.recordCount()) {
        txtKivonatszam_->setText(field(itemRows_, row, QStringLiteral("kivonatszam")).toString());
        const QVariant day = field(itemRows_, row, QStringLiteral("Erteknap"));
        txtErteknap_->setText(day.isNull() ? QString() : day.toDate().toString(QStringLiteral("yyyy.MM.dd")));
        txtOsszeg_->setText(
            QString::number(field(itemRows_, row, QStringLiteral("Osszeg")).toDouble(), 'g', 15));
        cmbJogcim_->setCurrentIndex(cmbJogcim_->findData(field(itemRows_, row, QStringLiteral("Jogcim"))));
        // Only browsing needs this call. While an item is edited, a change of the title made just
        // above already lists the candidates through its own signal.
        if (state_ == 0) NyitottEgyenlegekTolt();
    } else {
        // The value date is not cleared, so a new item starts with the date that was last shown.
        txtKivonatszam_->clear();
        txtOsszeg_->clear();
        cmbJogcim_->setCurrentIndex(-1);
        // after the title is cleared: its change handling lists the candidates of an edited item
        candidates_->setRows(1);
    }
    KijeloltOsszegSzamol();
}

// No chosen title counts as title 0.
int RefundWindow::chosenTitle() const {
    return cmbJogcim_->currentIndex() < 0 ? 0 : cmbJogcim_->currentData().toInt();
}

// A title that was not loaded, including the 0 of an empty choice, has kind 0.
int RefundWindow::titleKind(int title) const {
    return kinds_.value(title, 0);
}

// Collects what the window knows about the item, the chosen title and the client into one request
// and lists the payer rows for it. The stored amount, title and class are filled in only for an
// existing item; a new one goes out with item -1.
void RefundWindow::NyitottEgyenlegekTolt() {
    const int row = items_->row() - 1;
    const bool hasItems = itemRows_.recordCount() > 0;
    PayerListRequest r;
    r.item =
        !newItem_ && hasItems && row >= 0 ? field(itemRows_, row, QStringLiteral("ID")).toLongLong() : -1;
    r.hasItems = hasItems;
    r.editing = state_ == 1;
    r.newItem = newItem_;
    if (r.item >= 0) {
        r.storedAmount = field(itemRows_, row, QStringLiteral("Osszeg")).toDouble();
        r.storedTitle = field(itemRows_, row, QStringLiteral("Jogcim")).toInt();
        r.storedClass = field(itemRows_, row, QStringLiteral("ertek")).toInt();
    }
    r.chosenTitle = chosenTitle();
    r.chosenClass = titleKind(r.chosenTitle);
    r.client = cmbUgyf_->text();
    r.refundsWindow = true;
    // The payee's own name and address are shown only while an item with a title of kind 4 is
    // edited; itemEntry takes the name from these fields for the same kind.
    for (QLineEdit* e : payee_) e->setVisible(r.editing && r.chosenClass == 4);
    db::ResultSet rs = payerBalanceList(munkamenet().fo(), r);
    state_ -= 100;
    fillRefundGrid(candidates_, 4, rs,
                   {QStringLiteral("oszlop2"), QStringLiteral("SEMMI"), QStringLiteral("oszlop2"),
                    QStringLiteral("SzerzodoNeve"), QStringLiteral("pos"), QStringLiteral("neg"),
                    QStringLiteral("KIVALASZT"),
                    r.editing ? QStringLiteral("kulonbseg") : QStringLiteral("nulla"), QStringLiteral("ID")});
    state_ += 100;
    // Browsing, every row the item paid shows the tick; editing, the rows marked for it.
    for (int i = 1; i < candidates_->rows(); ++i)
        showTick(i, !r.editing || isMark(candidates_->textMatrix(i, kMarkColumn)));
    // The new rows carry their own marks, so the total of the previous list no longer holds.
    KijeloltOsszegSzamol();
}

// Changes only what column 1 displays. Whether a row counts is decided by kMarkColumn, which the
// caller sets separately, so the two have to be changed together.
void RefundWindow::showTick(int row, bool on) {
    if (on) {
        candidates_->setCellTick(row, 1, true);
        return;
    }
    candidates_->setCellPicture(row, 1, QIcon());
    candidates_->setTextMatrix(row, 1, QString());
}

// Has to run after each change of marks or row amounts: ticked_ is a stored copy, and both the
// store button and takeTickedTotal work from it. The buttons are refreshed last, once the new
// total is in place.
void RefundWindow::KijeloltOsszegSzamol() {
    ticked_ = markedTotal(*candidates_);
    tickedLabel_->setText(markedTotalText(ticked_));
    buttons();
}

// First switches all controls by mode, then takes back those that the data rules out. The
// narrowing steps only disable while browsing, so they must stay below the broad loops, which
// would otherwise enable the buttons again.
void RefundWindow::buttons() {
    const bool browse = state_ == 0;
    const bool editing = state_ == 1;
    const bool statementEditing = state_ == 3;
    for (Racs* g : {accounts_, statements_, items_}) g->setEnabled(browse);
    // The candidates stay enabled while browsing, so their rows can be walked to see amount and
    // payee; changing ticks is held back by the state checks in the handlers.
    candidates_->setEnabled(!statementEditing);
    for (int i : {5, 6, 7, 10, 11, 12}) buttons_[i]->setEnabled(browse);
    for (int i : {4, 8, 15, 16, 17, 18}) buttons_[i]->setEnabled(editing);
    for (int i : {13, 14}) buttons_[i]->setEnabled(statementEditing);
    statementPanel_->setEditable(statementEditing);
    for (QWidget* w : {static_cast<QWidget*>(txtKivonatszam_), static_cast<QWidget*>(txtErteknap_),
                       static_cast<QWidget*>(txtOsszeg_), static_cast<QWidget*>(cmbJogcim_),
                       static_cast<QWidget*>(cmbUgyf_), static_cast<QWidget*>(txtKimeno_),
                       static_cast<QWidget*>(cmbPTipus_)})
        w->setEnabled(editing);
    for (QLineEdit* e : payee_) e->setEnabled(editing);
    if (statementEditing) return;
    if (!browse) {
        // For a title of kind 1 the item can be stored only when its amount, regardless of sign,
        // equals the ticked total: an amount of -1500 matches ticked rows of 1000 and 500, while
        // 1400 leaves the button disabled.
        if (titleKind(chosenTitle()) == 1)
            buttons_[8]->setEnabled(std::abs(legacy::valDecimalComma(txtOsszeg_->text())) == ticked_);
        return;
    }
    // Without an account there is nothing to attach a new statement or a new item to.
    if (accountRows_.recordCount() == 0) {
        buttons_[5]->setEnabled(false);
        buttons_[10]->setEnabled(false);
    }
    // Without a current statement no item can be added, and there is no statement to change or
    // delete.
    if (currentId(statementRows_, 3) < 0) {
        buttons_[5]->setEnabled(false);
        buttons_[11]->setEnabled(false);
        buttons_[12]->setEnabled(false);
    }
    const int row = items_->row() - 1;
    if (itemRows_.recordCount() == 0 || row < 0) {
        buttons_[6]->setEnabled(false);
        buttons_[7]->setEnabled(false);
        return;
    }
    const int kind = field(itemRows_, row, QStringLiteral("ertek")).toInt();
    // An item flagged in Betoltve, or one whose kind is above 1 and not 4, cannot be changed by
    // hand: kinds 0, 1 and 4 leave the buttons enabled, kinds 2, 3 and 5 disable them.
    if (field(itemRows_, row, QStringLiteral("Betoltve")).toInt() == 1 || (kind > 1 && kind != 4)) {
        buttons_[6]->setEnabled(false);
        buttons_[7]->setEnabled(false);
    }
}

void RefundWindow::FGData_RowColChange(int index) {
    // A negative state means a grid is being filled; the loader that lowered it calls the
    // following steps itself once the rows are complete.
    if (state_ < 0) return;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben."),
        [&] {
            if (index == 0) KivonatokTolt();
            if (index == 3) {
                // The statement's fields and its items both depend on the chosen row. The account
                // case needs no such pair, because KivonatokTolt makes both calls on its own.
                KivonatMezokbeTolt();
                KivonatTetelekTolt();
            }
            if (index == 1) TetelMezokbeTolt();
            if (index == 4) {
                // The row's amount, and its payer row's own name and address for the payee.
                const int r = candidates_->row();
                if (r >= 1 && r < candidates_->rows()) {
                    txtKimeno_->setText(candidates_->textMatrix(r, 7));
                    const PayeeAddress a =
                        payerAddress(munkamenet().fo(), candidates_->textMatrix(r, 8).toLongLong());
                    // When the address lookup gives no name, the name listed in the candidate's
                    // row is used, so the payee is not left blank for a row that has one.
                    payee_[0]->setText(a.name.isEmpty() ? candidates_->textMatrix(r, 3) : a.name);
                    payee_[1]->setText(a.postcode);
                    payee_[2]->setText(a.town);
                    payee_[3]->setText(a.street);
                }
            }
        },
        caption());
    buttons();
}

void RefundWindow::FGData_DblClick(int index) {
    if (index != 4) return;
    const int r = candidates_->row();
    if (state_ == 1 && r >= 1 && r < candidates_->rows()) {
        // An empty mark means the row is not ticked, so the double click turns it on; any text
        // there turns it off. Outside item editing nothing is toggled.
        const bool on = candidates_->textMatrix(r, kMarkColumn).isEmpty();
        candidates_->setCol(1);
        candidates_->setTextMatrix(r, kMarkColumn, markText(on));
        showTick(r, on);
    }
    KijeloltOsszegSzamol();
}

void RefundWindow::CmdB_Click(int index) {
    guardAction(
        QStringLiteral("Hiba történt a tétel rögzítése közben."),
        [&] {
            // A statement command is finished once the panel has handled it. This return leaves
            // only the lambda, so buttons() after the guard still runs and picks up the state that
            // the statement methods have set.
            if (statementPanel_->run(index)) return;
            switch (index) {
                case 4:
                    // Both flags are reset before the fields are reloaded: with newItem_ still set
                    // they would be blanked, and with state 1 the candidates would not be listed
                    // for browsing.
                    state_ = 0;
                    newItem_ = false;
                    TetelMezokbeTolt();
                    break;
                case 5:
                    state_ = 1;
                    newItem_ = true;
                    // A new item has no stored version or values to compare with, so whatever an
                    // earlier change left in the editor must go.
                    itemEditor_.clear();
                    // Ends in buttons(), which enables the fields for state 1; the value date can
                    // take the focus afterwards, since Qt ignores setFocus on a disabled widget.
                    TetelMezokbeTolt();
                    txtErteknap_->setFocus();
                    break;
                case 6:
                    state_ = 1;
                    loadItemEditor();
                    txtErteknap_->setFocus();
                    break;
                case 8:
                    BankTetelMent();
                    break;
                case 15:
                case 16:
                    if (state_ == 1) tickAll(index == 15);
                    break;
                case 17:
                    if (state_ == 1) takeTickedTotal();
                    break;
                case 18:
                    if (state_ == 1) rewriteRowAmount();
                    break;
                default:
                    break;
            }
        },
        caption());
    buttons();
}

void RefundWindow::loadItemEditor() {
    // the item as listed: its version, its stored values (with the clerk who stored it) and its
    // fields as they show them
    const int listed = grid(1)->row() - 1;
    if (newItem_ || listed < 0 || listed >= itemRows_.recordCount()) {
        itemEditor_.clear();
        return;
    }
    // The editor is given the form itself to read the fields from, so this must run while they
    // still show the listed item, before anything is typed.
    itemEditor_.load(db::rowVersionOf(itemRows_, listed),
                     db::loadedValuesOf(itemRows_, listed, payerItemStoredColumns()),
                     editorValues(itemEditor_, *mezok_));
}

// Reads the item afresh from the controls on each call, so a repeated store picks up whatever the
// fields hold at that moment. It does not validate: a date that cannot be read leaves valueDate at
// its default, and the title is passed on with a flag telling whether one was chosen.
RefundItem RefundWindow::itemEntry() const {
    RefundItem r;
    r.amountText = txtOsszeg_->text();
    r.titleChosen = cmbJogcim_->currentIndex() >= 0;
    r.item.legalTitle = chosenTitle();
    r.titleKind = titleKind(r.item.legalTitle);
    r.item.statement = currentId(statementRows_, 3);
    r.item.itemNumber = txtKivonatszam_->text();
    r.item.user = munkamenet().FelhasznaloKod;
    const std::optional<QDate> day = legacy::parseDate(txtErteknap_->text().trimmed());
    if (day) r.item.valueDate = *day;
    // Key 0 stands for an item that is not stored yet. The -1 that currentId gives for no current
    // row is raised to 0 as well, so a negative key never goes out.
    r.item.key = newItem_ ? 0 : std::max<qint64>(0, currentId(itemRows_, 1));
    if (r.item.key != 0) r.stored = itemEditor_.storedBase();
    if (cmbUgyf_->listIndex() >= 0) {
        const int c = cmbUgyf_->listIndex();
        r.client = RefundClient{cmbUgyf_->listText(c, 0), cmbUgyf_->listText(c, 1), cmbUgyf_->listText(c, 2)};
    }
    // All marked rows share the one address typed in the payee fields. The name differs: with kind
    // 4 it is the typed payee, with other kinds it is the name listed in each row.
    for (int i : markedRows(*candidates_)) {
        MarkedPayer m;
        m.payerRow = candidates_->textMatrix(i, 8).toLongLong();
        m.identifier = candidates_->textMatrix(i, 0);
        m.name = r.titleKind == 4 ? payee_[0]->text() : candidates_->textMatrix(i, 3);
        m.amount = legacy::valDecimalComma(candidates_->textMatrix(i, kMarkedAmountColumn));
        m.postcode = payee_[1]->text();
        m.town = payee_[2]->text();
        m.street = payee_[3]->text();
        r.ticked << m;
    }
    return r;
}

void RefundWindow::BankTetelMent() {
    // Remembered before storing, because the reload replaces the list and the current row, and the
    // item has to be found again by its ID.
    const qint64 key = itemEntry().item.key;
    RefundOutcome out;
    // another workstation's change of the item since it was listed: asked, and on Yes the item as
    // it stored it, with the fields a change stores put back as typed here in a change of it,
    // stored again
    const StoreOutcome turn = storeKeepingTyping(
        itemEditor_, mezok_.get(),
        {.store =
             [&] {
                 // A new item is passed with version -1, as there is no stored row to compare
                 // with; an existing one is laid over the version and values that loadItemEditor
                 // kept.
                 const RefundItem r = itemEntry();
                 out = saveRefundItem(munkamenet().fo(), r.item.key == 0 ? db::Versioned<RefundItem>{r, -1}
                                                                         : itemEditor_.over(r));
             },
         .reload =
             [&] {
                 // Leaving the editing state first makes the reload show the stored item and its
                 // candidates as in browsing. A false result tells that the item is no longer in
                 // the list, so it cannot be taken up again.
                 state_ = 0;
                 newItem_ = false;
                 KivonatTetelekTolt();
                 const bool listed = chooseRow(itemRows_, *items_, key);
                 TetelMezokbeTolt();
                 if (!listed) return false;
                 loadItemEditor();
                 return true;
             },
         .resume = [this] { CmdB_Click(6); }},
        caption(), this);
    // When the store was not carried through, the window stays in whatever state the callbacks
    // left it.
    if (turn != StoreOutcome::Stored) return;
    // A refusal leaves state_ and newItem_ alone, so everything typed stays in the fields and can
    // be corrected.
    if (!out) {
        showMessage(out.refusal, caption(), Icon::Critical);
        return;
    }
    // Offers are marked only over the second connection; when the session has none, the item is
    // still stored and this step is passed over.
    if (!out.offers.isEmpty() && munkamenet().MasodikKapcsolat)
        markOffers(*munkamenet().MasodikKapcsolat, out.offers);
    state_ = 0;
    newItem_ = false;
    KivonatTetelekTolt();
    // After storing, the last row of the list is chosen, for a changed item as well as a new one.
    // Row 0 is the heading, so an empty list is left as it is.
    if (items_->rows() > 1) items_->setRow(items_->rows() - 1);
    TetelMezokbeTolt();
}

// ---- statements of the current account ----

void RefundWindow::statementNew() {
    if (state_ != 0) return;
    state_ = 3;
    // Has to come before the fields are filled: KivonatMezokbeTolt asks the panel whether the
    // entry is new and blanks the fields on that answer.
    statementPanel_->beginNew();
    KivonatMezokbeTolt();
    statementPanel_->focusNumber();
}

void RefundWindow::statementChange() {
    // Refuses to start unless the window is browsing, so the reload in statementSave must return
    // to state 0 before it resumes here.
    if (state_ != 0 || currentId(statementRows_, 3) < 0) return;
    state_ = 3;
    statementPanel_->beginChange();
    // the statement as listed: its version, its stored values and its fields as they show them
    statementPanel_->loadEditor(statementRows_, statements_->row() - 1);
    statementPanel_->focusNumber();
}

void RefundWindow::statementCancel() {
    if (state_ != 3) return;
    state_ = 0;
    // Ending the entry first lets the next call show the listed statement again instead of the
    // blanks of a new one.
    statementPanel_->endEntry();
    KivonatMezokbeTolt();
}

void RefundWindow::statementSave() {
    if (state_ != 3) return;
    // A lambda and not a value, so that each attempt to store reads the panel anew, including the
    // fields put back after a reload.
    const auto entry = [this] {
        return statementPanel_->entry(currentId(statementRows_, 3), currentId(accountRows_, 0));
    };
    const qint64 key = entry().record.key;
    qint64 stored = 0;
    Refusal r;
    // another workstation's change since the list was read: asked, and on Yes the statement as it
    // stored it, with the fields typed here put back in a change of it, stored again
    const StoreOutcome out =
        storeKeepingTyping(statementPanel_->editor(), &statementPanel_->form(),
                           {.store = [&] { r = saveStatement(munkamenet().fo(), entry(), &stored); },
                            .reload =
                                [&] {
                                    // Returns to browsing, which KivonatokTolt needs to show
                                    // stored values and statementChange needs in order to resume.
                                    // The explicit refill after the row is chosen has the fields
                                    // ready before the editor is loaded from them.
                                    statementCancel();
                                    KivonatokTolt();
                                    if (!chooseRow(statementRows_, *statements_, key)) return false;
                                    KivonatMezokbeTolt();
                                    statementPanel_->loadEditor(statementRows_, statements_->row() - 1);
                                    return true;
                                },
                            .resume = [this] { statementChange(); }},
                           caption(), this);
    if (out != StoreOutcome::Stored) return;
    if (r) {
        showMessage(*r, caption(), Icon::Critical);
        return;  // stays in editing with everything typed
    }
    state_ = 0;
    statementPanel_->endEntry();
    // The reload makes some row of its own current, so the stored statement is then looked up by
    // the ID that saveStatement gave back, which also finds a newly created one.
    KivonatokTolt();
    for (int i = 0; i < statementRows_.recordCount(); ++i)
        if (field(statementRows_, i, QStringLiteral("ID")).toLongLong() == stored) {
            statements_->setRow(i + 1);  // the row change shows it with its items
            break;
        }
}

void RefundWindow::statementDelete() {
    if (state_ != 0) return;
    const qint64 statement = currentId(statementRows_, 3);
    if (statement < 0) return;
    // The right is checked before the question, so a user who may not delete is not asked to
    // confirm first.
    if (!UserRights::munkamenetbol().has(bankDeletionRight())) {
        showMessage(QStringLiteral("Nincs jogosultsága a törléshez!"), caption(), Icon::Critical);
        return;
    }
    if (!askYesNo(QStringLiteral("Biztosan töröljem a kivonatot?"), caption())) return;
    // A statement with items keeps them and itself: their payer links live on.
    if (const Refusal r = deleteEmptyStatement(munkamenet().fo(), statement)) {
        showMessage(*r, caption());
        return;
    }
    // Reads the whole cascade again, since the items and candidates on display belonged to the
    // deleted statement.
    KivonatokTolt();
}

// ---- the candidates' ticks and amounts ----

void RefundWindow::tickAll(bool on) {
    // Row 0 is the heading. Mark and tick are set together for each row, and the total is worked
    // out once after the loop.
    for (int i = 1; i < candidates_->rows(); ++i) {
        candidates_->setTextMatrix(i, kMarkColumn, markText(on));
        showTick(i, on);
    }
    KijeloltOsszegSzamol();
}

void RefundWindow::takeTickedTotal() {
    // Setting the text also refreshes the buttons through textChanged, so for a title of kind 1
    // the store button reacts at once to the amount taken over.
    txtOsszeg_->setText(QString::number(ticked_, 'g', 15));
    KijeloltOsszegSzamol();
}

void RefundWindow::rewriteRowAmount() {
    const int r = candidates_->row();
    if (r < 1 || r >= candidates_->rows()) return;
    const QString typed = txtKimeno_->text().trimmed();
    const double amount = legacy::valDecimalComma(typed);
    // An empty or zero amount is refused and the row keeps its old one; the focus goes back to the
    // field for correction.
    if (typed.isEmpty() || amount == 0) {
        showMessage(refundAmountText(), caption(), Icon::Critical);
        focusField(txtKimeno_);
        return;
    }
    // Changes the amount in the grid only. It reaches the database when the item is stored, and
    // only for rows that are marked by then.
    candidates_->setTextMatrix(r, 7, QString::number(amount, 'g', 15));
    KijeloltOsszegSzamol();
}

}  // namespace kelvora::payments
