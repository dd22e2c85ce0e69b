/*
 * Runs the row-based update once in a modal window and shows its progress on a bar. The first show
 * event queues futtat, which drives the update with callbacks for the range, the value and
 * repainting, then closes the window with a result taken from the outcome. While fut_ is set, the
 * window cannot be closed by the user.
 */
#include "shell/frmdbupdtsajat.h"

#include "common/rules/session.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {

frmDBUPDTsajat::frmDBUPDTsajat(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Adatbázis aktualizálás"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Az adatbázis aktualizálása folyamatban van."), this);
    layout->addWidget(Label1);
    prbJelzo = new QProgressBar(this);
    prbJelzo->setRange(0, 10000000);
    prbJelzo->setValue(0);
    layout->addWidget(prbJelzo);
    resize(420, 110);
}

void frmDBUPDTsajat::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (elinditva_) return;
    elinditva_ = true;
    // Queued, so that showing is finished before the blocking run starts.
    QTimer::singleShot(0, this, &frmDBUPDTsajat::futtat);
}

void frmDBUPDTsajat::futtat() {
    if (fut_) return;
    fut_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Munkamenet& m = munkamenet();
    SorFrissito frissito(m.fo(), m.MasodlagosKapcsolatiSzoveg);
    // Each new range also sets the bar back to its minimum, so it starts empty.
    frissito.tartomanyBeallit = [this](int minimum, int maximum) {
        prbJelzo->setRange(minimum, maximum);
        prbJelzo->setValue(minimum);
    };
    frissito.ertekBeallit = [this](int ertek) { prbJelzo->setValue(ertek); };
    // Paints during the blocking run; user input is held back so that it cannot act on a half-done
    // update.
    frissito.ujrarajzol = [this] {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    eredmeny_ = frissito.FrissitoSorokFuttat();
    QApplication::restoreOverrideCursor();
    fut_ = false;
    // Only Hiba is Rejected; finding no rows (NincsSor) is accepted.
    done(eredmeny_ == SorFrissito::Eredmeny::Hiba ? QDialog::Rejected : QDialog::Accepted);
}

void frmDBUPDTsajat::closeEvent(QCloseEvent* event) {
    if (fut_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDBUPDTsajat::reject() {
    if (fut_) return;  // Esc does not stop the update
    QDialog::reject();
}

}  // namespace kelvora
