#include "payments/cheques/pendinglistpanel.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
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

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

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
    buttons->addWidget(new QLabel(QStringLiteral("Összesen:"), frame));
    buttons->addWidget(total_label_);
    auto* l = new QVBoxLayout(frame);
    l->addWidget(grid_, 1);
    l->addWidget(progress_);
    l->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    connect(pick_, &QPushButton::clicked, this, [this] { cmbPEKvalaszt_Click(); });
    connect(load_, &QPushButton::clicked, this, [this] { cmdBetoltes_Click(); });
    guardAction(
        QStringLiteral("Hiba történt a betöltésre váró lista olvasásakor."),
        [this] { ElsodijPekListaRacsTolt(); }, BankWindow::caption(window_.kind()));
}

void PendingListPanel::ElsodijPekListaRacsTolt() {
    db::Connection& conn = munkamenet().fo();
    db::ResultSet rs = currentPekRows(conn, !withLoad_);
    const QStringList fields = rs.fields();
    grid_->setCols(fields.size());
    grid_->setHeadings(fields);
    grid_->setRows(grid_->fixedRows());
    RacsToltesRekordbol(4, *grid_, rs, fields);
    total_ = chequeLoadTotals(conn, 0).pending;
    total_label_->setText(total_ == 0 ? QStringLiteral("0 Ft")
                                      : legacy::format(total_, QStringLiteral("# ##0 Ft")));
}

void PendingListPanel::cmbPEKvalaszt_Click() {
    guardAction(
        QStringLiteral("Hiba történt a fájl kiválasztásakor."),
        [this] {
            QDialog dialog(this);
            dialog.setWindowTitle(PekFilePicker::caption());
            auto* l = new QVBoxLayout(&dialog);
            l->addWidget(new PekFilePicker(&dialog));
            execModal(dialog);
            ElsodijPekListaRacsTolt();
        },
        BankWindow::caption(window_.kind()));
}

void PendingListPanel::cmdBetoltes_Click() {
    if (running_) return;
    guardAction(
        QStringLiteral("Hiba történt a lista betöltése közben."),
        [this] {
            running_ = true;
            load_->setEnabled(false);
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
            progress_->setRange(0, std::max(1, grid_->rows()));
            progress_->setValue(1);
            progress_->setVisible(true);
            PaymentSources sources(conn, munkamenet().HarmadikKapcsolat.get(), tariffServiceCheques(conn));
            const ChequeLoadOutcome out =
                loadChequePayments(conn, item < 0 ? 0 : item, sources, [this](int n) {
                    progress_->setValue(std::min(progress_->maximum(), n + 1));
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                });
            if (!out) {
                showMessage(out.refusal, BankWindow::caption(window_.kind()));
                if (out.refusal == unbalancedText()) return;
            } else if (!out.unresolved.isEmpty()) {
                showMessage(QStringLiteral("Az alábbi befizetések befizetője ismeretlen maradt, utólag kell "
                                           "feldolgozni:\n") +
                                out.unresolved.join(QLatin1Char('\n')),
                            BankWindow::caption(window_.kind()));
            }
            ElsodijPekListaRacsTolt();
            if (auto* forward = window_.findChild<ForwardPanel*>()) forward->UtalandoRacsTolt();
            window_.FGData_RowColChange(1);
            window_.tabs()->setCurrentIndex(0);
        },
        BankWindow::caption(window_.kind()));
}

}  // namespace kelvora::payments
