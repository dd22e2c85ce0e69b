#include "common/widgets/focusinview.h"

#include <QApplication>
#include <QGroupBox>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace kelvora {

namespace {

// The control in view, and with it the frame it stands in when the frame fits the area: a field
// focused shows its frame's commands too.
void showInArea(QScrollArea* area, QWidget* control) {
    QWidget* content = area->widget();
    if (!control || !content || !content->isAncestorOf(control)) return;
    for (QWidget* w = control->parentWidget(); w && w != content; w = w->parentWidget())
        if (auto* frame = qobject_cast<QGroupBox*>(w);
            frame && frame->height() <= area->viewport()->height()) {
            area->ensureWidgetVisible(frame, 0, 0);
            break;
        }
    area->ensureWidgetVisible(control);
}

}  // namespace

void keepFocusInView(QScrollArea* area) {
    // (once the layouts have placed a control that was shown with the focus)
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        QTimer::singleShot(0, area, [area, focused = QPointer<QWidget>(now)] {
            if (focused && focused->hasFocus()) showInArea(area, focused);
        });
    });
    // the control that holds the focus as the area takes its content, once it is laid out there
    QTimer::singleShot(0, area, [area] {
        if (area->widget()) showInArea(area, area->widget()->focusWidget());
    });
}

}  // namespace kelvora
