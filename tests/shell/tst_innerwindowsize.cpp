// The frame a feature window gets in the main window's working area: a window too big for the
// area scrolls inside it under its own caption, and one that hides part of itself when first
// shown, and so fits after all, takes a plain frame.
#include "shell/innerwindowsize.h"
#include "windowwaits.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

// A window with a part of the given size; the part hides itself when the window is first shown
// when `hidesWhenShown`.
class Sample : public QWidget {
  public:
    Sample(const QSize& part, bool hidesWhenShown) : hides_(hidesWhenShown) {
        setWindowTitle(QStringLiteral("Próbaablak"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("Fejléc")));
        part_ = new QLabel(QStringLiteral("Nagy rész"));
        part_->setMinimumSize(part);
        l->addWidget(part_);
    }

  protected:
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (hides_) part_->hide();
        hides_ = false;
    }

  private:
    bool hides_;
    QLabel* part_ = nullptr;
};

}  // namespace

class TstInnerWindowSize : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void aFrameShowsItsWindowsCaption_data() {
        QTest::addColumn<QSize>("part");
        QTest::addColumn<bool>("hidesWhenShown");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << QSize(300, 200) << false << false;
        QTest::newRow("too wide") << QSize(3000, 200) << false << true;
        QTest::newRow("too high") << QSize(300, 2000) << false << true;
        QTest::newRow("too big until shown") << QSize(3000, 2000) << true << false;
    }

    void aFrameShowsItsWindowsCaption() {
        QFETCH(QSize, part);
        QFETCH(bool, hidesWhenShown);
        QFETCH(bool, scrolls);
        QMdiArea area;
        area.resize(1280, 702);
        area.show();
        QVERIFY(test::waitExposed(&area));
        auto* window = new Sample(part, hidesWhenShown);
        QMdiSubWindow* sub = area.addSubWindow(window);
        fitInnerWindow(sub);
        window->show();
        sub->show();
        refitShownWindow(sub);
        QApplication::processEvents();
        QCOMPARE(qobject_cast<QScrollArea*>(sub->widget()) != nullptr, scrolls);
        QCOMPARE(sub->windowTitle(), QStringLiteral("Próbaablak"));
        window->setWindowTitle(QStringLiteral("Próbaablak (módosítás)"));
        QApplication::processEvents();
        QCOMPARE(sub->windowTitle(), QStringLiteral("Próbaablak (módosítás)"));
        QVERIFY(sub->width() <= area.viewport()->width());
        QVERIFY(sub->height() <= area.viewport()->height());
        if (!scrolls) QCOMPARE(sub->widget(), static_cast<QWidget*>(window));
    }
};

QTEST_MAIN(TstInnerWindowSize)
#include "tst_innerwindowsize.moc"
