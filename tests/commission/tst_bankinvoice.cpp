// Bank items settling insurer invoices, on both backends: the item's account leading to its
// insurers' open invoices, the candidates for an unlinked account and the link, the settlement in
// one transaction (part payments, no second settlement with one item), the export and the client
// search, and the window driven as the user drives it.
#include "commission/checking/bankinvoice.h"
#include "commission/checking/bankinvoicefields.h"
#include "commission/checking/bankinvoicewindow.h"
#include "commission/commissionregistration.h"
#include "commissionfixture.h"
#include "common/invoicing/invoicesettlement.h"
#include "common/rules/datevalue.h"
#include "common/rules/legacy.h"
#include "common/rules/listexport.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "fieldtablecheck.h"
#include "scriptedprompter.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tst_bankinvoice {

using namespace kelvora;
using namespace kelvora::commission::checking;
using namespace kelvora::invoicing;
using test::ex;

namespace {

// The memo is the same for all items, since no test here depends on it. With feldolgozva left at 0
// the item awaits settlement; 1 makes an item that the window's list leaves out but the export
// still takes.
void addItem(int azon, const QDate& nap, double osszeg, const QString& partner, const QString& szamla,
             int feldolgozva = 0) {
    ex(QStringLiteral("INSERT INTO D_Bankkivonat (Azon, Erteknap, Osszeg, PartnerNev, Kozlemeny, Szamlaszam, "
                      "Feldolgozva) VALUES (?, ?, ?, ?, 'díj', ?, ?)"),
       {azon, nap, osszeg, partner, szamla, feldolgozva});
}

// The invoice number comes from the key, so key 10 shows as SZ-10 in the window's list. One date
// serves as SZKELT and SZTELJ, and FIZHAT is eight days later. BefizOsszeg isn't set here, and the
// settlement must be able to add to it as it stands.
void addInvoice(int azon, int partner, double brutto, const QDate& kelt, int telj = 0) {
    ex(QStringLiteral("INSERT INTO SZLA (AZON, SZLASZAM, PARTNER, PNEV, BERT, SZKELT, SZTELJ, FIZHAT, TELJ) "
                      "VALUES (?, ?, ?, 'Biztosító', ?, ?, ?, ?, ?)"),
       {azon, QStringLiteral("SZ-%1").arg(azon), partner, brutto, kelt, kelt, kelt.addDays(8), telj});
}

// This only updates, so the insurer must have been added before; for an unknown BiztKod nothing is
// stored and no error shows.
void linkAccount(int biztkod, const QString& szamla) {
    ex(QStringLiteral("UPDATE Biztosit SET UGYNOKKOD = ? WHERE BiztKod = ?"), {szamla, biztkod});
}

// Row 0 of the grid is its header, so reading starts at 1 and a grid without data gives an empty
// list. The order of the rows is kept, so comparing the result checks the sorting too.
QStringList column(const Racs& r, int c) {
    QStringList out;
    for (int i = 1; i < r.rows(); ++i) out << r.textMatrix(i, c);
    return out;
}

}  // namespace

class TestBankInvoice : public QObject {
    Q_OBJECT

  private slots:
    // These rows are global test data: Qt Test runs each test function once for each backend, and
    // combines them with the function's own data rows where it has some.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::registerCommissionTestModules();
        commission::registerCommission();
    }
    // This runs before each test function and each data row, so tests may use the same keys again.
    // Insurers 5 and 6 share one account, 7 has a longer one with the same beginning, and 8 and 9
    // have none. The names AB and ABCD Biztosító serve the test of short names.
    void init() {
        test::freshCommissionSession({QStringLiteral("CRM")});
        test::addInsurer(5, "Allianz Hungária");
        test::addInsurer(6, "Generali");
        test::addInsurer(7, "Groupama");
        test::addInsurer(8, "AB");
        test::addInsurer(9, "ABCD Biztosító");
        linkAccount(5, "11773016-1");
        linkAccount(6, "11773016-1");
        linkAccount(7, "11773016-12345");
    }

    void itemAccountLeadsToOpenInvoices() {
        // Invoices 1 and 4 are a day apart and stand on the two sides of the date bound:
        // 2010.01.02 is still listed, 2010.01.01 no longer.
        addInvoice(1, 5, 1000, QDate(2010, 1, 2));
        addInvoice(2, 6, 2000, QDate(2024, 3, 1));
        addInvoice(3, 5, 3000, QDate(2024, 3, 1), 1);  // settled
        addInvoice(4, 5, 4000, QDate(2010, 1, 1));     // too old
        addInvoice(5, 7, 5000, QDate(2024, 3, 1));
        db::Connection& c = test::fo();
        QCOMPARE(kapcsoltBiztositokSzama(c, "11773016-1"), 3);  // 7's longer account begins alike
        // The newest invoice comes first, so 2 stands before 1. Invoice 5 is missing although its
        // insurer 7 was counted above: a common beginning is enough for the count, but not for the
        // invoices.
        const db::ResultSet rs = nyitottSzamlak(c, "11773016-1");
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, 0).toInt(), 2);
        QCOMPARE(rs.at(1, 0).toInt(), 1);
        // Only insurer 7's account begins with this text, so one insurer is counted, yet its open
        // invoice 5 is still not listed.
        QCOMPARE(kapcsoltBiztositokSzama(c, "11773016-12"), 1);
        QCOMPARE(nyitottSzamlak(c, "11773016-12").recordCount(), 0);
        QCOMPARE(kapcsoltBiztositokSzama(c, "99999999"), 0);
    }

    // Up to four letters decide: "ABCD Kft" finds "ABCD Biztosító" though the rest differs. "AB"
    // is shorter than that and must not find ABCD. Case doesn't matter for names, but the AHB rule
    // holds for capitals only.
    void candidatesBeginLikeThePartner_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("nevek");
        QTest::newRow("AHB ZRT stands for Allianz") << "AHB ZRT BUDAPEST" << QStringList{"Allianz Hungária"};
        QTest::newRow("small letters compare alike") << "gene biztosító" << QStringList{"Generali"};
        QTest::newRow("ahb in small letters is a name") << "ahb zrt" << QStringList{};
        QTest::newRow("short name: blanks or nothing after it") << "AB" << QStringList{"AB"};
        QTest::newRow("four letters") << "ABCD Kft" << QStringList{"ABCD Biztosító"};
    }
    void candidatesBeginLikeThePartner() {
        QFETCH(QString, partner);
        QFETCH(QStringList, nevek);
        // Field 1 is the insurer's name. The whole list is compared, so one candidate too many
        // fails as well as a missing one.
        const db::ResultSet rs = biztositoJeloltek(test::fo(), partner);
        QStringList got;
        for (int i = 0; i < rs.recordCount(); ++i) got << rs.at(i, 1).toString();
        QCOMPARE(got, nevek);
    }

    void settlementCountsWhatWasPaid() {
        addInvoice(10, 5, 60000, QDate(2024, 3, 1));
        addItem(1, QDate(2024, 4, 2), 50000, "ALLIANZ", "11773016-1");
        addItem(2, QDate(2024, 4, 9), 10000, "ALLIANZ", "11773016-1");
        db::Connection& c = test::fo();
        // The settlement gives back an empty optional when it went through and the text for the
        // user when it was refused, so the negation here means success.
        QVERIFY(!szamlaKiegyenlit(c, 1, 10));
        db::ResultSet sz = c.query("SELECT TELJ, BefizOsszeg, KIEGY FROM SZLA WHERE AZON = 10");
        QCOMPARE(sz.at(0, 0).toInt(), 0);  // a part payment leaves the invoice open
        QCOMPARE(sz.at(0, 1).toDouble(), 50000.0);
        // KIEGY takes the bank item's value date, not the day of the settlement; the second
        // payment below moves it on to 2024.04.09.
        QCOMPARE(datumErtekbol(sz.at(0, 2)), QDate(2024, 4, 2));
        QCOMPARE(nyitottSzamlak(c, "11773016-1").recordCount(), 1);
        // settling again with the same item adds nothing
        QCOMPARE(szamlaKiegyenlit(c, 1, 10).value_or(QString()),
                 QStringLiteral("Ezzel a banki tétellel már kiegyenlítettek egy számlát."));
        // 50000 + 10000 reaches the gross amount of 60000, and only now does TELJ become 1.
        QVERIFY(!szamlaKiegyenlit(c, 2, 10));
        sz = c.query("SELECT TELJ, BefizOsszeg, KIEGY FROM SZLA WHERE AZON = 10");
        QCOMPARE(sz.at(0, 0).toInt(), 1);
        QCOMPARE(sz.at(0, 1).toDouble(), 60000.0);
        QCOMPARE(datumErtekbol(sz.at(0, 2)), QDate(2024, 4, 9));
        // Both items count as processed, the one that paid only a part too: the mark belongs to
        // the item and doesn't wait for the invoice to be fully paid.
        QCOMPARE(feldolgozatlanTetelek(c).recordCount(), 0);
        // an invoice that is not there: the item stays unprocessed
        addItem(3, QDate(2024, 4, 9), 10, "X", "1");
        // Here a returned text is the expected result. The item must not keep a mark from the
        // failed attempt, or it could never settle the right invoice.
        QVERIFY(szamlaKiegyenlit(c, 3, 999));
        QCOMPARE(test::count("D_Bankkivonat", "Azon = 3 AND Feldolgozva = 0"), 1);
    }

    void clientSearchTakesTheTextLiterally() {
        test::addClient(1, "Kiss Anna");
        test::addClient(2, "Kis_Béla");
        test::addClient(3, "kisfaludy Ede");
        // The deleted client's name begins with "kis" too, so without the filter on torolt the
        // search for "kis" below would give 3 instead of 2.
        ex("UPDATE Ugyfel SET torolt = 1 WHERE UGKOD = 3");
        db::Connection& c = test::fo();
        // In a LIKE pattern _ stands for one character and % for any number. Unescaped, "Kis_"
        // would also find Kiss Anna, and "Kis%" would find clients instead of none.
        QCOMPARE(ugyfelKereses(c, "Kis_").recordCount(), 1);
        QCOMPARE(ugyfelKereses(c, "Kis%").recordCount(), 0);
        QCOMPARE(ugyfelKereses(c, "kis").recordCount(), 2);
        // An empty text doesn't narrow the search: both clients that aren't deleted come back. The
        // apostrophe on the next line must reach the database as data and not end the SQL text.
        QCOMPARE(ugyfelKereses(c, "").recordCount(), 2);
        QCOMPARE(ugyfelKereses(c, "O'").recordCount(), 0);
    }

    void contractCommissionOfItsClosings() {
        ex("INSERT INTO D_Zaras_idoszakok (Zaras_ID, IdoszakNev, idoszakig) VALUES (4, '2024.04', ?)",
           {QDate(2024, 4, 30)});
        // The three items are of 100, 200 and 300 on contract 1; the one of 200 gets a null
        // zaras_id, the other two belong to closing 4.
        for (int i = 1; i <= 3; ++i)
            ex("INSERT INTO Jutalek (JuUkKod, JuOssz, JuTipus, zaras_id, \"szerződéssorszáma\") VALUES (100, "
               "?, 3, ?, 1)",
               {i * 100, i == 2 ? test::nullInt() : QVariant(4)});
        const db::ResultSet rs = szerzodesJutalekai(test::fo(), 1);
        QCOMPARE(rs.recordCount(), 2);  // the item of no closing is left out
        // The later item comes first: 300 stands before 100. The period's name comes from the
        // closing's row, and the text for the kind is made from JuTipus 3.
        QCOMPARE(rs.at(0, 7).toDouble(), 300.0);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("2024.04"));
        QCOMPARE(rs.at(0, 2).toString(), QStringLiteral("Kötési, számfejtve"));
    }

    void windowSettlesAndLinks() {
        test::ScriptedPrompter p;
        // Item 1 has an account linked to an insurer, item 2 one that is linked to nobody, and
        // item 3 is already processed, so the list shows 2 and 1, the newest first.
        addItem(1, QDate(2024, 4, 2), 50000, "ALLIANZ", "11773016-1");
        addItem(2, QDate(2024, 4, 3), 700, "Generali Zrt", "55555555");
        addItem(3, QDate(2024, 4, 4), 900, "X", "1", 1);
        addInvoice(10, 5, 60000, QDate(2024, 3, 1));
        frmCRM w;
        QCOMPARE(w.windowTitle(), QStringLiteral("CRM"));
        QVERIFY2(test::fieldTableCheck(bankInvoiceFields()).isEmpty(),
                 qPrintable(test::fieldTableCheck(bankInvoiceFields()).join('\n')));
        QVERIFY2(test::windowFieldProblems(&w, w.form()).isEmpty(),
                 qPrintable(test::windowFieldProblems(&w, w.form()).join('\n')));
        const QString ma = legacy::dateText(QDate::currentDate());
        QCOMPARE(w.Kezdete->text(), ma);
        QCOMPARE(column(*w.grdSzerzodesek, 0), (QStringList{"2", "1"}));

        // an account linked to nobody: the candidates, then the link
        w.grdSzerzodesek->setRow(1);
        w.grdSzerzodesek_DblClick();
        QCOMPARE(w.alsoLista(), frmCRM::AlsoLista::Jeloltek);
        QCOMPARE(column(*w.grdUgyfelek, 1), QStringList{"Generali"});
        // One row is the header alone: an item without a linked insurer lists no invoices.
        QCOMPARE(w.grdJutalek->rows(), 1);
        w.grdUgyfelek->setRow(1);
        w.grdUgyfelek_DblClick();
        // The list is read again after the link and shows the new account. Generali had 11773016-1
        // from init(), and it is replaced without a question because the row hasn't changed since
        // it was listed.
        QCOMPARE(column(*w.grdUgyfelek, 3), QStringList{"55555555"});
        QCOMPARE(test::fo().scalar("SELECT UGYNOKKOD FROM Biztosit WHERE BiztKod = 6").toString(),
                 QStringLiteral("55555555"));

        // a client row never takes an account
        test::addClient(50, "Generali Ügyfél");
        w.txtUgyfel->setText(QStringLiteral("Generali"));
        QTest::keyClick(w.txtUgyfel, Qt::Key_Return);
        QCOMPARE(w.alsoLista(), frmCRM::AlsoLista::Ugyfelek);
        QCOMPARE(column(*w.grdUgyfelek, 1), QStringList{"Generali Ügyfél"});
        // Candidates and clients share this grid, so the same double click must act by alsoLista()
        // and not by the row alone.
        w.grdUgyfelek->setRow(1);
        w.grdUgyfelek_DblClick();
        QCOMPARE(test::count("Biztosit", "UGYNOKKOD = '55555555'"), 1);

        // the linked item's invoices, and the settlement with the item they were listed for
        w.grdSzerzodesek->setRow(2);
        w.grdSzerzodesek_DblClick();
        QCOMPARE(column(*w.grdJutalek, 1), QStringList{"SZ-10"});
        // Row 1 is item 2, while the invoices were listed for item 1. The settlement has to use
        // the remembered item: the counts below check that 1 is processed and 2 is not.
        w.grdSzerzodesek->setRow(1);  // another item becomes current meanwhile
        w.grdJutalek->setRow(1);
        // The date is moved away from today so that the check further down can show that the
        // settlement sets it back.
        w.Kezdete->setText(QStringLiteral("2024.01.01"));
        w.grdJutalek_DblClick();
        QVERIFY2(p.requests().isEmpty(), qPrintable(p.lastText()));
        QCOMPARE(test::count("D_Bankkivonat", "Azon = 1 AND Feldolgozva = 1"), 1);
        QCOMPARE(test::count("D_Bankkivonat", "Azon = 2 AND Feldolgozva = 0"), 1);
        QCOMPARE(column(*w.grdSzerzodesek, 0), QStringList{"2"});
        QCOMPARE(w.Kezdete->text(), ma);
        QCOMPARE(w.grdJutalek->rows(), 1);
    }

    // Another workstation stores the insurer after the candidates were listed: the link is refused
    // with the shared question instead of storing over it; No leaves the list as it was read, Yes
    // reads it again, and the link over what it read goes through.
    void linkOverAnInsurerStoredMeanwhile() {
        test::ScriptedPrompter p;
        addItem(2, QDate(2024, 4, 3), 700, "Generali Zrt", "55555555");
        frmCRM w;
        w.grdSzerzodesek->setRow(1);
        w.grdSzerzodesek_DblClick();
        QCOMPARE(column(*w.grdUgyfelek, 3), QStringList{"11773016-1"});
        // A second connection to the same database plays the other workstation.
        db::Connection other;
        other.open(test::fo().connectionText());
        // The other side reads the candidates itself just before storing, so its row version is
        // current and its link goes through. The version held by the window's list is out of date
        // from here on.
        szamlaszamKapcsol(other, {{6, QStringLiteral("Generali"), QStringLiteral("99999999")},
                                  db::rowVersionOf(biztositoJeloltek(other, QStringLiteral("Generali")), 0)});
        const auto account = [] {
            return test::fo().scalar("SELECT UGYNOKKOD FROM Biztosit WHERE BiztKod = 6").toString();
        };
        const QStringList question{db::rowChangedReloadQuestion(QStringLiteral("„Generali” biztosító"))};
        // The answer must be given before the double click, as the question comes up while the
        // slot is running.
        p.answer(Answer::No);
        w.grdUgyfelek->setRow(1);
        w.grdUgyfelek_DblClick();
        QCOMPARE(p.texts(), question);
        QCOMPARE(account(), QStringLiteral("99999999"));
        QCOMPARE(column(*w.grdUgyfelek, 3), QStringList{"11773016-1"});
        p.clear();
        p.answer(Answer::Yes);
        // No row is chosen again here, because No left the grid as it was. The list still holds
        // the old row version, so the same question comes back.
        w.grdUgyfelek_DblClick();
        QCOMPARE(p.texts(), question);
        QCOMPARE(column(*w.grdUgyfelek, 3), QStringList{"99999999"});
        p.clear();
        // The grid was filled again after Yes, so the row is chosen anew. Its version now matches
        // the stored one, and 55555555 replaces 99999999 without a question.
        w.grdUgyfelek->setRow(1);
        w.grdUgyfelek_DblClick();
        QCOMPARE(p.texts(), QStringList());
        QCOMPARE(account(), QStringLiteral("55555555"));
    }

    void exportCoversBothDays() {
        test::ScriptedPrompter p;
        addItem(1, QDate(2024, 4, 1), 1, "A", "1");
        // This item is already processed and is still expected in the period: the query for the
        // export takes items by date, whatever their mark.
        addItem(2, QDate(2024, 4, 2), 2, "B", "1", 1);
        addItem(3, QDate(2024, 4, 3), 3, "C", "1");
        QStringList opened;
        // The opener only notes the path, so no spreadsheet program starts during the test.
        setListaFajlMegnyito([&](const QString& f) { opened << f; });
        frmCRM w;
        w.Kezdete->setText(QStringLiteral("2024.04.01"));
        w.Vege->setText(QStringLiteral("2024.04.02"));
        const db::ResultSet rs = tetelekIdoszakban(test::fo(), QDate(2024, 4, 1), QDate(2024, 4, 2));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, "Azon").toInt(), 1);
        QTest::mouseClick(w.cmdExcelLista, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QVERIFY(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("BankkivonatTetelek")));
        QVERIFY(opened[0].endsWith(QStringLiteral(".xls")));
        // With the start after the end no item fits the period: the user gets a message, and the
        // count of opened files stays at 1.
        w.Kezdete->setText(QStringLiteral("2024.04.03"));
        w.Vege->setText(QStringLiteral("2024.04.01"));
        QTest::mouseClick(w.cmdExcelLista, Qt::LeftButton);
        QCOMPARE(p.lastText(), QStringLiteral("Nincs átadandó adat!"));
        QCOMPARE(opened.size(), 1);
        // The opener refers to the local list of paths, so it has to be taken out before that list
        // goes out of scope.
        setListaFajlMegnyito(nullptr);
    }
};

}  // namespace tst_bankinvoice

QTEST_MAIN(tst_bankinvoice::TestBankInvoice)
#include "tst_bankinvoice.moc"
