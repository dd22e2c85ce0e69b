// Keys and names that name one thing whatever their letter case (the installation key CegKulcs, a
// broker's name on an online offer) are compared through the one helper, sameKey() or
// isInstallation() of common/rules/samekey.h. This test reads every source of src/ and fails on
// such a key compared any other way: with == or !=, with compare(), startsWith() or contains(), or
// turned to lower or upper case to be compared.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The keys: the installation key under any spelling of its name, and the columns of an online offer
// that carry a broker's name, read by name ("alkusznev", "AlkuszNev", "hivo").
const QString kKey = QStringLiteral(
    "(?:\\b\\w*[Cc][Ee][Gg][Kk][Uu][Ll][Cc][Ss]\\w*\\b(?:\\(\\))?|"
    "\\.s\\(\"(?:[Aa]lkusz[Nn]ev|LF2AlkuszNev|hivo)\"\\))");
// What may follow a key before it is compared: the text's own trimming or case change.
const QString kChain = QStringLiteral("(?:\\.(?:trimmed|simplified|toLower|toUpper|toCaseFolded)\\(\\))*");

QStringList keyComparisons(const QString& source) {
    static const QList<QRegularExpression> forms = {
        // key == x, key != x, key.compare(...), key.startsWith(...), key.toLower() anywhere
        QRegularExpression(
            kKey + kChain +
            QStringLiteral("\\s*(?:==|!=|\\.(?:compare|startsWith|endsWith|contains)\\s*\\()")),
        QRegularExpression(kKey + QStringLiteral("(?:\\.(?:trimmed|simplified)\\(\\))*\\.(?:toLower|toUpper|"
                                                 "toCaseFolded)\\(\\)")),
        // x == key, x != key
        QRegularExpression(QStringLiteral("(?:==|!=)\\s*(?:[\\w:]+(?:\\(\\))?(?:\\.|->))*") + kKey),
        // QString::compare(..., key, ...) and the like
        QRegularExpression(QStringLiteral("\\bQString::compare\\s*\\([^;]*") + kKey),
    };
    const QString code = kelvora::test::withoutComments(source);
    QStringList out;
    QSet<int> lines;
    for (const QRegularExpression& re : forms) {
        auto it = re.globalMatch(code);
        while (it.hasNext()) {
            const auto m = it.next();
            const int line = kelvora::test::lineAt(code, m.capturedStart());
            if (lines.contains(line)) continue;
            lines.insert(line);
            out << QStringLiteral("%1: %2").arg(line).arg(m.captured(0).simplified());
        }
    }
    return out;
}

}  // namespace

class TestKeyComparisons : public QObject {
    Q_OBJECT
  private slots:
    void finds_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("found");
        QTest::newRow("exact") << "if (munkamenet().CegKulcs == QLatin1String(\"brisel\")) {}" << 1;
        QTest::newRow("not equal") << "bool b = m.CegKulcs != QLatin1String(\"XQJ\");" << 1;
        QTest::newRow("parameter") << "return cegKulcs == QLatin1String(\"Sardemiko\");" << 1;
        QTest::newRow("lowered") << "return munkamenet().CegKulcs.trimmed().toLower() == x;" << 1;
        QTest::newRow("lowered copy") << "const QString key = cegKulcs.toLower();" << 1;
        QTest::newRow("compare") << "m.CegKulcs.compare(QStringLiteral(\"Brisel\"), Qt::CaseInsensitive)"
                                 << 1;
        QTest::newRow("on the right") << "if (nev == munkamenet().CegKulcs) {}" << 1;
        QTest::newRow("QString::compare") << "QString::compare(a, m.CegKulcs, Qt::CaseSensitive)" << 1;
        QTest::newRow("broker column") << "if (l.s(\"hivo\") != kulcs) {}" << 1;
        QTest::newRow("broker column lowered") << "l.s(\"AlkuszNev\").toUpper()" << 1;
        QTest::newRow("helper") << "if (isInstallation(cegKulcs, QStringLiteral(\"brisel\"))) {}" << 0;
        QTest::newRow("helper with key") << "return sameKey(cegKulcs, QStringLiteral(\"brisel\"));" << 0;
        QTest::newRow("passed on") << "k.cegKulcs = m.CegKulcs;" << 0;
        QTest::newRow("in a comment") << "// CegKulcs == \"brisel\"" << 0;
    }
    void finds() {
        QFETCH(QString, source);
        QFETCH(int, found);
        QCOMPARE(keyComparisons(source).size(), found);
    }

    void sourcesCompareKeysThroughTheHelper() {
        QStringList problems;
        const auto files = kelvora::test::sourceFiles(QStringLiteral(KELVORA_SOURCE_DIR));
        QVERIFY(files.size() > 100);
        for (const auto& f : files) {
            if (f.path.startsWith(QLatin1String("common/rules/samekey."))) continue;  // the helper itself
            for (const QString& p : keyComparisons(f.text)) problems << f.path + QLatin1Char(':') + p;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("\n") + problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestKeyComparisons)
#include "tst_keycomparisons.moc"
