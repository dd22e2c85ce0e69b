#include "shell/innerwindowsize.h"

#include "common/widgets/focusinview.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace kelvora {

namespace {

// What the window's scroll areas hide of their content at the window's size hint.
QSize scrolledAway(QWidget* window) {
    QSize extra(0, 0);
    for (QScrollArea* a : window->findChildren<QScrollArea*>()) {
        if (!a->widget() || !a->isVisibleTo(window)) continue;
        const QSize content = a->widget()->sizeHint().expandedTo(a->widget()->minimumSizeHint());
        const QSize shown = a->sizeHint() - QSize(2 * a->frameWidth(), 2 * a->frameWidth());
        extra = extra.expandedTo(content - shown);
    }
    return extra.expandedTo(QSize(0, 0));
}

// A window in a scroll frame keeps at least the size its layout asks for: when a tab shown later
// needs more room, the window grows inside the frame instead of cutting the tab's controls.
class GrowWithLayout : public QObject {
  public:
    explicit GrowWithLayout(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("growWithLayout"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::LayoutRequest) {
            const QSize need = window_->minimumSizeHint();
            if (need.width() > window_->minimumWidth() || need.height() > window_->minimumHeight())
                window_->setMinimumSize(window_->minimumSize().expandedTo(need));
        }
        return false;
    }

  private:
    QWidget* window_;
};

const char* const kOwnMinimum = "ownMinimumSize";

// A window follows its layout inside the main window: when a part shown later (a frame the window
// opens) needs more room than the frame gives, the frame is fitted again, larger within the working
// area, or scrolling the window when even that is too small, rather than squeezing the window's
// other parts; once the part is hidden again and the window fits, the frame holds it itself again.
class RefitOnGrowth : public QObject {
  public:
    RefitOnGrowth(QMdiSubWindow* sub, QWidget* window) : QObject(window), sub_(sub), window_(window) {
        setObjectName(QStringLiteral("refitOnGrowth"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::LayoutRequest && !pending_) {
            pending_ = true;
            // once the layouts have taken the change in
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (!sub_ || !window_->isVisible()) return;
                if (sub_->widget() != window_) {
                    refitShownWindow(sub_);  // scrolled in its frame: held by the frame once it fits
                    return;
                }
                const QSize need = window_->minimumSizeHint();
                if (need.width() > window_->width() || need.height() > window_->height())
                    fitInnerWindow(sub_);
            });
        }
        return false;
    }

  private:
    QPointer<QMdiSubWindow> sub_;
    QWidget* window_;
    bool pending_ = false;
};

}  // namespace

void fitInnerWindow(QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    QWidget* window = sub->widget();
    if (!area || !window || !area->isVisible()) return;
    // the layouts the window's last changes asked for run first: a control shown or hidden since
    // leaves the inner layouts' sizes as they were until then
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = window->layout()) l->activate();
    const QSize working = area->viewport()->size();
    const QSize frame = sub->sizeHint() - window->sizeHint();  // title bar and borders
    const QSize room = (working - frame).expandedTo(QSize(1, 1));
    const QSize smallest = window->minimumSizeHint();
    if (!window->findChild<QObject*>(QStringLiteral("refitOnGrowth"), Qt::FindDirectChildrenOnly))
        new RefitOnGrowth(sub, window);
    if (smallest.width() > room.width() || smallest.height() > room.height()) {
        // too big even at its smallest: the frame holds it in a scroll area
        auto* scroll = new QScrollArea;
        scroll->setObjectName(window->objectName() + QStringLiteral("_scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        keepFocusInView(scroll);
        // the frame's caption is the window's, as the scroll area passes it on
        scroll->setWindowTitle(window->windowTitle());
        QObject::connect(window, &QWidget::windowTitleChanged, scroll, &QWidget::setWindowTitle);
        // the field that has the focus keeps it in the scroll frame (and is scrolled into view)
        const QPointer<QWidget> focused =
            window->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
        sub->setWidget(scroll);
        scroll->setWidget(window);
        sub->setWindowTitle(window->windowTitle());
        window->setProperty(kOwnMinimum, window->minimumSize());
        window->setMinimumSize(window->minimumSize().expandedTo(smallest));
        new GrowWithLayout(window);
        window->show();
        if (focused) focused->setFocus();
        // the frame fills the working area: its corner is the area's corner (a frame's place in the
        // main window, not a control's; the window inside is laid out by its layouts)
        sub->resize(working);
        sub->move(area->viewport()->rect().topLeft());
        return;
    }
    const QSize want = (window->sizeHint() + scrolledAway(window)).expandedTo(smallest).boundedTo(room);
    sub->resize(want + frame);
    QPoint at = sub->pos();
    at.setX(qBound(0, at.x(), qMax(0, working.width() - sub->width())));
    at.setY(qBound(0, at.y(), qMax(0, working.height() - sub->height())));
    sub->move(at);
}

void refitShownWindow(QMdiSubWindow* sub) {
    auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
    if (!scroll || !scroll->widget() || !scroll->widget()->property(kOwnMinimum).isValid()) return;
    QWidget* window = scroll->widget();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = window->layout()) l->activate();
    const QSize room =
        (sub->mdiArea()->viewport()->size() - (sub->sizeHint() - scroll->sizeHint())).expandedTo(QSize(1, 1));
    const QSize smallest = window->minimumSizeHint();
    if (smallest.width() > room.width() || smallest.height() > room.height()) return;
    // it fits after all: the frame holds the window itself
    delete window->findChild<QObject*>(QStringLiteral("growWithLayout"), Qt::FindDirectChildrenOnly);
    window->setMinimumSize(window->property(kOwnMinimum).toSize());
    window->setProperty(kOwnMinimum, QVariant());
    scroll->takeWidget();
    sub->setWidget(window);
    scroll->deleteLater();
    window->show();
    fitInnerWindow(sub);
}

}  // namespace kelvora
