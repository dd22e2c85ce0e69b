/*
 * Runs two dialogs: one books payments on an invoice of premium notices, the other picks
 * commission items for an insurer's invoice. Each takes its invoice from the session object in its
 * constructor, so the opener must set those values before the window is created. The settlement
 * window goes round a cycle of load, typed amount and booking, and reloads after a booking so that
 * its total matches the database. The item window loads the same rows into two grids, keeps the
 * choice as a set of row numbers, and passes the chosen ids on when its button is pressed.
 */
#include "payments/settlement/invoicewindows.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "payments/settlement/collectiveitems.h"
#include "payments/settlement/invoicewindowfields.h"
#include "payments/settlement/refunditem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

// Stores factories, so no window is built here and none reads the session yet.
void registerInvoiceWindows() {
    WindowRegistry::registerForm(
        SettlementWindow::formName(), [] { return new SettlementWindow; }, true);
    WindowRegistry::registerForm(
        CollectiveItemsWindow::formName(), [] { return new CollectiveItemsWindow; }, true);
}

namespace {
// Fifteen significant digits keep large sums out of exponent form: 1250000 stays 1250000, where
// the default six digits would give 1.25e+06. The text must stay readable for
// legacy::valDecimalComma, since Label34_Click puts it into the amount box.
QString plain(double v) {
    return QString::number(v, 'g', 15);
}
QString day(const QVariant& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("yyyy.MM.dd"));
}
}  // namespace

// ---- Invoice settlement ----

SettlementWindow::SettlementWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(formName());
    setWindowTitle(QStringLiteral("f"));
    invoice_ = munkamenet().VisszautalasAzon.toLongLong();
    mezok_ = std::make_unique<FieldForm>(this, settlementWindowFields());
    const FieldForm& m = *mezok_;
    const auto gomb = [&m](const char* nev) { return m.as<QPushButton>(QString::fromUtf8(nev)); };
    const auto mezo = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    grid_ = m.as<Racs>(QStringLiteral("grdEloirtDijak"));
    remaining_ = m.as<QLabel>(QStringLiteral("Label34(4)"));
    copy_ = gomb("Label34(6)");
    copy_->setFlat(true);
    settle_[0] = gomb("cmdKiegyenlitMind(0)");
    settle_[1] = gomb("cmdKiegyenlitMind(1)");
    txtBefizDatum_ = mezo("txtBefizDatum");
    wireDateField(txtBefizDatum_);
    txtBizonylatszam_ = mezo("txtBizonylatszam");
    txtBefizOsszeg_ = mezo("txtBefizOsszeg");
    auto* l = new QVBoxLayout(this);
    l->addWidget(m.control(QStringLiteral("lblGrid")));
    l->addWidget(grid_, 1);
    auto* sums = new QHBoxLayout;
    sums->addWidget(new QLabel(QStringLiteral("Még fizetendő:"), this));
    sums->addWidget(remaining_);
    sums->addWidget(copy_);
    sums->addStretch();
    sums->addWidget(settle_[0]);
    l->addLayout(sums);
    auto* entry = new QGridLayout;
    mezok_->layOut(entry, 0, QStringLiteral("befizetes"));
    l->addLayout(entry);
    l->addWidget(settle_[1], 0, Qt::AlignRight);
    grid_->setCols(10);
    grid_->setFixedRows(1);
    grid_->setRows(1);
    grid_->setHeadings({QStringLiteral("Rendszám"), QStringLiteral("Típus"),
                        QStringLiteral("Kötvényszám (flotta)"), QStringLiteral("Kötvényszám (egyedi)"),
                        QStringLiteral("Időszak kezdete"), QStringLiteral("Időszak vége"),
                        QStringLiteral("Előírt díj"), QStringLiteral("Befizetett díj"),
                        QStringLiteral("Utolsó befizetés dátuma"), QStringLiteral("Azonosító")});
    // Widths are in twips, 1440 to the inch, so 900 is 0.625 inch. The last column gets 0, which
    // keeps the line's id in the grid without showing it.
    const int widths[] = {900, 2400, 1650, 1750, 1400, 1200, 1000, 1000, 1700, 0};
    for (int c = 0; c < 10; ++c) grid_->setColWidthTwips(c, widths[c]);
    connect(copy_, &QPushButton::clicked, this, [this] { Label34_Click(); });
    connect(txtBefizOsszeg_, &QLineEdit::textChanged, this, [this] { buttons(); });
    for (int i = 0; i < 2; ++i)
        connect(settle_[i], &QPushButton::clicked, this, [this, i] { cmdKiegyenlitMind_Click(i); });
    // Loading comes last because it fills the grid and boxes set up above, and clearing the amount
    // box can already fire the textChanged connection.
    guardAction(
        QStringLiteral("Hiba történt a számla betöltése közben."), [this] { Form_Load(); }, windowTitle());
}

// Defined here, where FieldForm is a complete type; the header just declares it, and the
// unique_ptr needs the full type to delete it.
SettlementWindow::~SettlementWindow() = default;

// Also runs after a booking, so it resets the whole window. lines_ and stillToPay_ are set before
// the boxes are cleared, because clearing a filled amount box calls buttons(), which reads both.
void SettlementWindow::Form_Load() {
    lines_ = settlementLines(munkamenet().fo(), invoice_);
    stillToPay_ = stillToPay(lines_);
    remaining_->setText(plain(stillToPay_));
    txtBefizDatum_->clear();
    txtBefizOsszeg_->clear();
    txtBizonylatszam_->clear();
    // Row 0 holds the headings, so lines_[i] sits in grid row i + 1; cmdKiegyenlitMind_Click
    // relies on this to get back from row to line.
    grid_->setRows(int(lines_.size()) + 1);
    for (int i = 0; i < lines_.size(); ++i) {
        const SettlementLine& s = lines_[i];
        const QStringList cells = {s.plate,
                                   s.vehicleType,
                                   s.fleetPolicy,
                                   s.policy,
                                   day(s.periodStart),
                                   day(s.periodEnd),
                                   plain(s.gross),
                                   s.paid.isNull() ? QString() : plain(s.paid.toDouble()),
                                   day(s.lastPaid),
                                   QString::number(s.line)};
        for (int c = 0; c < cells.size(); ++c) grid_->setTextMatrix(i + 1, c, cells[c]);
    }
    if (!lines_.isEmpty()) grid_->setRow(1);
    buttons();
}

// Settling everything needs the typed amount to equal the open total, while booking on one line
// takes any amount but zero. With 45000 open, typing 45000 enables both buttons and 20000 just the
// second.
void SettlementWindow::buttons() {
    const double typed = legacy::valDecimalComma(txtBefizOsszeg_->text());
    settle_[0]->setEnabled(stillToPay_ != 0 && typed == stillToPay_);
    settle_[1]->setEnabled(typed != 0 && !lines_.isEmpty());
}

void SettlementWindow::Label34_Click() {
    txtBefizOsszeg_->setText(plain(stillToPay_));
}

void SettlementWindow::cmdKiegyenlitMind_Click(int index) {
    guardAction(
        QStringLiteral("Hiba történt a befizetés könyvelése közben."),
        [&] {
            SettlementBooking b;
            b.invoice = invoice_;
            b.all = index == 0;
            const int row = grid_->row();
            // Grid row 3 means lines_[2]. The heading row or a row outside the list gives 0
            // instead of reading past the vector.
            b.line = row >= 1 && row <= lines_.size() ? lines_[row - 1].line : 0;
            b.amount = legacy::valDecimalComma(txtBefizOsszeg_->text());
            // A date that cannot be parsed leaves b.date null, which bookSettlement refuses as a
            // missing date.
            const std::optional<QDate> d = legacy::parseDate(txtBefizDatum_->text().trimmed());
            if (d) b.date = *d;
            b.document = txtBizonylatszam_->text();
            b.expectedTotal = stillToPay_;
            const SettlementOutcome out = bookSettlement(
                munkamenet().fo(), b, [] { return askYesNo(settlementAmountQuestion(), programTitle()); });
            if (!out) {
                showMessage(out.refusal, programTitle(),
                            out.refusal == settlementDeclinedText() ? Icon::Critical : Icon::None);
                if (out.refusal == settlementDocumentMissingText()) focusField(txtBizonylatszam_);
                // A missing date or document returns here and keeps what was typed. A declined or
                // outdated booking falls through to the reload, which clears the boxes and lists
                // the current amounts.
                if (out.refusal != settlementDeclinedText() && out.refusal != settlementChangedText()) return;
            }
            Form_Load();
        },
        windowTitle());
}

// ---- Collective invoice items ----

CollectiveItemsWindow::CollectiveItemsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    invoice_ = munkamenet().SzamlaErtek4;
    currency_ = munkamenet().SzamlaUgyfelAzon;
    auto* l = new QVBoxLayout(this);
    const QStringList headings = {QStringLiteral("Számlaszám"),
                                  QStringLiteral("Szla. összeg"),
                                  QString(),
                                  QStringLiteral("Módozat"),
                                  QStringLiteral("Kötvényszám"),
                                  QStringLiteral("Ajánlatszám"),
                                  QStringLiteral("Időszaktól"),
                                  QStringLiteral("Időszakig"),
                                  QStringLiteral("J %"),
                                  QStringLiteral("Jutalék"),
                                  QString(),
                                  QString()};
    const int widths[] = {2000, 1000, 500, 1200, 2000, 2000, 1000, 1000, 400, 1000, 500, 0};
    for (int g = 0; g < 2; ++g) {
        grids_[g] = nevvel(new Racs(this), g == 0 ? "FGData(0)" : "FGData(1)");
        grids_[g]->setCols(12);
        grids_[g]->setFixedRows(1);
        grids_[g]->setRows(1);
        grids_[g]->setHeadings(headings);
        for (int c = 0; c < 12; ++c) grids_[g]->setColWidthTwips(c, widths[c]);
        l->addWidget(grids_[g], g == 0 ? 2 : 1);
        connect(grids_[g], &Racs::dblClick, this, [this, g] { FGData_DblClick(g); });
    }
    cmdB_ = nevvel(new QPushButton(QStringLiteral("Számlázás"), this), "CmdB");
    l->addWidget(cmdB_, 0, Qt::AlignRight);
    connect(cmdB_, &QPushButton::clicked, this, [this] { CmdB_Click(); });
    guardAction(
        QStringLiteral("Hiba történt a tételek betöltése közben."),
        [this] {
            items_ = collectiveItems(munkamenet().fo(), invoice_, currency_);
            // The fields follow the column order, and id must stay at index 11, where CmdB_Click
            // reads it from a zero-width column.
            const QStringList fields = {
                QStringLiteral("szlaszam"),   QStringLiteral("osszeg"),    QStringLiteral("kod"),
                QStringLiteral("modneve"),    QStringLiteral("ktvszam"),   QStringLiteral("ajszam"),
                QStringLiteral("idoszaktol"), QStringLiteral("idoszakig"), QStringLiteral("jutszaz"),
                QStringLiteral("jutossz"),    QStringLiteral("kod2"),      QStringLiteral("id")};
            for (Racs* g : grids_)
                if (items_.recordCount() > 0) RacsToltesRekordbol(4, *g, items_, fields);
        },
        caption());
    // With chosen_ still empty this leaves the items visible in the upper grid and hides them in
    // the lower one.
    showRows();
}

// An item moves between the grids by being hidden in one and shown in the other; no row is copied
// or deleted, so the numbers in chosen_ stay valid. The table underneath does not count the
// heading row: grid row 5 is table row 4.
void CollectiveItemsWindow::showRows() {
    for (int r = 1; r < grids_[0]->rows(); ++r) {
        const bool chosen = chosen_.contains(r);
        grids_[0]->table()->setRowHidden(r - 1, chosen);
        grids_[1]->table()->setRowHidden(r - 1, !chosen);
    }
}

void CollectiveItemsWindow::FGData_DblClick(int index) {
    const int r = grids_[index]->row();
    // Ignores a double click while the heading or no item row is current.
    if (r < 1 || r >= grids_[index]->rows()) return;
    if (index == 0)
        chosen_.insert(r);
    else
        chosen_.remove(r);
    showRows();
}

void CollectiveItemsWindow::CmdB_Click() {
    const bool done = guardAction(
        QStringLiteral("Hiba történt a számlázás közben."),
        [this] {
            QVector<qint64> items;
            // Walks the rows in grid order, since a QSet has no order of its own; rows hidden in
            // the lower grid are skipped through chosen_.
            for (int r = 1; r < grids_[1]->rows(); ++r)
                if (chosen_.contains(r)) items << grids_[1]->textMatrix(r, 11).toLongLong();
            const CollectiveOutcome out =
                invoiceCollectiveItems(munkamenet().fo(), invoice_, currency_, items);
            if (!out) showMessage(out.refusal, caption(), Icon::Warning);
            munkamenet().KivalasztottFajl.clear();
        },
        caption());
    if (done) accept();
}

}  // namespace kelvora::payments
