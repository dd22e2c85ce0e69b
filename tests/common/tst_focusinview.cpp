// The field a check names, focused and in view: the tab pages that hold it come to the front (an
// inner tab set within an outer one too), and the scroll area around it scrolls it into view; a
// field on a disabled page or hidden is left alone; a row above the field stays in view with it
// where the two fit.
#include "common/widgets/focusinview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

// A window scrolled at its start: two tab sets, the field on the inner set's last page, below
// a tall block; a second field on a disabled page.
struct Window {
    QWidget window;
    QScrollArea* area = nullptr;
    QTabWidget* outer = nullptr;
    QTabWidget* inner = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit* onDisabled = nullptr;
    QLineEdit* first = nullptr;

    Window() {
        auto* l = new QVBoxLayout(&window);
        area = new QScrollArea;
        area->setWidgetResizable(true);
        l->addWidget(area);
        auto* content = new QWidget;
        auto* c = new QVBoxLayout(content);
        first = new QLineEdit;
        c->addWidget(first);
        outer = new QTabWidget;
        c->addWidget(outer);
        outer->addTab(new QWidget, QStringLiteral("Első"));
        auto* page = new QWidget;
        auto* p = new QVBoxLayout(page);
        inner = new QTabWidget;
        p->addWidget(inner);
        outer->addTab(page, QStringLiteral("Második"));
        inner->addTab(new QWidget, QStringLiteral("Belső első"));
        auto* last = new QWidget;
        auto* q = new QVBoxLayout(last);
        auto* tall = new QWidget;
        tall->setMinimumHeight(1500);
        q->addWidget(tall);
        field = new QLineEdit;
        field->setObjectName(QStringLiteral("Mezo"));
        q->addWidget(field);
        inner->addTab(last, QStringLiteral("Belső második"));
        auto* disabled = new QWidget;
        auto* d = new QVBoxLayout(disabled);
        onDisabled = new QLineEdit;
        d->addWidget(onDisabled);
        outer->addTab(disabled, QStringLiteral("Tiltott"));
        outer->setTabEnabled(2, false);
        area->setWidget(content);
        window.resize(400, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        first->setFocus();
    }
};

bool inView(QWidget* w) {
    return w->visibleRegion().boundingRect().size() == w->size();
}

}  // namespace

class TstFocusInView : public QObject {
    Q_OBJECT

  private slots:
    void theFieldComesForwardAndIntoView() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QVERIFY(!inView(w.field));
        focusField(&w.window, QStringLiteral("Mezo"));
        QCOMPARE(w.outer->currentIndex(), 1);
        QCOMPARE(w.inner->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), w.field);
        QVERIFY(w.area->verticalScrollBar()->value() > 0);
        QVERIFY(inView(w.field));
        // and after the layouts the tabs asked for
        QApplication::processEvents();
        QVERIFY(inView(w.field));
    }

    // A field standing past the area's right edge, its text cursor just inside it, comes into view
    // whole, its box not cut off.
    void aFieldComesIntoViewWhole() {
        QWidget window;
        auto* l = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        l->addWidget(area);
        auto* content = new QWidget;
        content->resize(900, 100);
        auto* field = new QLineEdit(content);
        field->setGeometry(340, 10, 150, 24);
        area->setWidget(content);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!inView(field));
        focusField(field);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(inView(field));
    }

    // A field focused with the search row above it kept in view: both in view where they fit in
    // the area together, else the field alone; the first field of a page is the first that takes
    // the focus there (no tab bar, no command).
    void theRowAboveStaysInViewWhereBothFit() {
        for (int between : {150, 600}) {
            QWidget window;
            auto* l = new QVBoxLayout(&window);
            auto* area = new QScrollArea;
            area->setWidgetResizable(true);
            l->addWidget(area);
            auto* content = new QWidget;
            auto* c = new QVBoxLayout(content);
            auto* search = new QLineEdit;
            c->addWidget(search);
            auto* page = new QWidget;
            auto* p = new QVBoxLayout(page);
            p->addWidget(new QPushButton(QStringLiteral("Parancs")));
            auto* gap = new QWidget;
            gap->setMinimumHeight(between);
            p->addWidget(gap);
            auto* field = new QLineEdit;
            p->addWidget(field);
            auto* below = new QWidget;
            below->setMinimumHeight(1200);
            p->addWidget(below);
            c->addWidget(page);
            area->setWidget(content);
            window.resize(400, 300);
            window.show();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QApplication::processEvents();
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            QCOMPARE(firstField(page), field);
            focusField(firstField(page), search);
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), field);
            QVERIFY(inView(field));
            QCOMPARE(inView(search), between == 150);
        }
    }

    void aFieldOnADisabledPageOrHiddenIsLeftAlone() {
        Window w;
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        focusField(w.onDisabled);
        QCOMPARE(w.outer->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), w.first);
        w.field->hide();
        focusField(w.field);
        QCOMPARE(w.outer->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), w.first);
        focusField(&w.window, QString());  // no name: nothing
        focusField(nullptr);
        QCOMPARE(QApplication::focusWidget(), w.first);
    }
};

QTEST_MAIN(TstFocusInView)
#include "tst_focusinview.moc"
