// The wheel over a drop-down or spin box the clerk has not clicked into scrolls the window and
// leaves the value alone; once the control has the focus the wheel steps through its values.
#include "shell/wheelguard.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace kelvora;

namespace {

void turnWheel(QWidget* w, int steps) {
    const QPointF at = QPointF(w->rect().center());
    QWheelEvent e(at, QPointF(w->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // as the mouse gives it: a spontaneous event, which the application hands on to the parents
    QSpontaneKeyEvent::setSpontaneous(&e);
    qApp->notify(w, &e);
}

}  // namespace

class TstWheelGuard : public QObject {
    Q_OBJECT

  private slots:
    void wheelOverAControlNotClickedIntoScrollsTheWindow_data() {
        QTest::addColumn<bool>("spin");
        QTest::addColumn<bool>("editable");
        QTest::newRow("drop-down") << false << false;
        QTest::newRow("editable drop-down") << false << true;
        QTest::newRow("spin box") << true << false;
    }
    void wheelOverAControlNotClickedIntoScrollsTheWindow() {
        QFETCH(bool, spin);
        QFETCH(bool, editable);
        QObject owner;
        installWheelGuard(&owner);
        QScrollArea area;
        area.resize(300, 200);
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        auto* first = new QLineEdit;  // where the clerk typed last
        l->addWidget(first);
        QWidget* control = nullptr;
        const auto value = [&] {
            if (auto* c = qobject_cast<QComboBox*>(control)) return c->currentIndex();
            return static_cast<QSpinBox*>(control)->value();
        };
        if (spin) {
            auto* s = new QSpinBox;
            s->setRange(0, 10);
            s->setValue(5);
            control = s;
        } else {
            auto* c = new QComboBox;
            c->setEditable(editable);
            c->addItems({QStringLiteral("Ajánlat"), QStringLiteral("Kötvény"), QStringLiteral("Melléklet")});
            c->setCurrentIndex(1);
            control = c;
        }
        l->addWidget(control);
        auto* tall = new QLabel(QStringLiteral("Oldalak"));
        tall->setMinimumHeight(1000);
        l->addWidget(tall);
        area.setWidget(page);
        area.show();
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        first->setFocus();
        QApplication::processEvents();
        QVERIFY(first->hasFocus());
        const int before = value();
        QWidget* target = editable ? static_cast<QComboBox*>(control)->lineEdit() : control;
        turnWheel(target, 1);
        QCOMPARE(value(), before);
        QVERIFY(area.verticalScrollBar()->value() > 0);
        // clicked into, the control takes the wheel
        control->setFocus();
        QApplication::processEvents();
        QVERIFY(control->hasFocus());
        const int scrolled = area.verticalScrollBar()->value();
        turnWheel(target, -1);
        QVERIFY(value() != before);
        QCOMPARE(area.verticalScrollBar()->value(), scrolled);
    }
};

QTEST_MAIN(TstWheelGuard)
#include "tst_wheelguard.moc"
