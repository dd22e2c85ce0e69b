// The code rows a new database comes with: every bank-item title that the program finds by a fixed
// key (looked up in the sources: the SQL lists of titles and the comparisons of a title with a
// number) is a title row of a fresh database, and the first invoice finds its VAT rates, units,
// payment modes and the forint there; on both backends.
#include "common/invoicing/codetables.h"
#include "common/invoicing/codetableschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/invoicing/startingcodes.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "testdb.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace kelvora;

namespace {

// The fixed title keys of the sources, each with the first place that uses it.
QMap<int, QString> titleKeysInSources() {
    static const QList<QRegularExpression> lists{
        // "Jogcim IN (26, 37)", "AZON IN (32, 38, 45)"
        QRegularExpression(QStringLiteral(R"(\b(?:jogcim|azon)\s+in\s*\(([\d\s,']+)\))"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    static const QList<QRegularExpression> single{
        // "legalTitle == 24", "r.chosenTitle == 52", "KomboItemDataOlvas(jog) == 26" (a title's
        // class, "titleClass == 1", is no key)
        QRegularExpression(QStringLiteral(R"(\b(?!\w*(?:class|kind))\w*(?:title|jogcim)\w*\s*==\s*(\d+))"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(\(jog\w*\)\s*==\s*(\d+))")),
        // "constexpr int kHandlingFeeTitle = 52"
        QRegularExpression(QStringLiteral(R"(\bk\w*Title\w*\s*=\s*(\d+))")),
    };
    QMap<int, QString> keys;
    const QString root = QStringLiteral(KELVORA_SOURCE_DIR);
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        const QString where = QDir(root).relativeFilePath(path);
        for (const QRegularExpression& re : lists)
            for (auto m = re.globalMatch(text); m.hasNext();)
                for (const QString& n : m.next()
                                            .captured(1)
                                            .remove(QLatin1Char('\''))
                                            .split(QLatin1Char(','), Qt::SkipEmptyParts))
                    keys.insert(n.trimmed().toInt(), where);
        for (const QRegularExpression& re : single)
            for (auto m = re.globalMatch(text); m.hasNext();)
                keys.insert(m.next().captured(1).toInt(), where);
    }
    return keys;
}

}  // namespace

class TestStartingCodes : public QObject {
    Q_OBJECT
    std::unique_ptr<db::Connection> db_;

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        db::registerCoreSchema();
        registerCommon();
        invoicing::registerInvoicingRules();
        invoicing::registerCodeTableAndCompanySchema();
    }
    void init() { db_ = test::openFresh(); }

    void everyFixedTitleKeyIsATitleRow() {
        const QMap<int, QString> keys = titleKeysInSources();
        // the scan sees the titles of the bank, cheque and refund work
        for (int k : {24, 26, 29, 32, 37, 38, 42, 43, 45, 47, 48, 52})
            QVERIFY2(keys.contains(k), qPrintable(QString::number(k)));
        for (auto k = keys.cbegin(); k != keys.cend(); ++k) {
            const db::ResultSet r =
                db_->query(QStringLiteral("SELECT TKOD, NEV FROM szotar WHERE AZON = ?"), {k.key()});
            QVERIFY2(r.recordCount() == 1 && r.at(0, 0).toInt() == invoicing::TipusBankiJogcim &&
                         !r.at(0, 1).toString().isEmpty(),
                     qPrintable(QStringLiteral("%1 (%2)").arg(k.key()).arg(k.value())));
        }
    }

    // What the first invoice picks from, and no key twice; an entry typed later comes after them.
    void theFirstInvoiceFindsItsRows() {
        const QList<std::pair<int, QString>> kinds{{invoicing::TipusAfaKulcs, QStringLiteral("27%")},
                                                   {invoicing::TipusMertekegyseg, QStringLiteral("db")},
                                                   {invoicing::TipusFizetesiMod, QStringLiteral("Átutalás")},
                                                   {invoicing::TipusPenznem, QStringLiteral("Forint")},
                                                   {invoicing::TipusNyelv, QStringLiteral("Magyar")}};
        for (const auto& [kind, name] : kinds)
            QVERIFY2(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM szotar WHERE TKOD = ? AND NEV = ?"),
                                 {QString::number(kind), name})
                             .toInt() == 1,
                     qPrintable(name));
        QCOMPARE(db_->scalar(QStringLiteral("SELECT ERTEK FROM szotar WHERE TKOD = '1' AND KOD = '27'"))
                     .toDouble(),
                 27.0);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT ERTEK FROM szotar WHERE TKOD = '5' AND KOD = 'HUF'"))
                     .toDouble(),
                 0.0);
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(DISTINCT AZON) FROM szotar")).toInt(),
                 db_->scalar(QStringLiteral("SELECT COUNT(*) FROM szotar")).toInt());
        QCOMPARE(db_->scalar(QStringLiteral("SELECT COUNT(*) FROM szotar")).toInt(),
                 int(invoicing::startingCodes().size()));
    }

    // A database made before the cash and postal cheque modes carried their value gets it at its
    // next start; a mode the office has renamed or valued keeps what it has.
    void theStartingPaymentModesAreMended() {
        db_->execute(QStringLiteral("UPDATE szotar SET ERTEK = 0 WHERE TKOD = '4'"));
        db_->execute(QStringLiteral("UPDATE szotar SET ERTEK = NULL WHERE AZON = 109"));
        db_->execute(QStringLiteral("UPDATE szotar SET NEV = 'Postautalvány' WHERE AZON = 110"));
        db::Schema::ensure(*db_);
        const auto value = [this](int azon) {
            return db_->scalar(QStringLiteral("SELECT ERTEK FROM szotar WHERE AZON = ?"), {azon}).toDouble();
        };
        QCOMPARE(value(108), 0.0);
        QCOMPARE(value(109), 1.0);
        QCOMPARE(value(110), 0.0);
        db_->execute(QStringLiteral("UPDATE szotar SET ERTEK = 3 WHERE AZON = 109"));
        db::Schema::ensure(*db_);
        QCOMPARE(value(109), 3.0);
    }
};

QTEST_MAIN(TestStartingCodes)
#include "tst_startingcodes.moc"
