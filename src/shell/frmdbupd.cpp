/*
 * Runs the script update once inside a modal dialog and turns its outcome into the dialog's
 * result. The first show event queues futtat, which works on the window's own thread and reports
 * through two callbacks, one for the caption and one for repainting. While fut_ is set, closing
 * and Esc are refused.
 */
#include "shell/frmdbupd.h"

#include "common/rules/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {

FrmDBUpd::FrmDBUpd(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Update Database"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (auto& l : Lbl) {
        l = new QLabel(this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    for (auto& p : PrgsB) {
        p = new QProgressBar(this);
        p->setRange(0, 100);
        p->setValue(0);
        layout->addWidget(p);
    }
    TxtSzöveg = new QPlainTextEdit(this);
    TxtSzöveg->setReadOnly(true);
    layout->addWidget(TxtSzöveg);
    CmdB = new QPushButton(QStringLiteral("Bezárás"), this);
    layout->addWidget(CmdB);
    connect(CmdB, &QPushButton::clicked, this, &QDialog::accept);
    resize(480, 240);
}

void FrmDBUpd::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag keeps the run to the first.
    if (elinditva_) return;
    elinditva_ = true;
    CmdB->setEnabled(false);
    if (FrmHívásTípus != 0) return;
    // only the labels and the progress bars stay in view while the update runs
    TxtSzöveg->hide();
    CmdB->hide();
    adjustSize();
    // Queued, so that this show event is finished before the blocking run begins.
    QTimer::singleShot(0, this, &FrmDBUpd::futtat);
}

void FrmDBUpd::futtat() {
    if (fut_) return;
    fut_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SzkriptFrissito frissito(munkamenet().fo());
    frissito.feliratKiir = [this](const QString& szoveg) { Lbl[0]->setText(szoveg); };
    // The run holds up the event loop, so the window is repainted by hand. Clicks and keys stay
    // out, so that they are not handled in the middle of the update.
    frissito.ujrarajzol = [this] {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    eredmeny_ = frissito.SzkriptFrissitesFuttat();
    QApplication::restoreOverrideCursor();
    // Cleared before done, because closeEvent and reject turn closing away while it is set.
    fut_ = false;
    // Only ProgramVege ends as Rejected; NemKellett, for one, counts as accepted.
    done(eredmeny_ == SzkriptFrissito::Eredmeny::ProgramVege ? QDialog::Rejected : QDialog::Accepted);
}

void FrmDBUpd::closeEvent(QCloseEvent* event) {
    if (fut_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmDBUpd::reject() {
    if (fut_) return;  // Esc does not stop the update
    QDialog::reject();
}

}  // namespace kelvora
