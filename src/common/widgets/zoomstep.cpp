#include "common/widgets/zoomstep.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"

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

void NagyitasLeptet(NagyithatoNezet& nezet, int lepes) {
    Munkamenet& m = munkamenet();
    try {
        m.NagyitasErtek = legacy::toInt32(nezet.nagyitas());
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
