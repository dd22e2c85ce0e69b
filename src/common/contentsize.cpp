/*
 * Turns font metrics and layout hints into sizes. Opening a window at its content size fits it
 * twice: at once, and again at its first show through an event filter that then removes itself,
 * because grids and lists may be filled in between.
 */
#include "common/contentsize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace kelvora {

int charsWidth(const QWidget* widget, int chars) {
    return widget->fontMetrics().averageCharWidth() * chars;
}

int linesHeight(const QWidget* widget, int lines) {
    return widget->fontMetrics().lineSpacing() * lines;
}

namespace {

void fit(QWidget* window, bool grow) {
    if (QLayout* l = window->layout()) l->activate();
    QSize size = window->sizeHint().expandedTo(window->minimumSizeHint());
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    // Growing takes the larger size in each direction, so the second fit never shrinks the window:
    // 900 by 500 with a fitted size of 700 by 600 becomes 900 by 600.
    window->resize(grow ? size.expandedTo(window->size()) : size);
}

// Fits the window once more when it is first shown, when what it loaded (grid columns, list
// entries) is in its layout.
class FitOnFirstShow final : public QObject {
  public:
    explicit FitOnFirstShow(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            fit(window_, true);
            deleteLater();
            window_->removeEventFilter(this);
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void openAtContentSize(QWidget* window) {
    fit(window, false);
    // The window owns it as a child, so it is freed even if the window is never shown.
    new FitOnFirstShow(window);
}

}  // namespace kelvora
