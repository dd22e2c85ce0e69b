/*
 * Fills the payment, difference, history and batch grids of the older bank window and reacts to
 * row changes, field exits and buttons. A chosen bank item goes through BanktetelReszletezoTolt:
 * its payment list is read first, then its fields. A chosen legal title decides which pickers show
 * and whether the payer area is needed. That need is kept in befizetoListaKell_, which must be set
 * before txtOsszeg_LostFocus runs, since that call applies it. allapot_ is the shared mode, 0 for
 * browsing and 1 for entering, and valasztottZaras_ carries the chosen batch to the batch items
 * and the printed report.
 */
#include "payments/bank/olderbankwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "common/widgets/rightsapply.h"
#include "db/connection.h"
#include "payments/bank/bankframes.h"
#include "payments/bank/batches.h"
#include "payments/bank/differences.h"
#include "payments/bank/insurernames.h"
#include "payments/bank/items.h"
#include "payments/bank/paymentlist.h"
#include "payments/bank/statementpanel.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace kelvora::payments {

// setUp runs in this constructor's body, where virtual calls already reach this class's overrides.
// During the BankWindow constructor they would still end in the base class.
OlderBankWindow::OlderBankWindow(QWidget* parent) : BankWindow(BankWindowKind::Older, parent) {
    setUp();
}

// ---- building ----

void OlderBankWindow::buildOwn(const QVector<QWidget*>& pages, QVBoxLayout*) {
    FieldForm& f = *form_;
    // Needs at least four pages, since the batch tab is the one at index 3. The batch list takes
    // one share of its width and the batch items three.
    auto* lay = new QHBoxLayout(pages[3]);
    lay->addWidget(bankFrame(f, QStringLiteral("Zárás lista"), "Fram(4)", 3, {QStringLiteral("Fram4")}), 1);
    lay->addWidget(bankFrame(f, QStringLiteral("Díjutalás tételek"), "Fram(5)", 3,
                             {QStringLiteral("Fram5"), QStringLiteral("Fram5b")}),
                   3);
    if (auto* l3 = f.as<QLabel>(QStringLiteral("Label3"))) {
        // a coloured mark for the chosen batch: its colour speaks, it shows no text of its own
        l3->setAutoFillBackground(true);
        l3->clear();
        // With no text the label would have next to no size of its own, so it gets one from the
        // font: two line heights wide and one high.
        l3->setMinimumSize(l3->fontMetrics().height() * 2, l3->fontMetrics().height());
    }
}

void OlderBankWindow::wireOwn() {
    // The forwarding tab reads the batch list again each time it is shown.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        // Index 3 is the page that buildOwn fills with the batch list and its items.
        if (tab == 3)
            runGuarded(QStringLiteral("Hiba történt a lista frissítésekor."), [this] { ZarasListaTolt(); });
    });
    onClick("Command4", [this] { Command4_Click(); });
    // Reads the payers again after a change of insurer or client, but only while entering.
    // comboQuiet_ holds it back while the payer list itself sets the insurer; without that check
    // filling the list would start another fill.
    const auto payersAgain = [this] {
        if (allapot_ == 1 && !comboQuiet_)
            guardAction(
                QStringLiteral("Hiba történt a befizetők keresésekor."),
                [this] { TetelBefizetoEgyenlegTolt(); }, title());
    };
    if (auto* c = form_->as<QComboBox>(QStringLiteral("CmbBiztosítók")))
        connect(c, &QComboBox::currentIndexChanged, this, payersAgain);
    if (auto* k = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"))) {
        connect(k, &TobboszlopKombo::listIndexChanged, this, payersAgain);
    }
    searchClients(QStringLiteral("CmbUgyf"));
    onSignal(form_->as<QComboBox>(QStringLiteral("CmbCsekk")), &QComboBox::currentIndexChanged,
             QStringLiteral("Hiba történt a csekk választásakor."), [this] { CmbCsekk_Click(); });
    onLeaving(form_->as<QLineEdit>(fieldKey("txtOsszeg", 1)),
              QStringLiteral("Hiba történt az összeg megadásakor."), [this] { txtOsszeg_LostFocus(); });
    onLeaving(form_->as<QLineEdit>(QStringLiteral("TxtCsekk")),
              QStringLiteral("Hiba történt a befizető keresésekor."), [this] { TxtCsekk_LostFocus(); });
    if (auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"))) {
        // A QLabel has no click signal, so the mouse release is caught in eventFilter, and the
        // hand cursor shows that the mark can be clicked.
        l3->installEventFilter(this);
        l3->setCursor(Qt::PointingHandCursor);
    }
}

bool OlderBankWindow::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested first, so the control is looked up just for mouse releases and not
    // for every event the label gets.
    if (event->type() == QEvent::MouseButtonRelease && watched == form_->control(QStringLiteral("Label3"))) {
        guardAction(
            QStringLiteral("Hiba történt a lista frissítésekor."), [this] { Label3_Click(); }, title());
        // True ends the event here; whatever does not match goes on to its receiver through the
        // base call.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- start-up and lists ----

void OlderBankWindow::Form_Load() {
    // The buttons come after the lists because BankiGombokEngedelyez decides from accounts_,
    // items_ and the number of rows in the payment grid, which BanktetelReszletezoTolt fills.
    loadLists();
    Command2_Click();
    BanktetelReszletezoTolt();
    BankiGombokEngedelyez();
    statementPanel_->setEditable(false);
}

db::ResultSet OlderBankWindow::listItems(db::Connection& conn, qint64 statement) const {
    return olderItemList(conn, statement);
}

QString OlderBankWindow::itemTotalText(double total) const {
    return QStringLiteral("Összesen: ") + legacy::generalText(total);
}

void OlderBankWindow::rowChanged(int index) {
    // The index is the grid's number. Row 0 of grids 1 and 7 is not a record, so grid row 1
    // belongs to record 0, and a current row below 1 means that nothing is chosen.
    switch (index) {
        case 0:
            accountChosen();
            statementPanel_->setEditable(false);
            break;
        case 1:
            if (grid(1)->row() >= 1 && items_.recordCount() > 0) BanktetelReszletezoTolt();
            break;
        case 3:
            statementChosen();
            break;
        case 4:
            // the row's amount and its payee, as "Átír" writes them back
            form_->setValue(QStringLiteral("TxtKimenő"), cell(4, 7));
            form_->setValue(QStringLiteral("TxtNév"), cell(4, 3));
            form_->setValue(QStringLiteral("TxtIrsz"), cell(4, 8));
            form_->setValue(QStringLiteral("TxtVáros"), cell(4, 9));
            form_->setValue(QStringLiteral("TxtUtca"), cell(4, 10));
            break;
        case 5:
            // The history grid follows the payer chosen in the difference grid.
            BefizetoTortenetTolt();
            break;
        case 7:
            if (grid(7)->row() >= 1 && batches_.recordCount() > 0) {
                auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"));
                QPalette p = l3->palette();
                // Pink says that one batch is chosen; Label3_Click turns the mark green when the
                // choice is dropped.
                p.setColor(QPalette::Window, QColor(255, 192, 192));
                l3->setPalette(p);
                // The batch number is in the first column: grid row 3 reads record 2. It has to be
                // stored before DijutalasTetelekTolt, which takes the batch from this field.
                valasztottZaras_ = batches_.at(grid(7)->row() - 1, 0).toInt();
                DijutalasTetelekTolt();
            }
            break;
        default:
            break;
    }
}

void OlderBankWindow::Label3_Click() {
    auto* l3 = form_->as<QLabel>(QStringLiteral("Label3"));
    QPalette p = l3->palette();
    p.setColor(QPalette::Window, QColor(128, 255, 128));
    l3->setPalette(p);
    // Zero stands for no chosen batch and must be set before the items are read again, or the old
    // batch would be listed once more.
    valasztottZaras_ = 0;
    DijutalasTetelekTolt();
}

void OlderBankWindow::ZarasListaTolt() {
    // The result is kept, and replaced before the grid is filled, because rowChanged looks up the
    // batch number in it by row position.
    batches_ = batchList(munkamenet().fo());
    fillGrid(7, batches_, {QStringLiteral("tovabbutal"), QStringLiteral("tovabbutaldatum")}, 4);
}

void OlderBankWindow::DijutalasTetelekTolt() {
    db::ResultSet rs = batchItems(munkamenet().fo(), valasztottZaras_);
    fillGrid(8, rs,
             {QStringLiteral("biztneve"), QStringLiteral("ktvszam"), QStringLiteral("ugnev"),
              QStringLiteral("de_kezd"), QStringLiteral("de_veg"), QStringLiteral("modneve"),
              QStringLiteral("tovabbutalas"), QStringLiteral("jutalekosszeg")},
             4);
}

void OlderBankWindow::BanktetelReszletezoTolt() {
    // The payment list goes first because it cuts grid 4 back to its fixed rows. In the other
    // order it would wipe the payer rows that loading the fields brings in.
    BefizetesListaTolt();
    TetelMezokbeTolt();
}

void OlderBankWindow::BefizetesListaTolt() {
    const int row = grid(1)->row() - 1;
    const bool hasItems = items_.recordCount() > 0 && row >= 0;
    PaymentListRequest r;
    // Without a current item the request carries -1 and leaves title and value date at their
    // defaults. The list is still read, so the rows of the item shown before do not stay in the
    // grid.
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
    // Sent last, so that a listener calling payerRows() finds the new records and a grid that
    // matches them.
    emit payerRowsLoaded();
}

void OlderBankWindow::setPayerMode(int mode, bool collecting) {
    // Stores the two values and reads nothing again. The collecting view takes effect at the next
    // BefizetesListaTolt, which reloadPayerRows gives to outside callers.
    allapot_ = mode;
    collecting_ = collecting;
}

void OlderBankWindow::TetelMezokbeTolt() {
    const int row = grid(1)->row() - 1;
    const bool hasItems = items_.recordCount() > 0 && row >= 0;
    auto* jog = form_->as<QComboBox>(QStringLiteral("CmbJogcím"));
    auto* caption7 = form_->as<QLabel>(fieldKey("Lbl", 7));
    // A new entry starts blank even when an item is selected in the grid, so ujFelvitel_ is tested
    // along with the missing item.
    if (ujFelvitel_ != 0 || !hasItems) {
        for (const char* n : {"txtKivonatszam", "TxtCsekk"}) form_->setValue(QString::fromUtf8(n), QString());
        setAmountValue(QVariant());
        if (caption7) caption7->clear();
        Racs* g = grid(4);
        g->setRows(g->fixedRows());
        {
            // Blocked signals keep this change from being handled as a title picked by the clerk.
            const QSignalBlocker quiet(jog);
            jog->setCurrentIndex(-1);
        }
        // No focus has left the fields, so both handlers are called by hand to bring the payer
        // label and the payer area in line with the blanked values.
        TxtCsekk_LostFocus();
        txtOsszeg_LostFocus();
        return;
    }
    // A column that the result lacks reads as a null value, the same as an empty one, so the lines
    // below show a blank for either.
    const auto field = [&](const char* name) {
        const int c = items_.fieldIndex(QString::fromUtf8(name));
        return c < 0 ? QVariant() : items_.at(row, c);
    };
    const bool browsing = allapot_ == 0;
    // While browsing the payer area is wanted for the item. In the other modes the flag keeps what
    // the chosen title set.
    if (browsing) befizetoListaKell_ = true;
    form_->setValue(QStringLiteral("txtKivonatszam"), field("KivonatSzam").toString());
    const QVariant valueDate = field("Erteknap");
    form_->setValue(QStringLiteral("txtErteknap"),
                    valueDate.isNull() ? QString() : legacy::dateText(valueDate.toDate()));
    {
        const QSignalBlocker quiet(jog);
        const QVariant title = field("Jogcim");
        // findData gives -1 for a title that is not in the list, so an unknown title ends like a
        // null one, with nothing selected.
        jog->setCurrentIndex(title.isNull() ? -1 : jog->findData(title.toInt()));
    }
    setAmountValue(field("Osszeg"));
    form_->setValue(QStringLiteral("TxtCsekk"), field("Csekkszam").toString());
    if (browsing) {
        // every listed row belongs to the item: each gets the tick, its mark column stays as listed
        TetelBefizetoEgyenlegTolt(true);
    }
    // Must follow the filling of TxtCsekk, from which it looks up the payer, and come before
    // showPayerNameInClientPicker, which takes the name from the label written here.
    TxtCsekk_LostFocus();
    if (caption7) {
        const QVariant title = field("Jogcim");
        // With 12 in the statement cell, Sorszam 3 and a title named X, the caption is "12/3 - ",
        // then the value date, then "[X]". An item without a title ends in "-" instead. The date
        // is read from its field, which therefore has to be filled before.
        caption7->setText(cell(3, 0) + QLatin1Char('/') + field("Sorszam").toString() +
                          QStringLiteral(" - ") + form_->value(QStringLiteral("txtErteknap")).toString() +
                          (title.isNull()
                               ? QStringLiteral("-")
                               : QStringLiteral("[") + field("nev").toString() + QStringLiteral("]")));
    }
    if (browsing && field("ERTEK").toInt() == 4) showPayerNameInClientPicker();
    txtOsszeg_LostFocus();
}

void OlderBankWindow::showPayerNameInClientPicker() {
    // The client picker is a pick list: the payer's name becomes its chosen entry, so that what it shows is
    // also what a later save reads from it.
    auto* picker = form_->as<TobboszlopKombo>(QStringLiteral("CmbUgyf"));
    auto* payer = form_->as<QLabel>(fieldKey("Lbl", 17));
    if (!picker || !payer) return;
    const QString name = payer->text();
    // Keeps the handlers wired to the picker from taking this for a choice made by the clerk.
    const QSignalBlocker quiet(picker);
    // The name is added just when the picker does not have it, so showing the same payer again
    // makes no second entry. An empty name gets no row.
    if (picker->findText(name) < 0 && !name.isEmpty()) picker->addRow({name});
    picker->setText(name);
}

void OlderBankWindow::txtOsszeg_LostFocus() {
    const auto show = [this](const QString& name, bool on) {
        if (QWidget* w = form_->control(name)) w->setVisible(on);
    };
    // Nothing is read from the amount here: the flag alone decides, so whoever changes it has to
    // call this method for the window to follow.
    const bool on = befizetoListaKell_;
    show(fieldKey("FGData", 4), on);
    for (int i : {14, 15}) show(fieldKey("Lbl", i), on);
    for (int i : {15, 16, 17, 18}) show(fieldKey("CmdB", i), on);
    show(QStringLiteral("TxtKimenő"), on);
    if (on) {
        KijeloltOsszegSzamol();
        return;
    }
    show(QStringLiteral("CmbBiztosítók"), false);
    // Without the payer area there is no ticked total to compare with the amount, so while
    // entering button 8 is enabled at once. With the area visible, BankiGombokEngedelyez makes it
    // depend on that comparison.
    if (allapot_ == 1) button(8)->setEnabled(true);
}

void OlderBankWindow::TxtCsekk_LostFocus() {
    if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 17)))
        l->setText(payerLabel(munkamenet().fo(), form_->value(QStringLiteral("TxtCsekk")).toString()));
}

void OlderBankWindow::BankiGombokEngedelyez() {
    VezerloJogAlkalmaz(this, allapot_);
    if (allapot_ == 0) {
        const bool closed = items_.recordCount() > 0 && grid(1)->row() >= 1 &&
                            items_.at(grid(1)->row() - 1, QStringLiteral("Betoltve")).toInt() == 1;
        // A missing item or a null class counts as 0, which the test for buttons 6 and 7 accepts.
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
        // Classes up to 1 and class 4 may pass. Class 3 is above 1 and not 4, so both buttons go
        // off; class 4 leaves them on unless the item is loaded.
        button(6)->setEnabled(!(noItems || closed || (cls > 1 && cls != 4)));
        button(7)->setEnabled(!(noItems || closed || (cls > 1 && cls != 4)));
        tabs_->setTabEnabled(0, true);
        return;
    }
    tabs_->setTabEnabled(0, allapot_ != 2);
    // The sign of the typed amount does not matter: -1500 typed against 1500 ticked gives a
    // difference of 0 and enables the button. The margin of 0.005 absorbs rounding in the doubles.
    // While the grid is not visible the button stays as it was.
    if (grid(4)->isVisible())
        button(8)->setEnabled(std::abs(std::abs(legacy::val(amountText())) - kijeloltOsszeg_) < 0.005);
}

// ---- the title, payer and cheque choices ----

void OlderBankWindow::CmbJogcim_Click() {
    if (legalTitles_.recordCount() == 0) return;
    // A negative value means that no title is selected; the fields then stay as the last title
    // left them.
    if (KomboItemDataOlvas(form_->control(QStringLiteral("CmbJogcím"))) < 0) return;
    const int cls = legalTitleClass();
    auto show = [this](const char* n, bool on) {
        if (QWidget* w = form_->control(QString::fromUtf8(n))) w->setVisible(on);
    };
    // whether the chosen title works with the payer balance list; leaving the amount field reads it
    const bool entering = allapot_ == 1;
    const auto hide = [&](std::initializer_list<const char*> names) {
        for (const char* n : names) show(n, false);
    };
    const auto hidePayerLabels = [this] {
        for (int i : {16, 17})
            if (QWidget* w = form_->control(fieldKey("Lbl", i))) w->hide();
    };
    // Each class chooses its pickers, and the branches also settle befizetoListaKell_ where it
    // applies. The call at the end turns that flag into a shown or hidden payer area.
    switch (cls) {
        case 1:
            form_->as<QComboBox>(QStringLiteral("CmbPTípus"))->setCurrentIndex(1);
            // Shown explicitly, because setCurrentIndex sends no change signal when index 1 is
            // already the current one.
            show("CmbBiztosítók", true);
            hide({"TxtCsekk", "CmbCsekk"});
            befizetoListaKell_ = true;
            break;
        case 2:
            show("TxtCsekk", true);
            hide({"CmbCsekk", "CmbPTípus", "CmbBiztosítók", "CmbUgyf"});
            hidePayerLabels();
            befizetoListaKell_ = true;
            break;
        case 3:
            if (entering) {
                // the money of a forwarded cheque comes back: the cheques not brought back yet
                show("CmbCsekk", true);
                show("CmbUgyf", true);
                hide({"TxtCsekk", "CmbPTípus", "CmbBiztosítók"});
                auto* cheques = form_->as<QComboBox>(QStringLiteral("CmbCsekk"));
                {
                    // QComboBox makes the first added entry current by itself. With signals
                    // blocked that does not run CmbCsekk_Click, and the reset to -1 afterwards
                    // leaves the choice to the clerk.
                    const QSignalBlocker quiet(cheques);
                    cheques->clear();
                    for (const auto& [text, row] : chequeChoices(munkamenet().fo()))
                        cheques->addItem(text, row);
                    cheques->setCurrentIndex(-1);
                }
                // The chosen cheque already names the payer row, so no payer has to be ticked.
                befizetoListaKell_ = false;
            } else {
                show("TxtCsekk", true);
                hide({"CmbCsekk", "CmbPTípus", "CmbUgyf", "CmbBiztosítók"});
                hidePayerLabels();
            }
            break;
        case 4:
            hide({"TxtCsekk", "CmbCsekk", "CmbPTípus", "CmbBiztosítók", "CmbUgyf"});
            hidePayerLabels();
            if (entering) befizetoListaKell_ = true;
            break;
        case 5:
            befizetoListaKell_ = true;
            break;
        case 6:
            form_->as<QComboBox>(QStringLiteral("CmbPTípus"))->setCurrentIndex(1);
            hide({"TxtCsekk", "CmbCsekk", "CmbBiztosítók"});
            befizetoListaKell_ = true;
            break;
        default:
            hide({"CmbCsekk", "TxtCsekk"});
            befizetoListaKell_ = true;
            break;
    }
    // The payers are read before the next call, so that the total it counts again belongs to the
    // new list.
    if (entering) TetelBefizetoEgyenlegTolt();
    txtOsszeg_LostFocus();
}

void OlderBankWindow::CmbCsekk_Click() {
    if (auto* l = form_->as<QLabel>(fieldKey("Lbl", 17))) {
        // The entry's data is the payer row's ID, put there by CmbJogcim_Click. A value below 1
        // means no cheque is chosen and empties the label.
        const int row = KomboItemDataOlvas(form_->control(QStringLiteral("CmbCsekk")));
        l->setText(row < 1 ? QString() : chosenChequeLabel(munkamenet().fo(), row));
    }
}

void OlderBankWindow::CmbPTipus_Click() {
    const int position = KomboItemDataOlvas(form_->control(QStringLiteral("CmbPTípus")));
    // Position 0 asks for a client and 1 for an insurer; with any other value both pickers are
    // hidden.
    showField(QStringLiteral("CmbUgyf"), position == 0);
    showField(QStringLiteral("CmbBiztosítók"), position == 1);
}

// ---- commands ----

bool OlderBankWindow::runOwnCommand(int index) {
    // True means that the index needs no further handling. Thus 20 and 23 run here and 24 returns
    // true without doing anything, while 5, 21 and 22 return false.
    switch (index) {
        case 20:
            closeBatch();
            return true;
        case 23:
            unifyInsurers();
            return true;
        default:
            // the window's buttons end at index 23; a higher one runs no action here
            return index > 23;
    }
}

PayerRowRewrite OlderBankWindow::rowRewrite() const {
    // Without loaded titles the class is passed as 0, for which payerRowRewrite leaves the name
    // alone.
    return payerRowRewrite(true, legalTitles_.recordCount() > 0 ? legalTitleClass() : 0,
                           form_->value(QStringLiteral("TxtKimenő")).toString(),
                           form_->value(QStringLiteral("TxtNév")).toString());
}

void OlderBankWindow::rereadLists() {
    KivonatokTolt();
    KivonatMezokTolt();
    KivonatTetelekTolt();
}

void OlderBankWindow::unifyInsurers() {
    auto* bar = findChild<QProgressBar*>(QStringLiteral("prbJelzo"));
    if (bar) {
        // One step for each known spelling, so the count handed to the callback can be used as the
        // bar's value directly.
        bar->setRange(0, int(insurerSpellings().size()));
        bar->setValue(0);
        bar->show();
    }
    struct HideAfter {  // the bar goes away whether the clean-up ends or fails
        QProgressBar* bar;
        ~HideAfter() {
            if (bar) bar->hide();
        }
    };
    {
        HideAfter hide{bar};
        unifyInsurerNames(munkamenet().fo(), [bar](int done) {
            if (bar) bar->setValue(done);
        });
    }
    // repaint draws at once instead of queueing an update, so the hidden bar is gone from the
    // window before the message appears.
    repaint();
    showMessage(QStringLiteral("A feldolgozás elkészült!"));
}

void OlderBankWindow::closeBatch() {
    closeForwardingBatch(munkamenet().fo());
    // The new batch shows in the list at once. The items are then read again for the batch still
    // held in valasztottZaras_.
    ZarasListaTolt();
    DijutalasTetelekTolt();
}

void OlderBankWindow::Command4_Click() {
    guardAction(
        QStringLiteral("Hiba történt a nyomtatás közben."),
        [this] {
            reports::ReportRequest r;
            r.code = 507;
            // Without a chosen batch the field is left out altogether, so the report is not asked
            // for a batch numbered 0.
            if (valasztottZaras_ != 0) r.fields.insert(QStringLiteral("tovabbutal"), valasztottZaras_);
            r.caller = this;
            reports::openReport(r);
        },
        title());
}

// ---- statements ----

void OlderBankWindow::statementEntryBegun(bool fresh) {
    // From here on TetelMezokbeTolt keeps the item fields blank. An entry that is not fresh leaves
    // the flag as it is.
    if (fresh) ujFelvitel_ = 1;
    statementPanel_->focusNumber();
}

void OlderBankWindow::statementEntryEnded(bool stored) {
    // A stored statement can change the lists, so they are read again; an abandoned one just gets
    // its fields filled anew.
    if (stored)
        rereadLists();
    else
        KivonatMezokTolt();
}

// No value means that nothing was deleted, whether the clerk said no or the deletion was refused
// with a message. The empty string returned at the end reports a completed deletion.
std::optional<QString> OlderBankWindow::removeStatement(qint64 statement) {
    if (!askYesNo(QStringLiteral("Biztos, hogy törölni szeretné a ") + cell(3, 0) + QStringLiteral("-t ?"),
                  title()))
        return std::nullopt;
    if (const Refusal r = deleteStatementWithItems(munkamenet().fo(), statement)) {
        showMessage(*r, title(), Icon::Critical);
        return std::nullopt;
    }
    return QString();
}

// ---- the difference tab ----

void OlderBankWindow::Command2_Click() {
    differences_ = differenceList(munkamenet().fo(), differenceFilter());
    fillGrid(5, differences_,
             {QStringLiteral("szerzodoneve"), QStringLiteral("modozat"), QStringLiteral("rendszam"),
              QStringLiteral("biztosito"), QStringLiteral("oszlop2"), QStringLiteral("pos"),
              QStringLiteral("neg"), QStringLiteral("egyenleg"), QStringLiteral("ajanlatszam")},
             11);
    // The history has to follow the new list, or it would still show a payer from the previous
    // one.
    BefizetoTortenetTolt();
}

void OlderBankWindow::BefizetoTortenetTolt() {
    const Racs* g = grid(5);
    const int row = g->row() - g->fixedRows();
    // The row is checked against both ends of the list. If it fits no record the identifier stays
    // empty, and the history is still queried and the grid refilled, so no other payer's rows
    // remain.
    const QString identifier = differences_.recordCount() > 0 && row >= 0 && row < differences_.recordCount()
                                   ? differences_.at(row, QStringLiteral("oszlop2")).toString()
                                   : QString();
    db::ResultSet rs = payerHistory(munkamenet().fo(), identifier, differenceFilter());
    fillGrid(6, rs,
             {QStringLiteral("bnev"), QStringLiteral("kiv"), QStringLiteral("biztosito"),
              QStringLiteral("erteknap"), QStringLiteral("dijeloleg"), QStringLiteral("elutaltosszeg")},
             4);
}

void OlderBankWindow::Command3_Click() {
    guardAction(
        QStringLiteral("Hiba történt a nyomtatás közben."),
        [this] {
            Munkamenet& m = munkamenet();
            const DifferenceFilter f = differenceFilter();
            // The date text and the flag are put into the session as well as the request, and
            // before openReport, so both are current when the report opens.
            m.KivalasztottFajl = differenceDateText(f);
            const bool every = form_->value(QStringLiteral("CheckBox1")).toBool();
            m.SzamlaAzonAtadas = every ? 1 : 0;
            reports::ReportRequest r;
            r.code = 506;
            // An open end of the period is left out of the request instead of being sent as an
            // invalid date.
            if (f.from.isValid()) r.fields.insert(QStringLiteral("TxtHatárnap"), f.from);
            if (f.to.isValid()) r.fields.insert(QStringLiteral("TxtHatárnap1"), f.to);
            r.fields.insert(QStringLiteral("OsszesTetel"), every ? 1 : 0);
            r.caller = this;
            reports::openReport(r);
        },
        title());
}

}  // namespace kelvora::payments
