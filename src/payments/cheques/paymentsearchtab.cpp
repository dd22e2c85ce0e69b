/*
 * Connects the search controls of the bank window to the payment search and writes its results
 * back into the window's grids and labels. Ctrl+Enter, a choice from the list and searchCheque all
 * meet in run, which fetches the outcome, refills the name list, and then either shows a message
 * or passes the result to show. There the forwardings are written at once, while the payments
 * arrive in parts through a callback that can outlive the call and therefore owns its row store
 * and running total. Registration adds the panel to the window and installs the opener that starts
 * a cheque search from elsewhere.
 */
#include "payments/cheques/paymentsearchtab.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "db/resultset.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/forwardpanel.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace kelvora::payments {

namespace {

constexpr qint16 kEnter = 13;
constexpr qint16 kCtrl = 2;

// Cuts the grid to its heading row before the columns change, then grows it again. Three data rows
// give four grid rows, with the first one at row 1; with no data only the headings remain.
void fillGrid(Racs& g, const MoneyGrid& m) {
    g.setRows(1);
    g.setCols(int(m.fejlec.size()));
    g.setHeadings(m.fejlec);
    for (int c = 0; c < m.szelesseg.size(); ++c) g.setColWidthTwips(c, m.szelesseg[c]);
    g.setRows(1 + int(m.sorok.size()));
    for (int i = 0; i < m.sorok.size(); ++i)
        for (int c = 0; c < m.sorok[i].size(); ++c) g.setTextMatrix(i + 1, c, m.sorok[i][c]);
}

// Enter on the box's dropped list chooses an entry: the search runs once the box has taken it.
class ListEnterWatch : public QObject {
  public:
    ListEnterWatch(PaymentSearchTab* tab, QObject* parent) : QObject(parent), tab_(tab) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The filter sees the key before the list does, so a direct call would still read the
            // old entry. The zero timer waits for the event loop, and with tab_ as its context the
            // call is dropped if the tab is destroyed first.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                QTimer::singleShot(0, tab_, [t = tab_] { t->Keresendo_Click(); });
        }
        // The key must travel on, or the list would never take the entry that the delayed search
        // reads.
        return false;
    }

  private:
    PaymentSearchTab* tab_;
};

}  // namespace

void registerPaymentSearchTab() {
    // A second registration would add the panel to the window again.
    static bool done = false;
    if (done) return;
    done = true;
    // The tab position 4 is used again in the opener below, where the tab is brought to the front;
    // the two must change together.
    BankWindow::addTabPanel(BankWindowKind::Newer, 4, [](BankWindow& w) { return new PaymentSearchTab(w); });
    setChequeSearchOpener([](const QString& cheque) {
        QWidget* w = WindowRegistry::create(BankWindow::formName(BankWindowKind::Newer));
        auto* bank = qobject_cast<BankWindow*>(w);
        // The registry hands back a plain widget; one of another type is deleted here because
        // nobody else would own it.
        if (!bank) {
            delete w;
            return;
        }
        // No pointer to the window is kept, so closing it has to free it.
        bank->setAttribute(Qt::WA_DeleteOnClose);
        bank->tabs()->setCurrentIndex(4);
        bank->show();
        if (auto* tab = bank->findChild<PaymentSearchTab*>()) tab->searchCheque(cheque);
    });
}

PaymentSearchTab::PaymentSearchTab(BankWindow& window) : window_(window) {
    setObjectName(QStringLiteral("PenzkeresesVezerlo"));
    hide();
    FieldForm& f = window.form();
    kind_ = f.as<QComboBox>(QStringLiteral("KerAdat"));
    box_ = f.as<TobboszlopKombo>(QStringLiteral("Keresendő"));
    caption_ = f.caption(QStringLiteral("Keresendő"));
    payments_ = window.tabs()->findChild<Racs*>(QStringLiteral("grdBefizetesek"));
    forwardings_ = window.tabs()->findChild<Racs*>(QStringLiteral("grdTovabbutalasok"));
    // If one of these four is missing, nothing is connected. The caption is optional and is tested
    // wherever it is used.
    if (!kind_ || !box_ || !payments_ || !forwardings_) return;
    // Set before the signal is connected, so KerAdat_Click does not run for it and the next line
    // writes the caption itself.
    kind_->setCurrentIndex(-1);
    if (caption_) caption_->setText(searchValueCaption(-1));
    // Typing edits the text only; an entry is chosen from the list.
    box_->setMatchEntry(TobboszlopKombo::MatchEntryNone);
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { KerAdat_Click(); });
    connect(box_, &TobboszlopKombo::keyDown, this,
            [this](qint16& code, qint16& shift) { Keresendo_KeyDown(code, shift); });
    // Mouse choices come through this signal, Enter on the list through the event filter below.
    connect(box_->view(), &QAbstractItemView::clicked, this, [this] { Keresendo_Click(); });
    box_->view()->installEventFilter(new ListEnterWatch(this, this));
    wireForwardList();
}

// The constructor already calls this. Each further call that finds the panel adds another
// connection, and one double click would then run the handler more than once.
void PaymentSearchTab::wireForwardList() {
    if (auto* forward = window_.tabs()->findChild<ForwardPanel*>())
        connect(forward->premiums(), &Racs::dblClick, this, [this] { grdUtalando_DblClick(); });
}

void PaymentSearchTab::KerAdat_Click() {
    if (kind_ && caption_) caption_->setText(searchValueCaption(kind_->currentIndex()));
}

void PaymentSearchTab::Keresendo_KeyDown(qint16& keyCode, qint16 shift) {
    if (!box_ || keyCode != kEnter || shift != kCtrl) return;
    // The code goes back to the sender through the reference: zero for the key used here,
    // unchanged for the others.
    keyCode = 0;
    run(SearchStart::KeyDown);
}

void PaymentSearchTab::Keresendo_Click() {
    // Without a current entry there is nothing to search for.
    if (!box_ || box_->listIndex() < 0) return;
    run(SearchStart::Choice);
}

void PaymentSearchTab::searchCheque(const QString& cheque) {
    if (!kind_ || !box_) return;
    // Changing the index also updates the caption through KerAdat_Click; if the kind was already
    // the cheque, no signal comes and the caption is already right.
    kind_->setCurrentIndex(SearchByCheque);
    box_->setText(cheque);
    run(SearchStart::KeyDown);
}

void PaymentSearchTab::run(SearchStart start) {
    guardAction(
        QStringLiteral("Hiba történt a befizetések keresése közben."),
        [&] {
            PaymentSearchInParts found =
                searchPaymentsInParts(munkamenet().fo(), kind_->currentIndex(), box_->text(), start);
            const PaymentSearchOutcome& out = found.outcome;
            // Done before the message is tested, so the completed names appear even when the first
            // of them has no payment.
            if (!out.names.isEmpty()) {
                // Keeps the box's own signals from reaching their handlers while the list is
                // rebuilt.
                const QSignalBlocker quiet(box_);
                box_->clear();
                for (const QString& n : out.names) box_->addItem(n);
                box_->setListIndex(0);
            }
            if (out.message) {
                showMessage(*out.message, BankWindow::caption(window_.kind()));
                return;
            }
            show(found, start);
        },
        BankWindow::caption(window_.kind()));
}

void PaymentSearchTab::show(PaymentSearchInParts& found, SearchStart start) {
    // The label helper is copied into the callback below, which may run after show has returned.
    // It therefore captures this pointer by value and no local by reference.
    BankWindow* window = &window_;
    const auto label = [window](const char* name, const QString& text) {
        if (auto* l = window->form().as<QLabel>(QString::fromUtf8(name))) l->setText(text);
    };
    fillGrid(*forwardings_, found.outcome.forwardings);
    label("lblOsszUtalas", found.outcome.forwardingsTotal);
    fillGrid(*payments_, found.outcome.payments);
    // The payments' first screen now, the rest once it is painted: each part's cells are written as
    // the search writes them and added to the total; the summary comes from the first row.
    auto rows = std::make_shared<db::ResultSet>();
    // Shared like the rows, because each part adds to what the earlier parts left.
    auto total = std::make_shared<qint32>(0);
    RacsToltesReszenkent(
        1, *payments_, std::move(found.payments),
        {QStringLiteral("BefizetesDatum"), QStringLiteral("FNEVE"), QStringLiteral("DijEloleg"),
         QStringLiteral("Jogcim"), QStringLiteral("Erteknap"), QStringLiteral("Tipus"),
         QStringLiteral("Kivonat")},
        rows,
        [this, label, rows, total, start](int first, int last) {
            Racs& g = *payments_;
            // Only the first part starts at the first data row, so this resets the total and
            // writes the summary once per search.
            if (first == g.fixedRows()) {
                *total = 0;
                // the label breaks its lines at the line feed of each CR LF
                label("lblEgyebInfo",
                      payerSummary(*rows, start).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            }
            for (int r = first; r <= last; ++r) {
                // The row store keeps the earlier parts as well, so the index counts from the
                // start of the list: with one heading row, grid row 1 is stored row 0.
                const QVector<QVariant>& payment = rows->rows().at(r - g.fixedRows());
                const QStringList cells = paymentCells(payment, searchTypeWord);
                for (int c = 0; c < cells.size(); ++c)
                    g.setCell(r, c, cells[c], Qt::AlignLeft | Qt::AlignVCenter, QColor());
                addPaymentAmount(*total, payment);
            }
            // Shows the sum so far: parts of 3000 and 2000 give 3000 first, then 5000.
            label("lblOsszBefiz", paymentsTotalText(*total));
        },
        GridRowLimit::None);
}

void PaymentSearchTab::grdUtalando_DblClick() {
    auto* forward = window_.tabs()->findChild<ForwardPanel*>();
    if (!forward) return;
    Racs* g = forward->premiums();
    // A current row among the headings, or none at all, has no cheque to look up.
    if (g->row() < g->fixedRows()) return;
    const QString cheque = g->textMatrix(g->row(), 2);
    guardAction(
        QStringLiteral("Hiba történt a szerződés keresése közben."),
        [&] { showMessage(proposalNumberOfCheque(munkamenet().fo(), cheque), programTitle()); },
        BankWindow::caption(window_.kind()));
}

}  // namespace kelvora::payments
