#include <QtTest>
class TestStationeryWindows : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestStationeryWindows)
#include "tst_stationerywindows.moc"
