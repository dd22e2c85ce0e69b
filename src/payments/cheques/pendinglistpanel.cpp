/*
 * Builds the waiting-items frame for the two bank windows and runs its buttons.
 * ElsodijPekListaRacsTolt is the central refresh: the constructor, the file picker and the load
 * each end up in it, and it sets the grid, the total and the last payer from a single read. The
 * withLoad flag separates the windows, deciding the row order, the visible load button and who
 * fills the insurer box. A load passes the chosen bank item to loadChequePayments and afterwards
 * refreshes the neighbouring panels. Database and dialog work triggered by the buttons runs inside
 * guardAction.
 */
#include "payments/cheques/pendinglistpanel.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/modal.h"
#include "common/widgets/namedcontrol.h"
#include "db/connection.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/chequeload.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/forwardpanel.h"
#include "payments/cheques/pekload.h"
#include "payments/cheques/pendinglistinsurers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

// The static flag makes a second call do nothing, so that no window gets its panels twice. The
// newer window's forward panel is registered ahead of its pending list, both under tab index 1.
void registerPendingListPanels() {
    static bool done = false;
    if (done) return;
    done = true;
    BankWindow::addTabPanel(BankWindowKind::Newer, 1, [](BankWindow&) { return new ForwardPanel; });
    BankWindow::addTabPanel(BankWindowKind::Newer, 1,
                            [](BankWindow& w) { return new PendingListPanel(w, true); });
    BankWindow::addTabPanel(BankWindowKind::Older, 1,
                            [](BankWindow& w) { return new PendingListPanel(w, false); });
}

// The load button is created in both windows and merely hidden without withLoad, so later code can
// use load_ without a null test.
PendingListPanel::PendingListPanel(BankWindow& window, bool withLoad) : window_(window), withLoad_(withLoad) {
    setObjectName(QStringLiteral("fraBetoltesreVaro"));
    auto* frame = new QGroupBox(QStringLiteral("A betöltésre váró tételek"), this);
    grid_ = nevvel(new Racs(frame), "grdBetoltLista");
    grid_->setSelectionMode(Racs::SoronkentiKijeloles);
    grid_->setMinimumHeight(120);
    total_label_ = nevvel(new QLabel(QStringLiteral("0 Ft"), frame), "lblPekOsszeg");
    pick_ = nevvel(new QPushButton(QStringLiteral("PEK fájl kiválasztása"), frame), "cmbPEKvalaszt");
    load_ = nevvel(new QPushButton(QStringLiteral("A fenti lista betöltése"), frame), "cmdBetoltes");
    load_->setVisible(withLoad);
    progress_ = nevvel(new QProgressBar(frame), "prbJelzo");
    progress_->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pick_);
    buttons->addWidget(load_);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("Beérkezett összesen:"), frame));
    buttons->addWidget(total_label_);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(grid_, 1);
    l->addWidget(progress_);
    l->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // On the first-premium window this frame stands for the window's own frame of the waiting
    // items (the bank lists window's payer-list tab keeps that frame's load button).
    if (withLoad_)
        if (auto* own = window_.tabs()->findChild<QGroupBox*>(QStringLiteral("fraLista"))) own->hide();
    connect(pick_, &QPushButton::clicked, this, [this] { cmbPEKvalaszt_Click(); });
    connect(load_, &QPushButton::clicked, this, [this] { cmdBetoltes_Click(); });
    // The first fill comes last because it needs the grid and the total label, and it may go on to
    // the window's insurer box.
    ElsodijPekListaRacsTolt();
}

// The total starts again from 0 before the read, so repeated refreshes don't add up. The grid
// stays hidden while it is being filled.
void PendingListPanel::ElsodijPekListaRacsTolt() {
    total_ = 0;
    grid_->hide();
    // A failure leaves the grid hidden and the total's text as it was; the insurers follow anyway.
    guardAction(
        QStringLiteral("Hiba történt a betöltésre váró lista olvasásakor."),
        [this] {
            // The second argument asks for file order, so the window with the load gets the rows
            // by payer and the other one as they stood in the file.
            db::ResultSet rs = currentPekRows(munkamenet().fo(), !withLoad_);
            const QStringList fields = rs.fields();
            grid_->setCols(fields.size());
            grid_->setHeadings(fields);
            grid_->setRows(grid_->fixedRows());
            RacsToltesRekordbol(4, *grid_, rs, fields);
            // The query selects every column, so the two needed here are found by name and not by
            // a fixed position.
            const int amount = rs.fieldIndex(QStringLiteral("BefizOsszeg"));
            const int payer = rs.fieldIndex(QStringLiteral("befizeto"));
            for (const auto& r : rs.rows()) {
                total_ += r.value(amount).toDouble();
                // Overwritten on each row, so it ends as the payer of the last row read: the last
                // in payer order on the window with the load, the last in the file on the other.
                lastPayer_ = r.value(payer).toString();
            }
            grid_->show();
            total_label_->setText(total_ == 0 ? QStringLiteral("0 Ft")
                                              : legacy::format(total_, QStringLiteral("# ##0 Ft")));
        },
        BankWindow::caption(window_.kind()));
    // The bank lists window's payer-list tab fills the insurer box there itself.
    if (withLoad_) BiztositoCBTolt();
}

// Does nothing when the window's form has no such box. The item text is the insurer's name and the
// item data its key.
void PendingListPanel::BiztositoCBTolt() {
    auto* box = window_.form().as<QComboBox>(QStringLiteral("BiztositoCB"));
    if (!box) return;
    // Holds back the box's signals until the function ends, so clearing, filling and selecting the
    // first insurer don't set off its handlers one by one.
    const QSignalBlocker quiet(box);
    box->clear();
    const db::ResultSet rs = pendingListInsurers(munkamenet().fo());
    // With no insurer to offer, the box stays empty and the user is told to enter insurers first.
    if (rs.recordCount() == 0) {
        showMessage(QStringLiteral("Először a biztosítókat kell rögzíteni!"),
                    BankWindow::caption(window_.kind()));
        return;
    }
    for (const auto& r : rs.rows()) box->addItem(r.value(0).toString(), r.value(1));
    box->setCurrentIndex(0);
}

void PendingListPanel::cmbPEKvalaszt_Click() {
    guardAction(
        QStringLiteral("Hiba történt a fájl kiválasztásakor."),
        [this] {
            QDialog dialog(this);
            dialog.setWindowTitle(PekFilePicker::caption());
            auto* l = new QVBoxLayout(&dialog);
            l->addWidget(new PekFilePicker(&dialog));
            // The result of the dialog isn't looked at: the list is read again however the picker
            // was closed, since the current list may have changed while it was open.
            execModal(dialog);
            grid_->setRows(grid_->fixedRows());
            ElsodijPekListaRacsTolt();
            if (withLoad_)
                if (auto* forward = window_.tabs()->findChild<ForwardPanel*>()) forward->UtalandoRacsTolt();
        },
        BankWindow::caption(window_.kind()));
}

void PendingListPanel::cmdBetoltes_Click() {
    // The load processes events while it runs, so this function could be entered again before the
    // first call has finished; the flag turns such a call away.
    if (running_) return;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben."),
        [this] {
            running_ = true;
            load_->setEnabled(false);
            // The destructor puts the flag, the button and the progress bar back on every way out
            // of the lambda: the normal end, the early return and an exception. Without it a
            // failed load would leave the button disabled.
            struct Done {
                PendingListPanel* p;
                ~Done() {
                    p->running_ = false;
                    p->load_->setEnabled(true);
                    p->progress_->setVisible(false);
                }
            } done{this};
            db::Connection& conn = munkamenet().fo();
            const qint64 item = window_.chosenItem();
            // The maximum is kept at 1 or more because a Qt progress bar with the range 0 to 0
            // shows a busy indicator instead of a value.
            progress_->setRange(0, std::max(1, grid_->rows()));
            progress_->setValue(1);
            progress_->setVisible(true);
            PaymentSources sources(conn, munkamenet().HarmadikKapcsolat.get(),
                                   tariffServiceCheques(conn, munkamenet().TarifaOldalUrl));
            // A negative chosen item means no bank item is selected and is passed on as 0.
            const ChequeLoadOutcome out = loadChequePayments(
                conn, item < 0 ? 0 : item, sources, munkamenet().FelhasznaloKod, [this](int n) {
                    // Capped because QProgressBar ignores a value above its maximum: with a
                    // maximum of 40, a count of 40 would give 41 and is shown as 40.
                    progress_->setValue(std::min(progress_->maximum(), n + 1));
                    // Lets the bar repaint during the load, while clicks and key presses are held
                    // back until later.
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            if (!out) {
                showMessage(out.refusal, BankWindow::caption(window_.kind()));
                // An unbalanced list leaves the screen as it is. After any other refusal the
                // panels are still refreshed below.
                if (out.refusal == unbalancedText()) return;
            } else if (!out.unresolved.isEmpty()) {
                // Unknown payers don't stop the work: they are listed one to a line, and the
                // refresh follows as after a full success.
                showMessage(QStringLiteral("Az alábbi befizetések befizetője ismeretlen maradt, utólag kell "
                                           "feldolgozni:\n") +
                                out.unresolved.join(QLatin1Char('\n')),
                            BankWindow::caption(window_.kind()));
            }
            // The waiting list and the forward panel are refreshed before the first tab comes to
            // the front, so the user returns to a window that already shows the new state.
            ElsodijPekListaRacsTolt();
            if (auto* forward = window_.findChild<ForwardPanel*>()) forward->UtalandoRacsTolt();
            window_.FGData_RowColChange(1);
            window_.tabs()->setCurrentIndex(0);
        },
        BankWindow::caption(window_.kind()));
}

}  // namespace kelvora::payments
