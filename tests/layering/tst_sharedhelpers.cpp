// Small rules that every folder needs are written once and called by name. This test reads the
// functions of src/ and fails on
//   (a) a function of its own that tells whether a value is empty (a body of nothing but its
//       parameter's validity, nullness, text or number): common/rules/emptyvalue.h holds the
//       variants, each caller picks the one of its field;
//   (b) a statement's count checked by hand for a row taken or deleted meanwhile (a statement run
//       in the condition of an if, compared with 0 or 1, and a throw): db::claimOne() runs it and
//       fails in the caller's words.
#include "sourcetext.h"

#include <QRegularExpression>
#include <QTest>

namespace tst_sharedhelpers {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

const QString kEmptyRules = QStringLiteral("common/rules/emptyvalue.cpp");
const QString kClaimRules = QStringLiteral("db/claim.cpp");

// (a) A function of one QVariant whose whole body is one return of tests on it.
bool emptinessOfItsOwn(const kelvora::test::Function& f) {
    static const QRegularExpression head(
        QStringLiteral("^bool\\s+\\w+\\s*\\(\\s*const\\s+QVariant\\s*&\\s*(\\w+)\\s*\\)$"));
    const QRegularExpressionMatch h = head.match(f.head);
    if (!h.hasMatch()) return false;
    const QString v = QRegularExpression::escape(h.captured(1));
    static const QRegularExpression single(QStringLiteral("^\\{\\s*return\\s+([^;]*);\\s*\\}$"));
    const QRegularExpressionMatch b = single.match(f.code);
    if (!b.hasMatch()) return false;
    // what the return reads: only the parameter's validity, nullness and text
    QString rest = b.captured(1);
    rest.remove(QRegularExpression(
        QStringLiteral("\\b%1\\s*\\.\\s*(?:isValid|isNull|toString|typeId|metaType)\\s*\\(\\s*\\)").arg(v)));
    rest.remove(QRegularExpression(QStringLiteral("\\.\\s*(?:trimmed|isEmpty|id)\\s*\\(\\s*\\)")));
    rest.remove(
        QRegularExpression(QStringLiteral("\\bQMetaType::\\w+|\\blegacy::val\\s*\\(|[!|&=()\\s0-9]")));
    return rest.isEmpty() &&
           f.code.contains(QRegularExpression(QStringLiteral("\\b%1\\s*\\.\\s*is(?:Valid|Null)").arg(v)));
}

// (b) "if (conn.execute(...) == 0) throw" and its like, by the if's condition.
QList<qsizetype> countsCheckedByHand(const kelvora::test::Function& f) {
    static const QRegularExpression check(QStringLiteral(
        "\\bif\\s*\\(\\s*\\w+\\s*(?:\\.|->)\\s*execute\\s*\\([^;]*?\\)\\s*(?:==\\s*0|!=\\s*1|<\\s*1)"
        "\\s*(?:\\|\\||\\))[^;]*?\\bthrow\\b"));
    QList<qsizetype> out;
    for (auto it = check.globalMatch(f.code); it.hasNext();) out << it.next().capturedStart();
    return out;
}

QStringList violations(const QList<kelvora::test::Function>& all) {
    QStringList out;
    for (const kelvora::test::Function& f : all) {
        if (f.path != kEmptyRules && emptinessOfItsOwn(f))
            out << QStringLiteral(
                       "%1:%2: %3() tells emptiness of its own; use a rule of common/rules/emptyvalue.h")
                       .arg(f.path)
                       .arg(f.line)
                       .arg(f.name);
        if (f.path == kClaimRules && f.name == QLatin1String("claimOne")) continue;  // the one place
        for (const qsizetype at : countsCheckedByHand(f))
            out << QStringLiteral("%1:%2: a row's claim checked by hand; use db::claimOne()")
                       .arg(f.path)
                       .arg(f.line + int(f.code.left(at).count(QLatin1Char('\n'))));
    }
    return out;
}

}  // namespace

class TestSharedHelpers : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QString missing =
            kelvora::test::missingSources(sourceDir(), QStringList{kEmptyRules, kClaimRules});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    void helpersAreShared() {
        const QStringList bad = violations(kelvora::test::sourceFunctions(sourceDir()));
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("%1 places (listed above)").arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerFinds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("blank of its own")
            << "namespace {\nbool ures(const QVariant& v) {\n    return !v.isValid() || v.isNull() || "
               "v.toString().trimmed().isEmpty();\n}\n}"
            << 1;
        QTest::newRow("null of its own")
            << "bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }" << 1;
        QTest::newRow("given, negated")
            << "bool chosen(const QVariant& v) { return v.isValid() && !v.isNull() && "
               "!v.toString().isEmpty(); }"
            << 1;
        QTest::newRow("text only when a string")
            << "bool ures(const QVariant& v) { return !v.isValid() || v.isNull() || (v.typeId() == "
               "QMetaType::QString && v.toString().trimmed().isEmpty()); }"
            << 1;
        QTest::newRow("zero or blank")
            << "bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && "
               "legacy::val(v.toString()) != 0; }"
            << 1;
        QTest::newRow("a rule of its own beside the test")
            << "bool noMark(const QVariant& v) { return !(v.isNull() || v.toString() == "
               "QLatin1String(\"-1\")); }"
            << 0;
        QTest::newRow("the shared rule called")
            << "bool f(const QVariant& v) { return isBlankValue(v); }" << 0;
        QTest::newRow("two values")
            << "bool same(const QVariant& a, const QVariant& b) { return a.isNull() == "
               "b.isNull(); }"
            << 0;
        QTest::newRow("claim by hand") << "void f(db::Connection& conn) {\n if "
                                          "(conn.execute(QStringLiteral(\"DELETE FROM t WHERE ID = ?\"), "
                                          "{k}) == 0)\n  throw db::RowGone();\n}"
                                       << 1;
        QTest::newRow("claim by hand, two statements")
            << "void f(db::Connection& conn) {\n if (conn.execute(QStringLiteral(\"UPDATE a SET x = 1\"), "
               "{k}) != 1 "
               "||\n  conn.execute(QStringLiteral(\"UPDATE b SET y = 1\"), {k}) != 1)\n  throw "
               "db::DbError(db::claimLostText());\n}"
            << 1;
        QTest::newRow("claimOne")
            << "void f(db::Connection& conn) { db::claimOne(conn, QStringLiteral(\"DELETE "
               "FROM t WHERE ID = ?\"), {k}, db::RowLost::Gone); }"
            << 0;
        QTest::newRow("a count that decides, not fails")
            << "void f(db::Connection& conn) { if (conn.execute(QStringLiteral(\"UPDATE t SET a = 1\")) == "
               "0) "
               "conn.execute(QStringLiteral(\"INSERT INTO t (a) VALUES (1)\")); }"
            << 0;
    }
    void checkerFinds() {
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList got = violations(kelvora::test::functions(QStringLiteral("made/up.cpp"), text));
        QVERIFY2(got.size() == found, qPrintable(got.join(u'\n')));
    }
};

}  // namespace tst_sharedhelpers

QTEST_GUILESS_MAIN(tst_sharedhelpers::TestSharedHelpers)
#include "tst_sharedhelpers.moc"
