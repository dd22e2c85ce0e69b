/*
 * Connects the multi-level settlement and the agent search to the closing window. The settlement
 * is reached in two ways: as a hook, on the connection the period closing hands over, and from two
 * buttons, on the session's main connection; both end in mlmSzamfejtes for the newest closing. The
 * agent boxes are filled by a key sequence, and MLM_uzkot also when focus leaves it.
 */
#include "commission/structures/mlmclosingpanel.h"

#include "commission/closing/closingwindow.h"
#include "commission/closing/multilevelhook.h"
#include "commission/structures/mlmsettlement.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::structures {

namespace {

// The last two keys pressed in either agent box (one memory for both boxes).
struct Billentyuk {
    // 0 until a key is pressed, which matches neither half of the Ctrl, Enter sequence.
    qint16 utolso = 0;
    qint16 elozo = 0;
};

void ukDobozTolt(TobboszlopKombo& doboz) {
    guardAction(
        QStringLiteral("Hiba történt az üzletkötők keresése közben."),
        [&] { UzletkotoValasztoTolt(doboz, true, 0, 0); }, closing::ClosingWindow::caption());
}

// The key memory is shared by pointer because the handlers live on after this call. With `w` as
// the connection's context, the handler goes when the window does.
void ukDobozBekot(closing::ClosingWindow& w, TobboszlopKombo* doboz, std::shared_ptr<Billentyuk> b) {
    ctrlEnterKeresesJelol(*doboz);
    QObject::connect(doboz, &TobboszlopKombo::keyDown, &w, [doboz, b](qint16& kod, qint16&) {
        // The older key must be saved before it is overwritten. Ctrl then Enter leaves elozo 17
        // and utolso 13 and starts the search; another key between them breaks the sequence. Since
        // the memory is common, Ctrl in one box and Enter in the other also count.
        b->elozo = b->utolso;
        b->utolso = kod;
        if (b->utolso == 13 && b->elozo == 17) {
            // The key code is a reference, so the box gets 0 back in place of Enter.
            kod = 0;
            ukDobozTolt(*doboz);
        }
    });
}

}  // namespace

bool mlmSzamfejtesAblakbol(closing::ClosingWindow& w) {
    return guardAction(
        QStringLiteral("Hiba történt az MLM jutalékszámfejtés közben."),
        [&w] {
            db::Connection& c = munkamenet().fo();
            const qint32 zaras = legutobbiZaras(c);
            if (zaras == 0) {
                showMessage(nincsZarasUzenet(), closing::ClosingWindow::caption());
                return;
            }
            // The first bar is simply set full; the steps of the settlement are reported on
            // Folyamat2, which appears with the first report.
            w.Folyamat->setValue(w.Folyamat->maximum());
            const auto haladas = [&w](int kesz, int osszes) {
                w.Folyamat2->show();
                // The maximum goes before the value, because QProgressBar ignores a value outside
                // its range.
                w.Folyamat2->setMaximum(osszes);
                w.Folyamat2->setValue(kesz);
            };
            mlmSzamfejtes(c, zaras, mlmIdoszakNevZarasbol(c, zaras), haladas);
            w.Folyamat->hide();
            w.Folyamat2->hide();
        },
        closing::ClosingWindow::caption());
}

void installMlmClosingControls() {
    // Works on the connection it is given, as the new closing may not be committed yet and another
    // connection might not see it. The period name comes from the request's year and month, not
    // from the stored closing.
    closing::setMultiLevelSettlement([](db::Connection& c, const closing::MultiLevelRequest& r) {
        // the closing just made is the newest one inside the closing's transaction
        mlmSzamfejtes(c, legutobbiZaras(c), mlmIdoszakNev(r.year, r.month), r.progress);
    });
    closing::ClosingWindow::addExtension([](closing::ClosingWindow& w) {
        auto* kioszt = nevvel(new QPushButton(QStringLiteral("MLM zárás")), "MLM_kioszt");
        // In a dialog an auto-default button can be pressed by Enter, which the agent boxes need
        // for their search.
        kioszt->setAutoDefault(false);
        w.slot(closing::ClosingWindow::Slot::MultiLevelButtons)->addWidget(kioszt);
        auto* szamfejt = nevvel(new QPushButton(QStringLiteral("Jutalékszámfejtés")), "cmdMLMszamfejt");
        szamfejt->setAutoDefault(false);
        w.slot(closing::ClosingWindow::Slot::MultiLevelTab)->addWidget(szamfejt);
        QObject::connect(kioszt, &QPushButton::clicked, &w, [&w] { mlmSzamfejtesAblakbol(w); });
        QObject::connect(szamfejt, &QPushButton::clicked, &w, [&w] { mlmSzamfejtesAblakbol(w); });

        // One memory for both boxes, kept alive by the two handlers that hold it.
        auto b = std::make_shared<Billentyuk>();
        ukDobozBekot(w, w.ÜK2, b);
        ukDobozBekot(w, w.MLM_uzkot, b);
        // leaving MLM_uzkot with a typed text and nothing chosen fills it the same way
        QPointer<TobboszlopKombo> mlm(w.MLM_uzkot);
        onLeave(w.MLM_uzkot->lineEdit(), [mlm] {
            QWidget* uj = QApplication::focusWidget();
            // Focus moving to the box itself or to one of its children is not leaving. The
            // QPointer is tested first, as the box may already be gone when this runs.
            if (!mlm || (uj && (uj == mlm || mlm->isAncestorOf(uj)))) return;
            // An empty box starts no search, and a chosen row is not searched again.
            if (!mlm->text().isEmpty() && mlm->listIndex() < 0) ukDobozTolt(*mlm);
        });
    });
}

}  // namespace kelvora::commission::structures
