/*
 * Moves a view's zoom by one step inside fixed limits and beeps when the step is cut or fails.
 * NagyitasLeptet works through the view interface, which PageViewZoom forwards to a PageView, and
 * leaves the result in the session. The beep goes through one replaceable hook shared by the
 * program.
 */
#include "common/widgets/zoomstep.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "common/widgets/pageview.h"
#include "db/error.h"

#include <QApplication>

namespace kelvora {

namespace {
std::function<void()>& hangjelzesHook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void rendszerHangjelzes() {
    if (hangjelzesHook())
        hangjelzesHook()();
    else
        QApplication::beep();
}

void setRendszerHangjelzes(std::function<void()> hangjelzes) {
    hangjelzesHook() = std::move(hangjelzes);
}

double PageViewZoom::nagyitas() const {
    // The throw ends in NagyitasLeptet's catch, so the user hears a beep.
    if (view_.pageCount() <= 0) throw Error(QStringLiteral("Nincs megnyitott kép."));
    return view_.zoom();
}

void PageViewZoom::setNagyitas(int szazalek) {
    view_.setZoom(szazalek);
}

void PageViewZoom::ujrarajzol() {
    view_.update();
}

void NagyitasLeptet(NagyithatoNezet& nezet, int lepes) {
    Munkamenet& m = munkamenet();
    try {
        m.NagyitasErtek = legacy::toInt32(nezet.nagyitas());
        // Added in 64 bits so a large step cannot overflow; 498 + 5 gives 503, which becomes 500
        // with a beep.
        qint64 uj = qint64(m.NagyitasErtek) + lepes;
        if (uj < kNagyitasMin) {
            rendszerHangjelzes();
            uj = kNagyitasMin;
        } else if (uj > kNagyitasMax) {
            rendszerHangjelzes();
            uj = kNagyitasMax;
        }
        m.NagyitasErtek = int(uj);
        nezet.setNagyitas(m.NagyitasErtek);
        nezet.ujrarajzol();
    } catch (...) {
        rendszerHangjelzes();
    }
}

}  // namespace kelvora
