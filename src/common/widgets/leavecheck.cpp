/*
 * Runs a field's check when the field is left, at most one per window at a time. The event filter
 * and both editingFinished connections end in asLeaveCheck, which enters the field's window in a
 * shared set while the step runs. A second check for the same window finds it there and is
 * dropped, not queued for later.
 */
#include "common/widgets/leavecheck.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>

namespace kelvora {

namespace {

// The windows whose leave check is running now (one at a time in each).
QSet<const QWidget*>& running() {
    static QSet<const QWidget*> windows;
    return windows;
}

// The focus gone to another control of the window: not a message box, a drop-down, a menu or
// another window taking it.
bool leaves(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

class LeaveWatch final : public QObject {
  public:
    LeaveWatch(QWidget* field, std::function<void()> check)
        : QObject(field), field_(field), check_(std::move(check)) {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Blocking signals does not stop an event filter, so the flag has to be asked here by
        // hand.
        if (watched == field_ && event->type() == QEvent::FocusOut && !field_->signalsBlocked() &&
            leaves(static_cast<QFocusEvent*>(event)->reason()))
            asLeaveCheck(field_, check_);
        // False lets the field handle its own FocusOut; the check has already run by then.
        return false;
    }

  private:
    QWidget* field_;
    std::function<void()> check_;
};

}  // namespace

void onLeave(QWidget* field, std::function<void()> check) {
    // The watch is a child of the field and is deleted with it, so no pointer is kept.
    if (field && check) new LeaveWatch(field, std::move(check));
}

void onEditingFinished(QLineEdit* field, std::function<void()> check) {
    if (field && check)
        QObject::connect(field, &QLineEdit::editingFinished, field,
                         [field, check = std::move(check)] { asLeaveCheck(field, check); });
}

void onEditingFinished(QAbstractSpinBox* field, std::function<void()> check) {
    if (field && check)
        QObject::connect(field, &QAbstractSpinBox::editingFinished, field,
                         [field, check = std::move(check)] { asLeaveCheck(field, check); });
}

bool asLeaveCheck(QWidget* field, const std::function<void()>& step) {
    if (!field || leaveCheckRunning(field)) return false;
    // Taken once, before the step: the guard must remove this same entry even if the step moves
    // the field elsewhere.
    const QWidget* window = field->window();
    running().insert(window);
    const auto done = qScopeGuard([window] { running().remove(window); });
    step();
    return true;
}

bool leaveCheckRunning(const QWidget* field) {
    return field && running().contains(field->window());
}

}  // namespace kelvora
