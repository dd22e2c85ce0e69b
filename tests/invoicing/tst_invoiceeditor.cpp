// The invoice editor without a screen and through its window, on both backends: lines and their
// home-currency values, the print's numbering, credit notes, copies, the unfinished invoice of each
// workstation, and keys drawn by two workstations at once.
#include "../reports/pdftext.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/companydata.h"
#include "common/invoicing/invoicenumbers.h"
#include "common/invoicing/invoiceprint.h"
#include "common/rules/changedrecord.h"
#include "common/rules/session.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "invoicing/articlestore.h"
#include "invoicing/articlewindow.h"
#include "invoicing/buyerlistmodel.h"
#include "invoicing/invoiceeditor.h"
#include "invoicing/invoicefields.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/recurringinvoices.h"
#include "invoicingfixture.h"
#include "keptchoice.h"
#include "layoutcheck.h"
#include "reports/invoiceprinting.h"
#include "reports/reportsregistration.h"
#include "reports/reportwindow.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "together.h"
#include "windowwaits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kelvora;
using namespace kelvora::invoicing;

namespace {
using test::conn;

using test::kAfa27;
using test::kDb;
using test::kEur;
using test::kHuf;
using test::kUtalas;
constexpr int kKp = 31, kBank = 40;
const QString kGepA = QStringLiteral("A"), kGepB = QStringLiteral("B");

void ex(const QString& sql, const QVariantList& p = {}) {
    conn().execute(sql, p);
}
QVariant val(const QString& sql, const QVariantList& p = {}) {
    return conn().scalar(sql, p);
}

void office() {
    test::invoicingCodeRows();
    test::szotarSor(kKp, 4, "K", "Készpénz", QStringLiteral("1"));
    test::szotarSor(kBank, 3, "OTP", "OTP Bank", QVariant());
    ex(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ) VALUES (1, ?, '11773016-00000000')"),
       {kBank});
    ex(QStringLiteral(
           "INSERT INTO CEG (NEV, VALUTA, PNZ, KEZDO, SZLPLD, FAFA, FME, ADOSZAM, EUADOSZAM) VALUES "
           "('Alkusz Kft.', ?, 'Ft', 0, 0, ?, ?, '12345678-2-41', 'HU12345678')"),
       {kHuf, kAfa27, kDb});
    ex(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, FIDO, FMOD, CBSZLA, VALUTA, ADOSZAM) "
                      "VALUES (7, 'Biztos Zrt.', '1000 Budapest, Fő út 1.', 8, ?, 1, ?, '87654321-2-44')"),
       {kUtalas, kHuf});
    ex(QStringLiteral(
        "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) VALUES (5, 'Kiss Anna', 1111, "
        "'Budapest', 'Kő utca 2.')"));
}

LineInput line(const char* megn, const char* menny, const char* ar) {
    return {QString::fromUtf8(megn), kDb, QString::fromUtf8(menny), kAfa27, QString::fromUtf8(ar), {}, 0};
}

// The print of the editor's request, as the report window does it.
bool printRequested(const InvoiceEditor& e, QPrinter& printer,
                    const std::function<bool(const QString&)>& beforePrint = {}) {
    const reports::ReportRequest r = e.printRequest();
    const reports::ReportCode& code = reports::reportCode(r.code);
    QVariantMap leaves;
    return code.print(conn(), reports::reportParameters(code, r), printer, beforePrint, leaves);
}

// The editor's print as the report window does it: numbered at the print, written to a PDF.
QString printed(InvoiceEditor& e, const QString& pdf, bool copy = false) {
    const EditorCheck c = e.preparePrint(QDate::currentDate(), true, 0, true, kHuf, QStringLiteral("1"),
                                         QString(), false, copy);
    if (!c.ok()) return c.message;
    e.printHandOver.writeTo(munkamenet());  // as the window hands it to the print
    QPrinter printer;
    printer.setOutputFileName(pdf);
    printRequested(e, printer);
    e.afterPrint();
    return val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString();
}

// Letters typed into a control one key at a time, accented ones too.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// A numbered invoice to the insurer with one 10.5 x 3 line at 27 %.
int numberedInvoice(InvoiceEditor& e, const QString& pdf) {
    if (!e.newInvoice(QDate::currentDate()).ok()) return 0;
    e.chooseBuyer(7);
    e.storeHeader(HeaderField::FizMod, kUtalas);
    e.UjTetel = true;
    e.storeLine(line("Díjbeszedés", "3", "10,5"), 0, kHuf, QStringLiteral("1"));
    printed(e, pdf);
    return e.SzamlaAzon;
}

// The session holds the given rights, one code a row as the login reads them.
void holdRights(const QStringList& codes) {
    QVector<QVector<QVariant>> rows;
    for (const QString& code : codes) rows.append(QVector<QVariant>{code});
    munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, rows);
}

// A fee line of 3 × 10.5 at 27 %: 33 net, 9 VAT.
SzamlaTetelRekord feeLine() {
    SzamlaTetelRekord t;
    t.MEGN = QStringLiteral("Díj");
    t.ME = kDb;
    t.AFA = kAfa27;
    t.AR = 10.5;
    t.MENNY = 3;
    return t;
}

}  // namespace

class TestInvoiceEditor : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_DATA", test::freshDataFolder().toUtf8());
        test::invoicingRegisztral();
        clients::registerClients();
        reports::registerReports();
    }
    void init() {
        // the copies of a print read no database: one backend
        static const QStringList adatbazisNelkul{QStringLiteral("copiesOfAPrint")};
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        resetMunkamenet();
        munkamenet().FoKapcsolat = test::openFresh();
        office();
    }
    void cleanup() { resetMunkamenet(); }

    void lineAmountsAndHomeValues() {
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.load(
                     0, 0, [] { return false; }, [](const QString&) { return true; })
                    .ok());
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        QCOMPARE(e.SzerkesztesiMod, 1);
        const std::optional<BuyerRow> b = e.chooseBuyer(7);
        QVERIFY(b);
        QCOMPARE(b->fido, 8);
        QCOMPARE(val(QStringLiteral("SELECT PNEV FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString(),
                 QStringLiteral("Biztos Zrt."));
        e.UjTetel = true;
        QVERIFY(e.storeLine(line("Díjbeszedés", "3", "10,5"), 0, kHuf, QStringLiteral("1")).ok());
        const db::ResultSet rs = conn().query(
            QStringLiteral("SELECT AR, NERT, AERT, BERT, ALAPNERT, ALAPAERT FROM SZLASOR WHERE SZLA = ?"),
            {e.SzamlaAzon});
        QCOMPARE(rs.recordCount(), 1);
        const double want[] = {11, 33, 9, 42, 33, 9};
        for (int c = 0; c < 6; ++c) QCOMPARE(rs.at(0, c).toDouble(), want[c]);
        // a euro line at 310.55: home values rounded half away from zero
        e.UjTetel = true;
        QVERIFY(e.storeLine(line("Tanácsadás", "1", "100"), 0, kEur, QStringLiteral("310,55")).ok());
        const db::ResultSet eu = conn().query(
            QStringLiteral("SELECT ALAPNERT, ALAPAERT FROM SZLASOR WHERE SZLA = ? AND MEGN = 'Tanácsadás'"),
            {e.SzamlaAzon});
        QCOMPARE(eu.at(0, 0).toDouble(), 31055.0);
        QCOMPARE(eu.at(0, 1).toDouble(), 8385.0);
        conn().execute(QStringLiteral("DELETE FROM SZLASOR WHERE SZLA = ? AND MEGN = 'Díjbeszedés'"),
                       {e.SzamlaAzon});
        e.storeRate(kEur, 310.55);
        QCOMPARE(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toDouble(),
                 39440.0);
        // deleting the last line leaves zero totals
        const int sor = val(QStringLiteral("SELECT MAX(AZON) FROM SZLASOR")).toInt();
        QVERIFY(e.deleteLine(sor).ok());
        QCOMPARE(val(QStringLiteral("SELECT BERT FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toDouble(), 0.0);
    }

    // The home values follow the rate the invoice is stored at: every line when the rate changes,
    // a line without home values when it does not, the same values when nothing changed.
    // A line whose unit or VAT rate has no code row is left out of the grid's lines and kept in the
    // totals.
    void lineWithoutCodeRowIsNotShown() {
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        for (const char* megn : {"Díj", "Árva", "Árva ÁFA"}) {
            e.UjTetel = true;
            QVERIFY(e.storeLine(line(megn, "1", "100"), 0, kHuf, QStringLiteral("1")).ok());
        }
        ex(QStringLiteral("UPDATE SZLASOR SET ME = 9999 WHERE MEGN = 'Árva'"));
        ex(QStringLiteral("UPDATE SZLASOR SET AFA = 9998 WHERE MEGN = 'Árva ÁFA'"));
        const db::ResultSet rs = e.lines();
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, QStringLiteral("MEGN")).toString(), QStringLiteral("Díj"));
        QCOMPARE(invoiceTotals(conn(), e.SzamlaAzon).lines, 3);
    }

    // A line is stored over the version the editor read, and the version it hands back is the one
    // stored: the next line goes over it. A version another workstation moved, or an invoice
    // numbered meanwhile, refuses the store with nothing written: no line, the totals as they were,
    // the editor's version kept.
    void lineStoredOverTheVersionRead_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("stored");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("another workstation's change")
            << QStringLiteral("UPDATE SZLA SET PNEV = 'Más', row_version = row_version + 1 WHERE AZON = ?")
            << false;
        QTest::newRow("numbered") << QStringLiteral("UPDATE SZLA SET SZLASZAM = 'SZ/1' WHERE AZON = ?")
                                  << false;
        QTest::newRow("another workstation's line") << QStringLiteral("line") << false;
    }
    void lineStoredOverTheVersionRead() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, stored);
        const int szamla = createInvoice(conn(), QDate::currentDate(), kGepA);
        qint64 v = 0;  // the version of the invoice just made
        storeLine(conn(), szamla, v, kHuf, 1, feeLine(), true);
        const auto version = [&] {
            return val(QStringLiteral("SELECT row_version FROM SZLA WHERE AZON = ?"), {szamla}).toLongLong();
        };
        QCOMPARE(v, version());
        // the other workstation works on a connection of its own
        db::Connection masik;
        masik.open(conn().connectionText());
        if (meanwhile == QLatin1String("line")) {
            qint64 theirs = v;  // it read the same version
            storeLine(masik, szamla, theirs, kHuf, 1, feeLine(), true);
        } else if (!meanwhile.isEmpty()) {
            masik.execute(meanwhile, {szamla});
        }
        const QVariant kovetel = val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {szamla});
        const int linesBefore = invoiceTotals(conn(), szamla).lines;
        const qint64 before = v;
        bool refused = false;
        try {
            storeLine(conn(), szamla, v, kHuf, 1, feeLine(), true);
        } catch (const db::RowChanged&) {
            refused = true;
        } catch (const InvoiceRefusal&) {
            refused = true;
        }
        QCOMPARE(refused, !stored);
        QCOMPARE(invoiceTotals(conn(), szamla).lines, linesBefore + (stored ? 1 : 0));
        if (stored) {
            QCOMPARE(v, version());
            QVERIFY(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {szamla}).toDouble() >
                    kovetel.toDouble());
        } else {
            QCOMPARE(v, before);
            QCOMPARE(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {szamla}), kovetel);
        }
    }

    void homeValuesFollowTheRate() {
        const int szamla = createInvoice(conn(), QDate::currentDate(), kGepA);
        qint64 v = 0;  // the version of the invoice just made
        SzamlaTetelRekord t = feeLine();
        storeLine(conn(), szamla, v, kHuf, 1, t, true);
        t.AR = 100;
        t.MENNY = 1;
        const int second = storeLine(conn(), szamla, v, kHuf, 1, t, true);
        struct Step {
            double rate;
            bool clearSecond;
            QList<double> want;  // ALAPNERT, ALAPAERT of each line by key, then KOVETEL
        };
        const Step steps[] = {{310.55, false, {10248, 2795, 31055, 8385, 52483}},
                              {1, false, {33, 9, 100, 27, 169}},
                              {1, true, {33, 9, 100, 27, 169}},
                              {1, false, {33, 9, 100, 27, 169}}};
        for (const Step& s : steps) {
            if (s.clearSecond)
                ex(QStringLiteral("UPDATE SZLASOR SET ALAPNERT = NULL, ALAPAERT = NULL WHERE AZON = ?"),
                   {second});
            recomputeHomeValues(conn(), szamla, s.rate == 1 ? kHuf : kEur, s.rate);
            const db::ResultSet rs = conn().query(
                QStringLiteral("SELECT ALAPNERT, ALAPAERT FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"),
                {szamla});
            QList<double> got;
            for (int r = 0; r < rs.recordCount(); ++r) {
                QVERIFY(!rs.at(r, 0).isNull() && !rs.at(r, 1).isNull());
                got << rs.at(r, 0).toDouble() << rs.at(r, 1).toDouble();
            }
            got << val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {szamla}).toDouble();
            QCOMPARE(got, s.want);
        }
    }

    // A line goes in, or is changed, with its home values at the rate in the same statement: the
    // values and the total the rate's recomputation over every line gives, and at the same rate no
    // line is written a second time.
    void lineStoredWithItsHomeValues() {
        const int szamla = createInvoice(conn(), QDate::currentDate(), kGepA);
        qint64 v = 0;  // the version of the invoice just made
        QStringList rewrites;
        conn().setStatementObserver([&rewrites](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("UPDATE SZLASOR SET ALAPNERT"))) rewrites << sql;
        });
        SzamlaTetelRekord t = feeLine();
        storeLine(conn(), szamla, v, kEur, 310.55, t, true);
        t.AR = 100;
        t.MENNY = 1;
        t.AZON = storeLine(conn(), szamla, v, kEur, 310.55, t, true);
        t.AR = 0.45;
        t.MENNY = 7;
        storeLine(conn(), szamla, v, kEur, 310.55, t, false);
        conn().setStatementObserver({});
        QCOMPARE(rewrites, QStringList());
        const auto stored = [&] {
            QList<double> out;
            const db::ResultSet rs = conn().query(
                QStringLiteral("SELECT ALAPNERT, ALAPAERT FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"),
                {szamla});
            for (int r = 0; r < rs.recordCount(); ++r)
                out << rs.at(r, 0).toDouble() << rs.at(r, 1).toDouble();
            return out << val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {szamla}).toDouble();
        };
        // 31.50 + 8.51 EUR and 3.15 + 0.85 EUR at 310.55
        const QList<double> want{9782, 2643, 978, 264, 13667};
        QCOMPARE(stored(), want);
        ex(QStringLiteral("UPDATE SZLASOR SET ALAPNERT = NULL, ALAPAERT = NULL WHERE SZLA = ?"), {szamla});
        recomputeHomeValues(conn(), szamla, kEur, 310.55);
        QCOMPARE(stored(), want);
    }

    void printTotalsAndBalance() {
        // the balance: the partner's other invoices since 2010 in home currency, less their payments
        const int szamla = createInvoice(conn(), QDate::currentDate(), kGepA);
        qint64 v = 0;  // the version of the invoice just made
        storeLine(conn(), szamla, v, kHuf, 1, feeLine(), true);
        ex(QStringLiteral("UPDATE SZLA SET PARTNER = 77 WHERE AZON = ?"), {szamla});
        struct Other {
            int partner;
            QDate kelt;
            QVariant bert, arfolyam, befizetve;
        };
        const QVariant none;
        const Other others[] = {{77, QDate(2014, 3, 1), 100.25, 2, 50},   // 150.5
                                {77, QDate(2011, 1, 1), 10, none, none},  // 10
                                {77, QDate(2012, 5, 5), none, 3, 5.125},  // -5.125
                                {77, QDate(2009, 12, 31), 1000, 1, 0},    // before 2010
                                {78, QDate(2014, 3, 1), 1000, 1, 0}};     // another partner
        int azon = 9000;
        for (const Other& o : others)
            ex(QStringLiteral(
                   "INSERT INTO SZLA (AZON, SZLATIP, PARTNER, SZKELT, BERT, ARFOLYAM, BefizOsszeg) "
                   "VALUES (?, 0, ?, ?, ?, ?, ?)"),
               {azon++, o.partner, o.kelt, o.bert, o.arfolyam, o.befizetve});
        storePrintTotals(conn(), szamla, v, QString(), false);
        const db::ResultSet rs = conn().query(
            QStringLiteral("SELECT NERT, AFA, BERT, KOVETEL, Egyenleg FROM SZLA WHERE AZON = ?"), {szamla});
        QCOMPARE(rs.at(0, 0).toDouble(), 33.0);
        QCOMPARE(rs.at(0, 1).toDouble(), 9.0);
        QCOMPARE(rs.at(0, 2).toDouble(), 42.0);
        QCOMPARE(rs.at(0, 3).toDouble(), 42.0);
        QCOMPARE(rs.at(0, 4).toDouble(), 155.38);  // 155.375 rounded half away from zero
    }

    void badLineStoresNothing_data() {
        QTest::addColumn<QString>("megn");
        QTest::addColumn<int>("me");
        QTest::addColumn<QString>("menny");
        QTest::addColumn<int>("afa");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no text") << " " << kDb << "1" << kAfa27 << "1"
                                 << "Tételnév nincs megadva!"
                                 << "TxtTétel";
        QTest::newRow("no unit") << "x" << 0 << "1" << kAfa27 << "1"
                                 << "Mennyiségi egység nincs megadva!"
                                 << "CmbME";
        QTest::newRow("zero quantity") << "x" << kDb << "0" << kAfa27 << "1"
                                       << "Mennyiség nincs megadva!"
                                       << "TxtMenny";
        QTest::newRow("text quantity") << "x" << kDb << "két" << kAfa27 << "1"
                                       << "Mennyiség nincs megadva!"
                                       << "TxtMenny";
        QTest::newRow("no VAT rate") << "x" << kDb << "1" << 0 << "1"
                                     << "ÁFA kulcs nincs megadva!"
                                     << "CmbÁFA";
        QTest::newRow("text price") << "x" << kDb << "1" << kAfa27 << "sok"
                                    << "Egységár nem szám!"
                                    << "TxtÁr";
    }
    void badLineStoresNothing() {
        QFETCH(QString, megn);
        QFETCH(int, me);
        QFETCH(QString, menny);
        QFETCH(int, afa);
        QFETCH(QString, ar);
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        e.UjTetel = true;
        const EditorCheck c = e.storeLine({megn, me, menny, afa, ar, {}, 0}, 0, kHuf, QStringLiteral("1"));
        QTEST(c.message, "message");
        QTEST(c.focus, "focus");
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLASOR")).toInt(), 0);
        QCOMPARE(e.SzerkesztesiMod, 1);
    }

    void typedNumbersFuzzed() {
        // bounded and seeded: whatever is typed, a line is either refused or stored with sound amounts
        QRandomGenerator rnd(31);
        const QString chars = QStringLiteral("0123456789,.-e x");
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        for (int i = 0; i < 60; ++i) {
            QString menny, ar;
            for (int k = int(rnd.bounded(8)); k > 0; --k) menny += chars[int(rnd.bounded(chars.size()))];
            for (int k = int(rnd.bounded(8)); k > 0; --k) ar += chars[int(rnd.bounded(chars.size()))];
            e.UjTetel = true;
            e.SzerkesztesiMod = 2;
            const int before = val(QStringLiteral("SELECT COUNT(*) FROM SZLASOR")).toInt();
            const EditorCheck c = e.storeLine({QStringLiteral("x"), kDb, menny, kAfa27, ar, {}, 0}, 0, kHuf,
                                              QStringLiteral("1"));
            QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLASOR")).toInt(), before + (c.ok() ? 1 : 0));
        }
        const db::ResultSet rs = conn().query(QStringLiteral("SELECT NERT, AERT, BERT FROM SZLASOR"));
        for (int r = 0; r < rs.recordCount(); ++r)
            QCOMPARE(rs.at(r, 0).toDouble() + rs.at(r, 1).toDouble(), rs.at(r, 2).toDouble());
    }

    // A new office's payment modes as the database brings them: only the transfer asks for the
    // brokerage's bank account before the print.
    void startingPaymentModesAskForAnAccountOnlyOnATransfer() {
        const QList<std::pair<QString, bool>> modes{
            {QStringLiteral("ÁT"), true}, {QStringLiteral("KP"), false}, {QStringLiteral("CS"), false}};
        for (const auto& [kod, needsAccount] : modes) {
            const QVariant azon =
                val(QStringLiteral("SELECT AZON FROM szotar WHERE TKOD = '4' AND KOD = ?"), {kod});
            QVERIFY2(!azon.isNull(), qPrintable(kod));
            InvoiceEditor e(conn(), kGepA);
            QVERIFY(e.newInvoice(QDate::currentDate()).ok());
            e.chooseBuyer(7);
            e.UjTetel = true;
            QVERIFY(e.storeLine(line("Díj", "1", "100"), 0, kHuf, QStringLiteral("1")).ok());
            const EditorCheck c =
                e.preparePrint(QDate::currentDate(), true, paymentModeValue(conn(), azon.toInt()), false,
                               kHuf, QStringLiteral("1"), {}, false, false);
            QCOMPARE(c.message, needsAccount ? QStringLiteral("Bankszámlaszám nincs megadva!") : QString());
            e.afterPrint(false);
            QVERIFY(e.close().ok());
        }
    }

    // A prepared print's hand-over is the editor's until the window writes it into the session: a
    // copy's marks, then a credit note's cancelled invoice.
    void printHandOverStaysWithTheEditor() {
        QTemporaryDir dir;
        const QString year = QString::number(QDate::currentDate().year());
        InvoiceEditor e(conn(), kGepA);
        const int invoice = numberedInvoice(e, dir.filePath("i.pdf"));
        const int currency = val(QStringLiteral("SELECT VALUTA FROM SZLA WHERE AZON = ?"), {invoice}).toInt();
        Munkamenet& m = munkamenet();
        m.SzamlaModJelzo = 99;
        m.SzamlaPeldany = 5;
        m.SzamlaSzoveg2 = QStringLiteral("korábbi");
        const auto handOver = [&] {
            const InvoicePrintHandOver& h = e.printHandOver;
            return QStringLiteral("%1|%2|%3|%4|%5")
                .arg(h.creditedNumber)
                .arg(h.creditedInvoice)
                .arg(h.currency)
                .arg(h.printMark)
                .arg(h.copies);
        };
        QVERIFY(e.preparePrint(QDate::currentDate(), true, 0, true, kHuf, "1", {}, false, true).ok());
        QCOMPARE(handOver(), QStringLiteral("|0|%1|330|-1").arg(currency));
        QVERIFY(e.creditNote(QDate::currentDate()).ok());
        QVERIFY(e.preparePrint(QDate::currentDate(), true, 0, true, kHuf, "1", {}, false, false).ok());
        QCOMPARE(handOver(), QStringLiteral("SZ/%1/00001|%2|%3|11|0").arg(year).arg(invoice).arg(currency));
        QCOMPARE(m.SzamlaModJelzo, 99);
        QCOMPARE(m.SzamlaPeldany, 5);
        QCOMPARE(m.SzamlaSzoveg2, QStringLiteral("korábbi"));
        e.printHandOver.writeTo(m);
        QCOMPARE(m.SzamlaSzoveg2, QStringLiteral("SZ/%1/00001").arg(year));
        QCOMPARE(m.SzamlaErtek2, invoice);
        QCOMPARE(m.SzamlaUgyfelAzon, currency);
        QCOMPARE(m.SzamlaModJelzo, 11);
        QCOMPARE(m.SzamlaPeldany, 0);
        e.afterPrint(false);
    }

    void printNumbersCreditsAndCopies() {
        QTemporaryDir dir;
        const QString year = QString::number(QDate::currentDate().year());
        InvoiceEditor e(conn(), kGepA);
        // without payment mode the print is refused and stores nothing
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        e.chooseBuyer(7);
        QCOMPARE(e.preparePrint(QDate::currentDate(), true, -1, true, kHuf, "1", {}, false, false).message,
                 QStringLiteral("Fizetési mód nincs megadva!"));
        QCOMPARE(e.SzerkesztesiMod, 1);
        QVERIFY(e.close().ok());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA")).toInt(), 0);

        const int invoice = numberedInvoice(e, dir.filePath("i.pdf"));
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {invoice}).toString(),
                 QStringLiteral("SZ/%1/00001").arg(year));
        QCOMPARE(e.SzerkesztesiMod, 0);
        QCOMPARE(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {invoice}).toDouble(), 42.0);
        const QString text = test::readPdf(dir.filePath("i.pdf")).all();
        // seller, buyer, line, the VAT summary by rate, two copies (SZLPLD 0), no copy mark
        for (const QString& s :
             {QStringLiteral("SZ/%1/00001").arg(year), QStringLiteral("Alkusz Kft."),
              QStringLiteral("Biztos Zrt."), QStringLiteral("Díjbeszedés"), QStringLiteral("ÁFA összesítő"),
              QStringLiteral("27%"), QStringLiteral("1. példány"), QStringLiteral("2. példány")})
            QVERIFY2(text.contains(s), qPrintable(s));
        QVERIFY(!text.contains(QStringLiteral("3. példány")));
        QVERIFY(!text.contains(QStringLiteral("MÁSOLAT")));

        // a copy numbers nothing
        QCOMPARE(printed(e, dir.filePath("c.pdf"), true), QStringLiteral("SZ/%1/00001").arg(year));
        const QString copy = test::readPdf(dir.filePath("c.pdf")).all();
        QVERIFY(copy.contains(QStringLiteral("MÁSOLAT")));
        QVERIFY(!copy.contains(QStringLiteral("2. példány")));
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLATOMB WHERE SZLATOMB = 0")).toInt(), 1);

        // the credit note: negated lines, positive price, numbered from its own block, paired both ways
        QVERIFY(e.creditNote(QDate::currentDate()).ok());
        QCOMPARE(e.SzerkesztesiMod, 3);
        const int credit = e.SzamlaAzon;
        const db::ResultSet cl = conn().query(
            QStringLiteral("SELECT MENNY, AR, NERT, AERT, BERT FROM SZLASOR WHERE SZLA = ?"), {credit});
        QCOMPARE(cl.recordCount(), 1);
        const double want[] = {-3, 11, -33, -9, -42};
        for (int c = 0; c < 5; ++c) QCOMPARE(cl.at(0, c).toDouble(), want[c]);
        QCOMPARE(printed(e, dir.filePath("s.pdf")), QStringLiteral("ST/%1/00001").arg(year));
        // the credit note names the invoice it credits; the invoice names none
        QVERIFY(test::readPdf(dir.filePath("s.pdf"))
                    .all()
                    .contains(QStringLiteral("Stornózott számla: SZ/%1/00001").arg(year)));
        QVERIFY(!text.contains(QStringLiteral("Stornózott számla")));
        QCOMPARE(val(QStringLiteral("SELECT STATUSZ FROM SZLA WHERE AZON = ?"), {credit}).toInt(), invoice);
        QCOMPARE(val(QStringLiteral("SELECT STATUSZ FROM SZLA WHERE AZON = ?"), {invoice}).toInt(), credit);

        // a credit note cannot be credited, nor an invoice twice, nor an unnumbered one
        const QString refused = QStringLiteral("Csak sorszámozott, még nem jóváírt számla írható jóvá!");
        QCOMPARE(e.creditNote(QDate::currentDate()).message, refused);
        e.SzamlaAzon = invoice;
        QCOMPARE(e.creditNote(QDate::currentDate()).message, refused);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        QCOMPARE(e.creditNote(QDate::currentDate()).message, refused);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA WHERE SZLATIP = 1")).toInt(), 1);
    }

    // The number of printed copies: one for a copy print, the company's SZLPLD, 2 for none, at most 9.
    void copiesOfAPrint_data() {
        QTest::addColumn<QVariant>("szlpld");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("copies");
        QTest::newRow("none set") << QVariant() << false << 2;
        QTest::newRow("zero") << QVariant(0) << false << 2;
        QTest::newRow("one") << QVariant(1) << false << 1;
        QTest::newRow("three") << QVariant(3) << false << 3;
        QTest::newRow("nine") << QVariant(9) << false << 9;
        QTest::newRow("twelve") << QVariant(12) << false << 9;
        QTest::newRow("copy print") << QVariant(3) << true << 1;
    }
    void copiesOfAPrint() {
        QFETCH(QVariant, szlpld);
        QFETCH(bool, copy);
        QFETCH(int, copies);
        QCOMPARE(szamlaPeldanyszam(szlpld, copy), copies);
    }

    // The issue date held to its block's last numbered invoice while editing; the due date moves
    // with an accepted date; mode 0 stores the date unchecked on an unnumbered invoice only.
    void issueDateRule() {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        InvoiceEditor e(conn(), kGepA);
        const int first = numberedInvoice(e, dir.filePath("i.pdf"));
        ex(QStringLiteral("UPDATE SZLA SET SZKELT = ? WHERE AZON = ?"), {today.addDays(3), first});
        QVERIFY(e.newInvoice(today).ok());
        QCOMPARE(e.KeltAlsoHatar, today.addDays(3));
        QCOMPARE(e.ElozoKelt, today.addDays(3));
        InvoiceEditor::IssueDateOutcome o = e.leaveIssueDate(today, today);
        QCOMPARE(o.message, QStringLiteral("Utolsó számla kiállítási ideje későbbi számla kelténél!"));
        QCOMPARE(o.kelt, today.addDays(3));
        QCOMPARE(o.dueShift, 0);
        o = e.leaveIssueDate(today.addDays(6), today);
        QVERIFY(o.message.isEmpty());
        QCOMPARE(o.dueShift, 3);
        QCOMPARE(val(QStringLiteral("SELECT SZKELT FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toDate(),
                 today.addDays(6));
        // a numbered invoice keeps its date; the limit goes back after a print
        e.afterPrint();
        QCOMPARE(e.KeltAlsoHatar, InvoiceEditor::kNoIssueDateLimit);
        e.SzamlaAzon = first;
        e.SzerkesztesiMod = 0;
        e.shownRow();  // as the window shows it
        QVERIFY(e.leaveIssueDate(today.addDays(-10), today).message.isEmpty());
        QCOMPARE(val(QStringLiteral("SELECT SZKELT FROM SZLA WHERE AZON = ?"), {first}).toDate(),
                 today.addDays(3));
    }

    void unfinishedInvoiceOfEachWorkstation() {
        InvoiceEditor a(conn(), kGepA);
        QVERIFY(a.newInvoice(QDate::currentDate()).ok());
        const int left = a.SzamlaAzon;
        // another workstation is not offered A's invoice, and never deletes it
        InvoiceEditor b(conn(), kGepB);
        bool asked = false;
        QVERIFY(b.load(
                     0, 1, [&] { return asked = true, false; }, [](const QString&) { return true; })
                    .ok());
        QVERIFY(!asked);
        QVERIFY(b.SzamlaAzon != left);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA WHERE AZON = ?"), {left}).toInt(), 1);
        // A again: Yes with a caller's request keeps the unfinished invoice
        InvoiceEditor a2(conn(), kGepA);
        QVERIFY(a2.load(
                      0, 1, [] { return true; }, [](const QString&) { return true; })
                    .ok());
        QCOMPARE(a2.SzamlaAzon, left);
        QCOMPARE(a2.SzerkesztesiMod, 1);
        // without right 280001 a caller's new invoice is not made
        InvoiceEditor b2(conn(), kGepB);
        QVERIFY(b.close().ok());
        QVERIFY(b2.load(
                      0, 1, [] { return false; }, [](const QString&) { return false; })
                    .ok());
        QCOMPARE(b2.SzerkesztesiMod, 0);
        QCOMPARE(b2.SzamlaAzon, 0);
        // closing while printing is refused; closing in mode 1 deletes
        a2.SzerkesztesiMod += InvoiceEditor::kPrintOffset;
        QCOMPARE(a2.close().message,
                 QStringLiteral("Számla nyomtatási feladat kiadása még folyamatban van!"));
        a2.SzerkesztesiMod -= InvoiceEditor::kPrintOffset;
        QVERIFY(a2.close().ok());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA")).toInt(), 0);
    }

    void twoWorkstationsDrawDistinctKeys() {
        const QString text = test::lastConnectionText();
        QList<int> keys[2];
        std::vector<std::function<void()>> jobs;
        for (int w = 0; w < 2; ++w)
            jobs.push_back([&, w] {
                db::Connection c;
                c.open(text);
                for (int i = 0; i < 15; ++i) {
                    const int k = createInvoice(c, QDate::currentDate(), QString::number(w));
                    keys[w] << k;
                    qint64 v = 0;  // the version of the invoice just made
                    storeLine(c, k, v, kHuf, 1, feeLine(), true);
                }
            });
        const QStringList failures = test::runTogether(jobs);
        QCOMPARE(failures, QStringList({QString(), QString()}));
        QSet<int> all;
        for (const QList<int>& l : keys)
            for (int k : l) all.insert(k);
        QCOMPARE(all.size(), 30);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(DISTINCT AZON) FROM SZLASOR")).toInt(), 30);
    }

    void articleChecksAndStore_data() {
        QTest::addColumn<QString>("megn");
        QTest::addColumn<QString>("szj");
        QTest::addColumn<int>("afa");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank name") << "  "
                                    << "9971" << kAfa27 << "0"
                                    << "Cikk megnevezése nincs megadva!";
        QTest::newRow("blank code") << "Díj"
                                    << " " << kAfa27 << "0"
                                    << "Vámtarifaszám nincs megadva!";
        QTest::newRow("no VAT") << "Díj"
                                << "9971" << 0 << "0"
                                << "ÁFA kulcs nincs megadva!";
        QTest::newRow("no price") << "Díj"
                                  << "9971" << kAfa27 << ""
                                  << "Ár nincs megadva!";
        QTest::newRow("text price") << "Díj"
                                    << "9971" << kAfa27 << "sok"
                                    << "Ár nincs megadva!";
        QTest::newRow("stored") << " Kovács' díja "
                                << "9971" << kAfa27 << "10,5"
                                << "";
    }
    void articleChecksAndStore() {
        QFETCH(QString, megn);
        QFETCH(QString, szj);
        QFETCH(int, afa);
        QFETCH(QString, ar);
        QFETCH(QString, message);
        Article a;
        a.megn = megn;
        a.szj = szj;
        a.afa = afa;
        a.ar = ar;
        int stored = 0;
        QCOMPARE(saveArticle(conn(), {a, -1}, stored).message, message);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM d_cikk")).toInt(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) return;
        QCOMPARE(stored, 1);
        const db::ResultSet r = articleRow(conn(), 1);
        QCOMPARE(r.value(QStringLiteral("MEGN")).toString(), QStringLiteral(" Kovács´ díja "));
        QCOMPARE(r.value(QStringLiteral("ME")).toInt(), -1);
        QCOMPARE(r.value(QStringLiteral("AR")).toDouble(), 10.5);
        // an article an invoice line was made from is not deleted
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        e.UjTetel = true;
        LineInput l = line("Kovács´ díja", "1", "10,5");
        l.cikk = 1;
        QVERIFY(e.storeLine(l, 0, kHuf, QStringLiteral("1")).ok());
        QVERIFY(!deleteArticle(conn(), 1).ok());
        QVERIFY(e.close().ok());
        QVERIFY(deleteArticle(conn(), 1).ok());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM d_cikk")).toInt(), 0);
    }

    // After a save the article master chooses the saved article when it is new, the first row of the
    // list when it was a modification.
    void articleChosenAfterSave() {
        for (const char* megn : {"Alfa", "Béta", "Cézár"}) {
            Article a;
            a.megn = QString::fromUtf8(megn);
            a.szj = QStringLiteral("1");
            a.afa = kAfa27;
            a.ar = QStringLiteral("1");
            int stored = 0;
            QVERIFY(saveArticle(conn(), {a, -1}, stored).ok());
        }
        const db::ResultSet list = articleList(conn());
        QCOMPARE(articleRowAfterSave(list, false, 3), 0);
        QCOMPARE(articleRowAfterSave(list, true, 2), 1);

        test::ScriptedPrompter p;
        holdRights({QStringLiteral("130001"), QStringLiteral("130002")});
        FrmCikkSzolg w;
        const int first = w.FGSped->fixedRows();
        w.FGSped->setRow(first + 2);
        QCOMPARE(w.TxtSzöveg[1]->text(), QStringLiteral("Cézár"));
        w.CmdB[4]->click();
        w.TxtSzöveg[1]->setText(QStringLiteral("Cézár új"));
        w.CmdB[0]->click();
        QCOMPARE(val(QStringLiteral("SELECT MEGN FROM d_cikk WHERE AZON = 3")).toString(),
                 QStringLiteral("Cézár új"));
        QCOMPARE(w.FGSped->row(), first);
        QCOMPARE(w.TxtSzöveg[1]->text(), QStringLiteral("Alfa"));
        w.CmdB[3]->click();
        w.TxtSzöveg[1]->setText(QStringLiteral("Bálint"));
        w.TxtSzöveg[2]->setText(QStringLiteral("2"));
        w.CmbÁFA->setCurrentIndex(w.CmbÁFA->findData(kAfa27));
        w.CmdB[0]->click();
        QCOMPARE(w.FGSped->row(), first + 1);
        QCOMPARE(w.TxtSzöveg[1]->text(), QStringLiteral("Bálint"));
    }

    void recurringInvoicesFromTemplates() {
        const auto tmpl = [](int azon, const char* pnev, int partner) {
            ex(QStringLiteral(
                   "INSERT INTO szla_alap (AZON, aktiv, pnev, PARTNER, SZLATIP, FIZMOD, VALUTA, "
                   "ARFOLYAM, NERT, AFA, BERT, KOVETEL) VALUES (?, 1, ?, ?, 0, ?, ?, 1, 100, 27, 127, "
                   "127)"),
               {azon, QString::fromUtf8(pnev), partner, kUtalas, kHuf});
        };
        tmpl(1, "B", 7);
        tmpl(2, "A", 7);
        tmpl(3, "Kiss", -5);
        const auto sor = [](int azon, int szla, const char* megn) {
            ex(QStringLiteral(
                   "INSERT INTO szlasor_alap (azon, szla, MEGN, ME, MENNY, AR, AFA, NERT, AERT, BERT) "
                   "VALUES (?, ?, ?, ?, 1, 100, ?, 100, 27, 127)"),
               {azon, szla, QString::fromUtf8(megn), kDb, kAfa27});
        };
        sor(7, 2, "hetes");
        sor(3, 2, "Díj {aktho}");
        sor(5, 2, "Díj {elozoho}");
        sor(9, 1, "Díj {kovetkezoho}");
        const QDate jan(2015, 1, 10);
        // a failure part-way leaves nothing and draws no number
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runRecurringInvoices(conn(), jan, QString(), [](int done, int) {
                                     if (done == 2) throw std::runtime_error("injected");
                                 }));
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA")).toInt(), 0);
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLATOMB")).toInt(), 0);

        const RecurringRunResult r = runRecurringInvoices(conn(), jan, QString());
        QCOMPARE(r.skipped, QStringList{QStringLiteral("Kiss")});
        QCOMPARE(r.invoices.size(), 2);
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {r.invoices[0]}).toString(),
                 QStringLiteral("SZ/2015/00001"));
        QCOMPARE(val(QStringLiteral("SELECT PNEV FROM SZLA WHERE AZON = ?"), {r.invoices[0]}).toString(),
                 QStringLiteral("A"));
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {r.invoices[1]}).toString(),
                 QStringLiteral("SZ/2015/00002"));
        const db::ResultSet lines = conn().query(
            QStringLiteral("SELECT MEGN FROM SZLASOR WHERE SZLA = ? ORDER BY AZON"), {r.invoices[0]});
        QCOMPARE(lines.recordCount(), 3);
        QCOMPARE(lines.at(0, 0).toString(), QStringLiteral("Díj (2015.január)"));
        QCOMPARE(lines.at(1, 0).toString(), QStringLiteral("Díj (2014.december)"));
        QCOMPARE(lines.at(2, 0).toString(), QStringLiteral("hetes"));
        QCOMPARE(val(QStringLiteral("SELECT MEGN FROM SZLASOR WHERE SZLA = ?"), {r.invoices[1]}).toString(),
                 QStringLiteral("Díj (2015.február)"));
        QCOMPARE(val(QStringLiteral("SELECT FIZHAT FROM SZLA WHERE AZON = ?"), {r.invoices[0]}).toDate(),
                 jan.addDays(8));

        // the insurer's block: its name, then its mailing address, each ", " a line feed and carriage return
        QCOMPARE(val(QStringLiteral("SELECT PCIM FROM SZLA WHERE AZON = ?"), {r.invoices[0]}).toString(),
                 QStringLiteral("Biztos Zrt.\n\r1000 Budapest\n\rFő út 1."));
    }

    // The buyer block the editor stores: the name and the mailing address; a client's postcode and
    // town only, its street left out; the tax numbers, a blank for an insurer's missing one and
    // empty texts for a client.
    void buyerBlockOfTheEditor_data() {
        QTest::addColumn<int>("buyer");
        QTest::addColumn<QString>("pcim");
        QTest::addColumn<QString>("taxNumbers");
        QTest::newRow("insurer") << 7 << QStringLiteral("Biztos Zrt.\r\n1000 Budapest, Fő út 1.")
                                 << QStringLiteral("[87654321-2-44][ ]");
        QTest::newRow("client") << -5 << QStringLiteral("Kiss Anna\r\n1111 Budapest")
                                << QStringLiteral("[][]");
    }
    void buyerBlockOfTheEditor() {
        QFETCH(int, buyer);
        QFETCH(QString, pcim);
        QFETCH(QString, taxNumbers);
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        QVERIFY(e.chooseBuyer(buyer));
        QCOMPARE(val(QStringLiteral("SELECT PCIM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString(),
                 pcim);
        const QVariant ado = val(QStringLiteral("SELECT ADOSZAM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon});
        const QVariant eu = val(QStringLiteral("SELECT PEUADOSZAM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon});
        QVERIFY(!ado.isNull() && !eu.isNull());
        QCOMPARE(QStringLiteral("[%1][%2]").arg(ado.toString(), eu.toString()), taxNumbers);
    }

    // The window's entry fields: number filters, the days field, continuous fulfilment, and
    // "Gyűjtő" handing the invoice and its currency to the picker and showing what it added.
    void buyerListOfClients() {
        ex(
            QStringLiteral("INSERT INTO UGYFEL (UGKOD, UGNEV) VALUES (9003, 'Zoltán Béla'), (9005, NULL), "
                           "(9004, 'Zoltán Anna')"));
        const BuyerChoices b = buyerChoices(conn(), 1);
        QCOMPARE(b.keys.size(), b.names.size());
        QCOMPARE(b.names.size(), val(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")).toInt());
        // a name beside another client's key would pick the wrong buyer; a missing name shows as "???"
        QMap<int, QString> nameOf;
        for (int i = 0; i < b.names.size(); ++i)
            if (b.keys[i] <= -9003) nameOf.insert(b.keys[i], b.names[i]);
        QCOMPARE(nameOf, (QMap<int, QString>{{-9003, QStringLiteral("Zoltán Béla")},
                                             {-9004, QStringLiteral("Zoltán Anna")},
                                             {-9005, QStringLiteral("???")}}));
        QVERIFY(b.keys.indexOf(-9004) < b.keys.indexOf(-9003));
    }

    // The window's client list with more clients than a few parts of it: it shows their number at
    // once, also dropped, having read a part or two; the typed beginning of a name (any letter case, accents
    // as typed), a name and a buyer's key are found where the whole list read in one pass has them, without
    // reading the rows before them.
    void buyerListReadsAPartAndFindsWhatIsTyped() {
        const QStringList family{QStringLiteral("Kovács"),  QStringLiteral("Kóbor"),
                                 QStringLiteral("Kökény"),  QStringLiteral("Kőrösi"),
                                 QStringLiteral("Ország"),  QStringLiteral("Öreg"),
                                 QStringLiteral("Zsoldos"), QStringLiteral("Zsótér"),
                                 QStringLiteral("Ábel"),    QStringLiteral("Antal")};
        QVariantList rows;
        QStringList values;
        int key = 20000;
        for (int n = 0; n < 100; ++n)
            for (const QString& f : family) {
                values << QStringLiteral("(?, ?)");
                rows << key++ << QStringLiteral("%1 %2").arg(f).arg(n % 7 == 0 ? 1 : n);
            }
        ex(QStringLiteral("INSERT INTO UGYFEL (UGKOD, UGNEV) VALUES ") + values.join(QLatin1Char(',')), rows);
        ex(QStringLiteral("INSERT INTO UGYFEL (UGKOD, UGNEV) VALUES (30001, NULL)"));
        const BuyerChoices whole = buyerChoices(conn(), 1);
        QVERIFY(whole.names.size() > 3 * BuyerListModel::kPartRows);

        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->show();
        f->CmdB[5]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        f->CmbTípus->setCurrentIndex(1);
        emit f->CmbTípus->activated(1);
        auto* list = dynamic_cast<BuyerListModel*>(f->cmbPartner->model());
        QVERIFY(list);
        QCOMPARE(f->cmbPartner->count(), int(whole.names.size()));
        f->cmbPartner->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(f->cmbPartner->view()));
        f->cmbPartner->hidePopup();
        // the first part, and the last one the list measures its length by
        QVERIFY2(list->rowsRead() <= 2 * BuyerListModel::kPartRows,
                 qPrintable(QString::number(list->rowsRead())));

        const int oldInterval = QApplication::keyboardInputInterval();
        QApplication::setKeyboardInputInterval(200);
        auto restore = qScopeGuard([oldInterval] { QApplication::setKeyboardInputInterval(oldInterval); });
        const auto firstStarting = [&](const QString& typed) {
            for (int i = 0; i < whole.names.size(); ++i)
                if (whole.names[i].startsWith(typed, Qt::CaseInsensitive)) return i;
            return -1;
        };
        for (const char* typed : {"zsó", "KŐ", "kö", "Kó", "kov", "ö", "Ország 9", "a", "Á"}) {
            const QString text = QString::fromUtf8(typed);
            QTest::qWait(250);  // a new search, not the former one's continuation
            f->cmbPartner->setFocus();
            typeInto(f->cmbPartner, text);
            const int expected = firstStarting(text);
            QVERIFY(expected >= 0);
            QCOMPARE(f->cmbPartner->currentIndex(), expected);
            QCOMPARE(f->cmbPartner->currentText(), whole.names[expected]);
            QCOMPARE(f->cmbPartner->currentData().toInt(), whole.keys[expected]);
        }
        // a beginning no name has leaves the choice as it was
        const int before = f->cmbPartner->currentIndex();
        QTest::qWait(250);
        typeInto(f->cmbPartner, QStringLiteral("Ny"));
        QCOMPARE(f->cmbPartner->currentIndex(), before);

        for (int i : {0, 1, int(whole.names.size()) / 2, int(whole.names.size()) - 1}) {
            QCOMPARE(f->cmbPartner->findData(whole.keys[i]), i);
            QCOMPARE(f->cmbPartner->findText(whole.names[i]), whole.names.indexOf(whole.names[i]));
        }
        QCOMPARE(f->cmbPartner->findData(-987654), -1);
        QCOMPARE(f->cmbPartner->findText(QStringLiteral("Zsoldos 12345")), -1);
        QVERIFY2(list->rowsRead() <= 16 * BuyerListModel::kPartRows,
                 qPrintable(QString::number(list->rowsRead())));

        // the buyer chosen by its typed name is the invoice's buyer
        const int chosen = f->cmbPartner->findText(QStringLiteral("Zsótér 3"));
        f->cmbPartner->setCurrentIndex(chosen);
        emit f->cmbPartner->activated(chosen);
        QCOMPARE(
            val(QStringLiteral("SELECT PNEV FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon}).toString(),
            QStringLiteral("Zsótér 3"));

        // the invoice continued in a new window shows its buyer, sought by the key
        const int invoice = f->editor().SzamlaAzon;
        w.reset();
        p.answer(Answer::Yes);  // "Félbeszakadt számla van a rendszerben ..."
        std::unique_ptr<QWidget> w2(WindowRegistry::create(FrmInvoice::formName()));
        auto* f2 = qobject_cast<FrmInvoice*>(w2.get());
        QVERIFY(f2);
        QCOMPARE(f2->editor().SzamlaAzon, invoice);
        QCOMPARE(f2->cmbPartner->currentText(), QStringLiteral("Zsótér 3"));
        auto* again = dynamic_cast<BuyerListModel*>(f2->cmbPartner->model());
        QVERIFY(again);
        QVERIFY2(again->rowsRead() <= 2 * BuyerListModel::kPartRows,
                 qPrintable(QString::number(again->rowsRead())));
    }

    // The invoice window is built from its field table: every field made, named and tagged as the
    // rights engine reads it; Tab follows the table, the three dates after the buyer's address and
    // the line entry's tabs before its fields; the buyer's kinds keep their codes.
    void windowBuiltFromItsFieldTable() {
        const QStringList table = test::fieldTableCheck(invoiceWindowFields());
        QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        const QStringList window = test::windowFieldProblems(f, f->mezok());
        QVERIFY2(window.isEmpty(), qPrintable(window.join(QLatin1Char('\n'))));
        QList<QWidget*> order = test::controlsInTableOrder(f->mezok());
        QCOMPARE(order.mid(order.indexOf(f->TxtCím) + 1, 3),
                 (QList<QWidget*>{f->DTPKelt, f->DTPTelj, f->DTPFizHat}));
        order.insert(order.indexOf(f->CmbTételtípus), f->SSTab->tabBar());
        QCOMPARE(test::inFocusOrder(f, order), order);
        QCOMPARE(f->CmbTípus->itemData(1).toInt(), 1);
        QCOMPARE(f->CmbTételtípus->itemData(0).toInt(), 1);
        QVERIFY(f->TxtBért1->isReadOnly() && !f->TxtMenny->isReadOnly());
        QVERIFY(f->SSTab->widget(1)->isAncestorOf(f->chkTovabbertekesit));
    }

    // Two workstations on one invoice before it is issued: the window's line, stored over the
    // version the window read, is refused after the other workstation changed the invoice; nothing
    // of it is stored, No keeps the line as typed, Yes reads the invoice again with her new line
    // put back whole and stores it at once, without undoing the other workstation's change. A
    // header field is refused only over a change of that field. A line she changes that the other
    // workstation deleted meanwhile takes nothing: said so, the invoice shown as stored.
    void twoWorkstationsOnOneInvoice() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->show();
        f->CmdB[5]->click();
        const int k = f->editor().SzamlaAzon;
        QVERIFY(k > 0);

        db::Connection masik;
        masik.open(conn().connectionText());
        InvoiceEditor other(masik, QStringLiteral("masik"));
        other.SzamlaAzon = k;
        other.SzerkesztesiMod = 1;
        other.shownRow();
        other.storeHeader(HeaderField::FizMod, kKp);
        QStringList offered;
        auto restore = qScopeGuard([] { setModalHandler({}); });

        auto typeLine = [&] {
            f->CmdB[0]->click();
            f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
            f->TxtÁr->setText(QStringLiteral("10"));
        };
        auto lines = [&] {
            return val(QStringLiteral("SELECT COUNT(*) FROM SZLASOR WHERE SZLA = ?"), {k}).toInt();
        };
        auto line = [&](const char* column) {
            return val(QStringLiteral("SELECT %1 FROM SZLASOR WHERE SZLA = ? ORDER BY AZON").arg(column),
                       {k});
        };
        auto fizmod = [&] {
            return val(QStringLiteral("SELECT FIZMOD FROM SZLA WHERE AZON = ?"), {k}).toInt();
        };
        typeLine();
        p.clear();
        p.answer(Answer::No);
        f->CmdB[3]->click();
        QCOMPARE(p.texts(),
                 QStringList{reloadKeepingEditsQuestion(QStringLiteral("%1 azonosítójú számla").arg(k))});
        QCOMPARE(lines(), 0);
        QCOMPARE(fizmod(), kKp);
        QCOMPARE(f->editor().SzerkesztesiMod, 2);
        QCOMPARE(f->TxtTétel->text(), QStringLiteral("Díjbeszedés"));

        p.clear();
        p.answer(Answer::Yes);
        test::answerKeptValues(offered);
        f->CmdB[3]->click();
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(offered, QStringList());
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        QCOMPARE(f->CmbFizmód->currentData().toInt(), kKp);
        QCOMPARE(lines(), 1);
        QCOMPARE(line("MEGN").toString(), QStringLiteral("Díjbeszedés"));
        QCOMPARE(line("AR").toDouble(), 10.0);
        QCOMPARE(line("MENNY").toDouble(), 1.0);  // the line kind's quantity, as her entry began
        QCOMPARE(fizmod(), kKp);

        typeLine();
        p.clear();
        f->CmdB[3]->click();
        QVERIFY2(p.texts().isEmpty(), qPrintable(p.texts().join(QStringLiteral(" | "))));
        QCOMPARE(lines(), 2);
        QCOMPARE(fizmod(), kKp);
        // the other workstation, which has not read the line, stores its payment mode over it all
        // the same (the line changed no column of that field) and the line stays; one that showed
        // the invoice before that store is refused over it
        InvoiceEditor stale(masik, QStringLiteral("masik"));
        stale.SzamlaAzon = k;
        stale.SzerkesztesiMod = 1;
        stale.shownRow();
        other.storeHeader(HeaderField::FizMod, kUtalas);
        QCOMPARE(lines(), 2);
        QCOMPARE(fizmod(), kUtalas);
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, stale.storeHeader(HeaderField::FizMod, kKp));
        QCOMPARE(fizmod(), kUtalas);

        // she changes the first line, which the other workstation deletes meanwhile
        f->FGSped->setRow(f->FGSped->fixedRows());
        f->CmdB[1]->click();
        f->TxtTétel->setText(QStringLiteral("Más tétel"));
        other.deleteLine(line("AZON").toInt());
        p.clear();
        p.answer(Answer::Yes);
        f->CmdB[3]->click();
        QVERIFY2(p.texts().size() == 2, qPrintable(p.texts().join(QStringLiteral(" | "))));
        QVERIFY2(p.lastText().contains(QStringLiteral("törölte")), qPrintable(p.lastText()));
        QCOMPARE(offered, QStringList());
        QCOMPARE(lines(), 1);
        QCOMPARE(line("MEGN").toString(), QStringLiteral("Díjbeszedés"));
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        QCOMPARE(f->TxtTétel->text(), QStringLiteral("Díjbeszedés"));
        QCOMPARE(f->CmbFizmód->currentData().toInt(), kUtalas);

        // she changes the line left while the other workstation stores another fulfilment date; her
        // own change of the date, stored as she makes it, is refused and read again (hers kept): the
        // line she is changing stays as she typed it, and her store of it goes through
        f->FGSped->setRow(f->FGSped->fixedRows());
        f->CmdB[1]->click();
        f->TxtTétel->setText(QStringLiteral("Javított tétel"));
        const QDate telj = f->DTPTelj->date();
        other.shownRow();
        other.storeHeader(HeaderField::Telj, telj.addDays(5));
        QVERIFY(f->DTPTelj->isEnabled());
        p.clear();
        p.answer(Answer::Yes);
        offered.clear();
        test::answerKeptValues(offered, true);
        f->DTPTelj->setDate(telj.addDays(1));
        QVERIFY2(p.texts().size() == 1, qPrintable(p.texts().join(QStringLiteral(" | "))));
        QCOMPARE(offered.size(), 1);
        QCOMPARE(val(QStringLiteral("SELECT SZTELJ FROM SZLA WHERE AZON = ?"), {k}).toDate(),
                 telj.addDays(1));
        QCOMPARE(f->editor().SzerkesztesiMod, 2);
        QCOMPARE(f->TxtTétel->text(), QStringLiteral("Javított tétel"));
        p.clear();
        f->CmdB[3]->click();
        QVERIFY2(p.texts().isEmpty(), qPrintable(p.texts().join(QStringLiteral(" | "))));
        QCOMPARE(lines(), 1);
        QCOMPARE(line("MEGN").toString(), QStringLiteral("Javított tétel"));
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
        w.release();
    }

    // Two workstations on one unfinished invoice: B stores a header field, A, which read the invoice
    // before, leaves the same field with her own value (or chooses a buyer, which any change of the
    // invoice refuses). Refused; Yes reads the invoice again and puts her value back: unasked where
    // B did not change the field, else through the choice between hers and B's; what she keeps is
    // shown and stored, B's other changes stay. No leaves her value typed (a note still being
    // typed), unstored. A note or a new line she is typing survives a refused date unasked, still
    // being typed.
    // An invoice B numbered meanwhile takes nothing: said so, the stored values shown.
    void headerTypingKeptOverAnotherWorkstation_data() {
        // what A leaves (note, buyer, due date while typing a note or a new line, payment mode,
        // issue date); what B stored (note with the payment mode, due date, issue date, the
        // number); Yes keeping hers, Yes taking B's, or No; the fields offered to choose; whether
        // A's value is stored in the end
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("kept");
        const auto add = [](const char* name, const char* field, const char* theirs, const char* answer,
                            const QStringList& rows, bool kept) {
            QTest::newRow(name) << QString::fromUtf8(field) << QString::fromUtf8(theirs)
                                << QString::fromUtf8(answer) << rows << kept;
        };
        // hers and B's date, as the dialog shows them
        const auto dates = [](int mine, int theirs) {
            const QDate today = QDate::currentDate();
            const QString format = QStringLiteral("yyyy.MM.dd.");
            return QStringList{today.addDays(mine).toString(format) + QStringLiteral(" / ") +
                               today.addDays(theirs).toString(format)};
        };
        const QStringList notes{QStringLiteral("A jegyzete / B jegyzete")};
        add("the note, hers kept", "note", "note", "mine", notes, true);
        add("the note, B's taken", "note", "note", "stored", notes, false);
        add("the note, No", "note", "note", "no", {}, true);
        add("the buyer over B's note", "buyer", "note", "mine", {}, true);
        add("the due date while typing a note", "due", "due", "mine", dates(9, 5), true);
        // choosing the payment mode moves the due date first, which B changed: she takes B's due
        // date, and her mode, which B did not change, stays chosen and is stored
        add("the payment mode over B's due date", "mode", "due", "stored", dates(3, 5), true);
        add("the due date while typing a new line", "line", "due", "mine", dates(9, 5), true);
        add("the issue date", "issue", "issue", "mine", dates(2, 1), true);
        add("numbered meanwhile", "note", "number", "mine", {}, false);
    }
    void headerTypingKeptOverAnotherWorkstation() {
        QFETCH(QString, field);
        QFETCH(QString, theirs);
        QFETCH(QString, answer);
        QFETCH(QStringList, rows);
        QFETCH(bool, kept);
        const QDate today = QDate::currentDate();
        const QString myNote = QStringLiteral("A jegyzete"), theirNote = QStringLiteral("B jegyzete");
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->show();
        f->CmdB[5]->click();
        const int k = f->editor().SzamlaAzon;
        QVERIFY(k > 0);
        const auto stored = [k](const char* column) {
            return val(QStringLiteral("SELECT %1 FROM SZLA WHERE AZON = ?").arg(QLatin1String(column)), {k});
        };
        const QDate dueBefore = stored("FIZHAT").toDate();

        db::Connection masik;
        masik.open(conn().connectionText());
        InvoiceEditor other(masik, kGepB);
        other.SzamlaAzon = k;
        other.SzerkesztesiMod = 1;
        other.shownRow();
        if (theirs == QLatin1String("note")) {
            other.storeHeader(HeaderField::Megj, theirNote);
            other.storeHeader(HeaderField::FizMod, kKp);
        } else if (theirs == QLatin1String("due")) {
            other.storeHeader(HeaderField::FizHat, today.addDays(5));
        } else if (theirs == QLatin1String("issue")) {
            other.storeHeader(HeaderField::Kelt, today.addDays(1));
        } else {
            SzamlaszamKeres n;
            n.ev = QString::number(today.year());
            n.szamla = k;
            szamlaszamKioszt(masik, n);
        }

        QStringList offered;
        test::answerKeptValues(offered, answer == QLatin1String("mine"));
        auto restore = qScopeGuard([] { setModalHandler({}); });
        p.clear();
        p.answer(answer == QLatin1String("no") ? Answer::No : Answer::Yes);
        const auto leave = [&] {
            if (field == QLatin1String("note")) {
                f->CmdB[9]->click();
                f->TxtMegj->setPlainText(myNote);
                f->CmdB[8]->click();
            } else if (field == QLatin1String("buyer")) {
                f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
                emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
            } else if (field == QLatin1String("due")) {
                f->CmdB[9]->click();
                f->TxtMegj->setPlainText(myNote);
                f->DTPFizHat->setDate(today.addDays(9));
            } else if (field == QLatin1String("line")) {
                f->CmdB[0]->click();
                f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
                f->TxtÁr->setText(QStringLiteral("10"));
                f->DTPFizHat->setDate(today.addDays(9));
            } else if (field == QLatin1String("mode")) {
                f->TxtNap->setText(QStringLiteral("3"));
                f->CmbFizmód->setCurrentIndex(f->CmbFizmód->findData(kUtalas));
            } else {
                f->DTPKelt->setDate(today.addDays(2));
                if (f->DTPKelt->hasFocus()) emit f->DTPKelt->editingFinished();
            }
        };
        leave();
        QCOMPARE(p.texts().value(0),
                 reloadKeepingEditsQuestion(QStringLiteral("%1 azonosítójú számla").arg(k)));
        QCOMPARE(offered, rows);
        if (answer == QLatin1String("no")) {
            // her note still typed and still being typed, nothing of it stored
            QCOMPARE(p.texts().size(), 1);
            QCOMPARE(stored("MEGJ").toString(), theirNote);
            QCOMPARE(f->TxtMegj->toPlainText(), myNote);
            QCOMPARE(f->editor().SzerkesztesiMod, 4);
            // "OK" again: refused again, and Yes now keeps hers
            p.clear();
            p.answer(Answer::Yes);
            test::answerKeptValues(offered, true);
            f->CmdB[8]->click();
            QCOMPARE(p.texts().size(), 1);
            QCOMPARE(offered, QStringList{QStringLiteral("A jegyzete / B jegyzete")});
        } else if (theirs == QLatin1String("number")) {
            QCOMPARE(p.texts().size(), 2);
            QVERIFY2(p.lastText().contains(QStringLiteral("kiállította")), qPrintable(p.lastText()));
        } else {
            QVERIFY2(p.texts().size() == 1, qPrintable(p.texts().join(QStringLiteral(" | "))));
        }

        // what is shown is what is stored, and only A's field became hers
        QCOMPARE(f->TxtMegj->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")),
                 field == QLatin1String("due") ? myNote : stored("MEGJ").toString());
        QCOMPARE(f->DTPFizHat->date(), stored("FIZHAT").toDate());
        QCOMPARE(f->DTPKelt->date(), stored("SZKELT").toDate());
        if (field == QLatin1String("note")) {
            QCOMPARE(stored("MEGJ").toString(), kept                              ? myNote
                                                : theirs == QLatin1String("note") ? theirNote
                                                                                  : QString());
            QCOMPARE(f->editor().SzerkesztesiMod, 1);
            if (theirs == QLatin1String("note")) QCOMPARE(stored("FIZMOD").toInt(), kKp);
        } else if (field == QLatin1String("buyer")) {
            QCOMPARE(stored("PARTNER").toInt(), 7);
            QCOMPARE(f->txtPartner->text(), QStringLiteral("Biztos Zrt."));
            QCOMPARE(stored("MEGJ").toString(), theirNote);
        } else if (field == QLatin1String("line")) {
            // her date stored; the new line still being typed, then stored by its "OK"
            QCOMPARE(stored("FIZHAT").toDate(), today.addDays(9));
            QCOMPARE(f->editor().SzerkesztesiMod, 2);
            QCOMPARE(f->TxtTétel->text(), QStringLiteral("Díjbeszedés"));
            QCOMPARE(f->TxtÁr->text(), QStringLiteral("10"));
            p.clear();
            f->CmdB[3]->click();
            QVERIFY2(p.texts().isEmpty(), qPrintable(p.texts().join(QStringLiteral(" | "))));
            QCOMPARE(val(QStringLiteral("SELECT MEGN FROM SZLASOR WHERE SZLA = ?"), {k}).toString(),
                     QStringLiteral("Díjbeszedés"));
        } else if (field == QLatin1String("mode")) {
            QCOMPARE(stored("FIZHAT").toDate(), today.addDays(5));
            QCOMPARE(stored("FIZMOD").toInt(), kUtalas);
            QCOMPARE(f->CmbFizmód->currentData().toInt(), kUtalas);
        } else if (field == QLatin1String("due")) {
            // her date stored; her note still being typed, unstored, then stored by its "OK"
            QCOMPARE(stored("FIZHAT").toDate(), today.addDays(9));
            QCOMPARE(f->editor().SzerkesztesiMod, 4);
            QVERIFY(stored("MEGJ").toString().isEmpty());
            p.clear();
            f->CmdB[8]->click();
            QVERIFY(p.texts().isEmpty());
            QCOMPARE(stored("MEGJ").toString(), myNote);
            QCOMPARE(f->editor().SzerkesztesiMod, 1);
        } else {
            // her issue date stored, and the due date moved from B's as leaving it moves it
            QCOMPARE(stored("SZKELT").toDate(), today.addDays(2));
            QCOMPARE(stored("FIZHAT").toDate(), dueBefore.addDays(1));
        }
        p.clear();
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
        w.release();
    }

    // A header field stored over a numbering another workstation gave the invoice meanwhile is
    // refused, never dropped unseen: the number is compared with the field as the editor showed it.
    void headerStoreOverANumberingIsRefused() {
        InvoiceEditor e(conn(), QStringLiteral("1"));
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        const auto note = [&] {
            return val(QStringLiteral("SELECT MEGJ FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString();
        };
        const QString before = note();
        db::Connection masik;
        masik.open(conn().connectionText());
        SzamlaszamKeres k;
        k.ev = QString::number(QDate::currentDate().year());
        k.szamla = e.SzamlaAzon;
        szamlaszamKioszt(masik, k);
        QVERIFY_THROWS_EXCEPTION(db::RowChanged, e.storeHeader(HeaderField::Megj, QStringLiteral("Más")));
        QCOMPARE(note(), before);
    }

    // Choosing the line kind "Egyedi tétel" proposes its defaults once (choosing it again keeps what
    // was typed); with no day kind chosen, typed days leave the due date as it is.
    void lineKindAndDayKind() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->show();
        f->CmdB[5]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        f->TxtVTSZ->setText(QStringLiteral("99"));
        f->TxtMenny->setText(QStringLiteral("5"));
        f->CmbÁFA->setCurrentIndex(-1);
        f->CmbME->setCurrentIndex(-1);
        emit f->CmbTételtípus->activated(0);
        QCOMPARE(f->TxtVTSZ->text(), QString());
        QCOMPARE(f->TxtMenny->text(), QStringLiteral("1"));
        QCOMPARE(f->CmbÁFA->currentData().toInt(), kAfa27);
        QCOMPARE(f->CmbME->currentData().toInt(), kDb);
        QVERIFY(!f->TxtCikkszám->isHidden());
        QVERIFY(f->CmdB[3]->isEnabled());
        f->TxtMenny->setText(QStringLiteral("7"));
        emit f->CmbTételtípus->activated(0);
        QCOMPARE(f->TxtMenny->text(), QStringLiteral("7"));
        const QDate due = f->DTPFizHat->date();
        f->CmbNap->setCurrentIndex(-1);
        f->TxtNap->setFocus();
        f->TxtNap->selectAll();
        QTest::keyClicks(f->TxtNap, QStringLiteral("12"));
        QCOMPARE(f->DTPFizHat->date(), due);
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
    }

    void windowEntryFieldsAndCollective() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        int handedInvoice = 0, handedCurrency = 0;
        WindowRegistry::registerForm(
            QStringLiteral("FrmGyujto"),
            [&] {
                handedInvoice = munkamenet().SzamlaErtek4;
                handedCurrency = munkamenet().SzamlaUgyfelAzon;
                auto* d = new QDialog;
                connect(d, &QDialog::accepted, d, [d, &handedInvoice] {
                    ex(QStringLiteral(
                           "INSERT INTO SZLASOR (AZON, SZLA, MEGN, ME, MENNY, AFA, AR, NERT, AERT, "
                           "BERT, TETELSZAM) VALUES (900, ?, 'Jutalék', ?, 1, ?, 100, 100, 27, 127, "
                           "?)"),
                       {handedInvoice, kDb, kAfa27, kHuf});
                    d->setProperty("done", true);
                });
                return d;
            },
            true);
        setModalHandler([](QDialog& d) { d.accept(); });
        auto restore = qScopeGuard([] {
            setModalHandler(nullptr);
            WindowRegistry::unregisterForm(QStringLiteral("FrmGyujto"));
        });
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->show();
        f->CmdB[5]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
        emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
        // continuous fulfilment: the fulfilment date follows the due date
        f->chkFolyamatos->click();
        QCOMPARE(f->DTPTelj->date(), f->DTPFizHat->date());
        f->TxtNap->setFocus();
        f->TxtNap->selectAll();
        QTest::keyClicks(f->TxtNap, QStringLiteral("1-0,"));
        QCOMPARE(f->TxtNap->text(), QStringLiteral("10"));
        QCOMPARE(f->DTPFizHat->date(), f->DTPKelt->date().addDays(10));
        QCOMPARE(f->DTPTelj->date(), f->DTPFizHat->date());
        QCOMPARE(
            val(QStringLiteral("SELECT SZTELJ FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon}).toDate(),
            f->DTPKelt->date().addDays(10));
        // a payment mode without bank account: due on the issue date; back to the transfer
        f->CmbFizmód->setCurrentIndex(f->CmbFizmód->findData(kKp));
        QCOMPARE(f->TxtNap->text(), QStringLiteral("0"));
        QCOMPARE(f->DTPFizHat->date(), f->DTPKelt->date());
        QCOMPARE(
            val(QStringLiteral("SELECT FIZMOD FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon}).toInt(),
            kKp);
        f->CmbFizmód->setCurrentIndex(f->CmbFizmód->findData(kUtalas));
        // the line's number fields: a point becomes a comma, a minus only in the price
        f->CmdB[0]->click();
        f->TxtÁr->setFocus();
        f->TxtÁr->clear();
        QTest::keyClicks(f->TxtÁr, QStringLiteral("10.5.-"));
        QCOMPARE(f->TxtÁr->text(), QStringLiteral("-10,5"));
        f->TxtMenny->setFocus();
        f->TxtMenny->clear();
        QTest::keyClicks(f->TxtMenny, QStringLiteral("-3"));
        QCOMPARE(f->TxtMenny->text(), QStringLiteral("3"));
        f->CmdB[4]->click();
        // "Gyűjtő": the picker gets the invoice and its currency, the editor shows its line
        QVERIFY(f->CmdB[11]->isEnabled());
        f->CmdB[11]->click();
        QCOMPARE(handedInvoice, f->editor().SzamlaAzon);
        QCOMPARE(handedCurrency, kHuf);
        QCOMPARE(f->FGSped->rows(), 2);
        QCOMPARE(f->TxtBért->text(), QStringLiteral("127 HUF"));
        QCOMPARE(val(QStringLiteral("SELECT KOVETEL FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon})
                     .toDouble(),
                 127.0);
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
        w.release();
    }

    // A new office's road: "&Számlázás" from the main menu, a new invoice to the insurer with one
    // line, "Nyomtat." through the report window to a PDF: the stored invoice numbered
    // SZ/<year>/00001, its print with seller, buyer, line, VAT summary and total, the editor back in
    // mode 0 with the number shown.
    void officeRoad() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("59"), QStringLiteral("280001"), QStringLiteral("280002"),
                    QStringLiteral("280003")});
        auto dropMain = qScopeGuard([] {
            delete FoAblak::instance();
            for (QWidget* t : QApplication::topLevelWidgets()) t->close();
            QApplication::processEvents();
        });
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        QAction* entry = main.entry(QStringLiteral("szamlazas"));
        QVERIFY(entry);
        entry->trigger();
        auto* f = qobject_cast<FrmInvoice*>(main.openWindow(FrmInvoice::formName()));
        QVERIFY(f);
        QCOMPARE(test::clippedTextsWhenShown(f), QStringList());
        f->CmdB[5]->click();
        f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
        emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
        f->CmdB[0]->click();
        f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
        f->TxtMenny->setText(QStringLiteral("3"));
        f->TxtÁr->setText(QStringLiteral("10,5"));
        f->CmdB[3]->click();
        QCOMPARE(f->TxtBért->text(), QStringLiteral("42 HUF"));
        QVERIFY(f->CmdB[7]->isEnabled());
        QVERIFY(!f->DTPTelj->isReadOnly());
        f->CmdB[7]->click();
        QVERIFY2(!f->isEnabled(), qPrintable(p.texts().join('|')));
        reports::Nyomtat* report = nullptr;
        for (QWidget* t : QApplication::allWidgets())
            if (auto* n = qobject_cast<reports::Nyomtat*>(t); n && n->isVisible()) report = n;
        QVERIFY(report);
        QTemporaryDir dir;
        report->printer()->setOutputFileName(dir.filePath(QStringLiteral("road.pdf")));
        QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString number = QStringLiteral("SZ/%1/00001").arg(QDate::currentDate().year());
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon})
                     .toString(),
                 number);
        QVERIFY(f->isEnabled());
        QCOMPARE(f->editor().SzerkesztesiMod, 0);
        // the report window closed itself with its frame: the invoice window is in front again
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            QVERIFY2(!sub->isVisible() || sub->widget() == f, qPrintable(sub->windowTitle()));
        for (QWidget* t : QApplication::topLevelWidgets())
            QVERIFY2(!t->isVisible() || !qobject_cast<reports::Nyomtat*>(t), qPrintable(t->windowTitle()));
        const QString text = test::readPdf(dir.filePath(QStringLiteral("road.pdf"))).all();
        for (const QString& s : {number, QStringLiteral("Alkusz Kft."), QStringLiteral("Biztos Zrt."),
                                 QStringLiteral("Díjbeszedés"), QStringLiteral("ÁFA összesítő"),
                                 QStringLiteral("27%"), QStringLiteral("42")})
            QVERIFY2(text.contains(s), qPrintable(s));
        // the numbered invoice's dates cannot be stored: their fields take no typing, and leaving
        // them stores nothing (the invoice's version stays) and asks nothing
        const auto version = [&] {
            return val(QStringLiteral("SELECT %1 FROM SZLA WHERE AZON = ?").arg(db::rowVersionColumn()),
                       {f->editor().SzamlaAzon})
                .toLongLong();
        };
        const qint64 printedVersion = version();
        const qsizetype asked = p.requests().size();
        for (QDateEdit* d : {f->DTPKelt, f->DTPTelj, f->DTPFizHat}) {
            QVERIFY2(d->isReadOnly(), qPrintable(d->objectName()));
            const QDate shown = d->date();
            d->setFocus();
            d->selectAll();
            QTest::keyClicks(d, QStringLiteral("2031.01.02."));
            QCOMPARE(d->date(), shown);
            emit d->editingFinished();  // as the focus leaves it
        }
        QCOMPARE(version(), printedVersion);
        QCOMPARE(p.requests().size(), asked);
        // closing a numbered invoice deletes nothing
        QVERIFY(f->close());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA")).toInt(), 1);
    }

    // An invoice and its credit note as a clerk prints them from the window through the report
    // window, read back from their PDF files: the invoice is headed "SZÁMLA", the credit note
    // "JÓVÁÍRÓ SZÁMLA" with the number of the invoice it credits; each words its own total with its
    // currency.
    void creditNoteThroughTheWindow() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("59"), QStringLiteral("280001"), QStringLiteral("280002"),
                    QStringLiteral("280003")});
        auto dropMain = qScopeGuard([] {
            delete FoAblak::instance();
            for (QWidget* t : QApplication::topLevelWidgets()) t->close();
            QApplication::processEvents();
        });
        FoAblak& main = FoAblak::peldany();
        main.resize(1280, 800);
        main.show();
        QVERIFY(test::waitExposed(&main));
        main.entry(QStringLiteral("szamlazas"))->trigger();
        auto* f = qobject_cast<FrmInvoice*>(main.openWindow(FrmInvoice::formName()));
        QVERIFY(f);
        QTemporaryDir dir;
        // "Nyomtat." and the report window's print button, into a PDF file read back
        const auto print = [&](const QString& name) {
            QTest::mouseClick(f->CmdB[7], Qt::LeftButton);
            reports::Nyomtat* report = nullptr;
            for (QWidget* t : QApplication::allWidgets())
                if (auto* n = qobject_cast<reports::Nyomtat*>(t); n && n->isVisible()) report = n;
            if (!report) return QStringLiteral("no report window: ") + p.texts().join('|');
            report->printer()->setOutputFileName(dir.filePath(name));
            QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return test::readPdf(dir.filePath(name)).all();
        };
        QTest::mouseClick(f->CmdB[5], Qt::LeftButton);
        f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
        emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
        QTest::mouseClick(f->CmdB[0], Qt::LeftButton);
        f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
        f->TxtMenny->setText(QStringLiteral("3"));
        f->TxtÁr->setText(QStringLiteral("10,5"));
        QTest::mouseClick(f->CmdB[3], Qt::LeftButton);
        const QString year = QString::number(QDate::currentDate().year());
        const QString invoice = print(QStringLiteral("invoice.pdf"));
        QVERIFY2(invoice.contains(QStringLiteral("SZÁMLA")), qPrintable(invoice));
        QVERIFY(!invoice.contains(QStringLiteral("JÓVÁÍRÓ")));
        QVERIFY(!invoice.contains(QStringLiteral("Stornózott számla")));
        QVERIFY2(invoice.contains(QStringLiteral("azaz, Negyvenkettő 0/100 forint")), qPrintable(invoice));

        QVERIFY(f->CmdB[6]->isEnabled());
        QTest::mouseClick(f->CmdB[6], Qt::LeftButton);  // "Jóváírás"
        QCOMPARE(f->editor().SzerkesztesiMod, 3);
        const QString credit = print(QStringLiteral("credit.pdf"));
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon})
                     .toString(),
                 QStringLiteral("ST/%1/00001").arg(year));
        for (const QString& s : {QStringLiteral("JÓVÁÍRÓ SZÁMLA"), QStringLiteral("ST/%1/00001").arg(year),
                                 QStringLiteral("Stornózott számla: SZ/%1/00001").arg(year),
                                 QStringLiteral("azaz, Mínusz Negyvenkettő 0/100 forint")})
            QVERIFY2(credit.contains(s), qPrintable(s + QStringLiteral(" in ") + credit));
    }

    // The PDF file of a first print not chosen: the invoice keeps the number it drew, and the user
    // is told; its later print draws no second number and says nothing more.
    void cancelledPrintKeepsTheNumberAndSaysSo() {
        test::ScriptedPrompter p;
        InvoiceEditor e(conn(), kGepA);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        e.chooseBuyer(7);
        e.storeHeader(HeaderField::FizMod, kUtalas);
        e.UjTetel = true;
        QVERIFY(e.storeLine(line("Díj", "1", "100"), 0, kHuf, QStringLiteral("1")).ok());
        QVERIFY(e.preparePrint(QDate::currentDate(), true, 0, true, kHuf, "1", {}, false, false).ok());
        e.printHandOver.writeTo(munkamenet());
        QPrinter printer;
        QVERIFY(!printRequested(e, printer, [](const QString&) { return false; }));
        const QString number = QStringLiteral("SZ/%1/00001").arg(QDate::currentDate().year());
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString(),
                 number);
        QCOMPARE(p.texts(), QStringList{reports::unprintedNumberText(number)});
        QVERIFY(p.texts().first().contains(number));
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath(QStringLiteral("later.pdf")));
        QVERIFY(printRequested(e, printer, [](const QString&) { return true; }));
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {e.SzamlaAzon}).toString(),
                 number);
        QCOMPARE(p.texts().size(), 1);
        e.afterPrint();
        QVERIFY(!e.datesStored());
    }

    // The legal-note boxes of the invoice: a sentence the note already holds is not put in front again;
    // clearing removes every copy that ends a line; in mode 0 the boxes change nothing.
    void noteSentenceBoxes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("expected");
        const QString afa = megjegyzesMondat(MegjegyzesMondat::AfaTovabb);
        QTest::newRow("empty note") << 1 << QString() << true << afa + "\n";
        QTest::newRow("in front of the note")
            << 1 << QStringLiteral("Köszönjük.") << true << afa + QStringLiteral("\nKöszönjük.");
        QTest::newRow("already in front")
            << 1 << afa + QStringLiteral("\nKöszönjük.") << true << afa + QStringLiteral("\nKöszönjük.");
        QTest::newRow("already inside")
            << 1 << QStringLiteral("Köszönjük. ") + afa << true << QStringLiteral("Köszönjük. ") + afa;
        QTest::newRow("other letter case") << 1 << afa.toUpper() << true << afa + "\n" + afa.toUpper();
        QTest::newRow("cleared") << 4 << afa + "\nA\n" + afa + "\n" << false << QStringLiteral("A\n");
    }
    void noteSentenceBoxes() {
        QFETCH(int, mode);
        QFETCH(QString, note);
        QFETCH(bool, ticked);
        QFETCH(QString, expected);
        InvoiceEditor e(conn(), kGepA);
        e.SzerkesztesiMod = mode;
        QCOMPARE(e.tickNoteSentence(note, MegjegyzesMondat::AfaTovabb, ticked),
                 std::optional<QString>(expected));
        e.SzerkesztesiMod = 0;
        QCOMPARE(e.tickNoteSentence(note, MegjegyzesMondat::AfaTovabb, ticked), std::optional<QString>());
        // the window's box takes the same road
        if (mode != 1 || !ticked) return;
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->CmdB[5]->click();
        f->TxtMegj->setPlainText(note);
        f->chkAFAtovabb->setChecked(false);
        f->chkAFAtovabb->click();
        QCOMPARE(f->TxtMegj->toPlainText(), expected);
        QCOMPARE(
            val(QStringLiteral("SELECT MEGJ FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon}).toString(),
            QString(expected).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
        w.release();
    }

    // "Nyomtat." with the report window closed unprinted: the editor is read-only again (mode 0), the
    // invoice keeps no number and stays as it was stored.
    void printClosedUnprinted() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001"), QStringLiteral("280002"), QStringLiteral("280003")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        f->CmdB[5]->click();
        f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
        emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
        f->CmdB[0]->click();
        f->TxtTétel->setText(QStringLiteral("Díjbeszedés"));
        f->TxtMenny->setText(QStringLiteral("3"));
        f->TxtÁr->setText(QStringLiteral("10,5"));
        f->CmdB[3]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        f->CmdB[7]->click();
        QVERIFY2(!f->isEnabled(), qPrintable(p.texts().join('|')));
        reports::Nyomtat* report = nullptr;
        for (QWidget* t : QApplication::allWidgets())
            if (auto* n = qobject_cast<reports::Nyomtat*>(t); n && n->isVisible()) report = n;
        QVERIFY(report);
        report->close();
        QCoreApplication::processEvents();
        QVERIFY(f->isEnabled());
        QCOMPARE(f->editor().SzerkesztesiMod, 0);
        QVERIFY(!f->CmdB[0]->isEnabled());
        QCOMPARE(val(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {f->editor().SzamlaAzon})
                     .toString(),
                 QString());
        // without the window's road: the same rule
        InvoiceEditor e(conn(), kGepB);
        QVERIFY(e.newInvoice(QDate::currentDate()).ok());
        e.chooseBuyer(7);
        e.UjTetel = true;
        QVERIFY(e.storeLine(line("Díj", "1", "100"), 0, kHuf, QStringLiteral("1")).ok());
        QVERIFY(e.preparePrint(QDate::currentDate(), true, 0, true, kHuf, "1", {}, false, false).ok());
        e.afterPrint();
        QCOMPARE(e.SzerkesztesiMod, 0);
        QVERIFY(f->close());
        w.release();
    }

    void windowFromTheMenu() {
        test::ScriptedPrompter p;
        holdRights({QStringLiteral("280001"), QStringLiteral("280002"), QStringLiteral("280003")});
        std::unique_ptr<QWidget> w(WindowRegistry::create(FrmInvoice::formName()));
        auto* f = qobject_cast<FrmInvoice*>(w.get());
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Számlázás"));
        QCOMPARE(f->editor().SzerkesztesiMod, 0);
        QVERIFY(f->CmdB[5]->isEnabled());
        QVERIFY(!f->CmdB[6]->isEnabled());
        f->CmdB[5]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        QVERIFY(!f->CmdB[7]->isEnabled());  // no line yet
        f->CmbTípus->setCurrentIndex(0);
        f->cmbPartner->setCurrentIndex(f->cmbPartner->findData(7));
        emit f->cmbPartner->activated(f->cmbPartner->currentIndex());
        QCOMPARE(f->DTPFizHat->date(), f->DTPKelt->date().addDays(8));
        f->CmdB[0]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 2);
        // F2 in the article box: the article master as a picker hands its article back
        Article a;
        a.megn = QStringLiteral("Díjbeszedés");
        a.szj = QStringLiteral("9971");
        a.afa = kAfa27;
        a.me = kDb;
        a.ar = QStringLiteral("10,5");
        int stored = 0;
        QVERIFY(saveArticle(conn(), {a, -1}, stored).ok());
        f->cikkValaszt();
        FrmCikkSzolg* picker = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<FrmCikkSzolg*>(t)) picker = c;
        QVERIFY(picker);
        QVERIFY(picker->CmdB[9]->isVisible());
        picker->CmdB[9]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f->TxtTétel->text(), QStringLiteral("Díjbeszedés"));
        QCOMPARE(f->TxtCikkszám->text(), QString::number(stored));
        f->TxtMenny->setText(QStringLiteral("3"));
        f->CmdB[3]->click();
        QCOMPARE(f->editor().SzerkesztesiMod, 1);
        QCOMPARE(f->TxtBért->text(), QStringLiteral("42 HUF"));
        QCOMPARE(val(QStringLiteral("SELECT FIZMOD FROM SZLA")).toInt(), kUtalas);
        QCOMPARE(val(QStringLiteral("SELECT CIKKSZ FROM SZLASOR")).toInt(), stored);
        QVERIFY(f->CmdB[7]->isEnabled());
        // a legal sentence ticked goes in front of the stored note
        f->chkAFAtovabb->click();
        QVERIFY(val(QStringLiteral("SELECT MEGJ FROM SZLA"))
                    .toString()
                    .startsWith(QStringLiteral("ÁFA fizetésre a megrendelő kötelezett!\r\n")));
        f->show();
        QVERIFY(f->width() >= f->minimumSizeHint().width() && f->height() >= f->minimumSizeHint().height());
        p.answer(kelvora::Answer::Yes);  // closing deletes the unfinished invoice: asked first
        QVERIFY(f->close());
        QCOMPARE(val(QStringLiteral("SELECT COUNT(*) FROM SZLA")).toInt(), 0);
        w.release();
    }
};

QTEST_MAIN(TestInvoiceEditor)
#include "tst_invoiceeditor.moc"
