// Settling an invoice of premium notices line by line, and passing collected premiums on to a main insurer or
// back to a client: the kept commission, one transfer recorded with its stamps and ledger rows, the refusals,
// a failure half-way, two workstations at once, and the window opened from the main menu.
#include "../bankfixture.h"
#include "common/rules/changedrecord.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/modal.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/windowregistry.h"
#include "db/claim.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "fieldtablecheck.h"
#include "layoutcheck.h"
#include "payments/bank/bankrights.h"
#include "payments/bank/bankwindow.h"
#include "payments/bank/statementpanel.h"
#include "payments/bank/statements.h"
#include "payments/paymentsregistration.h"
#include "payments/settlement/collectiveitems.h"
#include "payments/settlement/forwarding.h"
#include "payments/settlement/invoicesettlement.h"
#include "payments/settlement/invoicewindowfields.h"
#include "payments/settlement/invoicewindows.h"
#include "payments/settlement/refunditem.h"
#include "payments/settlement/refundwindow.h"
#include "payments/settlement/refundwindowfields.h"
#include "payments/settlement/transferwindow.h"
#include "payments/settlement/transferwindowfields.h"
#include "scriptedprompter.h"
#include "shell/mainwindow.h"
#include "shell/registration.h"
#include "together.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::payments;
using test::count;
using test::ex;
using test::one;

namespace {

const QDate kStart(2020, 1, 1);

// Main insurer "ALL" (insurer 10), mode 5 with first-year rate 12.5 and maintenance rate 5,
// client 50; contract 100 (kept commission) and 200 (no kept commission); contract 300 a fleet
// with lines 31 and 32.
void basics() {
    ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES (1, 'ALL', "
       "'Allianz', 0)");
    ex("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) VALUES (2, 'GEN', "
       "'Generali', 0)");
    ex("INSERT INTO biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (10, 'Allianz Hungária', 'ALL')");
    ex("INSERT INTO modozat (ModKod, ModNeve, MODJUTKPRI, MODFENPRI) VALUES (5, 'GFB', 12.5, 5)");
    ex("INSERT INTO ugyfel (UGKOD, UGNEV, torolt) VALUES (50, 'Kiss Anna', 0)");
    const auto contract = [](int serial, const char* policy, const QVariant& kind) {
        ex("INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, SZERZODO, KEZDET, EDIJ, "
           "UZKOTO1, "
           "Sz_szJutTipus) VALUES (?, ?, 5, 10, 50, ?, 120000, 77, ?)",
           {serial, QString::fromUtf8(policy), kStart, kind});
    };
    contract(100, "K-100", 1);
    contract(200, "K-200", 0);
    contract(300, "F-300", 1);
    ex("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam) VALUES (31, 300, 1, 'F-300/1')");
    ex("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, b_ktvszam) VALUES (32, 300, 2, 'F-300/2')");
}

int notice_ = 0;
// A settled payment of `amount` on a notice of the contract starting `days` after its start.
qint64 payment(int contract, double amount, int days, const QVariant& fleetLine = QVariant()) {
    const int de = ++notice_;
    ex("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_B_SZERZID, DE_KEZD, DE_VEG) VALUES (?, ?, ?, ?, ?)",
       {de, contract, fleetLine.isValid() ? fleetLine : QVariant(QMetaType::fromType<int>()),
        kStart.addDays(days), kStart.addDays(days + 90)});
    ex("INSERT INTO d_befizetesek (SzerzID, DE_ID, BefizOsszeg) VALUES (?, ?, ?)", {contract, de, amount});
    return one("SELECT MAX(ID) FROM d_befizetesek").toLongLong();
}

TransferRequest request(TransferPartner kind, const QVector<ForwardedPayment>& rows) {
    TransferRequest r;
    r.kind = kind;
    r.partnerCode = kind == TransferPartner::Insurer ? QStringLiteral("ALL") : QString();
    r.date = QDate(2021, 3, 4);
    r.identifier = QStringLiteral("11700000-1/7");
    r.payments = rows;
    r.user = 7;
    return r;
}

QVector<ForwardedPayment> insurerRows() {
    return unprocessedPayments(test::fo(), TransferPartner::Insurer, QStringLiteral("ALL"));
}

// Invoice 900 of premium notices: line 901 of 10 000 (contract 100, 4 000 already paid) and line
// 902 of 5 000 (contract 200) pointed at by two notices, the later one first.
void invoice() {
    ex("INSERT INTO SZLA (AZON, PARTNER) VALUES (900, 0)");
    ex("INSERT INTO SZLASOR (AZON, SZLA, BERT, SZERZID) VALUES (901, 900, 10000, 100)");
    ex("INSERT INTO SZLASOR (AZON, SZLA, BERT, SZERZID) VALUES (902, 900, 5000, 200)");
    const auto notice = [](int de, int line, int contract, int days) {
        ex("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_SZLA, DE_KEZD, DE_VEG) VALUES (?, ?, ?, ?, ?)",
           {de, contract, line, kStart.addDays(days), kStart.addDays(days + 90)});
    };
    notice(501, 901, 100, 10);
    notice(503, 902, 200, 200);
    notice(502, 902, 200, 100);
    ex("INSERT INTO d_befizetesek (SzerzID, DE_ID, BefizOsszeg, BefizDatum, utalasid, feldolgozva) "
       "VALUES (100, 501, 4000, ?, 0, ?)",
       {QDate(2021, 1, 5), QDateTime(QDate(2021, 1, 6), QTime(8, 0))});
}

// Invoices 700 and 701 of partner 10 and four commission items of contract 100: item 1 of 50 000
// already invoiced for 30 000, item 2 of 10 000 with a linked item of -4 000, item 4 invoiced whole.
void collectiveFixture() {
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (1, '3', 'HUF', 'Forint', 0)");
    ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (27, '1', '27', 'ÁFA 27%', 27)");
    ex("INSERT INTO SZLA (AZON, PARTNER) VALUES (700, 10)");
    ex("INSERT INTO SZLA (AZON, PARTNER) VALUES (701, 10)");
    const auto item = [](int id, double commission, const QVariant& linked) {
        ex("INSERT INTO d_szerz_szlak (id, szerzid, szlaszam, osszeg, valuta, jvaluta, jutosszeg, "
           "kszlaid, "
           "idoszaktol) VALUES (?, 100, 'SZ-1', 100000, 1, 1, ?, ?, ?)",
           {id, commission, linked, kStart.addDays(id)});
    };
    item(1, 50000, 0);
    item(2, 10000, 0);
    item(3, -4000, 2);
    item(4, 7000, 0);
    ex("INSERT INTO SZLASOR (AZON, SZLA, BERT, SZERZ_SZLA) VALUES (1, 999, 30000, 1)");
    ex("INSERT INTO SZLASOR (AZON, SZLA, BERT, SZERZ_SZLA) VALUES (2, 999, 7000, 4)");
}

SettlementBooking booking(bool all, double amount, double expected) {
    SettlementBooking b;
    b.invoice = 900;
    b.all = all;
    b.line = 901;
    b.amount = amount;
    b.date = QDate(2021, 2, 1);
    b.document = QStringLiteral("B-77");
    b.expectedTotal = expected;
    return b;
}

// Refund item T-1 of the statement under legal title 32 (kind 1, chosen), valued on 2 March 2021,
// by user 7.
RefundItem forwardingRefund(qint64 statement) {
    RefundItem r;
    r.item.statement = statement;
    r.item.itemNumber = QStringLiteral("T-1");
    r.item.user = 7;
    r.item.valueDate = QDate(2021, 3, 2);
    r.item.legalTitle = 32;
    r.titleKind = 1;
    r.titleChosen = true;
    return r;
}

}  // namespace

class TestSettlement : public QObject {
    Q_OBJECT
    QTemporaryDir settings_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        qputenv("KELVORA_SETTINGS", (settings_.path() + QStringLiteral("/Kelvora.conf")).toUtf8());
        test::freshDataFolder();
        programRegisztracio();
        setModalHandler([](QDialog& d) { d.accept(); });
    }
    void init() {
        test::freshBankSession();
        notice_ = 0;
        basics();
    }
    void cleanup() { delete FoAblak::instance(); }

    // The kept commission by the period's start and the contract's settlement kind.
    void commission_data() {
        QTest::addColumn<int>("contract");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("commission");
        QTest::addColumn<int>("kind");
        QTest::newRow("first year") << 100 << 10000.0 << 100 << 12.5 << 1250.0 << 1;
        QTest::newRow("400 days: maintenance") << 100 << 10000.0 << 400 << 5.0 << 500.0 << 2;
        QTest::newRow("exactly 365: maintenance") << 100 << 10000.0 << 365 << 5.0 << 500.0 << 2;
        QTest::newRow("364: first year") << 100 << 10000.0 << 364 << 12.5 << 1250.0 << 1;
        QTest::newRow("half rounds up") << 100 << 9876.0 << 10 << 12.5 << 1235.0 << 1;
        QTest::newRow("not kept") << 200 << 10000.0 << 10 << 12.5 << 0.0 << 1;
    }
    void commission() {
        QFETCH(int, contract);
        QFETCH(double, amount);
        QFETCH(int, days);
        QFETCH(double, rate);
        QFETCH(double, commission);
        QFETCH(int, kind);
        payment(contract, amount, days);
        const QVector<ForwardedPayment> rows = insurerRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].rate, rate);
        QCOMPARE(rows[0].commission, commission);
        QCOMPARE(rows[0].toPass(), amount - commission);
        QCOMPARE(rows[0].commissionKind, kind);
        QCOMPARE(withheldCommission(1234.5 * 100 / 12.5, 12.5), 1235.0);
        QCOMPARE(withheldCommission(-9876, 12.5), -1235.0);
    }

    // An insurer's transfer: stamps, one ledger row per kept commission, fleet lines on their own
    // policy number, a notice of the whole fleet contract on the contract's; the next transfer
    // gets the next number; the stamped payments are listed no more.
    void insurerTransfer() {
        const qint64 plain = payment(100, 10000, 100);
        const qint64 notKept = payment(200, 8000, 100);
        const qint64 line = payment(300, 6000, 400, 32);
        const qint64 whole = payment(300, 4000, 10);
        const TransferOutcome out =
            recordTransfer(test::fo(), request(TransferPartner::Insurer, insurerRows()));
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(out.transfer, 1);
        QCOMPARE(out.payments, 4);
        QCOMPARE(out.commissionRows, 3);
        QCOMPARE(count("d_befizetesek",
                       "utalasid = 1 AND utalaspartner = 'ALL' AND UtalasAzon = '11700000-1/7' AND "
                       "feldolgozva IS NOT NULL AND UtalasDatum = ?",
                       {QDate(2021, 3, 4)}),
                 4);
        QCOMPARE(count("jutprinc", "SzlasorID = ?", {notKept}), 0);
        const auto ledger = [](qint64 id) {
            const db::ResultSet rs = test::fo().query(
                QStringLiteral(
                    "SELECT KTVSZAM, B_KtvSzam, FlottaID, OSSZEG, SZAZALEK, JUTALAP, JUTTIPUS, JutOka, "
                    "MODKOD, EVESDIJ, KOTOTTE, BIZTOSITO, ROGZUI, \"SzerződésSorszáma\", KIFIZETVE, "
                    "KIFIZDAT, TERHKEZD FROM jutprinc WHERE SzlasorID = ?"),
                {id});
            return rs.recordCount() == 1 ? rs.rows().first() : QVector<QVariant>();
        };
        QVector<QVariant> r = ledger(plain);
        QCOMPARE(r.size(), 17);
        QCOMPARE(r[0].toString(), QStringLiteral("K-100"));
        QCOMPARE(r[1].toString(), QString());
        QVERIFY(r[2].isNull());
        QCOMPARE(r[3].toDouble(), 1250.0);
        QCOMPARE(r[4].toDouble(), 12.5);
        QCOMPARE(r[5].toDouble(), 10000.0);
        QCOMPARE(r[6].toInt(), 1);
        QCOMPARE(r[7].toInt(), 9100);
        QCOMPARE(r[8].toInt(), 5);
        QCOMPARE(r[9].toDouble(), 120000.0);
        QCOMPARE(r[10].toInt(), 77);
        QCOMPARE(r[11].toInt(), 10);
        QCOMPARE(r[12].toInt(), 7);
        QCOMPARE(r[13].toInt(), 100);
        QCOMPARE(r[14].toInt(), 0);
        QVERIFY(r[15].isNull());
        QCOMPARE(r[16].toDate(), kStart.addDays(100));
        r = ledger(line);
        QCOMPARE(r.size(), 17);
        QCOMPARE(r[0].toString(), QStringLiteral("F-300/2"));
        QCOMPARE(r[1].toString(), QStringLiteral("F-300/2"));
        QCOMPARE(r[2].toInt(), 32);
        QCOMPARE(r[3].toDouble(), 300.0);
        QCOMPARE(r[6].toInt(), 2);
        r = ledger(whole);
        QCOMPARE(r.size(), 17);
        QCOMPARE(r[0].toString(), QStringLiteral("F-300"));
        QVERIFY(r[2].isNull());
        QCOMPARE(r[3].toDouble(), 500.0);

        QVERIFY(insurerRows().isEmpty());
        payment(100, 1000, 10);
        QCOMPARE(recordTransfer(test::fo(), request(TransferPartner::Insurer, insurerRows())).transfer, 2);
        // The transfer list names the payments of its transfer.
        const db::ResultSet list = db::Procedures::call(test::fo(), QStringLiteral("D_Dijutalas_lista"), {1});
        QCOMPARE(list.recordCount(), 4);
        QCOMPARE(list.at(0, 0).toString(), QStringLiteral("Allianz"));
        QCOMPARE(list.at(0, 2).toString(), QStringLiteral("Kiss Anna"));
    }

    // A client's transfer passes everything on whole and books no commission; deselected rows stay.
    void clientTransfer() {
        payment(100, 10000, 100);
        const qint64 kept = payment(200, 3000, 100);
        QVector<ForwardedPayment> rows = unprocessedPayments(test::fo(), TransferPartner::Client, 50);
        QCOMPARE(rows.size(), 2);
        rows[1].selected = false;
        const TransferRequest rq = request(TransferPartner::Client, rows);
        QCOMPARE(transferTotal(rq), 10000.0);
        const TransferOutcome out = recordTransfer(test::fo(), rq);
        QVERIFY(bool(out));
        QCOMPARE(count("jutprinc"), 0);
        QCOMPARE(count("d_befizetesek", "utalasid = 1 AND utalaspartner = ''"), 1);
        QCOMPARE(count("d_befizetesek", "ID = ? AND feldolgozva IS NULL", {kept}), 1);
    }

    // Refusals store nothing.
    void refusals() {
        payment(100, 10000, 100);
        const QVector<ForwardedPayment> rows = insurerRows();
        TransferRequest rq = request(TransferPartner::Insurer, rows);
        rq.date = QVariant();
        QCOMPARE(recordTransfer(test::fo(), rq).refusal, transferDateMissingText());
        rq = request(TransferPartner::Insurer, rows);
        rq.identifier = QStringLiteral("  ");
        QCOMPARE(recordTransfer(test::fo(), rq).refusal, transferIdentifierMissingText());
        rq = request(TransferPartner::Insurer, rows);
        rq.payments[0].selected = false;
        QCOMPARE(recordTransfer(test::fo(), rq).refusal, transferAmountText());
        QCOMPARE(count("d_befizetesek", "feldolgozva IS NOT NULL"), 0);
        QCOMPARE(count("jutprinc"), 0);
    }

    // A failure while the ledger rows are written leaves no payment stamped.
    void faultHalfWay() {
        payment(100, 10000, 100);
        test::fo().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QStringLiteral("INSERT")) &&
                sql.contains(QStringLiteral("jutprinc"), Qt::CaseInsensitive))
                throw db::DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, recordTransfer(test::fo(), request(TransferPartner::Insurer, insurerRows())));
        test::fo().setStatementObserver({});
        QCOMPARE(count("d_befizetesek", "feldolgozva IS NOT NULL OR utalasid IS NOT NULL"), 0);
        QCOMPARE(count("jutprinc"), 0);
    }

    // Two workstations forward the same payments at once: each is forwarded once, the other is told.
    void twoWorkstations() {
        payment(100, 10000, 100);
        payment(100, 5000, 100);
        const QVector<ForwardedPayment> rows = insurerRows();
        const QString text = test::lastConnectionText();
        auto workstation = [&] {
            return [&] {
                db::Connection c;
                c.open(text);
                recordTransfer(c, request(TransferPartner::Insurer, rows));
            };
        };
        const QStringList failures = test::runTogether({workstation(), workstation()});
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(count("d_befizetesek", "utalasid = 1"), 2);
        QCOMPARE(count("d_befizetesek", "utalasid = 2"), 0);
        QCOMPARE(count("jutprinc"), 2);
    }

    // The lines with what was paid; settling all pays each line off once, a several-notice line on
    // its earliest notice, and marks the invoice paid; the forwarding then lists the new payments.
    void settleAll() {
        invoice();
        const QVector<SettlementLine> lines = settlementLines(test::fo(), 900);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].paid.toDouble(), 4000.0);
        QCOMPARE(lines[1].paid.isNull(), true);
        QCOMPARE(lines[1].notice, qint64(502));
        QCOMPARE(stillToPay(lines), 11000.0);
        const SettlementOutcome out = bookSettlement(test::fo(), booking(true, 11000, 11000));
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(out.rows, 2);
        QVERIFY(out.settled);
        QCOMPARE(count("d_befizetesek",
                       "DE_ID = 501 AND BefizOsszeg = 6000 AND BEFBIZ = 'B-77' AND SzlaAzon = 900 "
                       "AND Szlasor_azon = 901 AND UgKod = 50 AND Elutalva = 1 AND Hitel = 1"),
                 1);
        QCOMPARE(count("d_befizetesek", "DE_ID = 502 AND BefizOsszeg = 5000"), 1);
        QCOMPARE(count("d_befizetesek", "DE_ID = 503"), 0);
        QCOMPARE(one("SELECT kiegy FROM SZLA WHERE AZON = 900").toDate(), QDate(2021, 2, 1));
        QCOMPARE(stillToPay(settlementLines(test::fo(), 900)), 0.0);
        // Settling again finds nothing outstanding and writes nothing.
        QCOMPARE(bookSettlement(test::fo(), booking(true, 0, 0)).rows, 0);
        QCOMPARE(insurerRows().size(), 2);
    }

    // One line: the exact amount without a question and no settlement date; another amount only
    // when confirmed; a stale list or missing values write nothing.
    void settleOneLine() {
        invoice();
        int asked = 0;
        const auto no = [&] {
            ++asked;
            return false;
        };
        SettlementOutcome out = bookSettlement(test::fo(), booking(false, 6000, 11000), no);
        QVERIFY(bool(out));
        QCOMPARE(asked, 0);
        QVERIFY(!out.settled);
        QCOMPARE(stillToPay(settlementLines(test::fo(), 900)), 5000.0);
        QCOMPARE(bookSettlement(test::fo(), booking(false, 5000, 11000), no).refusal,
                 settlementChangedText());
        QCOMPARE(bookSettlement(test::fo(), booking(false, 5000, 5000), no).refusal,
                 settlementDeclinedText());
        QCOMPARE(asked, 1);
        SettlementBooking b = booking(false, 5000, 5000);
        b.document.clear();
        QCOMPARE(bookSettlement(test::fo(), b).refusal, settlementDocumentMissingText());
        b = booking(false, 5000, 5000);
        b.date = QVariant();
        QCOMPARE(bookSettlement(test::fo(), b).refusal, settlementDateMissingText());
        QCOMPARE(count("d_befizetesek"), 2);
        out = bookSettlement(test::fo(), booking(false, 5000, 5000), [] { return true; });
        QVERIFY(out.settled);
        QCOMPARE(count("d_befizetesek", "DE_ID = 501"), 3);
    }

    // A failure at the settlement date leaves no payment row; two workstations settle once.
    void settlementFaultAndTwoWorkstations() {
        invoice();
        test::fo().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QStringLiteral("UPDATE SZLA"))) throw db::DbError(QStringLiteral("injected"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, bookSettlement(test::fo(), booking(true, 11000, 11000)));
        test::fo().setStatementObserver({});
        QCOMPARE(count("d_befizetesek"), 1);
        const QString text = test::lastConnectionText();
        QString refusals[2];
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                refusals[n] = bookSettlement(c, booking(true, 11000, 11000)).refusal;
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), QStringList({QString(), QString()}));
        QCOMPARE(int(refusals[0] == settlementChangedText()) + int(refusals[1] == settlementChangedText()),
                 1);
        QCOMPARE(count("d_befizetesek"), 3);
    }

    // A refund of two payers' money: the payer rows renamed to the client once, the item stored as
    // a debit of their total, one forwarding row each; a change keeps the sequence number and
    // replaces the forwarding rows.
    void refundItem() {
        test::bankBasics();
        ex("INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES ('K1', ?, 0, 0, 1)",
           {QDate(2021, 3, 1)});
        const qint64 statement = one("SELECT MAX(ID) FROM D_Bank_Kivonat").toLongLong();
        const auto payer = [](const char* cheque, double amount) {
            ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, szerzodoneve, dijeloleg) VALUES "
               "(?, "
               "'Allianz', 'Nagy Béla', ?)",
               {QString::fromUtf8(cheque), amount});
            return one("SELECT MAX(ID) FROM D_BefizetokOsszevontLista").toLongLong();
        };
        const qint64 a = payer("1020100000014", 10000);
        const qint64 b = payer("1020100000022", 5000);
        RefundItem r = forwardingRefund(statement);
        r.amountText = QStringLiteral("15000");
        r.ticked = {{a, QStringLiteral("1020100000014"), QString(), 10000, {}, {}, {}},
                    {b, QStringLiteral("1020100000022"), QString(), 5000, {}, {}, {}}};
        QCOMPARE(saveRefundItem(test::fo(), {r, -1}).refusal, refundClientText());
        r.client = RefundClient{QStringLiteral("Kiss Anna"), QStringLiteral("1111 Budapest"),
                                QStringLiteral("Fő u. 1")};
        const RefundOutcome out = saveRefundItem(test::fo(), {r, -1});
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "ID = ? AND Osszeg = -15000 AND Sorszam = 1", {out.item}),
                 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ?", {out.item}), 2);
        QCOMPARE(count("D_BefizetokOsszevontLista",
                       "FELAD = ? AND elutaltosszeg = 10000 AND biztosito = 'Allianz - visszautalás' AND "
                       "szerzodoneve = 'Kiss Anna' AND szerzcimirszam = 1111 AND szerzcimvaros = 'Budapest'",
                       {out.item}),
                 1);
        r.item.key = out.item;
        QVERIFY(bool(saveRefundItem(test::fo(), {r, 0})));  // over the version listed
        QCOMPARE(count("D_BefizetokOsszevontLista", "biztosito = 'Allianz - visszautalás - visszautalás'"),
                 0);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ?", {out.item}), 2);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Sorszam = 1"), 1);
    }

    // Two workstations save the same refund, ticked from one list, at once: the money goes back
    // once; the other workstation is told and nothing of its save stays (no second item, no copies,
    // no renaming of its own).
    void refundTwoWorkstations_data() {
        QTest::addColumn<QList<double>>("amounts");
        QTest::newRow("two payers") << QList<double>{10000, 5000};
        QTest::newRow("one payer") << QList<double>{10000};
    }
    void refundTwoWorkstations() {
        QFETCH(QList<double>, amounts);
        test::bankBasics();
        const qint64 statement = test::addStatement(1, QStringLiteral("K1"), QDate(2021, 3, 1));
        RefundItem r = forwardingRefund(statement);
        r.client = RefundClient{QStringLiteral("Kiss Anna"), QStringLiteral("1111 Budapest"),
                                QStringLiteral("Fő u. 1")};
        double total = 0;
        for (int i = 0; i < amounts.size(); ++i) {
            const QString cheque = QStringLiteral("P-%1").arg(i + 1);
            const qint64 row = one("INSERT INTO D_BefizetokOsszevontLista (oszlop2, biztosito, szerzodoneve, "
                                   "dijeloleg) VALUES (?, 'Allianz', 'Nagy Béla', ?) RETURNING ID",
                                   {cheque, amounts[i]})
                                   .toLongLong();
            r.ticked << MarkedPayer{row, cheque, QString(), amounts[i], {}, {}, {}};
            total += amounts[i];
        }
        r.amountText = QString::number(total);
        const QString text = test::lastConnectionText();
        auto workstation = [&] {
            return [&] {
                db::Connection c;
                c.open(text);
                if (const RefundOutcome out = saveRefundItem(c, {r, -1}); !out)
                    throw db::DbError(out.refusal);
            };
        };
        const QStringList failures = test::runTogether({workstation(), workstation()});
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 1);
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "Osszeg = ?", {-total}), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD IS NOT NULL"), int(amounts.size()));
        QCOMPARE(one("SELECT SUM(elutaltosszeg) FROM D_BefizetokOsszevontLista").toDouble(), total);
        QCOMPARE(count("D_BefizetokOsszevontLista", "biztosito = 'Allianz - visszautalás'"),
                 2 * int(amounts.size()));
    }

    // A new incoming item: its payer row copied from the first ticked candidate, else made from the
    // chosen client.
    void incomingItem() {
        test::bankBasics();
        ex("INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES ('K1', ?, 0, 0, 1)",
           {QDate(2021, 3, 1)});
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg) VALUES "
           "('1020100000014', "
           "'Nagy Béla', 100)");
        RefundItem r;
        r.item.statement = one("SELECT MAX(ID) FROM D_Bank_Kivonat").toLongLong();
        r.item.legalTitle = 26;
        r.titleKind = 3;
        r.titleChosen = true;
        r.amountText = QStringLiteral("7000");
        r.client = RefundClient{QStringLiteral("Kiss Anna"), QStringLiteral("1111 Budapest"),
                                QStringLiteral("Fő u. 1")};
        RefundOutcome out = saveRefundItem(test::fo(), {r, -1});
        QVERIFY(bool(out));
        QCOMPARE(count("D_BefizetokOsszevontLista",
                       "BANKKIVONATID = ? AND dijeloleg = 7000 AND szerzodoneve = 'Kiss Anna'", {out.item}),
                 1);
        r.ticked = {{one("SELECT MIN(ID) FROM D_BefizetokOsszevontLista").toLongLong(),
                     QStringLiteral("1020100000014"),
                     QString(),
                     100,
                     {},
                     {},
                     {}}};
        out = saveRefundItem(test::fo(), {r, -1});
        QCOMPARE(count("D_BefizetokOsszevontLista",
                       "BANKKIVONATID = ? AND dijeloleg = 7000 AND oszlop2 = '1020100000014'", {out.item}),
                 1);
    }

    void refundRefusals_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0" << true << 1 << refundAmountText();
        QTest::newRow("blanks") << "   " << true << 1 << refundAmountText();
        QTest::newRow("text") << "abc" << true << 1 << refundAmountText();
        QTest::newRow("no title") << "100" << false << 1 << refundTitleText();
        // an amount with a decimal comma is an amount: the title is the next check
        QTest::newRow("decimal comma, no title") << "0,5" << false << 1 << refundTitleText();
        QTest::newRow("thousands, no title") << "12 345,67" << false << 1 << refundTitleText();
        QTest::newRow("cheque kind") << "100" << true << 2 << refundChequeText();
    }
    void refundRefusals() {
        QFETCH(QString, amount);
        QFETCH(bool, title);
        QFETCH(int, kind);
        QFETCH(QString, message);
        RefundItem r;
        r.amountText = amount;
        r.titleChosen = title;
        r.titleKind = kind;
        r.item.legalTitle = 38;
        QCOMPARE(saveRefundItem(test::fo(), {r, -1}).refusal, message);
        QCOMPARE(count("D_BankSzamlaDijszedeshez"), 0);
    }

    // The two bank windows and the refunds window show one and the same statement panel, whose
    // commands are the ones the window runs, and the same marked rows of their payer list give the
    // same total and the same text under the list: amounts with a decimal comma kept, unmarked rows
    // left out.
    void bankAndRefundWindowsShareStatementsAndMarkedTotal() {
        test::bankBasics();
        test::ScriptedPrompter prompts;
        const QVector<QPair<QString, QString>> rows = {{QStringLiteral("A"), QStringLiteral("1500,5")},
                                                       {QString(), QStringLiteral("999")},
                                                       {QStringLiteral("A"), QStringLiteral("-500")},
                                                       {QStringLiteral("A"), QString()}};
        for (const QString& name : {BankWindow::formName(BankWindowKind::Newer),
                                    BankWindow::formName(BankWindowKind::Older), RefundWindow::formName()}) {
            const std::unique_ptr<QWidget> w(WindowRegistry::create(name));
            QVERIFY2(w, qPrintable(name));
            const QList<StatementPanel*> panels = w->findChildren<StatementPanel*>();
            QCOMPARE(panels.size(), 1);
            StatementPanel* panel = panels.first();
            for (const char* field : {"TxtKivonat", "TxtKDátum", "TxtNyitó", "TxtZáró"})
                QVERIFY2(panel->form().control(QString::fromUtf8(field)), field);
            auto* bank = qobject_cast<BankWindow*>(w.get());
            auto* refund = qobject_cast<RefundWindow*>(w.get());
            QVERIFY(bank || refund);
            if (bank)
                for (int i = 10; i <= 14; ++i) QCOMPARE(bank->button(i), panel->button(i));
            QVERIFY(!panel->isEditable());

            Racs* g = bank ? bank->grid(4) : refund->grid(4);
            g->setRows(1 + int(rows.size()));
            for (int r = 0; r < rows.size(); ++r) {
                g->setTextMatrix(r + 1, 6, rows[r].first);
                g->setTextMatrix(r + 1, 7, rows[r].second);
            }
            // browsing, a double click marks nothing and counts the marked rows again
            if (bank)
                bank->FGData_DblClick(4);
            else
                refund->FGData_DblClick(4);
            QCOMPARE(bank ? bank->markedTotal() : refund->KijeloltOsszeg(), 1000.5);
            auto* label = bank ? bank->form().as<QLabel>(fieldKey("Lbl", 14))
                               : w->findChild<QLabel*>(QStringLiteral("Lbl(14)"));
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("Összesen : 1000,5"));
        }
    }

    // The refunds window from the main menu: the account, its statement and a new forwarding item
    // of the two ticked payers' money.
    void refundWindowRoad() {
        test::bankBasics();
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (38, '8', 'VU', 'Visszautalás', 1)");
        ex("INSERT INTO D_Bank_Kivonat (kivonat, datum, nyito, zaro, bankszla_id) VALUES ('K1', ?, 0, "
           "-15000, 1)",
           {QDate(2021, 3, 1)});
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg) VALUES "
           "('1020100000014', 'Nagy Béla', 10000)");
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg) VALUES "
           "('1020100000022', 'Kiss Anna', 5000)");
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("74"))}});
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuVisszautal"))->trigger();
        auto* w = qobject_cast<RefundWindow*>(main.openWindow(RefundWindow::formName()));
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        QCOMPARE(w->grid(0)->rows(), 3);
        QCOMPARE(w->grid(3)->rows(), 2);
        test::ScriptedPrompter prompts;
        w->CmdB_Click(5);
        QCOMPARE(w->Allapot(), 1);
        w->findChild<QLineEdit*>(QStringLiteral("txtOsszeg(1)"))->setText(QStringLiteral("15000"));
        w->findChild<QLineEdit*>(QStringLiteral("txtErteknap"))->setText(QStringLiteral("2021.03.02"));
        auto* title = w->findChild<QComboBox*>(QStringLiteral("CmbJogcím"));
        title->setCurrentIndex(title->findData(38));
        Racs* candidates = w->grid(4);
        QCOMPARE(candidates->rows(), 3);
        for (int r : {1, 2}) {
            candidates->setRow(r);
            w->FGData_DblClick(4);
        }
        QCOMPARE(w->KijeloltOsszeg(), 15000.0);
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("CmdB(8)"))->isEnabled());
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w->Allapot(), 0);
        const qint64 item = one("SELECT MAX(ID) FROM D_BankSzamlaDijszedeshez").toLongLong();
        QCOMPARE(count("D_BankSzamlaDijszedeshez", "ID = ? AND Osszeg = -15000 AND Jogcim = 38", {item}), 1);
        QCOMPARE(count("D_BefizetokOsszevontLista", "FELAD = ?", {item}), 2);
        QCOMPARE(w->grid(1)->rows(), 2);
    }

    // The refunds window's item changed here while another clerk stored its value date: the store
    // is refused with the question that keeps the typing; Yes reads the item again, keeps the
    // typed amount over it and stores both.
    void refundWindowItemChangedMeanwhile() {
        test::bankBasics();
        const qint64 s = test::addStatement(1, QStringLiteral("K1"), QDate(2021, 3, 1));
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (38, '8', 'KU', 'Kiutalás', 4)");
        const qint64 item = test::addItem(s, 1, 100, 38, QDate(2021, 3, 2));
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("74"))}});
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuVisszautal"))->trigger();
        auto* w = qobject_cast<RefundWindow*>(main.openWindow(RefundWindow::formName()));
        QVERIFY(w);
        w->grid(1)->setRow(1);
        test::ScriptedPrompter prompts;
        w->CmdB_Click(6);
        QCOMPARE(w->Allapot(), 1);
        auto* amount = w->findChild<QLineEdit*>(QStringLiteral("txtOsszeg(1)"));
        auto* valueDate = w->findChild<QLineEdit*>(QStringLiteral("txtErteknap"));
        amount->setText(QStringLiteral("150"));
        {
            db::Connection other;
            other.open(munkamenet().fo().connectionText());
            other.execute(QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET Erteknap = ?, %1 WHERE ID = ?")
                              .arg(db::rowVersionBump()),
                          {QDate(2021, 3, 5), item});
        }
        prompts.answer(Answer::Yes);
        w->CmdB_Click(8);
        QCOMPARE(prompts.texts(),
                 QStringList{reloadKeepingEditsQuestion(QStringLiteral("%1 számú banktétel").arg(item))});
        QCOMPARE(w->Allapot(), 0);
        QCOMPARE(valueDate->text(), QStringLiteral("2021.03.05"));
        // a payment out
        QCOMPARE(one("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDouble(), -150.0);
        QCOMPARE(one("SELECT Erteknap FROM D_BankSzamlaDijszedeshez WHERE ID = ?", {item}).toDate(),
                 QDate(2021, 3, 5));
    }

    // The statement frame of the refunds window records, changes and deletes statements of the
    // chosen account; its candidates give the payee their own address, tick all or none at once,
    // take a partial amount for a row and hand the ticked total to the amount box.
    void refundWindowStatementsAndPayees() {
        test::bankBasics();
        ex("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (38, '8', 'KU', 'Kiutalás', 4)");
        const qint64 full = test::addStatement(1, QStringLiteral("K1"), QDate(2021, 3, 1));
        test::addItem(full, 1, 100, 26, QDate(2021, 3, 1));
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, szerzcimirszam, szerzcimvaros, "
           "szerzcimutca, dijeloleg) VALUES ('1020100000014', 'Nagy Béla', 1111, 'Budapest', 'Fő u. 1', "
           "10000)");
        ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg) VALUES "
           "('1020100000022', 'Kiss Anna', 5000)");
        munkamenet().JogLista = db::ResultSet(
            {QStringLiteral("JOG")}, {{QVariant(QStringLiteral("74"))}, {QVariant(bankDeletionRight())}});
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuVisszautal"))->trigger();
        auto* w = qobject_cast<RefundWindow*>(main.openWindow(RefundWindow::formName()));
        QVERIFY(w);
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        const auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QString::fromUtf8(name)); };
        QCOMPARE(box("TxtKivonat")->text(), QStringLiteral("K1"));
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes

        // a new statement: a bad balance is told and stores nothing, a good one is stored and shown
        w->CmdB_Click(10);
        QCOMPARE(w->Allapot(), 3);
        QVERIFY(!w->grid(3)->isEnabled());
        QVERIFY(box("TxtKivonat")->text().isEmpty());
        box("TxtKivonat")->setText(QStringLiteral("K2"));
        box("TxtKDátum")->setText(QStringLiteral("2021.03.05"));
        box("TxtNyitó")->setText(QStringLiteral("abc"));
        box("TxtZáró")->setText(QStringLiteral("500"));
        w->CmdB_Click(14);
        QCOMPARE(prompts.lastText(), QStringLiteral("A nyitó és a záró egyenleg csak szám lehet!"));
        QCOMPARE(w->Allapot(), 3);
        QCOMPARE(count("D_Bank_Kivonat"), 1);
        box("TxtNyitó")->setText(QStringLiteral("100"));
        w->CmdB_Click(14);
        QCOMPARE(w->Allapot(), 0);
        QCOMPARE(count("D_Bank_Kivonat", "kivonat = 'K2' AND nyito = 100 AND zaro = 500 AND bankszla_id = 1"),
                 1);
        QCOMPARE(w->grid(3)->rows(), 3);
        QCOMPARE(box("TxtKivonat")->text(), QStringLiteral("K2"));
        // changed, then deleted (it has no item); the statement with an item is kept
        w->CmdB_Click(11);
        box("TxtZáró")->setText(QStringLiteral("700"));
        w->CmdB_Click(14);
        QCOMPARE(count("D_Bank_Kivonat", "kivonat = 'K2' AND zaro = 700"), 1);
        QCOMPARE(count("D_Bank_Kivonat"), 2);
        // another workstation stored its opening balance since it was listed: the change of its
        // closing balance is refused with the shared question and, on Yes, the statement is read
        // again, the closing balance typed here kept over it, and both are stored
        {
            db::Connection other;
            other.open(munkamenet().fo().connectionText());
            const qint64 k2 =
                other.scalar(QStringLiteral("SELECT ID FROM D_Bank_Kivonat WHERE kivonat = 'K2'"))
                    .toLongLong();
            StatementEntry theirs{QStringLiteral("K2"),
                                  QStringLiteral("2021.03.05"),
                                  QStringLiteral("300"),
                                  QStringLiteral("700"),
                                  k2,
                                  1};
            QVERIFY(!saveStatement(
                other, {theirs, db::readRowVersion(other, statementVersionRow(k2, QStringLiteral("K2")))}));
            prompts.clear();
            w->CmdB_Click(11);
            box("TxtZáró")->setText(QStringLiteral("800"));
            w->CmdB_Click(14);
            QCOMPARE(prompts.texts(),
                     QStringList{reloadKeepingEditsQuestion(QStringLiteral("„K2” bankkivonat"))});
            QCOMPARE(w->Allapot(), 0);
            QCOMPARE(box("TxtKivonat")->text(), QStringLiteral("K2"));
            QCOMPARE(box("TxtNyitó")->text(), QStringLiteral("300"));
            QCOMPARE(box("TxtZáró")->text(), QStringLiteral("800"));
            QCOMPARE(count("D_Bank_Kivonat", "kivonat = 'K2' AND nyito = 300 AND zaro = 800"), 1);
            for (int r = 1; r < w->grid(3)->rows(); ++r)
                if (w->grid(3)->textMatrix(r, 0) == QStringLiteral("K2")) w->grid(3)->setRow(r);
        }
        w->CmdB_Click(12);
        QCOMPARE(count("D_Bank_Kivonat"), 1);
        w->grid(3)->setRow(1);
        prompts.clear();
        w->CmdB_Click(12);
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("A tétel nem törölhető, amíg vannak hozzá sorok rendelve."));
        QCOMPARE(count("D_Bank_Kivonat", "ID = ?", {full}), 1);

        // a new kind-4 item: the payee is the clicked payer row's own name and address
        w->CmdB_Click(5);
        auto* title = w->findChild<QComboBox*>(QStringLiteral("CmbJogcím"));
        title->setCurrentIndex(title->findData(38));
        Racs* candidates = w->grid(4);
        QCOMPARE(candidates->rows(), 3);
        int bela = 1;
        while (candidates->textMatrix(bela, 3) != QStringLiteral("Nagy Béla")) ++bela;
        candidates->setRow(bela);
        QCOMPARE(box("TxtNév")->text(), QStringLiteral("Nagy Béla"));
        QCOMPARE(box("TxtIrsz")->text(), QStringLiteral("1111"));
        QCOMPARE(box("TxtVáros")->text(), QStringLiteral("Budapest"));
        QCOMPARE(box("TxtUtca")->text(), QStringLiteral("Fő u. 1"));
        QCOMPARE(box("TxtKimenő")->text(), candidates->textMatrix(bela, 7));
        // all ticked, none ticked, one row's amount rewritten, the ticked total taken over
        w->CmdB_Click(15);
        QCOMPARE(w->KijeloltOsszeg(), 15000.0);
        w->CmdB_Click(16);
        QCOMPARE(w->KijeloltOsszeg(), 0.0);
        box("TxtKimenő")->setText(QStringLiteral("x"));
        prompts.clear();
        w->CmdB_Click(18);
        QCOMPARE(prompts.lastText(), refundAmountText());
        box("TxtKimenő")->setText(QStringLiteral("3000"));
        w->CmdB_Click(18);
        w->FGData_DblClick(4);
        QCOMPARE(w->KijeloltOsszeg(), 3000.0);
        w->CmdB_Click(17);
        QCOMPARE(box("txtOsszeg(1)")->text(), QStringLiteral("3000"));
        box("txtErteknap")->setText(QStringLiteral("2021.03.02"));
        w->CmdB_Click(8);
        QCOMPARE(w->Allapot(), 0);
        QCOMPARE(
            count("D_BefizetokOsszevontLista",
                  "elutaltosszeg = 3000 AND szerzodoneve = 'Nagy Béla' AND szerzcimvaros = 'Budapest' AND "
                  "FELAD IS NOT NULL"),
            1);
    }

    // The refunds window: another account's statements and a statement's items in the order they
    // were recorded; an item of title 32 browsed shows the refund list from Z to A; "Új" starts from
    // an empty candidate list.
    void refundWindowLists() {
        test::bankBasics();
        const qint64 early = test::addStatement(2, QStringLiteral("B"), QDate(2021, 1, 1));
        test::addStatement(2, QStringLiteral("A"), QDate(2021, 2, 1));
        const qint64 second = test::addItem(early, 2, 300, 32, QDate(2021, 1, 2));
        test::addItem(early, 1, 100, 40, QDate(2021, 1, 2));
        for (const char* name : {"Abel Anna", "Zsoldos Zoltan", "Kiss Anna"})
            ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, dijeloleg, BANKKIVONATID) "
               "VALUES "
               "(?, ?, 100, ?)",
               {QString::fromUtf8(name).left(4), QString::fromUtf8(name), second});
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("74"))}});
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuVisszautal"))->trigger();
        auto* w = qobject_cast<RefundWindow*>(main.openWindow(RefundWindow::formName()));
        QVERIFY(w);
        w->grid(0)->setRow(2);
        QCOMPARE(w->grid(3)->rows(), 3);
        QCOMPARE(w->grid(3)->textMatrix(1, 0), QStringLiteral("B"));
        QCOMPARE(w->grid(3)->textMatrix(2, 0), QStringLiteral("A"));
        QCOMPARE(w->grid(1)->rows(), 3);
        QCOMPARE(w->grid(1)->textMatrix(1, 1), QStringLiteral("2"));
        Racs* candidates = w->grid(4);
        QStringList names;
        for (int r = 1; r < candidates->rows(); ++r) names << candidates->textMatrix(r, 3);
        QCOMPARE(names, (QStringList{"Zsoldos Zoltan", "Kiss Anna", "Abel Anna"}));
        w->CmdB_Click(5);
        QCOMPARE(w->Allapot(), 1);
        QCOMPARE(candidates->rows(), 1);
        QCOMPARE(w->KijeloltOsszeg(), 0.0);
    }

    // The open commission of an insurer's items in the invoice's currency; the chosen ones invoiced
    // at it, once: a second invoice taking the same item is told.
    void collectiveItems() {
        collectiveFixture();
        db::ResultSet offered = payments::collectiveItems(test::fo(), 700, 1);
        QCOMPARE(offered.recordCount(), 2);
        QCOMPARE(offered.at(0, 9).toDouble(), 20000.0);
        QCOMPARE(offered.at(1, 9).toDouble(), 6000.0);
        QCOMPARE(invoiceCollectiveItems(test::fo(), 700, 1, {1}).refusal, commissionArticleMissingText());
        ex("INSERT INTO d_cikk (AZON, MEGN, me, AFA, tipus, SZJ) VALUES (5, 'Jutalék', 0, 27, 2, '66.22')");
        const CollectiveOutcome out = invoiceCollectiveItems(test::fo(), 700, 1, {1, 2});
        QVERIFY2(bool(out), qPrintable(out.refusal));
        QCOMPARE(
            count("SZLASOR", "SZLA = 700 AND CIKKSZ = 5 AND MENNY = 1 AND NERT = 20000 AND SZERZ_SZLA = 1"),
            1);
        QCOMPARE(count("SZLASOR", "SZLA = 700 AND NERT = 6000 AND SZERZ_SZLA = 2"), 1);
        QCOMPARE(payments::collectiveItems(test::fo(), 700, 1).recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(db::DbError, invoiceCollectiveItems(test::fo(), 701, 1, {2}));
        QCOMPARE(count("SZLASOR", "SZLA = 701"), 0);
    }

    // Two workstations gather the same open items into two invoices at once: each item is invoiced
    // once; the other workstation is told and adds no line.
    void collectiveItemsTwoWorkstations() {
        collectiveFixture();
        ex("INSERT INTO d_cikk (AZON, MEGN, me, AFA, tipus, SZJ) VALUES (5, 'Jutalék', 0, 27, 2, '66.22')");
        const QString text = test::lastConnectionText();
        auto workstation = [&](qint64 invoice) {
            return [&, invoice] {
                db::Connection c;
                c.open(text);
                if (const CollectiveOutcome out = invoiceCollectiveItems(c, invoice, 1, {1, 2}); !out)
                    throw db::DbError(out.refusal);
            };
        };
        const QStringList failures = test::runTogether({workstation(700), workstation(701)});
        QCOMPARE(failures.count(QString()), 1);
        QCOMPARE(failures.count(db::claimLostText()), 1);
        QCOMPARE(count("SZLASOR", "SZERZ_SZLA IN (1, 2) AND SZLA IN (700, 701)"), 2);
        QCOMPARE(one("SELECT COUNT(DISTINCT SZLA) FROM SZLASOR WHERE SZLA IN (700, 701)").toInt(), 1);
    }

    // The refund, settlement and transfer windows are built from their field tables: every field
    // made, named and tagged as its row says, and Tab reaches them in the order of the table. The
    // refund window's statement fields come between the payee and the outgoing amount, the
    // transfer's payee kinds between its date and its partner.
    void windowsBuiltFromTheirFieldTables() {
        for (const FieldTable* t :
             {&refundWindowFields(), &settlementWindowFields(), &transferWindowFields()}) {
            const QStringList table = test::fieldTableCheck(*t);
            QVERIFY2(table.isEmpty(), qPrintable(table.join(QLatin1Char('\n'))));
        }
        const auto builtFromTable = [](QWidget* w, const FieldForm& form) {
            const QStringList problems = test::windowFieldProblems(w, form);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
            const QList<QWidget*> order = test::controlsInTableOrder(form);
            QCOMPARE(test::inFocusOrder(w, order), order);
        };
        RefundWindow refund;
        builtFromTable(&refund, refund.mezok());
        QList<QWidget*> order = {refund.mezok().control(QStringLiteral("TxtUtca"))};
        order << test::controlsInTableOrder(refund.statementPanel().form());
        order << refund.mezok().control(QStringLiteral("TxtKimenő"));
        QCOMPARE(test::inFocusOrder(&refund, order), order);
        QCOMPARE(refund.mezok().caption(QStringLiteral("TxtKimenő"))->objectName(),
                 QStringLiteral("Lbl(15)"));

        invoice();
        munkamenet().VisszautalasAzon = 900;
        SettlementWindow settlement;
        builtFromTable(&settlement, settlement.mezok());

        TransferWindow transfer;
        builtFromTable(&transfer, transfer.mezok());
        order = {transfer.mezok().control(QStringLiteral("txtUtalasDatum"))};
        for (int i = 0; i < 3; ++i)
            order << transfer.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i));
        order << transfer.mezok().control(QStringLiteral("cmbPartner"));
        QCOMPARE(test::inFocusOrder(&transfer, order), order);
    }

    // The settlement window through its hand-over value: the amount copied, everything paid off.
    void settlementWindow() {
        invoice();
        munkamenet().VisszautalasAzon = 900;
        SettlementWindow w;
        QCOMPARE(test::clippedTextsWhenShown(&w), QStringList());
        QCOMPARE(w.MegFizetendo(), 11000.0);
        auto* all = w.findChild<QPushButton*>(QStringLiteral("cmdKiegyenlitMind(0)"));
        QVERIFY(!all->isEnabled());
        w.Label34_Click();
        QVERIFY(all->isEnabled());
        w.findChild<QLineEdit*>(QStringLiteral("txtBefizDatum"))->setText(QStringLiteral("2021.02.01"));
        w.findChild<QLineEdit*>(QStringLiteral("txtBizonylatszam"))->setText(QStringLiteral("B-1"));
        test::ScriptedPrompter prompts;
        w.cmdKiegyenlitMind_Click(0);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(w.MegFizetendo(), 0.0);
        QCOMPARE(count("d_befizetesek", "BEFBIZ = 'B-1'"), 2);
        QVERIFY(!one("SELECT kiegy FROM SZLA WHERE AZON = 900").isNull());
    }

    // The window from the main menu: the first insurer's payments listed and selected, a row
    // toggled, the transfer recorded and the list reloaded empty.
    void windowRoad() {
        payment(100, 10000, 100);
        payment(200, 8000, 100);
        ex("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM) VALUES ('Brisel', '1111', 'Budapest', 'Fő u. 1')");
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(QStringLiteral("75"))}});
        FoAblak& main = FoAblak::peldany();
        main.entry(QStringLiteral("mnuUtalas"))->trigger();
        auto* w = qobject_cast<TransferWindow*>(main.openWindow(TransferWindow::formName()));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Befolyt pénzek feldolgozása"));
        QCOMPARE(test::clippedTextsWhenShown(w), QStringList());
        auto* grid = w->findChild<Racs*>(QStringLiteral("grdBefizetesek"));
        QCOMPARE(grid->rows(), 1);  // nothing is listed before a kind is marked
        test::ScriptedPrompter prompts;
        w->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->click();
        QCOMPARE(prompts.texts(), QStringList());
        auto* partners = w->findChild<TobboszlopKombo*>(QStringLiteral("cmbPartner"));
        QCOMPARE(partners->listIndex(), 0);
        int ours = -1;
        for (int i = 0; i < partners->listCount(); ++i)
            if (partners->list(i, 2).toString() == QStringLiteral("ALL")) ours = i;
        QVERIFY(ours >= 0);
        partners->setListIndex(ours);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 3), QStringLiteral("8750"));
        QCOMPARE(grid->textMatrix(1, 7), QStringLiteral("A"));
        QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtOsszeg"))->text(), QStringLiteral("16 750 Ft"));
        grid->setRow(2);
        w->grdBefizetesek_DblClick();
        QCOMPARE(grid->textMatrix(2, 7), QString());
        QCOMPARE(w->UtalandoOsszeg(), 8750.0);

        w->cmdRogzit_Click();
        QCOMPARE(prompts.texts(), QStringList({transferDateMissingText()}));
        w->findChild<QLineEdit*>(QStringLiteral("txtUtalasDatum"))->setText(QStringLiteral("2021.03.04"));
        w->findChild<QLineEdit*>(QStringLiteral("txtAzon"))->setText(QStringLiteral("T-1"));
        w->cmdRogzit_Click();
        QCOMPARE(prompts.texts(), QStringList({transferDateMissingText()}));
        QCOMPARE(count("d_befizetesek", "utalasid = 1 AND UtalasAzon = 'T-1'"), 1);
        QCOMPARE(count("jutprinc"), 1);
        QCOMPARE(grid->rows(), 2);  // the unselected payment is offered again
        w->close();
    }
};

QTEST_MAIN(TestSettlement)
#include "tst_settlement.moc"
