// The company data and bank accounts "Cég adatok", on both backends; and a new office configured
// through the two windows.
#include "common/invoicing/companydata.h"
#include "common/rules/changedrecord.h"
#include "common/widgets/keptvaluesdialog.h"
#include "common/widgets/modal.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "invoicing/companyfields.h"
#include "invoicing/companywindow.h"
#include "invoicingfixture.h"
#include "keptchoice.h"
#include "masterdata/insurerwindow.h"
#include "scriptedprompter.h"
#include "services/servicesettings.h"
#include "windowwaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace tst_companydata {

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
using test::conn;

QVariant ertek(const QString& sql) {
    return conn().scalar(sql);
}

void cegKitolt(FrmCeg& w) {
    w.TxtNév->setText(QStringLiteral("Alkusz Kft."));
    w.TxtIrsz->setText(QStringLiteral("1111"));
    w.TxtVaros->setText(QStringLiteral("Budapest"));
    w.TxtCim->setText(QStringLiteral("Fő utca 1."));
    w.TxtAdosz->setText(QStringLiteral("12345678-2-41"));
}
}  // namespace

class TestCompanyData : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::invoicingRegisztral(); }
    void init() {
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
    }
    void cleanup() { resetMunkamenet(); }

    void noteSentences() {
        const QString afa = megjegyzesMondat(MegjegyzesMondat::AfaTovabb) + QStringLiteral("\r\n");
        QString n = megjegyzesJelol(QStringLiteral("Köszönjük."), MegjegyzesMondat::AfaTovabb, true);
        QCOMPARE(n, afa + QStringLiteral("Köszönjük."));
        n = megjegyzesJelol(n, MegjegyzesMondat::AfaTovabb, false);
        n = megjegyzesJelol(n, MegjegyzesMondat::AfaTovabb, true);
        QCOMPARE(n, afa + QStringLiteral("Köszönjük."));
        n = megjegyzesJelol(n, MegjegyzesMondat::AfaTovabb, true);  // a second copy
        QCOMPARE(megjegyzesJelol(n, MegjegyzesMondat::AfaTovabb, false), QStringLiteral("Köszönjük."));
        QCOMPARE(egeszSzam(QStringLiteral("12ab")), 12);
        QCOMPARE(egeszSzam(QStringLiteral("")), 0);
        QCOMPARE(egeszSzam(QStringLiteral("x3")), 0);
    }

    // The window is built from its field table: every field made, named and tagged as the rights
    // engine reads it, and each in its place on its tab.
    void windowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(companyWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        FrmCeg w;
        const QStringList window = test::windowFieldProblems(&w, w.mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QVERIFY(w.Lapok->widget(0)->isAncestorOf(w.TxtNév) && w.Lapok->widget(0)->isAncestorOf(w.CmbNyelv));
        QVERIFY(w.Lapok->widget(1)->isAncestorOf(w.TxtBszla) && w.Lapok->widget(1)->isAncestorOf(w.CmdB[5]));
        QVERIFY(!w.Lapok->isAncestorOf(w.CmdB[1]) && !w.Lapok->isAncestorOf(w.CmdB[2]));
        QCOMPARE(w.CmdB[1]->text(), QStringLiteral("OK"));
    }

    void companyRowInsertedThenUpdated() {
        test::ScriptedPrompter p;
        FrmCeg w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Cég adatok"));
        QVERIFY(!w.TxtNév->isEnabled());
        QVERIFY(!w.CmdB[1]->isEnabled());
        w.CmdB[0]->click();
        QCOMPARE(w.uzemmod(), 1);
        QVERIFY(!w.Lapok->isTabEnabled(1));
        w.CmdB[1]->click();
        QCOMPARE(p.lastText(), QStringLiteral("Név nincs megadva!"));
        cegKitolt(w);
        w.TxtAdosz->setText(QStringLiteral("  "));
        w.CmdB[1]->click();
        QCOMPARE(p.lastText(), QStringLiteral("Adószám nincs megadva!"));
        QCOMPARE(w.uzemmod(), 1);
        cegKitolt(w);
        w.TxtFizhat->setText(QStringLiteral("8 nap"));
        w.chkAFAtovabb->setChecked(true);
        w.CmdB[1]->click();
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT COUNT(*) FROM CEG")).toInt(), 1);
        QCOMPARE(ertek(QStringLiteral("SELECT DEF_FIZHAT FROM CEG")).toInt(), 8);
        QCOMPARE(ertek(QStringLiteral("SELECT FAFA FROM CEG")).toInt(), -1);
        QCOMPARE(ertek(QStringLiteral("SELECT SZLPLD FROM CEG")).toInt(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT SzamlaMegjegyzes FROM CEG")).toString(),
                 megjegyzesMondat(MegjegyzesMondat::AfaTovabb) + QStringLiteral("\r\n"));

        // opened again: the stored values show, and a save without touching them keeps them
        FrmCeg w2;
        QCOMPARE(w2.TxtFizhat->text(), QStringLiteral("8"));
        QVERIFY(!w2.chkAFAtovabb->isChecked());
        w2.CmdB[0]->click();
        w2.TxtNév->setText(QStringLiteral("Új Név Kft."));
        w2.CmdB[1]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT COUNT(*) FROM CEG")).toInt(), 1);
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM CEG")).toString(), QStringLiteral("Új Név Kft."));
        QCOMPARE(ertek(QStringLiteral("SELECT DEF_FIZHAT FROM CEG")).toInt(), 8);
        // Mégsem shows the held row again
        w2.CmdB[0]->click();
        w2.TxtNév->setText(QStringLiteral("eldobott"));
        w2.CmdB[2]->click();
        QCOMPARE(w2.TxtNév->text(), QStringLiteral("Új Név Kft."));
    }

    // A new office's first edit of its company data: "Módosít" puts the cursor into the name, the
    // first field; "Mégsem" on data never stored takes back all that was typed, so the fields are
    // empty again, and so they are at the next "Módosít"; once stored, "Módosít" starts in the name
    // too.
    void firstEditStartsInTheNameAndCancelsToEmpty() {
        test::ScriptedPrompter p;
        FrmCeg w;
        w.show();
        QVERIFY(test::waitActive(&w));
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.TxtNév);
        cegKitolt(w);
        w.TxtFizhat->setText(QStringLiteral("8"));
        w.Chck0->setChecked(true);
        w.txtSzlaMegyj->setPlainText(QStringLiteral("Köszönjük."));
        QTest::mouseClick(w.CmdB[2], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 0);
        const auto empty = [&w] {
            for (QLineEdit* e : {w.TxtNév, w.TxtIrsz, w.TxtVaros, w.TxtCim, w.TxtAdosz, w.TxtFizhat})
                QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
            QVERIFY(!w.Chck0->isChecked());
            QVERIFY(w.txtSzlaMegyj->toPlainText().isEmpty());
        };
        empty();
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        empty();
        QCOMPARE(QApplication::focusWidget(), w.TxtNév);
        cegKitolt(w);
        QTest::mouseClick(w.CmdB[1], Qt::LeftButton);
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT COUNT(*) FROM CEG")).toInt(), 1);
        QTest::mouseClick(w.CmdB[0], Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.TxtNév);
        QCOMPARE(w.TxtNév->text(), QStringLiteral("Alkusz Kft."));
        QVERIFY(p.requests().isEmpty());
    }

    // Another workstation changes the company data while the window changes the name: its tax
    // number (a field the window stores) refuses the save, and Yes reads the data as stored, keeps
    // the typed name over them and stores both; the name changed there too asks, showing both
    // names; a statement that only moved the row's version refuses nothing.
    void changedMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("tax");  // stored in the end
        QTest::newRow("the tax number") << "ADOSZAM = '99999999-2-41'" << true << "99999999-2-41";
        QTest::newRow("the name too") << "NEV = 'Másik Kft.'" << true << "12345678-2-41";
        QTest::newRow("the version alone") << "NEV = NEV" << false << "12345678-2-41";
    }
    void changedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QString, tax);
        test::ScriptedPrompter p;
        {
            FrmCeg elso;
            elso.CmdB[0]->click();
            cegKitolt(elso);
            elso.CmdB[1]->click();
        }
        FrmCeg w;
        w.CmdB[0]->click();
        w.TxtNév->setText(QStringLiteral("Ablak Kft."));
        {
            db::Connection masik;
            masik.open(conn().connectionText());
            masik.execute(QStringLiteral("UPDATE CEG SET %1, %2").arg(meanwhile, db::rowVersionBump()));
        }
        QStringList rows;
        test::answerKeptValues(rows);
        p.clear();
        if (asked) p.answer(Answer::Yes);
        w.CmdB[1]->click();
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        QCOMPARE(rows, meanwhile.startsWith(QLatin1String("NEV = '")) ? QStringList{"Ablak Kft. / Másik Kft."}
                                                                      : QStringList());
        if (asked) {
            QCOMPARE(p.lastText(), reloadKeepingEditsQuestion(QStringLiteral("„Ablak Kft.” cég")));
            QCOMPARE(w.TxtNév->text(), QStringLiteral("Ablak Kft."));
            QCOMPARE(w.TxtAdosz->text(), tax);
        }
        setModalHandler({});
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT NEV FROM CEG")).toString(), QStringLiteral("Ablak Kft."));
        QCOMPARE(ertek(QStringLiteral("SELECT ADOSZAM FROM CEG")).toString(), tax);
    }

    // Another workstation changes the account while the window changes its credit line: its
    // number (a field the window stores) refuses the change, and Yes reads the account as stored,
    // keeps the typed credit line over it and stores both; the version moved alone refuses
    // nothing.
    void accountChangedMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("number");  // stored in the end
        QTest::newRow("the number") << "BSZLASZ = '10400000-00000009'" << true << "10400000-00000009";
        QTest::newRow("the version alone") << "BANK = BANK" << false << "10400000-00000001";
    }
    void accountChangedMeanwhile() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, asked);
        QFETCH(QString, number);
        test::ScriptedPrompter p;
        conn().execute(QStringLiteral(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, SZOVEG) VALUES (5, '3', 'K', 'K&H', 'OKHB')"));
        conn().execute(QStringLiteral(
            "INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (1, 5, '10400000-00000001', 0)"));
        FrmCeg w;
        w.Lapok->setCurrentIndex(1);
        w.CmdB[4]->click();
        w.TxtHitel->setText(QStringLiteral("2000"));
        {
            db::Connection masik;
            masik.open(conn().connectionText());
            masik.execute(QStringLiteral("UPDATE bankszla SET %1, %2").arg(meanwhile, db::rowVersionBump()));
        }
        if (asked) p.answer(Answer::Yes);
        w.CmdB[1]->click();
        QCOMPARE(p.requests().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(p.lastText(),
                     reloadKeepingEditsQuestion(QStringLiteral("„10400000-00000001” bankszámla")));
            QCOMPARE(w.TxtBszla->text(), number);
            QCOMPARE(w.TxtHitel->text(), QStringLiteral("2000"));
        }
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT BSZLASZ FROM bankszla")).toString(), number);
        QCOMPARE(ertek(QStringLiteral("SELECT HITEL FROM bankszla")).toDouble(), 2000.0);
    }

    void bankAccounts() {
        test::ScriptedPrompter p;
        {
            // no bank: the account buttons are off, and the bank list says where banks are added
            FrmCeg w;
            for (int i : {3, 4, 5}) QVERIFY(!w.CmdB[size_t(i)]->isEnabled());
            w.Lapok->setCurrentIndex(1);
            QVERIFY(w.LblNincsBank->isVisibleTo(&w));
            QVERIFY(w.LblNincsBank->text().contains(QStringLiteral("Szótártörzs „Bankok”")));
        }
        conn().execute(QStringLiteral(
            "INSERT INTO szotar (AZON, TKOD, KOD, NEV, SZOVEG) VALUES (5, '3', 'K', 'K&H', 'OKHB')"));
        FrmCeg w;
        w.Lapok->setCurrentIndex(1);
        QVERIFY(!w.LblNincsBank->isVisibleTo(&w));
        QVERIFY(w.CmdB[3]->isEnabled());
        QVERIFY(!w.CmdB[4]->isEnabled());
        QTest::keyClick(w.FGAdat[1]->table(), Qt::Key_Return);  // no account: nothing
        QCOMPARE(w.uzemmod(), 0);
        w.CmdB[3]->click();
        QVERIFY(!w.Lapok->isTabEnabled(0));
        w.CmdB[1]->click();
        QCOMPARE(p.lastText(), QStringLiteral("Bankszámlaszám nincs megadva!"));
        w.TxtBszla->setText(QStringLiteral("10400000-00000001"));
        w.CmdB[1]->click();
        QCOMPARE(w.uzemmod(), 0);
        QCOMPARE(ertek(QStringLiteral("SELECT HITEL FROM bankszla WHERE AZON = 1")).toDouble(), 0.0);
        QCOMPARE(ertek(QStringLiteral("SELECT BANK FROM bankszla WHERE AZON = 1")).toInt(), 5);
        QCOMPARE(w.FGAdat[1]->textMatrix(1, 0), QStringLiteral("10400000-00000001"));
        // modify the credit line, then a new account keeps the credit line shown
        w.CmdB[4]->click();
        w.TxtHitel->setText(QStringLiteral("1000,5"));
        w.CmdB[1]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT HITEL FROM bankszla WHERE AZON = 1")).toDouble(), 1000.5);
        QTest::keyClick(w.FGAdat[1]->table(), Qt::Key_Insert);
        QCOMPARE(w.TxtBszla->text(), QString());
        QCOMPARE(w.TxtHitel->text(), QStringLiteral("1000,5"));
        w.TxtBszla->setText(QStringLiteral("10400000-00000002"));
        w.CmdB[1]->click();
        QCOMPARE(ertek(QStringLiteral("SELECT HITEL FROM bankszla WHERE AZON = 2")).toDouble(), 1000.5);
    }

    // A new office: the VAT rates, units, payment modes, currencies and the language come with the
    // database; the bank, the sign-in rows and the company data typed through their windows give the
    // insurer window full lists and the company document download its sign-in.
    void newOfficeConfiguresItself() {
        test::ScriptedPrompter p;
        {
            FrmSzotar sz;
            const struct {
                const char* tipus;
                const char* kod;
                const char* nev;
                const char* ertek;
            } sorok[] = {{"Bankok", "OTP", "OTP Bank", "OTPVHUHB"},
                         {"Nyelvek", "BETOLT", "irodauser", ""},
                         {"Nyelvek", "JELSZO", "irodajelszo", ""}};
            for (const auto& s : sorok) {
                QVERIFY(test::tipusValaszt(sz, QString::fromUtf8(s.tipus)));
                test::tetelFelvesz(sz, QString::fromUtf8(s.kod), QString::fromUtf8(s.nev),
                                   QString::fromUtf8(s.ertek));
                QCOMPARE(sz.uzemmod(), 0);
            }
        }
        {
            FrmCeg c;
            c.Lapok->setCurrentIndex(1);
            c.CmdB[3]->click();
            c.TxtBszla->setText(QStringLiteral("11700000-1"));
            c.CmdB[1]->click();
        }
        {
            FrmCeg c;
            QCOMPARE(c.CmbValuta->currentIndex(), -1);
            QCOMPARE(c.CmbValuta->count(), 2);  // the forint and the euro
            const int forint = c.CmbValuta->findText(QStringLiteral("HUF"));
            QVERIFY(forint >= 0);
            QCOMPARE(c.CmbBankszla->itemText(0), QStringLiteral("OTP Bank - 11700000-1"));
            c.CmdB[0]->click();
            cegKitolt(c);
            c.CmbValuta->setCurrentIndex(forint);
            c.CmdB[1]->click();
            QCOMPARE(c.uzemmod(), 0);
        }
        QVERIFY(p.requests().isEmpty());
        masterdata::BiztRogz b;
        QCOMPARE(b.CmbFizmód->count(), 3);
        QCOMPARE(b.CmbValuta->count(), 2);
        QCOMPARE(b.CmbNyelv->count(), 3);  // "Magyar" and the two sign-in rows
        QCOMPARE(b.CmbBszla->count(), 1);
        QCOMPARE(CegFelhasznalo(conn()).value_or(QString()), QStringLiteral("irodauser"));
        QCOMPARE(CegJelszo(conn()).value_or(QString()), QStringLiteral("irodajelszo"));
    }
};

}  // namespace tst_companydata

QTEST_MAIN(tst_companydata::TestCompanyData)
#include "tst_companydata.moc"
