// The payment search of the first-premium bank window on both backends: the search by cheque,
// plate, client and contract with its summary, grids and totals, the client-name completion, the
// cases that find nothing, the proposal-number look-up, and the search tab driven through its
// controls, also opened for a cheque from below the payments.
#include "bankfixture.h"
#include "common/procedures/chequemoney.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "layoutcheck.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/paymentsearch.h"
#include "payments/cheques/paymentsearchtab.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace tst_paymentsearch {

using namespace kelvora;
using namespace kelvora::payments;
using test::ex;

namespace {

const QDate kDay(2014, 3, 3);

// A payment row with its payer; a null amount or date is passed as an invalid QVariant.
void payment(const QString& cheque, const QVariant& amount, const QString& type, const QString& name,
             const QString& plate, const QVariant& item, const QVariant& date = QVariant(kDay)) {
    ex("INSERT INTO d_befizetesek (CsekkAzon, Befizetett, Tipus, SzerzodoNeve, SzerzCimIrszam, "
       "SzerzCimVaros, "
       "SzerzCimUtca, Biztosito, Rendszam, BankkivonatID, BefizetesDatum, Rogzitette) VALUES (?, ?, ?, ?, "
       "1111, "
       "'Budapest', 'Fő utca 1', 'Allianz', ?, ?, ?, 7)",
       {cheque, amount, type, name, plate, item, date});
}

void forwarding(const QString& cheque, double amount, const QString& type, const QString& name,
                const QString& plate, const QVariant& item) {
    ex("INSERT INTO D_tovabbutalasok (CsekkAzon, elutaltosszeg, Tipus, SzerzodoNeve, Rendszam, Biztosito, "
       "Felad, "
       "Rogzitette) VALUES (?, ?, ?, ?, ?, 'Allianz', ?, 7)",
       {cheque, amount, type, name, plate, item});
}

QStringList column(const MoneyGrid& g, int c) {
    QStringList out;
    for (const QStringList& r : g.sorok) out << r.value(c);
    return out;
}

}  // namespace

class TestPaymentSearch : public QObject {
    Q_OBJECT

    qint64 in_ = 0, out_ = 0;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    void init() {
        test::freshBankSession();
        test::bankBasics();
        ex("INSERT INTO felhaszn (FKODJA, FNEVE, UKKOD) VALUES (7, 'Pénz Pál', 3)");
        ex("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Allianz')");
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (24, '8', 'TU', 'Továbbutalás', 1)");
        const qint64 st = test::addStatement(1, QStringLiteral("K1"), kDay);
        const qint64 st2 = test::addStatement(1, QStringLiteral("K2"), QDate(2014, 4, 1));
        in_ = test::addItem(st, 1, 18000, 26, kDay);
        out_ = test::addItem(st2, 1, -13000, 24, QDate(2014, 4, 2));
        // Kovács Anna pays 10 000 through the item and 3 000 without one, a third payment has no
        // amount; Kovács Annamária pays 5 000 of an unknown type; O'Brien Kft 700.
        payment("C1", 10000, "D", "Kovács Anna", "ABC123", in_);
        payment("C1", 3000, "J", "Kovács Anna", "ABC123", QVariant(), QVariant());
        payment("C1", QVariant(), "M", "Kovács Anna", "ABC123", in_);
        payment("C2", 5000, "T", "Kovács Annamária", "XYZ999", in_);
        payment("C4", 700, "D", "O'Brien Kft", "OB1", in_);
        payment("C5", QVariant(), "D", "Null Nándor", "NN1", in_);
        forwarding("C1", 9000, "D", "Kovács Anna", "ABC123", out_);
        forwarding("C2", 4000, "d", "Kovács Annamária", "XYZ999", out_);
        forwarding("C3", 100, "D", "Senki Soma", "S1", out_);
        ex("INSERT INTO Szerzek (\"Szerződéssorszám\", EDCsekk, AJSZAM) VALUES (41, 'C1', 'AJ-77'), (42, "
           "'C4', "
           "NULL)");
    }

    void captionsAndTypeWords() {
        const QStringList captions = {
            "A keresett érték:", "Csekkszám:", "Rendszám:", "Ügyfél neve:", "Szerz. azonosító:", "Egyéb:"};
        for (int i = -1; i <= 4; ++i) QCOMPARE(searchValueCaption(i), captions[i + 1]);
        QCOMPARE(searchTypeWord("D"), QStringLiteral("Biztosítási díj"));
        QCOMPARE(searchTypeWord("M"), QStringLiteral("MABISZ/fedezetlenségi díj"));
        QCOMPARE(searchTypeWord("J"), QStringLiteral("Ügyintézési díj"));
        for (const char* other : {"T", "d", "", "X"})
            QCOMPARE(searchTypeWord(other), QStringLiteral("Ismeretlen"));
    }

    // A cheque's payments with an amount, the one without a bank item first, its forwardings, the
    // totals and the key-down summary.
    void byCheque() {
        const PaymentSearchOutcome o = searchPayments(test::fo(), SearchByCheque, "C1", SearchStart::KeyDown);
        QVERIFY(o.shown());
        QCOMPARE(o.payments.fejlec.size(), 7);
        QCOMPARE(o.payments.sorok.size(), 2);
        QCOMPARE(o.payments.sorok[0],
                 (QStringList{"ismeretlen", "Pénz Pál", "3000", "", "", "Ügyintézési díj", ""}));
        QCOMPARE(o.payments.sorok[1], (QStringList{"2014.03.03", "Pénz Pál", "10000", "Első díj",
                                                   "2014.03.03", "Biztosítási díj", "K1"}));
        QCOMPARE(o.paymentsTotal, QStringLiteral("Összes befizetés: 13000"));
        QCOMPARE(o.forwardings.fejlec.size(), 8);
        QCOMPARE(o.forwardings.sorok,
                 (QVector<QStringList>{{"2014.04.02", "Pénz Pál", "Allianz", "9000", "Továbbutalás",
                                        "2014.04.01", "Biztosítási díj", "K2"}}));
        QCOMPARE(o.forwardingsTotal, QStringLiteral("Összes utalás: 9000"));
        QCOMPARE(o.summary, QStringLiteral("Allianz - ABC123\r\nKovács Anna 1111 Budapest, Fő utca 1"));
        QVERIFY(o.names.isEmpty());
        // the selection form has three lines, the plate on its own
        QCOMPARE(searchPayments(test::fo(), SearchByCheque, "C1", SearchStart::Choice).summary,
                 QStringLiteral("Allianz\r\nKovács Anna 1111 Budapest, Fő utca 1\r\nRendszám: ABC123"));
        // a contract is searched by its cheque
        const PaymentSearchOutcome c =
            searchPayments(test::fo(), SearchByContract, "41", SearchStart::KeyDown);
        QCOMPARE(c.payments.sorok, o.payments.sorok);
        QCOMPARE(c.searchedText, QStringLiteral("C1"));
    }

    // Payments by the name's beginning, forwardings by the whole name; Ctrl+Enter completes the
    // name first and searches the first name found.
    void byClientAndPlate() {
        PaymentSearchOutcome o =
            searchPayments(test::fo(), SearchByClient, "Kovács Anna", SearchStart::Choice);
        QCOMPARE(column(o.payments, 2), (QStringList{"3000", "10000", "5000"}));
        QCOMPARE(o.paymentsTotal, QStringLiteral("Összes befizetés: 18000"));
        QCOMPARE(column(o.forwardings, 3), QStringList{"9000"});
        // letter case aside, on both backends
        o = searchPayments(test::fo(), SearchByClient, "kovács ANNA", SearchStart::Choice);
        QCOMPARE(o.payments.sorok.size(), 3);
        QCOMPARE(column(o.forwardings, 3), QStringList{"9000"});
        o = searchPayments(test::fo(), SearchByClient, "Kovács", SearchStart::KeyDown);
        QCOMPARE(o.names, (QStringList{"Kovács Anna", "Kovács Annamária"}));
        QCOMPARE(o.searchedText, QStringLiteral("Kovács Anna"));
        QCOMPARE(o.payments.sorok.size(), 3);
        // the plate: the type codes T and d are unknown
        o = searchPayments(test::fo(), SearchByPlate, "XYZ999", SearchStart::KeyDown);
        QCOMPARE(column(o.payments, 5), QStringList{"Ismeretlen"});
        QCOMPARE(column(o.forwardings, 6), QStringList{"Ismeretlen"});
        // a name with an apostrophe, without forwardings
        o = searchPayments(test::fo(), SearchByClient, "O'Brien", SearchStart::KeyDown);
        QCOMPARE(o.names, QStringList{"O'Brien Kft"});
        QCOMPARE(o.forwardings.sorok.size(), 0);
        QCOMPARE(o.forwardingsTotal, QStringLiteral("Összes utalás: 0"));
        // the empty text completes to every payer name, once per cheque
        o = searchPayments(test::fo(), SearchByClient, "", SearchStart::KeyDown);
        QCOMPARE(o.names.size(), 4);
    }

    // What finds nothing: a message, and the names of a completion that found some.
    void nothingFound_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keyDown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("names");
        const QString none = QStringLiteral("Nincs találat.");
        QTest::newRow("forwarded, never paid") << 0 << "C3" << true << none << QStringList();
        QTest::newRow("no payment with an amount") << 0 << "C5" << true << none << QStringList();
        QTest::newRow("no such name") << 2 << "Zs" << true << none << QStringList();
        QTest::newRow("a percent sign is no wildcard") << 2 << "Kov%" << true << none << QStringList();
        QTest::newRow("named, no amount") << 2 << "Null" << true << none << QStringList{"Null Nándor"};
        QTest::newRow("no such contract") << 3 << "99" << false << none << QStringList();
        QTest::newRow("not a contract number") << 3 << "x" << false << none << QStringList();
        QTest::newRow("trailing blank kept") << 0 << "C1 " << false << none << QStringList();
        QTest::newRow("no kind") << -1 << "C1" << true << "Válassza ki, melyik adatra keressen!"
                                 << QStringList();
    }
    void nothingFound() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, keyDown);
        const PaymentSearchOutcome o =
            searchPayments(test::fo(), kind, text, keyDown ? SearchStart::KeyDown : SearchStart::Choice);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        QCOMPARE(o.message.value_or(QString()), message);
        QCOMPARE(o.names, names);
        QVERIFY(o.payments.sorok.isEmpty());
    }

    void proposalNumber() {
        QCOMPARE(proposalNumberOfCheque(test::fo(), "C1"), QStringLiteral("AJ-77"));
        QCOMPARE(proposalNumberOfCheque(test::fo(), "C9"),
                 QStringLiteral("nem szerepel a szerződéskek között"));
        QCOMPARE(proposalNumberOfCheque(test::fo(), "C4"),
                 QStringLiteral("A szerződésnek nincs ajánlatszáma."));
    }

    // The tab through its controls: the kind's caption, Ctrl+Enter only, the completion list, a
    // name chosen from it, and a search that finds nothing leaving the tab as it was.
    void searchTab() {
        test::ScriptedPrompter prompts;
        std::unique_ptr<QWidget> w(WindowRegistry::create(BankWindow::formName(BankWindowKind::Newer)));
        auto* bank = qobject_cast<BankWindow*>(w.get());
        QVERIFY(bank);
        auto* tab = bank->findChild<PaymentSearchTab*>();
        QVERIFY(tab);
        auto* kind = bank->form().as<QComboBox>("KerAdat");
        auto* box = bank->form().as<TobboszlopKombo>("Keresendő");
        QLabel* caption = bank->form().caption("Keresendő");
        auto* payments = bank->tabs()->findChild<Racs*>("grdBefizetesek");
        QCOMPARE(kind->currentIndex(), -1);
        QCOMPARE(caption->text(), QStringLiteral("A keresett érték:"));
        QCOMPARE(payments->cols(), 5);
        kind->setCurrentIndex(SearchByClient);
        QCOMPARE(caption->text(), QStringLiteral("Ügyfél neve:"));
        bank->tabs()->setCurrentIndex(4);
        QCOMPARE(test::clippedTextsWhenShown(w.get()), QStringList());
        box->lineEdit()->setText("Kovács");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(payments->cols(), 5);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(prompts.requests().size(), 0);
        QCOMPARE(box->listCount(), 2);
        QCOMPARE(box->text(), QStringLiteral("Kovács Anna"));
        QCOMPARE(payments->cols(), 7);
        QCOMPARE(payments->rows(), 4);
        QCOMPARE(bank->form().as<QLabel>("lblOsszBefiz")->text(), QStringLiteral("Összes befizetés: 18000"));
        QCOMPARE(bank->form().as<QLabel>("lblOsszUtalas")->text(), QStringLiteral("Összes utalás: 9000"));
        QCOMPARE(bank->form().as<QLabel>("lblEgyebInfo")->text(),
                 QStringLiteral("Allianz - ABC123\nKovács Anna 1111 Budapest, Fő utca 1"));
        // the second name chosen from the list: its payments, its forwardings
        box->setListIndex(1);
        tab->Keresendo_Click();
        QCOMPARE(payments->rows(), 2);
        QCOMPARE(payments->textMatrix(1, 2), QStringLiteral("5000"));
        QCOMPARE(bank->form().as<QLabel>("lblOsszUtalas")->text(), QStringLiteral("Összes utalás: 4000"));
        // a cheque that was only forwarded: the message, the tab unchanged
        kind->setCurrentIndex(SearchByCheque);
        box->setText("C3");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(prompts.lastText(), QStringLiteral("Nincs találat."));
        QCOMPARE(payments->rows(), 2);
        QCOMPARE(box->listCount(), 2);
    }

    // A payer with more payments than a screen shows, in a shown window: the first screen comes
    // first and the rest after the paint; then the cells, the total and the summary are those of
    // the search read at once (payments without a bank item and without a date among them).
    void searchTabInParts() {
        constexpr int kPayments = 130;
        for (int i = 0; i < kPayments; ++i)
            payment(QStringLiteral("P%1").arg(i % 4), 100 + i + (i % 2 ? 0.5 : 0), i % 3 ? "D" : "T",
                    "Sok Sándor", "SOK1", i % 5 ? QVariant(in_) : QVariant(),
                    i % 7 ? QVariant(kDay.addDays(i)) : QVariant());
        std::unique_ptr<QWidget> w(WindowRegistry::create(BankWindow::formName(BankWindowKind::Newer)));
        auto* bank = qobject_cast<BankWindow*>(w.get());
        QVERIFY(bank);
        auto* box = bank->form().as<TobboszlopKombo>("Keresendő");
        auto* payments = bank->tabs()->findChild<Racs*>("grdBefizetesek");
        bank->form().as<QComboBox>("KerAdat")->setCurrentIndex(SearchByClient);
        bank->tabs()->setCurrentIndex(4);
        w->show();
        QVERIFY(test::waitExposed(w.get()));
        box->lineEdit()->setText("Sok");
        QTest::keyClick(box->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(payments->rows(), payments->fixedRows() + kRacsElsoKepernyo);
        QTRY_COMPARE(payments->rows(), payments->fixedRows() + kPayments);
        const PaymentSearchOutcome once =
            searchPayments(test::fo(), SearchByClient, "Sok", SearchStart::KeyDown);
        QCOMPARE(once.payments.sorok.size(), kPayments);
        for (int r = 0; r < kPayments; ++r) {
            QStringList shown;
            for (int c = 0; c < payments->cols(); ++c) shown << payments->textMatrix(r + 1, c);
            QCOMPARE(shown, once.payments.sorok[r]);
        }
        QCOMPARE(bank->form().as<QLabel>("lblOsszBefiz")->text(), once.paymentsTotal);
        QCOMPARE(bank->form().as<QLabel>("lblOsszUtalas")->text(), once.forwardingsTotal);
        QCOMPARE(bank->form().as<QLabel>("lblEgyebInfo")->text(),
                 QString(once.summary).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // A window below the payments opens the search for a cheque.
    void openedForCheque() {
        QVERIFY(chequeSearchAvailable());
        openChequeSearch("C1");
        BankWindow* bank = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<BankWindow*>(t); b && b->isVisible()) bank = b;
        QVERIFY(bank);
        QCOMPARE(bank->tabs()->currentIndex(), 4);
        QCOMPARE(bank->tabs()->findChild<Racs*>("grdBefizetesek")->rows(), 3);
        bank->close();
    }
};

}  // namespace tst_paymentsearch

QTEST_MAIN(tst_paymentsearch::TestPaymentSearch)
#include "tst_paymentsearch.moc"
