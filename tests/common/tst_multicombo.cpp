// The multi-column drop-down: columns and widths, the bound column, the typed search with
// Hungarian letters, and the change signal for the user's choice and for code.
#include "common/widgets/multicombo.h"
#include "common/widgets/multicombomodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

// Types text as the keyboard would, one key event per character (letters outside Latin-1 too).
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        const QChar u = c.toUpper();
        const int key = (u >= QLatin1Char('A') && u <= QLatin1Char('Z')) ||
                                (u >= QLatin1Char('0') && u <= QLatin1Char('9'))
                            ? int(u.unicode())
                            : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

QList<int> spyInts(const QSignalSpy& spy) {
    QList<int> out;
    for (const auto& args : spy) out << args.at(0).toInt();
    return out;
}

const QStringList kNevek = {QStringLiteral("Ábel Tamás"), QStringLiteral("ábrahám"),
                            QStringLiteral("Abigél"),     QStringLiteral("Kovács Éva"),
                            QStringLiteral("kovacs"),     QStringLiteral("Őry Ödön"),
                            QStringLiteral("öreg")};

}  // namespace

class TstMultiCombo : public QObject {
    Q_OBJECT

    // A client list as the pickers fill it: name, town, street, code, row number.
    void fillClients(TobboszlopKombo& k) {
        k.setColumnCount(5);
        k.setColumnWidths(QStringLiteral("110 pt;200 pt;0 pt;0 pt;70 pt"));
        for (int i = 0; i < kNevek.size(); ++i)
            k.addRow({kNevek[i], QStringLiteral("Város %1").arg(i), QString(), QString::number(100 + i), i});
    }

  private Q_SLOTS:
    void columnWidths_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("points");
        QTest::newRow("client search")
            << "110 pt;200 pt;0 pt;0 pt;70 pt;70 pt;70 pt" << QList<double>{110, 200, 0, 0, 70, 70, 70};
        QTest::newRow("double zeros")
            << "110 pt;200 pt;00 pt;00 pt;0 pt;70 pt" << QList<double>{110, 200, 0, 0, 0, 70};
        QTest::newRow("blank before last")
            << "200 pt;40 pt;60 pt;60 pt; 0 pt" << QList<double>{200, 40, 60, 60, 0};
        QTest::newRow("units and gaps") << "2,54 cm;;1 in;36" << QList<double>{72, -1, 72, 36};
    }
    void columnWidths() {
        QFETCH(QString, text);
        QFETCH(QList<double>, points);
        TobboszlopKombo k;
        k.setColumnCount(static_cast<int>(points.size()));
        QVERIFY(k.setColumnWidths(text));
        for (int c = 0; c < points.size(); ++c) {
            QCOMPARE(qRound(k.columnWidth(c) * 100), qRound(points[c] * 100));
            QCOMPARE(k.isColumnHidden(c), points[c] == 0);
        }
        QCOMPARE(k.columnWidth(int(points.size()) + 3), -1.0);  // no entry: sized by the list
    }

    void unreadableWidthsChangeNothing() {
        TobboszlopKombo k;
        k.setColumnCount(2);
        QVERIFY(k.setColumnWidths(QStringLiteral("50 pt;0 pt")));
        QVERIFY(!k.setColumnWidths(QStringLiteral("50 pt;széles")));
        QCOMPARE(k.columnWidth(0), 50.0);
        QVERIFY(k.isColumnHidden(1));
    }

    void hiddenColumnsInTheList() {
        QWidget window;
        auto* k = new TobboszlopKombo(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(k);
        k->setColumnCount(3);
        k->setColumnWidths(QStringLiteral("0 pt;50 pt;30 pt"));
        k->addRow({QStringLiteral("rejtett"), QStringLiteral("Látható"), QStringLiteral("x")});
        window.show();
        QCOMPARE(k->effectiveTextColumn(), 1);  // the first visible column is the text
        k->setListIndex(0);
        QCOMPARE(k->text(), QStringLiteral("Látható"));
        k->showPopup();
        QVERIFY(k->isPopupVisible());
        QVERIFY(k->view()->isColumnHidden(0));
        QVERIFY(!k->view()->isColumnHidden(1));
        QCOMPARE(k->view()->columnWidth(1), k->pointsToPixels(50));
        QCOMPARE(k->view()->columnWidth(2), k->pointsToPixels(30));
        k->hidePopup();
        // An explicit text column wins over the widths.
        k->setTextColumn(2);
        k->setListIndex(-1);
        k->setListIndex(0);
        QCOMPARE(k->text(), QStringLiteral("x"));
    }

    void boundColumnIsTheValue() {
        TobboszlopKombo k;
        fillClients(k);
        k.setBoundColumn(3);
        QVERIFY(k.value().isNull());  // nothing chosen, nothing typed
        k.setListIndex(3);
        QCOMPARE(k.value().toString(), QStringLiteral("103"));
        QCOMPARE(k.list(3, 4).toInt(), 3);
        // Setting the value chooses the row by its bound cell (numbers and texts alike).
        k.setValue(105);
        QCOMPARE(k.listIndex(), 5);
        QCOMPARE(k.text(), QStringLiteral("Őry Ödön"));
        // A value no row carries: no row, the value in the text part.
        k.setValue(QStringLiteral("999"));
        QCOMPARE(k.listIndex(), -1);
        QCOMPARE(k.text(), QStringLiteral("999"));
        QCOMPARE(k.value().toString(), QStringLiteral("999"));
        k.setValue(QVariant());
        QCOMPARE(k.text(), QString());
        // The row number column as the value; bound column -1: the row's index.
        k.setBoundColumn(4);
        k.setListIndex(2);
        QCOMPARE(k.value().toInt(), 2);
        QCOMPARE(k.list(k.value().toInt(), 3).toString(), QStringLiteral("102"));
        k.setBoundColumn(-1);
        k.setValue(6);
        QCOMPARE(k.text(), QStringLiteral("öreg"));
        QCOMPARE(k.value().toInt(), 6);
        // Outside the list there is no cell.
        QVERIFY(!k.list(-1, 3).isValid());
        QVERIFY(!k.list(99, 0).isValid());
    }

    void typedSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("accented lower finds upper") << "áb" << 0 << "Ábel Tamás";
        QTest::newRow("upper finds lower") << "ÁBR" << 1 << "ábrahám";
        QTest::newRow("accent counts") << "ab" << 2 << "Abigél";
        QTest::newRow("mixed case") << "KOVÁ" << 3 << "Kovács Éva";
        QTest::newRow("plain letters") << "kovac" << 4 << "kovacs";
        QTest::newRow("double acute") << "ő" << 5 << "Őry Ödön";
        QTest::newRow("umlaut is not double acute") << "Ö" << 6 << "öreg";
        QTest::newRow("no row") << "x" << -1 << "x";
    }
    void typedSearch() {
        QFETCH(QString, typed);
        QFETCH(int, row);
        QFETCH(QString, text);
        TobboszlopKombo k;
        fillClients(k);
        QSignalSpy changes(&k, &TobboszlopKombo::listIndexChanged);
        typeText(k.lineEdit(), typed);
        QCOMPARE(k.listIndex(), row);
        QCOMPARE(k.text(), text);
        if (row >= 0) {
            // What lies beyond the typed part is selected, so typing on replaces it.
            QCOMPARE(k.selStart(), int(typed.size()));
            QCOMPARE(k.selLength(), int(text.size() - typed.size()));
            QVERIFY(!changes.isEmpty());
            QCOMPARE(changes.last().at(0).toInt(), row);
        } else {
            QVERIFY(changes.isEmpty());
        }
        QCOMPARE(k.findPrefix(typed), row);
    }

    void typingOnAndDeleting() {
        TobboszlopKombo k;
        fillClients(k);
        typeText(k.lineEdit(), QStringLiteral("k"));
        QCOMPARE(k.text(), QStringLiteral("Kovács Éva"));
        typeText(k.lineEdit(), QStringLiteral("ovacs"));
        QCOMPARE(k.listIndex(), 4);  // "kovacs": the accentless row
        typeText(k.lineEdit(), QStringLiteral("x"));
        QCOMPARE(k.listIndex(), -1);
        QCOMPARE(k.text(), QStringLiteral("kovacsx"));
        // Deleting does not complete again; an exact text still finds its row.
        QTest::keyClick(k.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(k.text(), QStringLiteral("kovacs"));
        QCOMPARE(k.listIndex(), 4);
        QTest::keyClick(k.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(k.text(), QStringLiteral("kovac"));
        QCOMPARE(k.listIndex(), -1);
        // Without the search, typing only finds a row by its whole text.
        k.setMatchEntry(TobboszlopKombo::MatchEntryNone);
        k.setText(QString());
        typeText(k.lineEdit(), QStringLiteral("ábr"));
        QCOMPARE(k.text(), QStringLiteral("ábr"));
        QCOMPARE(k.listIndex(), -1);
        typeText(k.lineEdit(), QStringLiteral("ahám"));
        QCOMPARE(k.listIndex(), 1);
    }

    void changeSignalFromCodeAndUser() {
        QWidget window;
        auto* k = new TobboszlopKombo(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(k);
        fillClients(*k);
        window.show();
        QSignalSpy changes(k, &TobboszlopKombo::listIndexChanged);
        QSignalSpy texts(k, &TobboszlopKombo::textChanged);

        k->setListIndex(2);  // code
        k->setListIndex(2);  // the same row again: no change
        QCOMPARE(spyInts(changes), QList<int>{2});
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.last().at(0).toString(), QStringLiteral("Abigél"));

        QTest::keyClick(k->lineEdit(), Qt::Key_Down);  // the user: arrow key
        QCOMPARE(spyInts(changes), (QList<int>{2, 3}));
        QTest::keyClick(k->lineEdit(), Qt::Key_Up);
        QCOMPARE(k->listIndex(), 2);

        k->showPopup();  // the user: a click in the list
        QVERIFY(k->isPopupVisible());
        const QRect cell = k->view()->visualRect(k->model()->index(5, 0));
        QTest::mouseClick(k->view()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!k->isPopupVisible());
        QCOMPARE(k->listIndex(), 5);
        QCOMPARE(k->text(), QStringLiteral("Őry Ödön"));

        k->showPopup();  // the user: the keyboard in the list
        QTest::keyClick(k->view(), Qt::Key_Down);
        QTest::keyClick(k->view(), Qt::Key_Return);
        QCOMPARE(k->listIndex(), 6);

        k->setText(QStringLiteral("KOVÁCS ÉVA"));  // code: a text that a row has
        QCOMPARE(k->listIndex(), 3);
        k->clear();  // the list goes, the text stays
        QCOMPARE(k->listIndex(), -1);
        QCOMPARE(k->text(), QStringLiteral("KOVÁCS ÉVA"));
        QCOMPARE(spyInts(changes), (QList<int>{2, 3, 2, 5, 6, 3, -1}));
    }

    void rowsAddedAboveKeepTheChoice() {
        TobboszlopKombo k;
        fillClients(k);
        k.setItemData(3, 17);
        k.setListIndex(3);
        QSignalSpy changes(&k, &TobboszlopKombo::listIndexChanged);
        k.addItem(QStringLiteral("(Nincs)"), 0);
        QCOMPARE(k.newIndex(), 0);
        QCOMPARE(k.listIndex(), 4);
        QCOMPARE(k.itemData(4), 17);
        QCOMPARE(k.itemData(0), 0);
        k.removeItem(0);
        QCOMPARE(k.listIndex(), 3);
        QVERIFY(changes.isEmpty());
        k.removeItem(3);  // the chosen row itself
        QCOMPARE(spyInts(changes), QList<int>{-1});
    }

    void keyDownReachesTheWindow() {
        TobboszlopKombo k;
        fillClients(k);
        QList<QPair<int, int>> keys;
        connect(&k, &TobboszlopKombo::keyDown, this, [&keys](qint16& code, qint16& shift) {
            if (code < 16 || code > 18)
                keys << qMakePair(int(code), int(shift));  // not Shift, Ctrl, Alt alone
            if (code == 13 && shift == 2) code = 0;        // Ctrl+Enter: taken by the window
        });
        QSignalSpy returns(k.lineEdit(), &QLineEdit::returnPressed);
        QTest::keyClick(k.lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(k.lineEdit(), Qt::Key_Return);
        QTest::keyClick(k.lineEdit(), Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(keys, (QList<QPair<int, int>>{{13, 2}, {13, 0}, {65, 1}}));
        QCOMPARE(returns.size(), 1);  // the swallowed key went no further
    }

    void lockedAndListOnly() {
        TobboszlopKombo k;
        fillClients(k);
        k.setLocked(true);
        typeText(k.lineEdit(), QStringLiteral("ko"));
        QTest::keyClick(k.lineEdit(), Qt::Key_Down);
        QCOMPARE(k.text(), QString());
        QCOMPARE(k.listIndex(), -1);
        k.showPopup();
        QVERIFY(!k.isPopupVisible());
        k.setLocked(false);
        // A list that cannot be typed into: typing only searches.
        k.setEditable(false);
        typeText(k.lineEdit(), QStringLiteral("ko"));
        QCOMPARE(k.listIndex(), 3);
        QCOMPARE(k.text(), QStringLiteral("Kovács Éva"));
        typeText(k.lineEdit(), QStringLiteral("q"));
        QCOMPARE(k.listIndex(), 3);  // nothing begins so: the choice stays
    }

    // The dropped list is built when it first drops down: a list filled before it was ever opened
    // shows, when it opens, what a list built before its fill shows (its rows, its columns' widths,
    // the chosen row, the list's size), and the keyboard in it chooses the same rows.
    void listBuiltWhenOpenedShowsTheSame_data() {
        QTest::addColumn<int>("fill");
        QTest::addColumn<QString>("typed");
        QTest::newRow("row by row, one put above, one taken out") << 0 << "ko";
        QTest::newRow("all at once, the rest asked for later") << 1 << "áb";
    }
    void listBuiltWhenOpenedShowsTheSame() {
        QFETCH(int, fill);
        QFETCH(QString, typed);
        QWidget window;
        new QVBoxLayout(&window);
        TobboszlopKombo* boxes[2] = {new TobboszlopKombo(&window), new TobboszlopKombo(&window)};
        TobboszlopKombo* early = boxes[0];
        TobboszlopKombo* late = boxes[1];
        early->view();  // its list built before its rows come
        for (TobboszlopKombo* k : boxes) {
            window.layout()->addWidget(k);
            k->setColumnCount(5);
            k->setColumnWidths(QStringLiteral("110 pt;;0 pt;0 pt;70 pt"));  // one sized by the list
            k->setListRows(4);
            if (fill == 0) {
                for (int i = 0; i < kNevek.size(); ++i)
                    k->addRow({kNevek[i], QStringLiteral("Város %1").arg(i), QString(), 100 + i, i});
                k->addItem(QStringLiteral("(Nincs)"), 0);
                k->removeItem(2);
                k->setList(3, 1, QStringLiteral("Szeged"));
            } else {
                QVector<QVector<QVariant>> rows;
                for (int i = 0; i < 3; ++i)
                    rows.append({kNevek[i], QStringLiteral("Város"), QString(), i, i});
                k->setRows(rows);
                k->setRestOfRows([] {
                    QVector<QVector<QVariant>> rest;
                    for (int i = 3; i < kNevek.size(); ++i)
                        rest.append({kNevek[i], QStringLiteral("Város"), QString(), i, i});
                    return rest;
                });
            }
        }
        // nothing of the list is built while it has not dropped down
        QVERIFY(late->findChildren<QTableView*>().isEmpty());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (TobboszlopKombo* k : boxes) typeText(k->lineEdit(), typed);
        QCOMPARE(late->listIndex(), early->listIndex());
        QVERIFY(late->listIndex() >= 0);
        for (TobboszlopKombo* k : boxes) k->showPopup();
        QApplication::processEvents();  // a list shown to its end asks for the rest of its rows
        QVERIFY(early->isPopupVisible() && late->isPopupVisible());
        QCOMPARE(late->view()->window()->size(), early->view()->window()->size());
        QCOMPARE(late->view()->model()->rowCount(), early->view()->model()->rowCount());
        QCOMPARE(late->view()->verticalHeader()->defaultSectionSize(),
                 early->view()->verticalHeader()->defaultSectionSize());
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(late->view()->isColumnHidden(c), early->view()->isColumnHidden(c));
            if (!early->view()->isColumnHidden(c))
                QCOMPARE(late->view()->columnWidth(c), early->view()->columnWidth(c));
        }
        QCOMPARE(late->view()->currentIndex().row(), early->listIndex());
        for (int r = 0; r < early->listCount(); ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(late->view()->model()->index(r, c).data(),
                         early->view()->model()->index(r, c).data());
        // the keyboard in the dropped list: a row down and Enter, then typing searches on
        for (TobboszlopKombo* k : boxes) {
            QTest::keyClick(k->view(), Qt::Key_Down);
            QTest::keyClick(k->view(), Qt::Key_Return);
            QVERIFY(!k->isPopupVisible());
        }
        QCOMPARE(late->listIndex(), early->listIndex());
        QCOMPARE(late->text(), early->text());
        for (TobboszlopKombo* k : boxes) {
            k->setText(QString());
            k->showPopup();
            QApplication::processEvents();
            typeText(k->view(), QStringLiteral("ő"));
        }
        QCOMPARE(late->listIndex(), early->listIndex());
        QCOMPARE(late->text(), QStringLiteral("Őry Ödön"));
        QCOMPARE(late->listCount(), int(kNevek.size()));  // every row, the rest too
    }

    void thousandsOfRows() {
        TobboszlopKombo k;
        k.setColumnCount(4);
        for (int i = 0; i < 5000; ++i)
            k.addRow({QStringLiteral("Ügyfél %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Budapest"),
                      QString(), i});
        QCOMPARE(k.listCount(), 5000);
        typeText(k.lineEdit(), QStringLiteral("ügyfél 049"));
        QCOMPARE(k.listIndex(), 4900);
        QCOMPARE(k.findPrefix(QStringLiteral("ÜGYFÉL 04999")), 4999);
        k.setValue(4321);
        k.setBoundColumn(3);
        k.setValue(4321);
        QCOMPARE(k.listIndex(), 4321);
    }
};

QTEST_MAIN(TstMultiCombo)
#include "tst_multicombo.moc"
