// The program's own one- and two-button message windows.
#include "common/rules/session.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kelvora;

namespace {

// What a shown window held, read by the modal handler before it acts.
struct Shown {
    QString window, title, header, info, caption1, caption2;
    bool headerBold = false;
    bool modal = false;
};

// The marker keeps a missing label apart from an empty one. Some tests expect an empty header, and
// a plain empty string would let them pass with no label at all.
QString labelText(QDialog& d, const char* name) {
    auto* l = d.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<none>");
}

QString buttonText(QDialog& d, const char* name) {
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
    return b ? b->text() : QStringLiteral("<none>");
}

}  // namespace

// Each test queues its closing actions, calls a message function, then compares what the handler
// recorded. The handler plays the user, so no test waits for input.
class TstMessageBoxes : public QObject {
    Q_OBJECT

    QList<Shown> shown_;
    // How the next windows are closed: "1", "2" (a button), "close", "escape".
    QStringList actions_;

    // Everything is copied out of the dialog, so the tests can compare it after the message call
    // has returned. Besides the listed actions, "kilep" clicks the cmdKilep button.
    void install() {
        setModalHandler([this](QDialog& d) {
            Shown s;
            s.window = d.objectName();
            s.title = d.windowTitle();
            s.header = labelText(d, "Fejlec");
            s.info = labelText(d, "Info");
            s.caption1 = buttonText(d, "cmbGomb1");
            s.caption2 = buttonText(d, "cmbGomb2");
            if (auto* h = d.findChild<QLabel*>(QStringLiteral("Fejlec"))) s.headerBold = h->font().bold();
            s.modal = d.isModal();
            shown_.append(s);
            // Each window uses up one action, in the order queued. With none left the window is
            // simply closed, so an unplanned one cannot block the run.
            const QString action = actions_.isEmpty() ? QStringLiteral("close") : actions_.takeFirst();
            if (action == QLatin1String("1"))
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmbGomb1")), Qt::LeftButton);
            else if (action == QLatin1String("2"))
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmbGomb2")), Qt::LeftButton);
            else if (action == QLatin1String("kilep"))
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdKilep")), Qt::LeftButton);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
            // Every action must have hidden the window. A failure here leaves only the handler but
            // is still recorded against the running test.
            QVERIFY(!d.isVisible());
        });
    }

  private Q_SLOTS:
    // Runs before every test function and every data row, so neither recorded windows nor unused
    // actions reach the next one.
    void init() {
        resetMunkamenet();
        shown_.clear();
        actions_.clear();
        install();
    }
    // The handler captures this object, so it is removed after each test and cannot be called
    // later without it.
    void cleanup() { setModalHandler(nullptr); }

    // The buttons answer 1 and 2. Closing the window in either way without choosing answers 0.
    void answers_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("first button") << "1" << 1;
        QTest::newRow("second button") << "2" << 2;
        QTest::newRow("closed by the window's close") << "close" << 0;
        QTest::newRow("closed with Esc") << "escape" << 0;
    }

    void answers() {
        QFETCH(QString, action);
        QFETCH(int, answer);
        munkamenet().ValasztottGomb = 2;  // an answer of before does not count
        actions_ << action;
        const int got =
            KetGombosUzenetMutat(QStringLiteral("Mely tételeket töröljem?"), false, QStringLiteral("Törlés"),
                                 QStringLiteral("Az utolsó zárás óta"), QStringLiteral("Mindet"));
        QCOMPARE(got, answer);
        // The answer comes back twice, as the return value and in the session. In the rows
        // expecting 0, the 2 set above must have been overwritten.
        QCOMPARE(munkamenet().ValasztottGomb, answer);
        QCOMPARE(shown_.size(), 1);
        const Shown& s = shown_.first();
        QCOMPARE(s.window, QStringLiteral("frmMsgboxGomb"));
        QCOMPARE(s.title, QStringLiteral("Információs doboz"));
        QCOMPARE(s.header, QStringLiteral("Törlés"));
        QCOMPARE(s.info, QStringLiteral("Mely tételeket töröljem?"));
        QCOMPARE(s.caption1, QStringLiteral("Az utolsó zárás óta"));
        QCOMPARE(s.caption2, QStringLiteral("Mindet"));
        QVERIFY(s.modal);
    }

    // The first call takes "2" and the second "close", so an answer left over from the first would
    // show up as 2 instead of 0. The captions must be those of the second call too.
    void twoCallsInARow() {
        actions_ << "2"
                 << "close";
        QCOMPARE(KetGombosUzenetMutat("Első kérdés", false, "Egy", "A", "B"), 2);
        QCOMPARE(KetGombosUzenetMutat("Második kérdés", false, "Kettő", "C", "D"), 0);
        QCOMPARE(shown_.size(), 2);
        QCOMPARE(shown_[1].caption1, QStringLiteral("C"));
        QCOMPARE(shown_[1].caption2, QStringLiteral("D"));
        QCOMPARE(shown_[1].info, QStringLiteral("Második kérdés"));
        actions_ << "1";
        QCOMPARE(KetGombosUzenetMutat("Harmadik", false, QVariant(), "E", "F"), 1);
        QCOMPARE(shown_[2].header, QString());
    }

    void message_data() {
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<QVariant>("header");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("headerText");
        QTest::addColumn<QString>("action");
        QTest::newRow("wrong date") << QVariant(QStringLiteral("Hibás dátum!"))
                                    << QVariant(QStringLiteral("Dátum")) << "Hibás dátum!"
                                    << "Dátum"
                                    << "kilep";
        QTest::newRow("empty header")
            << QVariant(QStringLiteral("Csak üzenet")) << QVariant(QString()) << "Csak üzenet"
            << ""
            << "close";
        // This variant has the type QString but holds a null value, unlike the empty string of the
        // row before. Both must show an empty header.
        QTest::newRow("null header") << QVariant(QStringLiteral("Csak üzenet"))
                                     << QVariant(QMetaType(QMetaType::QString)) << "Csak üzenet"
                                     << ""
                                     << "escape";
        // The number 12.5 must appear with a decimal comma, and the tags must stay in the header
        // text as typed.
        QTest::newRow("number and markup as plain text")
            << QVariant(12.5) << QVariant(QStringLiteral("<b>x</b>")) << "12,5"
            << "<b>x</b>"
            << "kilep";
    }

    void message() {
        QFETCH(QVariant, message);
        QFETCH(QVariant, header);
        QFETCH(QString, info);
        QFETCH(QString, headerText);
        QFETCH(QString, action);
        actions_ << action;
        UzenetMutat(message, true, header);
        QCOMPARE(shown_.size(), 1);
        const Shown& s = shown_.first();
        QCOMPARE(s.window, QStringLiteral("frmMsgbox"));
        QCOMPARE(s.title, QStringLiteral("Információs doboz"));
        QCOMPARE(s.info, info);
        QCOMPARE(s.header, headerText);
        QVERIFY(s.headerBold);
        // A one-button message leaves no answer behind, even when it was closed by its button.
        QCOMPARE(munkamenet().ValasztottGomb, 0);
    }

    // The windows are only constructed here, never shown, so the modal handler plays no part.
    void design() {
        FrmMsgbox box;
        QVERIFY(box.cmdKilep->text().isEmpty());
        QVERIFY(!box.cmdKilep->icon().isNull());
        // A child widget paints its own palette background only with this flag set; without it the
        // parent would show through.
        for (QFrame* pic : {box.picbal, box.picjobb, box.picalso}) QVERIFY(pic && pic->autoFillBackground());
        FrmMsgboxGomb question;
        // QLabel::text() returns the string as set whatever the format, so the markup row in
        // message_data() cannot prove plain display. This check does.
        QCOMPARE(question.Fejlec->textFormat(), Qt::PlainText);
        QCOMPARE(question.Info->textFormat(), Qt::PlainText);
    }
};

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TstMessageBoxes)
#include "tst_messageboxes.moc"
