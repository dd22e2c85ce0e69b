// The two bank reports rendered on both backends and read back from their PDF: the differences
// of the payer balances and the insurer forwarding list of a batch.
#include "../reports/pdftext.h"
#include "bankfixture.h"
#include "reports/reportcatalogue.h"
#include "reports/reportcode.h"
#include "reports/reportdefinition.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace tst_bankreports {

using namespace kelvora;
using namespace kelvora::reports;
using test::ex;

namespace {

QString render(int code, const QVariantMap& fields, QSet<QString>* reads = nullptr) {
    ReportRequest r;
    r.code = code;
    r.fields = fields;
    LoadedReport rep = loadReport(test::fo(), r, reads);
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("r%1.pdf").arg(code));
    writePdf(layoutReport(*rep.definition, rep.data), path);
    return test::readPdf(path).all();
}

// Two payers: Szabó Ágnes paid 100 and 50 was forwarded (unbalanced, on item K1/5 of 2014.03.03);
// Tóth Béla paid and had all 80 forwarded. Batch 9 holds Szabó Ágnes's 4 321 less 321 fee.
void payers() {
    const qint64 st = test::addStatement(1, QStringLiteral("K1"), QDate(2014, 3, 3));
    const qint64 item = test::addItem(st, 5, 100, 26, QDate(2014, 3, 3));
    const qint64 later = test::addItem(st, 6, 80, 26, QDate(2014, 4, 10));
    ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, Tipus, dijeloleg, elutaltosszeg, "
       "FELAD, "
       "ajanlatszam, biztosito) VALUES ('X1', 'Szabó Ágnes', 1, 100, 50, ?, 'AJ-1', 'Allianz')",
       {item});
    ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, Tipus, dijeloleg, elutaltosszeg, "
       "FELAD, "
       "ajanlatszam, biztosito) VALUES ('X2', 'Tóth Béla', 1, 80, 80, ?, 'AJ-2', 'Generali')",
       {later});
    ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, Tipus, dijeloleg, UgyintezesiDij, "
       "ktvszam, biztosito, tovabbutal) VALUES ('X1', 'Szabó Ágnes', 2, 4321, 321, 'KTV-5000', 'Allianz', "
       "9)");
    ex("INSERT INTO D_BefizetokOsszevontLista (oszlop2, szerzodoneve, Tipus, dijeloleg, ktvszam, biztosito) "
       "VALUES ('X3', 'Vass Ede', 2, 700, 'KTV-7000', 'Union')");
}

}  // namespace

class TestBankReports : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerBankTestModules(); }
    void init() {
        test::freshDataFolder();
        test::freshBankSession();
        test::bankBasics();
        payers();
    }

    // Only the unbalanced payers, within the value dates given; with no dates only the payers
    // whose balance is not nil, unless every item is asked for.
    void differences() {
        QString text = render(506, {{QStringLiteral("TxtHatárnap"), QStringLiteral("2014.03.01")},
                                    {QStringLiteral("TxtHatárnap1"), QStringLiteral("2014.03.31")}});
        QVERIFY2(text.contains(QStringLiteral("Banki összevezetés eltérései")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Szabó Ágnes")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("K1/5")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("2014.03.03")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Tóth Béla")));
        text = render(506, {{QStringLiteral("TxtHatárnap"), QStringLiteral("2014.04.01")}});
        QVERIFY(!text.contains(QStringLiteral("Szabó Ágnes")));
        text = render(506, {});
        QVERIFY(text.contains(QStringLiteral("Szabó Ágnes")));
        QVERIFY(!text.contains(QStringLiteral("Tóth Béla")));
    }

    // The rows of the batch bound, by insurer; without a batch the rows not yet in one.
    void forwarding() {
        QString text = render(507, {{QStringLiteral("tovabbutal"), 9}});
        QVERIFY2(text.contains(QStringLiteral("Biztosítói továbbutalás")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Allianz")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("KTV-5000")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("4 000 Ft")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("KTV-7000")));
        text = render(507, {});
        QVERIFY2(text.contains(QStringLiteral("KTV-7000")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("KTV-5000")));
    }

    // Each code prints on report files that exist and reads exactly the fields it declares.
    void filesAndFields() {
        for (int code : {506, 507}) {
            const ReportCode& c = reportCode(code);
            for (const QString& file : c.files) loadReportDefinition(file);
            QSet<QString> reads;
            QVariantMap fields;
            for (const QString& f : c.parameters)
                fields.insert(f, f.contains(QStringLiteral("xt")) ? QVariant(QStringLiteral("2014.03.01"))
                                                                  : QVariant(1));
            render(code, fields, &reads);
            QStringList read = reads.values(), declared = c.parameters;
            read.sort();
            declared.sort();
            QCOMPARE(read, declared);
        }
    }
};

}  // namespace tst_bankreports

QTEST_MAIN(tst_bankreports::TestBankReports)
#include "tst_bankreports.moc"
