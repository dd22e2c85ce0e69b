#include "common/widgets/focusinview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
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
    // the whole control with a little room around it (ensureWidgetVisible would bring only a line
    // edit's text cursor into view, its box cut off at the area's edge)
    constexpr int kRoom = 8;
    const QPoint at = control->mapTo(content, QPoint(0, 0));
    const int halfWidth = control->width() / 2, halfHeight = control->height() / 2;
    area->ensureVisible(at.x() + halfWidth, at.y() + halfHeight, halfWidth + kRoom, halfHeight + kRoom);
}

// The field in view in every scroll area around it, the innermost first; and `also` beside it
// where the two fit in the area together.
void showInEveryArea(QWidget* field, QWidget* also = nullptr) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (!area) continue;
        showInArea(area, field);
        QWidget* content = area->widget();
        if (!also || !content || !content->isAncestorOf(also) || !content->isAncestorOf(field)) continue;
        const QRect both = QRect(field->mapTo(content, QPoint(0, 0)), field->size())
                               .united(QRect(also->mapTo(content, QPoint(0, 0)), also->size()));
        const QSize room = area->viewport()->size();
        if (both.width() <= room.width() && both.height() <= room.height())
            area->ensureVisible(both.center().x(), both.center().y(), both.width() / 2, both.height() / 2);
    }
}

// The tab set whose page `page` is (a page stands in the tab set's stack), or nothing.
QTabWidget* tabSetOfPage(QWidget* page) {
    auto* stack = page->parentWidget() ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}
}  // namespace

void focusField(QWidget* field) {
    focusField(field, static_cast<QWidget*>(nullptr));
}

void focusField(QWidget* field, QWidget* alsoInView) {
    if (!field || !field->isEnabled()) return;
    // shown but for the tab pages in front of it, and on pages that may come to the front
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget()) {
        QTabWidget* tabs = tabSetOfPage(w);
        if (tabs && !tabs->isTabEnabled(tabs->indexOf(w))) return;
        if (w->isHidden() && !tabs) return;
    }
    for (QWidget* w = field; w && !w->isWindow(); w = w->parentWidget())
        if (QTabWidget* tabs = tabSetOfPage(w)) tabs->setCurrentIndex(tabs->indexOf(w));
    field->setFocus(Qt::OtherFocusReason);
    showInEveryArea(field, alsoInView);
    QTimer::singleShot(0, field,
                       [field, also = QPointer<QWidget>(alsoInView)] { showInEveryArea(field, also); });
}

QWidget* firstField(QWidget* page) {
    if (!page) return nullptr;
    QWidget* window = page->window();
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isEnabled() || !w->isVisibleTo(page) || qobject_cast<QScrollArea*>(w) ||
            qobject_cast<QTabBar*>(w))
            continue;
        if (qobject_cast<QAbstractButton*>(w) && !qobject_cast<QCheckBox*>(w) &&
            !qobject_cast<QRadioButton*>(w))
            continue;
        return w;
    }
    return nullptr;
}

void focusField(QWidget* window, const QString& control) {
    if (window && !control.isEmpty()) focusField(window->findChild<QWidget*>(control));
}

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
