// The data and parameter fields of the invoice report, on both backends.
#include "common/invoicing/invoiceprint.h"
#include "common/invoicing/invoicingschema.h"
#include "common/rules/amountwords.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QTest>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
// Keys of the szotar rows that init() writes. KodNelkul has no row there, so invoice 3, which uses
// it as its payment mode, points at nothing.
enum Kod { Forint = 1, Euro = 2, Atutalas = 3, Afa27 = 4, Afa5 = 5, Darab = 6, Bank = 7, KodNelkul = 99 };
}

// Each test starts from the fixture that init() builds in a fresh database: one company, one
// insurer, one bank account and four invoices. A test adds the lines or links it needs with the
// insert helpers, calls prepare() and reads the three result sets (fejlec, sorok, afaOsszesito)
// and the parameters. Changing a fixture value shifts the expected numbers in several tests.
class TestInvoicePrint : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

    void run(const QString& sql, const QVariantList& p = {}) { db_->execute(sql, p); }
    // TKOD is the group of a code: here 1 holds VAT rates, 2 units, 3 banks, 4 payment modes and 5
    // currencies. Of these rows only the bank fills SZOVEG, which the header shows as the bank's
    // name.
    void codeRow(int azon, const QString& tkod, const QString& kod, const QString& nev, const QVariant& ertek,
                 const QString& szoveg = {}) {
        run("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, SZOVEG) VALUES (?, ?, ?, ?, ?, ?)",
            {azon, tkod, kod, nev, ertek, szoveg});
    }
    // Whatever is not an argument is the same for each invoice: a balance of 30, exchange rate 1,
    // bank account 1 and the March 2014 dates. A null szam stores an invoice without a number.
    void invoice(int azon, const QVariant& szam, int partner, int valuta, double bert, int fizmod = Atutalas,
                 int statusz = 0) {
        run("INSERT INTO SZLA (AZON, SZLATIP, SZLASZAM, PARTNER, PCIM, VALUTA, FIZMOD, BANKSZLA, SZKELT, "
            "SZTELJ, FIZHAT, "
            "ARFOLYAM, MELL, MEGJ, BERT, Egyenleg, Folyamatos, STATUSZ) "
            "VALUES (?, 0, ?, ?, 'Vevő Kft.\n1111 Budapest', ?, ?, 1, ?, ?, ?, 1, ' ', 'Megjegyzés', ?, 30, "
            "0, ?)",
            {azon, szam, partner, valuta, fizmod, QDate(2014, 3, 1), QDate(2014, 3, 1), QDate(2014, 3, 9),
             bert, statusz});
    }
    // The quantity is 1, so the net amount also serves as the unit price, and the base amounts
    // repeat net and VAT. hivatkozas must hold exactly three keys, in the order of the last three
    // columns: premium notice, commission invoice, collected payment; 0 means no such link.
    void lineRow(int azon, int szla, int afa, double nert, double aert,
                 const QVariantList& hivatkozas = {0, 0, 0}) {
        run("INSERT INTO SZLASOR (AZON, SZLA, MEGN, VTSZ, ME, MENNY, AR, AFA, NERT, AERT, BERT, ALAPNERT, "
            "ALAPAERT, "
            "SZS_DIJELOLEG, SZERZ_SZLA, ugyint_tetel) VALUES (?, ?, 'Tétel', '', ?, 1, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?)",
            QVariantList{azon, szla, Darab, nert, afa, nert, aert, nert + aert, nert, aert} + hivatkozas);
    }
    // There is no WHERE because the fixture has a single CEG row. A null szlpld empties the
    // column, which is a case of its own beside 0.
    void setCopies(const QVariant& szlpld) { run("UPDATE CEG SET SZLPLD = ?", {szlpld}); }
    // Goes straight to the preparing function with a request built by hand, without the session.
    // The tests that print by list pass -1 as szamla and put the keys into lista.
    SzamlaNyomtatasAdatok prepare(int szamla, const QString& lista = {}, bool masolat = false,
                                  const QString& sztornozott = {}) {
        SzamlaNyomtatasKeres k;
        k.szamla = szamla;
        k.szamlaLista = lista;
        k.masolat = masolat;
        k.sztornozottSzamlaszam = sztornozott;
        return szamlaNyomtatasAdatok(*db_, k);
    }

  private slots:
    // These rows are global test data, so each test function, with each of its own data rows, runs
    // once per backend.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        registerInvoicingSchema();
        db::registerCoreSchema();
    }
    // Runs before each data row, so what one test inserts, deletes or leaves in the session cannot
    // reach the next.
    void init() {
        resetMunkamenet();
        db_ = test::openFresh();
        // The company's currency is Forint and PNZ is 'Ft'. The code row below is named HUF, so a
        // test that finds "Ft" knows the name came from the company row.
        run("INSERT INTO CEG (KEZDO, SZLPLD, VALUTA, PNZ, NEV, IRSZ, VAROS, CIM, ADOSZAM, EUADOSZAM) "
            "VALUES (1, 3, ?, 'Ft', 'Alkusz Zrt.', '1051', 'Budapest', 'Fő utca 1.', '12345678-2-41', "
            "'HU12345678')",
            {Forint});
        codeRow(Forint, "5", "HUF", "Forint", 0);
        codeRow(Euro, "5", "EUR", "Euró", 2);
        codeRow(Atutalas, "4", "", "Átutalás", 0);
        codeRow(Afa27, "1", "", "27%", 27);
        codeRow(Afa5, "1", "", "5%", 5);
        codeRow(Darab, "2", "", "db", 0);
        codeRow(Bank, "3", "", "OTP", 0, "OTP Bank Nyrt.");
        run("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, ?, '11773016-11111111')", {Bank});
        run("INSERT INTO biztosit (BiztKod, BiztNeve, ADOSZAM, EUADOSZAM) VALUES (7, 'Biztosító Zrt.', "
            "'87654321-2-44', 'HU87654321')");
        // The invoices differ in one respect each. 1 is the ordinary one; 2 has a null number, a
        // negative partner key, euro as its currency and STATUSZ 1, the key of invoice 1; 3 has a
        // payment mode without a code row; 4 has an empty number.
        invoice(1, "SZ/2014/00001", 7, Forint, 1270);
        invoice(2, QVariant(QMetaType(QMetaType::QString)), -5, Euro, 12.5, Atutalas, 1);
        invoice(3, "SZ/2014/00003", 7, Forint, 100, KodNelkul);
        invoice(4, "", 7, Forint, 5);
    }
    void cleanup() { db_.reset(); }

    // A stored 0 and an empty column both give two copies, and the request for a copy overrides
    // the stored 3. The null must be typed to bind as an empty integer.
    void copiesOfTheHeader_data() {
        QTest::addColumn<QVariant>("szlpld");
        QTest::addColumn<bool>("masolat");
        QTest::addColumn<QStringList>("peldanyok");
        QTest::newRow("three") << QVariant(3) << false << QStringList{"1", "2", "3"};
        QTest::newRow("0 means two") << QVariant(0) << false << QStringList{"1", "2"};
        QTest::newRow("empty means two")
            << QVariant(QMetaType(QMetaType::Int)) << false << QStringList{"1", "2"};
        QTest::newRow("a copy is printed once") << QVariant(3) << true << QStringList{"1"};
    }
    void copiesOfTheHeader() {
        QFETCH(QVariant, szlpld);
        QFETCH(bool, masolat);
        QFETCH(QStringList, peldanyok);
        setCopies(szlpld);
        const SzamlaNyomtatasAdatok a = prepare(1, {}, masolat);
        QStringList got;
        // The header comes back once per copy, numbered from 1 in PELDANY. CEGSZLPLD keeps the
        // stored setting, not the number printed: with 0 stored there are two rows and both show
        // "0".
        for (int i = 0; i < a.fejlec.recordCount(); ++i) {
            got << a.fejlec.at(i, "PELDANY").toString();
            QCOMPARE(a.fejlec.at(i, "AZON").toInt(), 1);
            QCOMPARE(a.fejlec.at(i, "CEGSZLPLD").toString(), szlpld.isNull() ? QString() : szlpld.toString());
        }
        QCOMPARE(got, peldanyok);
        QCOMPARE(a.parameter(7).toBool(), masolat);
    }

    // The columns are compared by position, so a field added, dropped or moved fails here. Names
    // are compared without regard to case.
    void headerColumns() {
        const SzamlaNyomtatasAdatok a = prepare(1);
        QStringList expected{"AZON",      "SZKELT",   "SZTELJ",     "SZFHAT",      "SZLASZ",    "FMOD",
                             "VNEV",      "SNEV",     "SVAROS",     "SCIM",        "SADOSZAM",  "SZOVEG",
                             "SBANKSZLA", "PCIM",     "PADOSZAM",   "PBANK",       "PBANKSZLA", "MELLEKLET",
                             "MEGJ",      "BERT",     "EUADOSZAM",  "PEUADOSZAM",  "ARFOLYAM",  "PELDANY",
                             "CEGSZLPLD", "SZLASZAM", "Folyamatos", "EGYENLEGBERT"};
        // The count is checked first: a failed QCOMPARE leaves the function, so the loop below
        // cannot index past the end of the result.
        QCOMPARE(a.fejlec.fieldCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(a.fejlec.fieldName(i).toLower(), expected[i].toLower());
        const db::ResultSet& h = a.fejlec;
        QCOMPARE(h.value("SZKELT").toDate(), QDate(2014, 3, 1));
        QCOMPARE(h.value("SZFHAT").toDate(), QDate(2014, 3, 9));
        QCOMPARE(h.value("SZLASZ").toString(), QString("SZ/2014/00001"));
        QCOMPARE(h.value("FMOD").toString(), QString("Átutalás"));
        QCOMPARE(h.value("VNEV").toString(), QString("Ft"));
        QCOMPARE(h.value("SNEV").toString(), QString("Alkusz Zrt."));
        // Postal code and town of the company are joined into one field, '1051' and 'Budapest'
        // giving "1051 Budapest".
        QCOMPARE(h.value("SVAROS").toString(), QString("1051 Budapest"));
        QCOMPARE(h.value("SCIM").toString(), QString("Fő utca 1."));
        QCOMPARE(h.value("SADOSZAM").toString(), QString("12345678-2-41"));
        QCOMPARE(h.value("SZOVEG").toString(), QString("OTP Bank Nyrt."));
        QCOMPARE(h.value("SBANKSZLA").toString(), QString("11773016-11111111"));
        QCOMPARE(h.value("PCIM").toString(), QString("Vevő Kft.\n1111 Budapest"));
        // The partner's two tax numbers come from the biztosit row with the invoice's partner key,
        // 7.
        QCOMPARE(h.value("PADOSZAM").toString(), QString("87654321-2-44"));
        QCOMPARE(h.value("PEUADOSZAM").toString(), QString("HU87654321"));
        // The fixture stores no bank account for the partner, and the two fields hold a dash
        // instead of staying empty.
        QCOMPARE(h.value("PBANK").toString(), QString("-"));
        QCOMPARE(h.value("PBANKSZLA").toString(), QString("-"));
        QCOMPARE(h.value("MELLEKLET").toString(), QString(" "));
        QCOMPARE(h.value("MEGJ").toString(), QString("Megjegyzés"));
        QCOMPARE(h.value("BERT").toDouble(), 1270.0);
        QCOMPARE(h.value("EUADOSZAM").toString(), QString("HU12345678"));
        // Total plus balance: 1270 + 30 = 1300.
        QCOMPARE(h.value("EGYENLEGBERT").toDouble(), 1300.0);
        // The invoice's own number is in SZLASZ. SZLASZAM is for a linked invoice, and invoice 1,
        // stored with STATUSZ 0, has none.
        QVERIFY(h.value("SZLASZAM").isNull());
    }

    void unnumberedInvoiceAndClientPartner() {
        // Invoice 2 has a null number and invoice 4 an empty one; both must print as a dash.
        for (int szamla : {2, 4}) {
            const SzamlaNyomtatasAdatok a = prepare(szamla);
            QCOMPARE(a.fejlec.value("SZLASZ").toString(), QString("-"));
        }
        const SzamlaNyomtatasAdatok a = prepare(2);
        // Partner -5 has no biztosit row. The header must still come back, with its tax numbers
        // empty, instead of the invoice dropping out.
        QCOMPARE(a.fejlec.value("PADOSZAM").toString(), QString());
        QCOMPARE(a.fejlec.value("PEUADOSZAM").toString(), QString());
        QCOMPARE(a.fejlec.value("SZLASZAM").toString(), QString("SZ/2014/00001"));  // the linked invoice
    }

    // A cancelled invoice number in the request is what turns parameter 2 from true to false; the
    // other parameters stay as they are.
    void parameterFields_data() {
        QTest::addColumn<QString>("sztornozott");
        QTest::addColumn<bool>("rendes");
        QTest::newRow("ordinary") << QString() << true;
        QTest::newRow("cancellation") << "SZ/2014/00001" << false;
    }
    void parameterFields() {
        QFETCH(QString, sztornozott);
        QFETCH(bool, rendes);
        const SzamlaNyomtatasAdatok a = prepare(1, {}, false, sztornozott);
        QList<int> order;
        for (const JelentesParameter& p : a.parameterek) order << p.pozicio;
        // The parameters are a list in a fixed order that is not ascending, while parameter(n)
        // finds one by its position number.
        QCOMPARE(order, (QList<int>{2, 1, 3, 5, 7}));
        QCOMPARE(a.parameter(2), QVariant(rendes));
        QCOMPARE(a.parameter(1), QVariant(false));
        QCOMPARE(a.parameter(3), QVariant(false));
        // 1270 in words, with the fraction as hundredths and no currency name.
        QCOMPARE(a.parameter(5), QVariant(QString("azaz, Egyezer-kettőszázhetven 0/100")));
        QCOMPARE(a.parameter(7), QVariant(false));
    }

    // Invoice 1 is in the company's currency and invoice 2 in euro, so the two together show which
    // parts follow the invoice's currency and which stay with the company's.
    void currencyNames() {
        lineRow(1, 1, Afa27, 1000, 270);
        lineRow(2, 2, Afa27, 10, 2.5);
        lineRow(3, 2, Afa5, 100, 5);
        lineRow(4, 2, Afa27, 20, 5.5);
        const SzamlaNyomtatasAdatok home = prepare(1);
        QCOMPARE(home.fejlec.value("VNEV").toString(), QString("Ft"));
        QCOMPARE(home.sorok.value("VNEV").toString(), QString("Ft"));
        QCOMPARE(home.afaOsszesito.value("VNEV").toString(), QString("Ft"));
        const SzamlaNyomtatasAdatok euro = prepare(2);
        QCOMPARE(euro.fejlec.value("VNEV").toString(), QString("EUR"));
        QCOMPARE(euro.sorok.recordCount(), 3);
        QCOMPARE(euro.sorok.value("VNEV").toString(), QString("EUR"));
        // The words come from the invoice's stored total, 12.5, and not from its lines, which add
        // up to 143 here.
        QCOMPARE(euro.parameter(5).toString(), QString("azaz, Tizenkettő 50/100"));
        // The VAT summary: home-currency amounts per VAT row, in the company's currency name.
        const db::ResultSet& v = euro.afaOsszesito;
        // Three lines fall into two VAT rows. For 27% the net is 10 + 20 = 30, the VAT 2.5 + 5.5 =
        // 8 and the gross 38; for 5% the gross is 100 + 5 = 105. The exchange rate is 1, so the
        // home amounts equal those of the lines.
        QCOMPARE(v.recordCount(), 2);
        QCOMPARE(v.at(0, "NEV").toString(), QString("27%"));
        QCOMPARE(v.at(0, "OAERT").toDouble(), 8.0);
        QCOMPARE(v.at(0, "ONERT").toDouble(), 30.0);
        QCOMPARE(v.at(0, "OBERT").toDouble(), 38.0);
        QCOMPARE(v.at(1, "NEV").toString(), QString("5%"));
        QCOMPARE(v.at(1, "OBERT").toDouble(), 105.0);
        for (int i = 0; i < v.recordCount(); ++i) QCOMPARE(v.at(i, "VNEV").toString(), QString("Ft"));
    }

    // One invoice with three lines, each linked to a different kind of source. The same report
    // columns are filled from different tables depending on which link is set.
    void whatEachLineInvoices() {
        run("INSERT INTO modozat (ModKod, ModNeve) VALUES (1, 'Lakásbiztosítás'), (2, "
            "'Gépjármű-felelősség')");
        run("INSERT INTO szerzek (\"Szerződéssorszám\", MODOZAT, BIZTOSIT, RENDSZAM, KTVSZAM) "
            "VALUES (500, 1, 7, '', 'K-500'), (600, 2, 7, 'ABC-123', 'K-600')");
        run("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG) VALUES (70, 500, ?, ?)",
            {QDate(2014, 1, 1), QDate(2014, 3, 31)});
        run("INSERT INTO D_SZERZ_SZLAK (ID, SZERZID, SZLASZAM, IDOSZAKTOL, IDOSZAKIG) VALUES (80, 600, "
            "'J-80', ?, ?)",
            {QDate(2014, 2, 1), QDate(2014, 2, 28)});
        // The four payments share csekkazon 3001. The line refers to 90, but its insurer must come
        // from a sibling: the names of 90 and 91, equal but for case, are passed over, and 92 is
        // taken rather than 93.
        run("INSERT INTO d_befizetesek (id, csekkazon, Biztosito, modozat, rendszam, ajanlatszam, ktvszam) "
            "VALUES "
            "(90, '3001', 'BRISEL JUTALÉK', 'Casco', 'xyz-987', 'A-90', 'K-90'), "
            "(91, '3001', 'Brisel jutalék', '', '', '', ''), "
            "(92, '3001', 'Másik Biztosító', '', '', '', ''), "
            "(93, '3001', 'Harmadik Biztosító', '', '', '', '')");
        lineRow(1, 1, Afa27, 100, 27, {70, 0, 0});  // a premium notice
        lineRow(2, 1, Afa27, 200, 54, {0, 80, 0});  // a commission invoice
        lineRow(3, 1, Afa27, 300, 81, {0, 0, 90});  // a collected payment
        const SzamlaNyomtatasAdatok a = prepare(1);
        const db::ResultSet& s = a.sorok;
        QCOMPARE(s.recordCount(), 3);
        QCOMPARE(s.at(0, "SZNEV").toString(), QString("db"));
        QCOMPARE(s.at(0, "SZ1NEV").toString(), QString("27%"));
        // Gathers the columns that depend on the link, so each line is compared in one go.
        auto row = [&](int i) {
            return QStringList{s.at(i, "HIVATKOZAS").toString(),       s.at(i, "MODNEVE").toString(),
                               s.at(i, "BIZTNEVE").toString(),         s.at(i, "RENDSZAM").toString(),
                               s.at(i, "Szerződéssorszám").toString(), s.at(i, "KTVSZAM").toString()};
        };
        // Notice 70 leads to contract 500, which gives the product, the insurer and the policy
        // number.
        QCOMPARE(row(0), (QStringList{"70", "Lakásbiztosítás", "Biztosító Zrt.", "", "500", "K-500"}));
        // A commission invoice shows its own number, J-80, where the other lines show an insurer;
        // the rest comes from contract 600.
        QCOMPARE(row(1), (QStringList{"80", "Gépjármű-felelősség", "J-80", "ABC-123", "600", "K-600"}));
        // A payment brings its own product and policy number. Its offer number stands in for the
        // contract number, and the plate is put in capitals.
        QCOMPARE(row(2), (QStringList{"90", "Casco", "Másik Biztosító", "XYZ-987", "A-90", "K-90"}));
        QCOMPARE(s.at(0, "DE_KEZD").toDate(), QDate(2014, 1, 1));
        QCOMPARE(s.at(0, "DE_VEG").toDate(), QDate(2014, 3, 31));
        // The period of this line is that of the commission invoice, given in the same two columns
        // as the period of a premium notice.
        QCOMPARE(s.at(1, "DE_KEZD").toDate(), QDate(2014, 2, 1));
        QCOMPARE(s.at(1, "DE_VEG").toDate(), QDate(2014, 2, 28));
        QCOMPARE(s.at(2, "NERT").toDouble(), 300.0);
    }

    // The spaces around the keys are ignored and the headers come back in key order, not in the
    // order of the list, with three copies of each invoice.
    void listOfInvoices() {
        lineRow(1, 1, Afa27, 1000, 270);
        lineRow(2, 2, Afa27, 10, 2.5);
        lineRow(3, 4, Afa27, 4, 1);
        const SzamlaNyomtatasAdatok a = prepare(-1, " 4, 2 ,1");
        QList<int> keys;
        for (int i = 0; i < a.fejlec.recordCount(); ++i) keys << a.fejlec.at(i, "AZON").toInt();
        QCOMPARE(keys, (QList<int>{1, 1, 1, 2, 2, 2, 4, 4, 4}));
        QCOMPARE(a.sorok.recordCount(), 3);
        // All three lines have the same VAT rate, yet the summary has three rows: it is grouped by
        // invoice as well as by rate.
        QCOMPARE(a.afaOsszesito.recordCount(), 3);
        // With several invoices the words belong to the first one in key order: 1270 is the total
        // of invoice 1, which the list names last.
        QCOMPARE(a.parameter(5).toString(), OsszegBetuvelIr(1270));
    }

    // Section 4 stands for a list that cannot be used, section 5 for a request that finds no
    // header row. Invoice 3 exists, but without its payment-mode row it fails just as the unknown
    // key 77 does.
    void failures_data() {
        QTest::addColumn<int>("szamla");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("szakasz");
        QTest::addColumn<QString>("leiras");
        QTest::newRow("no payment-mode row") << 3 << QString() << 5 << "Nincs nyomtatható számla";
        QTest::newRow("no such invoice") << 77 << QString() << 5 << "Nincs nyomtatható számla";
        // The list is split at commas, so the faulty item is "2;DROP", and the message quotes that
        // item alone.
        QTest::newRow("key in the list not a number") << -1 << "1,2;DROP" << 4 << "\"2;DROP\"";
        QTest::newRow("empty list") << -1 << "" << 4 << "listájában";
    }
    void failures() {
        QFETCH(int, szamla);
        QFETCH(QString, lista);
        QFETCH(int, szakasz);
        QFETCH(QString, leiras);
        try {
            prepare(szamla, lista);
            QFAIL("no error");
        } catch (const SzamlaNyomtatasHiba& e) {
            QCOMPARE(e.szakasz(), szakasz);
            QVERIFY2(e.description().contains(leiras), qPrintable(e.description()));
        }
    }

    // Without a company row the preparation must throw rather than give a report with an empty
    // sender.
    void missingCompanyRow() {
        run("DELETE FROM CEG");
        QVERIFY_THROWS_EXCEPTION(SzamlaNyomtatasHiba, prepare(1));
    }

    void sessionFormShowsTwoBoxesAndGoesOn() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        // The session owns the connection until the last line gives it back. Until then db_ is
        // null, so run() and prepare() must not be called here.
        m.FoKapcsolat = std::move(db_);
        m.SzamlaErtek4 = 3;
        QVERIFY(!SzamlaNyomtatasElokeszit(InvoiceHandover::munkamenetbol()).has_value());
        // A failure gives no result and two messages: first the description, then the section
        // number alone.
        QCOMPARE(prompter.requests().size(), 2);
        QVERIFY(prompter.texts().at(0).contains(" : Nincs nyomtatható számla"));
        QCOMPARE(prompter.texts().at(1), QString("5"));
        // Drops the two messages of the failed call, so that the empty check below speaks for the
        // second call only.
        prompter.clear();
        m.SzamlaErtek4 = 1;
        // One session value has two effects: a single header row instead of the company's three,
        // and parameter 7 set to true.
        m.SzamlaPeldany = 1;
        m.SzamlaSzoveg2 = "SZ/2013/00009";
        const auto a = SzamlaNyomtatasElokeszit(InvoiceHandover::munkamenetbol());
        QVERIFY(a.has_value());
        QVERIFY(prompter.requests().isEmpty());
        QCOMPARE(a->fejlec.recordCount(), 1);
        QCOMPARE(a->parameter(2), QVariant(false));
        QCOMPARE(a->parameter(7), QVariant(true));
        db_ = std::move(m.FoKapcsolat);
    }
};

// The tests run without a GUI application; the messages of the session test are answered by the
// scripted prompter.
QTEST_GUILESS_MAIN(TestInvoicePrint)
#include "tst_invoiceprint.moc"
