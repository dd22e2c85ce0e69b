#include "common/widgets/focusinview.h"

#include <QApplication>
#include <QScrollArea>

namespace kelvora {

void keepFocusInView(QScrollArea* area) {
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        QWidget* content = area->widget();
        if (now && content && content->isAncestorOf(now)) area->ensureWidgetVisible(now);
    });
}

}  // namespace kelvora
