#include "shell/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace kelvora {

namespace {

// The drop-down or spin box the event reaches, also through its own text part.
QWidget* valueControl(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    for (int depth = 0; w && depth < 2; ++depth, w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) return w;
    return nullptr;
}

class WheelGuard final : public QObject {
  public:
    explicit WheelGuard(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // the wheel gives no focus: a control takes it by a click or a key, as a field does
            QWidget* control = valueControl(watched);
            if (control == watched && control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel) return false;
        QWidget* control = valueControl(watched);
        if (!control || control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()))
            return false;
        // taken from the control and given to the scroll area around it, as its own wheel
        for (QWidget* p = control->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                auto* wheel = static_cast<QWheelEvent*>(event);
                const QPointF at = control->mapTo(area->viewport(), wheel->position().toPoint());
                QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                                   wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                                   wheel->source());
                QApplication::sendEvent(area->viewport(), &passed);
                break;
            }
        return true;
    }
};

}  // namespace

void installWheelGuard(QObject* owner) {
    new WheelGuard(owner);
}

}  // namespace kelvora
