// Failures of user actions are shown in one place: the action guard (guardAction) and, for what
// escapes every handler, the application's last-resort handler. This test reads the sources of
// src/ and fails on
//   (a) a catch block that shows a message itself (calls a message procedure or QMessageBox, or
//       writes the failure pattern's text): a window gives its work to the guard instead, and code
//       below the windows translates, rolls back or rethrows, or keeps an expected failure as a
//       value that its caller tells the user about;
//   (b) an empty catch block without a comment inside that says why nothing is lost.
// Both rules hold for every source of src/, windows or not, so there is no list of window files to
// keep up to date.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The guards (a plain one, and one that reads a vanished row again) and the last-resort handler:
// the functions that show a failure from a catch (by their source and name; every other function
// of those sources keeps the rule).
struct Shower {
    QString path;
    QString function;
};
const QList<Shower>& messageShowers() {
    static const QList<Shower> showers = {
        {QStringLiteral("common/rules/actionguard.cpp"), QStringLiteral("guardAction")},
        {QStringLiteral("common/rules/actionguard.cpp"), QStringLiteral("guardRowAction")},
        {QStringLiteral("common/widgets/application.cpp"), QStringLiteral("notify")}};
    return showers;
}

bool showsFailures(const QString& path, const kelvora::test::Function* f) {
    if (!f) return false;
    for (const Shower& s : messageShowers())
        if (s.path == path && s.function == f->name) return true;
    return false;
}

// The position just past the bracket that closes the one at `open`, or -1.
qsizetype closing(const QString& code, qsizetype open, QChar opening, QChar closed) {
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == opening) ++depth;
        if (code[i] == closed && --depth == 0) return i + 1;
    }
    return -1;
}

struct CatchBlock {
    int line;
    QString body;  // between the braces, as written
    QString code;  // the same without comments and literal contents
};

QList<CatchBlock> catchBlocks(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\bcatch\\s*\\("));
    const QString code = kelvora::test::codeOnly(text);
    QList<CatchBlock> out;
    for (auto it = re.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const qsizetype afterParen = closing(code, m.capturedEnd() - 1, QLatin1Char('('), QLatin1Char(')'));
        if (afterParen < 0) continue;
        const qsizetype open = code.indexOf(QLatin1Char('{'), afterParen);
        if (open < 0) continue;
        const qsizetype end = closing(code, open, QLatin1Char('{'), QLatin1Char('}'));
        if (end < 0) continue;
        out.append({kelvora::test::lineAt(code, m.capturedStart()), text.mid(open + 1, end - open - 2),
                    code.mid(open + 1, end - open - 2)});
    }
    return out;
}

bool showsMessage(const CatchBlock& c) {
    static const QRegularExpression call(
        QStringLiteral("\\b(showMessage|showFailure|failureText|askYesNo|askOkCancel|QMessageBox)\\b"));
    return call.match(c.code).hasMatch() || c.body.contains(QStringLiteral("A hiba leírása"));
}

bool emptyWithoutReason(const CatchBlock& c) {
    return c.code.trimmed().isEmpty() && !c.body.contains(QStringLiteral("//")) &&
           !c.body.contains(QStringLiteral("/*"));
}

// The broken rules of one source (path relative to src/), one line each.
QStringList guardViolations(const QString& path, const QString& text) {
    QStringList out;
    const QList<kelvora::test::Function> functions = kelvora::test::functions(path, text);
    for (const CatchBlock& c : catchBlocks(text)) {
        if (showsMessage(c) && !showsFailures(path, kelvora::test::functionAt(functions, path, c.line)))
            out << QStringLiteral("%1:%2: a catch shows a message; give the work to guardAction")
                       .arg(path)
                       .arg(c.line);
        if (emptyWithoutReason(c))
            out << QStringLiteral("%1:%2: an empty catch without a comment saying why nothing is lost")
                       .arg(path)
                       .arg(c.line);
    }
    return out;
}

}  // namespace

class TestActionGuards : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const auto all = kelvora::test::sourceFiles(sourceDir());
        QVERIFY2(all.size() > 100, qPrintable(sourceDir()));
        int catches = 0;
        for (const auto& s : all) catches += catchBlocks(s.text).size();
        QVERIFY(catches > 20);
    }

    // Each function allowed to show a failure is there and still shows one from a catch: a renamed
    // or mended one leaves the list.
    void showersStillShow() {
        QHash<QString, QString> texts;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) texts.insert(s.path, s.text);
        for (const Shower& s : messageShowers()) {
            const QString text = texts.value(s.path);
            const QList<kelvora::test::Function> functions = kelvora::test::functions(s.path, text);
            bool shows = false;
            for (const CatchBlock& c : catchBlocks(text)) {
                const kelvora::test::Function* f = kelvora::test::functionAt(functions, s.path, c.line);
                shows = shows || (f && f->name == s.function && showsMessage(c));
            }
            QVERIFY2(shows, qPrintable(s.path + QStringLiteral(": no ") + s.function +
                                       QStringLiteral(" that shows a failure from a catch")));
        }
    }

    void failuresGoThroughTheGuard() {
        QStringList bad;
        for (const auto& s : kelvora::test::sourceFiles(sourceDir())) bad << guardViolations(s.path, s.text);
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(bad.isEmpty(),
                 qPrintable(QStringLiteral("%1 catches break the rules (listed above)").arg(bad.size())));
    }

    // The checker itself, on made-up sources.
    void checkerFindsInlineMessagesAndSilentCatches_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("broken");  // rules broken, counted per catch
        QTest::newRow("window shows a failure")
            << "clients/clientwindow.cpp"
            << "void W::save() {\n try { store(); }\n catch (const db::DbError& e) {\n"
               "  showFailure(QStringLiteral(\"x\"), e.description(), caption());\n }\n}\n"
            << 1;
        QTest::newRow("window through the guard")
            << "clients/clientwindow.cpp"
            << "void W::save() { guardAction(QStringLiteral(\"x\"), [&] { store(); }, caption()); }\n"
            << 0;
        QTest::newRow("panel shows a message box")
            << "commission/import/itempanel.cpp"
            << "try { f(); } catch (...) { QMessageBox::critical(this, t, d); }" << 1;
        QTest::newRow("procedure shows a message") << "commission/closing/loyaltyfile.cpp"
                                                   << "bool f() { try { g(); } catch (const Error& e) { "
                                                      "showMessage(e.description()); } return false; }"
                                                   << 1;
        QTest::newRow("expected failure kept as a value")
            << "shell/loginflow.cpp"
            << "QString d;\ntry { c.open(t); return true; } catch (const db::DbError& e) { d = "
               "e.description(); }\n"
               "showMessage(failureText(w, d));"
            << 0;
        QTest::newRow("failure pattern by hand")
            << "shell/loginwindow.cpp"
            << "try { g(); } catch (const Error& e) { show(w + \"\\nA hiba leírása: \" + e.description()); }"
            << 1;
        QTest::newRow("window rolls back and rethrows")
            << "shell/mainwindow.cpp"
            << "try { g(); } catch (...) { conn.rollback(); throw; }" << 0;
        QTest::newRow("procedure translates") << "masterdata/agentprocedures.cpp"
                                              << "try { g(); } catch (const legacy::RuntimeError&) { throw "
                                                 "db::DbError(QStringLiteral(\"x\")); }"
                                              << 0;
        QTest::newRow("message word in a comment only")
            << "clients/clientwindow.cpp"
            << "try { g(); } catch (...) {\n  // showMessage is the guard's job\n  throw;\n}" << 0;
        QTest::newRow("message word in a text only")
            << "clients/clientwindow.cpp"
            << "try { g(); } catch (...) { log(\"showMessage\"); }" << 0;
        QTest::newRow("empty catch") << "db/a.cpp"
                                     << "try { g(); } catch (const DbError&) {\n}\n"
                                     << 1;
        QTest::newRow("empty catch with its reason") << "db/a.cpp"
                                                     << "try { g(); } catch (const DbError&) {\n  // an old "
                                                        "database without the column: the default stays\n}"
                                                     << 0;
        QTest::newRow("empty catch with a block comment")
            << "db/a.cpp"
            << "try { g(); } catch (...) { /* nothing to show: the caller reads the default */ }" << 0;
        QTest::newRow("braces in texts") << "db/a.cpp"
                                         << "try { g(\"{\"); } catch (...) { h('}'); }\n"
                                            "try { g(); } catch (...) {}"
                                         << 1;
        QTest::newRow("a window with two silent catches")
            << "clients/clientform.cpp"
            << "try { a(); } catch (...) {}\ntry { b(); } catch (...) { showMessage(t); }\ntry { c(); } "
               "catch (int) {}"
            << 3;
        QTest::newRow("the guard itself") << "common/rules/actionguard.cpp"
                                          << "bool guardAction(const QString& work) {\n try { action(); } "
                                             "catch (...) { showFailure(work, d, "
                                             "title); }\n}\n"
                                          << 0;
        QTest::newRow("another function beside the guard")
            << "common/rules/actionguard.cpp"
            << "bool guardAction(const QString& work) {\n try { action(); } catch (...) { showFailure(work, "
               "d, "
               "title); }\n}\nvoid helper() {\n try { g(); } catch (...) { showMessage(t); }\n}\n"
            << 1;
        QTest::newRow("the guard's name in another source")
            << "clients/clientwindow.cpp"
            << "bool guardAction(const QString& work) {\n try { action(); } catch (...) { showFailure(work, "
               "d, "
               "title); }\n}\n"
            << 1;
        QTest::newRow("the last-resort handler")
            << "common/widgets/application.cpp"
            << "bool Application::notify(QObject* r, QEvent* e) {\n try { return f(); } catch (...) { "
               "showFailure(w, d, t); }\n return false;\n}\n"
            << 0;
    }
    void checkerFindsInlineMessagesAndSilentCatches() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, broken);
        const QStringList found = guardViolations(path, text);
        QVERIFY2(found.size() == broken, qPrintable(found.join(QLatin1Char('\n'))));
        for (const QString& line : found)
            QVERIFY2(line.startsWith(path + QLatin1Char(':')), qPrintable(line));
    }

    void checkerNamesTheLine() {
        const QStringList found =
            guardViolations(QStringLiteral("db/a.cpp"),
                            QStringLiteral("// one\n\nvoid f() {\n  try { g(); }\n  catch (...) {}\n}\n"));
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(QStringLiteral("db/a.cpp:5:")), qPrintable(found.first()));
    }
};

QTEST_GUILESS_MAIN(TestActionGuards)
#include "tst_actionguards.moc"
