// A failed database step tells the user which work failed: the guarded action's work, the
// procedure and the table of the statement, or, for a failure that escaped every handler, the
// window and the action it came from. Never the driver's own text. On both backends.
#include "common/rules/actionguard.h"
#include "common/widgets/application.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "scriptedprompter.h"
#include "testdb.h"
#include "windowwaits.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {
std::unique_ptr<db::Connection> conn;

// A window with one button whose click runs `work`.
struct ProbaAblak {
    QWidget ablak;
    QPushButton* gomb = nullptr;
    explicit ProbaAblak(const std::function<void()>& work) {
        ablak.setWindowTitle(QStringLiteral("Próba ablak"));
        gomb = new QPushButton(QStringLiteral("&Rögzítés"), &ablak);
        (new QVBoxLayout(&ablak))->addWidget(gomb);
        QObject::connect(gomb, &QPushButton::clicked, gomb, work);
        ablak.show();
    }
};

void writeBadRow() {
    conn->execute(QStringLiteral("INSERT INTO proba_szabaly (ID, ERTEK) VALUES (?, ?)"), {1, -5});
}

void noDriverText(const QString& text) {
    for (const char* angol : {"CHECK", "constraint", "violates", "failed", "ERROR", "proba_pozitiv"})
        QVERIFY2(!text.contains(QLatin1String(angol), Qt::CaseInsensitive), qPrintable(text));
}
}  // namespace

class TestFailureWork : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }
    void init() {
        conn = test::openFresh(false);
        conn->execute(
            QStringLiteral("CREATE TABLE proba_szabaly (ID INTEGER NOT NULL PRIMARY KEY, ERTEK INTEGER, "
                           "CONSTRAINT proba_pozitiv CHECK (ERTEK > 0))"));
        db::Procedures::define(QStringLiteral("D_ProbaIr"), {}, [](db::Connection&, QVariantList&) {
            writeBadRow();
            return db::ResultSet();
        });
    }
    void cleanup() { conn.reset(); }

    // A guarded action: its work, then the category, the procedure and the table.
    void guardedActionNamesProcedureAndTable() {
        test::ScriptedPrompter p;
        ProbaAblak w([] {
            guardAction(
                QStringLiteral("Hiba történt a rögzítés közben."),
                [] { db::Procedures::call(*conn, QStringLiteral("D_ProbaIr")); },
                QStringLiteral("Próba ablak"));
        });
        QVERIFY(test::waitExposed(&w.ablak));
        QTest::mouseClick(w.gomb, Qt::LeftButton);
        QCOMPARE(p.requests().size(), 1);
        const QString text = p.lastText();
        QVERIFY2(
            text.startsWith(QStringLiteral("Hiba történt a rögzítés közben.\nA hiba leírása: Az adat sérti "
                                           "az adatbázis egy szabályát.")),
            qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("a(z) proba_szabaly tábla írásakor")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("a(z) D_ProbaIr eljárásban")), qPrintable(text));
        noDriverText(text);
    }

    // A failure no handler caught: the window's title and the button, and the table.
    void escapedFailureNamesWindowAndAction() {
        test::ScriptedPrompter p;
        ProbaAblak w(writeBadRow);
        QVERIFY(test::waitExposed(&w.ablak));
        QTest::mouseClick(w.gomb, Qt::LeftButton);
        QCOMPARE(p.requests().size(), 1);
        const QString text = p.lastText();
        QVERIFY2(text.startsWith(
                     unexpectedFailureWork(QStringLiteral("Próba ablak"), QStringLiteral("„Rögzítés” gomb")) +
                     QStringLiteral("\nA hiba leírása: Az adat sérti az adatbázis egy szabályát.")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Próba ablak")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("a(z) proba_szabaly tábla írásakor")), qPrintable(text));
        noDriverText(text);
    }

    // The procedures' own messages and failures that are not the driver's pass unchanged.
    void ownMessagesPassUnchanged() {
        db::Procedures::define(QStringLiteral("D_ProbaSajat"), {},
                               [](db::Connection&, QVariantList&) -> db::ResultSet {
                                   throw db::DbError(QStringLiteral("Nem jó dátumot adott meg"));
                               });
        try {
            db::Procedures::call(*conn, QStringLiteral("D_ProbaSajat"));
            QFAIL("no failure");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), QStringLiteral("Nem jó dátumot adott meg"));
        }
    }
};

// The program's own application object, so that the last-resort handler is the one under test.
int main(int argc, char** argv) {
    Application app(argc, argv);
    TestFailureWork t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_failurework.moc"
