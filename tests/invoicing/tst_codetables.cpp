// The code tables "Szótártörzs": kinds and entries typed through the window, on both backends.
#include "common/invoicing/codetables.h"
#include "invoicingfixture.h"
#include "scriptedprompter.h"
#include "together.h"

#include "db/rowversion.h"
#include "db/transaction.h"

#include "common/widgets/requiredfield.h"
#include "common/widgets/windowregistry.h"
#include "windowwaits.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
using test::conn;

QVariant ertek(const QString& sql, const QVariantList& p = {}) {
    return conn().scalar(sql, p);
}
}  // namespace

class TestCodeTables : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::invoicingRegisztral(); }
    void init() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        // the window's cases start from an empty table of entries, the kinds kept
        conn().execute(QStringLiteral("DELETE FROM szotar"));
    }
    void cleanup() { resetMunkamenet(); }

    void newDatabaseHasTheEightKinds() {
        QVERIFY(WindowRegistry::has(QStringLiteral("FrmSzotar")));
        QCOMPARE(ertek(QStringLiteral("SELECT COUNT(*) FROM szotartipus")).toInt(), 8);
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM szotartipus WHERE AZON = 5")).toString(),
                 QStringLiteral("Pénznemek"));
        FrmSzotar w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Szótártörzs"));
        QCOMPARE(w.FGAdat[0]->rows(), 9);
        QCOMPARE(w.FGAdat[0]->textMatrix(0, 0), QStringLiteral("Kód"));
        QCOMPARE(w.FGAdat[0]->textMatrix(0, 1), QStringLiteral("Megnevezés"));
    }

    // The entries of a kind in Hungarian order of their names, alike on both backends.
    void entriesInHungarianOrder() {
        const QStringList names{QStringLiteral("Zoltán Bank"), QStringLiteral("Öko Bank"),
                                QStringLiteral("erste"),       QStringLiteral("Élő Bank"),
                                QStringLiteral("OTP"),         QStringLiteral("Ábel Bank")};
        for (int i = 0; i < names.size(); ++i)
            conn().execute(QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (?, '6', ?, ?)"),
                           {60 + i, QStringLiteral("K%1").arg(i), names[i]});
        const db::ResultSet rs = szotarTetelLista(conn(), 6);
        QStringList listed;
        for (int r = 0; r < rs.recordCount(); ++r) listed << rs.at(r, QStringLiteral("NEV")).toString();
        QCOMPARE(listed, (QStringList{QStringLiteral("Ábel Bank"), QStringLiteral("erste"),
                                      QStringLiteral("Élő Bank"), QStringLiteral("OTP"),
                                      QStringLiteral("Öko Bank"), QStringLiteral("Zoltán Bank")}));
    }

    void entriesByKind() {
        test::ScriptedPrompter p;
        conn().execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (47, '6', 'X', 'Régi')"));
        FrmSzotar w;
        // a kind without entries: "Módosít" and "Törlés" off, "Új" on
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Bankok")));
        QVERIFY(w.CmdB[0]->isEnabled());
        QVERIFY(!w.CmdB[1]->isEnabled());
        QVERIFY(!w.CmdB[2]->isEnabled());
        QCOMPARE(w.LblÉrték->text(), QStringLiteral("Swift kód"));
        QVERIFY(!w.txtTartozik->isVisibleTo(&w));

        // a SWIFT code is required; the new key is unique over the whole table
        test::tetelFelvesz(w, QStringLiteral("OTP"), QStringLiteral("OTP Bank"));
        QCOMPARE(p.lastText(), QStringLiteral("Swift kód nincs megadva!"));
        QCOMPARE(w.uzemmod(), 2);
        w.TxtÉrték->setText(QStringLiteral("OTPVHUHB"));
        w.CmdB[3]->click();
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT AZON FROM szotar WHERE KOD = 'OTP'")).toInt(), 48);
        QCOMPARE(ertek(QStringLiteral("SELECT SZOVEG FROM szotar WHERE AZON = 48")).toString(),
                 QStringLiteral("OTPVHUHB"));
        QCOMPARE(ertek(QStringLiteral("SELECT ERTEK FROM szotar WHERE AZON = 48")).toDouble(), 0.0);
        QCOMPARE(w.FGAdat[1]->textMatrix(1, 1), QStringLiteral("OTP Bank"));
        QVERIFY(w.CmdB[1]->isEnabled());

        // VAT: a number in the user's format, or refused
        QVERIFY(test::tipusValaszt(w, QStringLiteral("ÁFA kulcsok")));
        p.clear();
        test::tetelFelvesz(w, QStringLiteral("27"), QStringLiteral("27%"), QStringLiteral("huszonhét"));
        QCOMPARE(p.lastText(), QStringLiteral("ÁFA szorzó nincs megadva!"));
        w.TxtÉrték->setText(QStringLiteral("5,5"));
        w.CmdB[3]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT ERTEK FROM szotar WHERE KOD = '27'")).toDouble(), 5.5);

        // empty code and name
        p.clear();
        test::tetelFelvesz(w, QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("1"));
        QCOMPARE(p.lastText(), QStringLiteral("Kód nincs megadva!"));
        w.TxtKód->setText(QStringLiteral("0"));
        w.TxtNév->clear();
        w.CmdB[3]->click();
        QCOMPARE(p.lastText(), QStringLiteral("Megnevezés neve nincs megadva!"));
        w.CmdB[4]->click();
        QCOMPARE(w.uzemmod(), 0);

        // bank-item titles: the detailing type and the ledger accounts
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Banki tétel jogcímek")));
        QVERIFY(w.txtTartozik->isVisibleTo(&w));
        QVERIFY(!w.TxtÉrték->isVisibleTo(&w));
        w.CmdB[0]->click();
        w.TxtKód->setText(QStringLiteral("TOV"));
        w.TxtNév->setText(QStringLiteral("Továbbutalás"));
        w.CmbTípus->setCurrentIndex(4);
        w.txtTartozik->setText(QStringLiteral("384"));
        w.txtKovetel->setText(QStringLiteral("455"));
        w.CmdB[3]->click();
        const db::ResultSet rs = conn().query(
            QStringLiteral("SELECT ERTEK, TartozikSzamla, KovetelSzamla FROM szotar WHERE KOD = 'TOV'"));
        QCOMPARE(rs.at(0, 0).toDouble(), 4.0);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("384"));
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("455"));

        // kinds without a value store 0 and no text whatever the value box shows
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Nyelvek")));
        test::tetelFelvesz(w, QStringLiteral("HU"), QStringLiteral("magyar"), QStringLiteral("12"));
        QCOMPARE(ertek(QStringLiteral("SELECT ERTEK FROM szotar WHERE KOD = 'HU'")).toDouble(), 0.0);
        QCOMPARE(ertek(QStringLiteral("SELECT COALESCE(SZOVEG, '') FROM szotar WHERE KOD = 'HU'")).toString(),
                 QString());
    }

    void passwordRowIsMasked() {
        conn().execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (1, '4', 'JELSZO', 'titok')"));
        FrmSzotar w;
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Fizetési módok")));
        QCOMPARE(w.FGAdat[1]->textMatrix(1, 0), QStringLiteral("JELSZO"));
        QVERIFY(w.FGAdat[1]->textMatrix(1, 1) != QStringLiteral("titok"));
        QCOMPARE(w.TxtNév->echoMode(), QLineEdit::Password);
        // a value typed replaces it
        w.CmdB[1]->click();
        w.TxtNév->setText(QStringLiteral("uj"));
        w.CmdB[3]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM szotar WHERE AZON = 1")).toString(),
                 QStringLiteral("uj"));
    }

    void kindsAddedAndRenamed() {
        conn().execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (3, '7', 'DE', 'német')"));
        FrmSzotar w;
        const int sor = test::racsSor(w.FGAdat[0], 1, QStringLiteral("Nyelvek"));
        w.FGAdat[0]->setRow(sor);
        w.racsKattintas(0);
        w.CmdB[1]->click();
        QCOMPARE(w.uzemmod(), 1);
        QVERIFY(!w.FGAdat[0]->isEnabled());
        w.TxtNév->setText(QStringLiteral("Számla nyelvek"));
        w.CmdB[3]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM szotartipus WHERE AZON = 7")).toString(),
                 QStringLiteral("Számla nyelvek"));
        QCOMPARE(ertek(QStringLiteral("SELECT TKOD FROM szotar WHERE AZON = 3")).toString(),
                 QStringLiteral("7"));
        w.CmdB[0]->click();
        w.TxtNév->setText(QStringLiteral("Saját"));
        w.CmdB[3]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT AZON FROM szotartipus WHERE NEV = 'Saját'")).toInt(), 9);
        QCOMPARE(w.FGAdat[0]->rows(), 10);
    }

    // "Törlés" on the kinds removes a kind of the office's own that has no entries, after a
    // question; a kind of the program or one with entries is kept with the reason said; an entry
    // is kept with the reason said. "Új" and "Törlés" tell which list they act on.
    void deletionSaysWhatItDoes() {
        test::ScriptedPrompter p;
        conn().execute(
            QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (9, 'Saját'), (10, 'Tévedés')"));
        conn().execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (5, '9', 'S', 'Egy')"));
        FrmSzotar w;
        const auto kind = [&](const QString& name) {
            w.FGAdat[0]->setRow(test::racsSor(w.FGAdat[0], 1, name));
            w.racsKattintas(0);
        };
        const auto kinds = [] { return ertek(QStringLiteral("SELECT COUNT(*) FROM szotartipus")).toInt(); };
        const struct {
            const char* name;
            const char* message;
        } kept[] = {
            {"Bankok", "Ezt a szótártípust a program használja, nem törölhető."},
            {"Saját", "A szótártípusnak 1 tétele van, ezért nem törölhető."},
        };
        for (const auto& k : kept) {
            kind(QString::fromUtf8(k.name));
            QVERIFY(w.CmdB[0]->toolTip().contains(QStringLiteral("szótártípus")));
            QVERIFY(w.CmdB[2]->isEnabled());
            w.CmdB[2]->click();
            QCOMPARE(p.lastText(), QString::fromUtf8(k.message));
            QCOMPARE(kinds(), 10);
        }

        kind(QStringLiteral("Tévedés"));
        p.answer(Answer::No);
        w.CmdB[2]->click();
        QCOMPARE(p.lastText(), QStringLiteral("Törli a(z) „Tévedés” szótártípust?"));
        QCOMPARE(kinds(), 10);
        p.answer(Answer::Yes);
        w.CmdB[2]->click();
        QCOMPARE(kinds(), 9);
        QCOMPARE(w.FGAdat[0]->rows(), 10);  // the header row and the nine kinds left
        QCOMPARE(test::racsSor(w.FGAdat[0], 1, QStringLiteral("Tévedés")), -1);
        QCOMPARE(w.uzemmod(), 0);

        // an entry: the reason, nothing removed
        kind(QStringLiteral("Saját"));
        w.racsKattintas(1);
        QVERIFY(w.CmdB[0]->toolTip().contains(QStringLiteral("tétel")));
        p.clear();
        w.CmdB[2]->click();
        QCOMPARE(p.texts().size(), 1);
        QVERIFY(p.lastText().startsWith(QStringLiteral("A szótár tételei nem törölhetők")));
        QCOMPARE(ertek(QStringLiteral("SELECT COUNT(*) FROM szotar WHERE AZON = 5")).toInt(), 1);
    }

    // Two workstations on one kind of the office's own: a deletion over a kind renamed since it
    // was listed is refused; one over an entry added since, or being added at that moment by the
    // other workstation (which it waits for), keeps the kind with the reason said.
    void kindDeletionBetweenTwoWorkstations() {
        conn().execute(QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (10, 'Tévedés')"));
        db::Connection other;
        other.open(test::lastConnectionText());
        const auto listedVersion = [] {
            const db::ResultSet rs = szotarTipusLista(conn());
            for (int i = 0; i < rs.recordCount(); ++i)
                if (rs.at(i, QStringLiteral("AZON")).toInt() == 10) return db::rowVersionOf(rs, i);
            return qint64(-1);
        };
        const auto kindKept = [] {
            return ertek(QStringLiteral("SELECT COUNT(*) FROM szotartipus WHERE AZON = 10")).toInt() == 1;
        };
        const auto entry = [](const char* code) {
            SzotarBevitel b;
            b.kod = QString::fromLatin1(code);
            b.nev = QStringLiteral("Tétel ") + b.kod;
            return b;
        };

        qint64 listed = listedVersion();
        szotarTipusMent(other, 10, {QStringLiteral("Tévedés 2"), listedVersion()});
        QVERIFY_THROWS_EXCEPTION(db::RowChanged,
                                 szotarTipusTorol(conn(), 10, QStringLiteral("Tévedés"), listed));
        QVERIFY(kindKept());

        listed = listedVersion();
        const SzotarBevitel first = entry("A");
        szotarTetelMent(other, 0, 10, {first, -1}, std::get<SzotarErtekek>(szotarTetelEllenoriz(10, first)));
        try {
            szotarTipusTorol(conn(), 10, QStringLiteral("Tévedés 2"), listed);
            QFAIL("a kind with an entry was deleted");
        } catch (const db::DbError& e) {
            QCOMPARE(e.description(), QStringLiteral("A szótártípusnak 1 tétele van, ezért nem törölhető."));
        }
        QVERIFY(kindKept());

        // the other workstation's entry is being stored while this one deletes: it waits, then counts it
        conn().execute(QStringLiteral("DELETE FROM szotar"));
        listed = listedVersion();
        auto held = std::make_unique<db::Transaction>(other);
        const SzotarBevitel second = entry("B");
        szotarTetelMent(other, 0, 10, {second, -1},
                        std::get<SzotarErtekek>(szotarTetelEllenoriz(10, second)));
        const QString failure = test::runWhileHeld(
            test::lastConnectionText(),
            [&](db::Connection& deleting) {
                szotarTipusTorol(deleting, 10, QStringLiteral("Tévedés 2"), listed);
            },
            [&] {
                held->commit();
                held.reset();
            });
        QCOMPARE(failure, QStringLiteral("A szótártípusnak 1 tétele van, ezért nem törölhető."));
        QVERIFY(kindKept());
    }

    void keysOnTheGrids() {
        FrmSzotar w;
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Pénznemek")));
        QTest::keyClick(w.FGAdat[1]->table(), Qt::Key_Return);  // no entry: nothing
        QCOMPARE(w.uzemmod(), 0);
        QTest::keyClick(w.FGAdat[1]->table(), Qt::Key_Insert);
        QCOMPARE(w.uzemmod(), 2);
        w.TxtKód->setText(QStringLiteral("HUF"));
        w.TxtNév->setText(QStringLiteral("forint"));
        w.TxtÉrték->setText(QStringLiteral("0"));
        w.CmdB[3]->click();
        QCOMPARE(w.uzemmod(), 0);
        QTest::keyClick(w.FGAdat[1]->table(), Qt::Key_Return);
        QCOMPARE(w.uzemmod(), 2);
        QCOMPARE(w.TxtKód->text(), QStringLiteral("HUF"));
    }

    // The clerk's road through the shown window with the mouse: an entry added to the banks
    // leaves the boxes showing one entry of the banks, its code with its own name, the entries'
    // list still the one acted on and in focus; "Új" on the kinds then starts from empty boxes,
    // with nothing of the entry shown before. The boxes each edit's save requires are marked.
    void storedEntryShownWholeAndNewKindStartsEmpty() {
        test::ScriptedPrompter p;
        FrmSzotar w;
        w.show();
        QVERIFY(test::waitActive(&w));
        const int banks = test::racsSor(w.FGAdat[0], 1, QStringLiteral("Bankok"));
        QVERIFY(banks > 0);
        w.FGAdat[0]->setRow(banks);
        QTest::mouseClick(w.FGAdat[1]->table()->viewport(), Qt::LeftButton);
        QCOMPARE(w.aktivRacs(), 1);
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 2);
        for (QWidget* box : {static_cast<QWidget*>(w.TxtKód), static_cast<QWidget*>(w.TxtNév),
                             static_cast<QWidget*>(w.TxtÉrték)})
            QVERIFY2(kotelezoJelolve(box), qPrintable(box->objectName()));
        QTest::keyClicks(w.TxtKód, QStringLiteral("OTP"));
        w.TxtNév->setText(QStringLiteral("OTP Bank"));
        w.TxtÉrték->setText(QStringLiteral("OTPVHUHB"));
        QTest::mouseClick(w.CmdB[3], Qt::LeftButton);
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(w.aktivRacs(), 1);
        QCOMPARE(QApplication::focusWidget(), w.FGAdat[1]->table());
        QCOMPARE(w.TxtKód->text(), QStringLiteral("OTP"));
        QCOMPARE(w.TxtNév->text(), QStringLiteral("OTP Bank"));
        QCOMPARE(w.TxtÉrték->text(), QStringLiteral("OTPVHUHB"));
        QVERIFY(!kotelezoJelolve(w.TxtKód));

        QTest::mouseClick(w.FGAdat[0]->table()->viewport(), Qt::LeftButton);
        QCOMPARE(w.aktivRacs(), 0);
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 1);
        QCOMPARE(w.TxtKód->text(), QString());
        QCOMPARE(w.TxtNév->text(), QString());
        QCOMPARE(w.TxtÉrték->text(), QString());
        QCOMPARE(QApplication::focusWidget(), w.TxtNév);
        QVERIFY(kotelezoJelolve(w.TxtNév));
        QVERIFY(!kotelezoJelolve(w.TxtKód));
        QTest::mouseClick(w.CmdB[4], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(QApplication::focusWidget(), w.FGAdat[0]->table());
        QCOMPARE(w.TxtKód->text(), QString());
    }

    // An entry whose name sorts between the others stays the one shown and chosen after its
    // store, and the boxes of the ended edit look disabled again as they did before it; a new
    // kind, stored, is the kind chosen on the left.
    void storedRowStaysChosenWhereverItSorts() {
        test::ScriptedPrompter p;
        FrmSzotar w;
        w.show();
        QVERIFY(test::waitActive(&w));
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Mennyiségi egységek")));
        const auto tetelFelvesz = [&](const QString& kod, const QString& nev) {
            QTest::mouseClick(w.FGAdat[1]->table()->viewport(), Qt::LeftButton);
            QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
            QCOMPARE(w.uzemmod(), 2);
            QTest::keyClicks(w.TxtKód, kod);
            QTest::keyClicks(w.TxtNév, nev);
            QTest::mouseClick(w.CmdB[3], Qt::LeftButton);
        };
        tetelFelvesz(QStringLiteral("zs"), QStringLiteral("zsak"));
        tetelFelvesz(QStringLiteral("aa"), QStringLiteral("alma"));
        tetelFelvesz(QStringLiteral("kg"), QStringLiteral("kilogramm"));
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(w.TxtKód->text(), QStringLiteral("kg"));
        QCOMPARE(w.TxtNév->text(), QStringLiteral("kilogramm"));
        QCOMPARE(w.FGAdat[1]->row(), w.FGAdat[1]->fixedRows() + 1);
        QCOMPARE(w.FGAdat[1]->textMatrix(w.FGAdat[1]->row(), 1), QStringLiteral("kilogramm"));
        const QPalette alap = QApplication::palette(w.TxtKód);
        for (QLineEdit* box : {w.TxtKód, w.TxtNév, w.TxtÉrték}) {
            QVERIFY(!box->isEnabled());
            QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base),
                     alap.color(QPalette::Disabled, QPalette::Base));
        }

        QTest::mouseClick(w.FGAdat[0]->table()->viewport(), Qt::LeftButton);
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 1);
        QTest::keyClicks(w.TxtNév, QStringLiteral("Dijtetelek"));
        QTest::mouseClick(w.CmdB[3], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(w.TxtNév->text(), QStringLiteral("Dijtetelek"));
        QCOMPARE(w.FGAdat[0]->textMatrix(w.FGAdat[0]->row(), 1), QStringLiteral("Dijtetelek"));
    }

    // Enter in a box of an edit stores it, as "OK" does.
    void enterInABoxStoresTheEdit() {
        FrmSzotar w;
        w.show();
        QVERIFY(test::waitExposed(&w));
        QVERIFY(test::tipusValaszt(w, QStringLiteral("Pénznemek")));
        w.CmdB[0]->click();
        QCOMPARE(w.uzemmod(), 2);
        w.TxtKód->setText(QStringLiteral("EUR"));
        w.TxtÉrték->setText(QStringLiteral("0"));
        QTest::keyClicks(w.TxtNév, QStringLiteral("eur"));
        // a letter with an accent, as the keyboard gives it (QTest knows the keys of ASCII only)
        QTest::sendKeyEvent(QTest::Click, w.TxtNév, Qt::Key_Oacute, QStringLiteral("ó"), Qt::NoModifier);
        QTest::keyClick(w.TxtNév, Qt::Key_Return);
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = 'EUR'")).toString(),
                 QStringLiteral("euró"));
    }
};

QTEST_MAIN(TestCodeTables)
#include "tst_codetables.moc"
