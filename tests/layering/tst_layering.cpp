// Includes point one way: a folder of src/ may include its own folder and the folders of lower
// layers, never a folder above it or beside it. The layers are data below; a folder that does not
// exist yet is listed already, so its first file is checked.
#include "sourcetext.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <optional>

namespace tst_layering {

namespace {

struct Layer {
    QStringList folders;  // folders on one step: they may not include each other
};

// Lowest first. Files directly in src/ (the program entries) are above every layer.
const QList<Layer>& layers() {
    static const QList<Layer> table = {
        {{"db"}},
        {{"common/rules"}},
        {{"common/procedures"}},
        {{"common/invoicing"}},
        {{"common/widgets"}},
        {{"imports"}},
        {{"services", "masterdata"}},
        {{"clients"}},
        {{"reports"}},
        // The contract window's parts: what every part shares, the offer loaders and the Brokka files,
        // opening, saving, the tariff-service offer imports, the window and its tabs; registration (files
        // directly in contracts/) on top.
        {{"contracts/core"}},
        {{"contracts/offers", "contracts/brokka"}},
        {{"contracts/opening"}},
        {{"contracts/saving"}},
        {{"contracts/tariffimport"}},
        {{"contracts/brokkarow", "contracts/inforcerow", "contracts/onlineoffers"}},
        {{"contracts/documents"}},
        {{"contracts/editor"}},
        {{"contracts"}},
        // Commission: the shared calculation, entry, the statement load, checking, booking, closing,
        // the sales structures; registration (files directly in commission/) on top.
        {{"commission/calculation"}},
        {{"commission/entry"}},
        {{"commission/import"}},
        {{"commission/checking"}},
        {{"commission/booking"}},
        {{"commission/closing"}},
        {{"commission/structures"}},
        {{"commission"}},
        // Payments: the bank statements, then the cheques and the settlement that use them;
        // registration (files directly in payments/) with the other subsystems.
        {{"payments/bank"}},
        {{"payments/cheques", "payments/settlement"}},
        {{"payments", "invoicing", "documents", "fleets", "insurerlists", "stationery", "lists", "admin"}},
        {{"shell"}},
    };
    return table;
}

// Folder pairs that may break the order for now, (includer, included). Each is a circle still to
// be cut; the list shrinks to nothing.
const QList<QPair<QString, QString>>& allowedExceptions() {
    static const QList<QPair<QString, QString>> list = {};
    return list;
}

// A header lives beside the source that implements it: a header whose name a source in another
// folder carries, with no source of that name beside it, is out of its place. One line each.
QStringList misplacedHeaders(const QStringList& paths) {
    QHash<QString, QStringList> sourcesByName;
    const QSet<QString> all(paths.cbegin(), paths.cend());
    for (const QString& p : paths)
        if (p.endsWith(QLatin1String(".cpp"))) sourcesByName[QFileInfo(p).completeBaseName()] << p;
    QStringList out;
    for (const QString& h : paths) {
        if (!h.endsWith(QLatin1String(".h")) || all.contains(h.chopped(2) + QStringLiteral(".cpp"))) continue;
        for (const QString& s : sourcesByName.value(QFileInfo(h).completeBaseName()))
            out << QStringLiteral("%1 is implemented in %2: move it beside its source").arg(h, s);
    }
    return out;
}

struct Place {
    int step;
    QString folder;
};

// The layer of a path relative to src/ ("clients/x.h"), or nothing for a folder the table lacks.
// The longest folder that is a prefix wins, so "common/rules" is found before "common".
std::optional<Place> placeOf(const QString& path) {
    if (!path.contains(QLatin1Char('/'))) return Place{static_cast<int>(layers().size()), QString()};
    std::optional<Place> best;
    for (int i = 0; i < layers().size(); ++i)
        for (const QString& f : layers()[i].folders)
            if (path.startsWith(f + QLatin1Char('/')) && (!best || f.size() > best->folder.size()))
                best = Place{i, f};
    return best;
}

struct Include {
    QString file;  // relative to src/
    int line;
    QString target;  // as written between the quotes
};

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

QList<Include> quotedIncludes(const QString& root) {
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QList<Include> out;
    for (const auto& f : kelvora::test::sourceFiles(root)) {
        const QStringList lines = f.text.split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n) {
            const auto m = re.match(lines[n]);
            if (m.hasMatch()) out.append({f.path, n + 1, m.captured(1)});
        }
    }
    return out;
}

// The upward or sideways includes among the given ones, one line each.
QStringList violations(const QList<Include>& includes) {
    QStringList out;
    for (const Include& inc : includes) {
        const auto from = placeOf(inc.file);
        if (!from) {
            out << QStringLiteral("%1: its folder is in no layer of the table").arg(inc.file);
            continue;
        }
        if (!inc.target.contains(QLatin1Char('/'))) continue;  // a header beside the file
        const auto to = placeOf(inc.target);
        if (!to) {
            out << QStringLiteral("%1:%2: includes \"%3\", a folder in no layer of the table")
                       .arg(inc.file)
                       .arg(inc.line)
                       .arg(inc.target);
            continue;
        }
        if (to->folder == from->folder) continue;
        if (allowedExceptions().contains(qMakePair(from->folder, to->folder))) continue;
        const bool upward = to->step > from->step;
        const bool sideways = to->step == from->step;
        if (upward || sideways)
            out << QStringLiteral("%1:%2: includes \"%3\" (%4 is %5 %6)")
                       .arg(inc.file)
                       .arg(inc.line)
                       .arg(inc.target)
                       .arg(to->folder, upward ? QStringLiteral("above") : QStringLiteral("beside"),
                            from->folder.isEmpty() ? QStringLiteral("src") : from->folder);
    }
    return out;
}

// The lines of a source that open a database or begin, end or roll back a transaction by themselves
// instead of through the database layer's connection: a statement text that is nothing but BEGIN
// (IMMEDIATE, TRANSACTION...), COMMIT, ROLLBACK or START TRANSACTION, or that sets the busy
// time-out; a call of a driver connection's transaction(), or its commit() or rollback() on
// database(); a driver connection added, a database opened or a statement run on a driver's own
// handle. Such work would begin without the write lock on the embedded database, or give up at a
// short busy time-out, instead of waiting for the other workstations as every statement of the
// connection does.
QStringList ownTransactions(const QString& path, const QString& text) {
    static const QRegularExpression statement(
        QStringLiteral("\"\\s*(BEGIN|COMMIT|ROLLBACK|START\\s+TRANSACTION)(\\s+(IMMEDIATE|DEFERRED|"
                       "EXCLUSIVE|TRANSACTION|WORK))?\\s*;?\\s*\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression driver(QStringLiteral(
        "\\.\\s*transaction\\s*\\(\\s*\\)|\\bdatabase\\(\\)\\s*\\.\\s*(commit|rollback)\\s*\\(|"
        "\\b(sqlite3_exec|sqlite3_open\\w*|sqlite3_busy_\\w+|PQexec|addDatabase)\\s*\\(|"
        "\"[^\"\\n]*busy_timeout"));
    QStringList out;
    const QString code = kelvora::test::withoutComments(text);
    for (const QRegularExpression* re : {&statement, &driver})
        for (auto it = re->globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            out << QStringLiteral("%1:%2: %3")
                       .arg(path)
                       .arg(kelvora::test::lineAt(code, m.capturedStart()))
                       .arg(m.captured(0).simplified());
        }
    return out;
}

}  // namespace

class TestLayering : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        QVERIFY2(QDir(sourceDir()).exists(), qPrintable(sourceDir()));
        QVERIFY(quotedIncludes(sourceDir()).size() > 100);
    }

    void includesPointDown() {
        const QStringList bad = violations(quotedIncludes(sourceDir()));
        QVERIFY2(bad.isEmpty(), qPrintable(QLatin1Char('\n') + bad.join(QLatin1Char('\n'))));
    }

    void headersBesideTheirSources() {
        QStringList paths;
        for (const auto& f : kelvora::test::sourceFiles(sourceDir())) paths << f.path;
        const QStringList bad = misplacedHeaders(paths);
        QVERIFY2(bad.isEmpty(), qPrintable(QLatin1Char('\n') + bad.join(QLatin1Char('\n'))));
    }

    void headerCheckerFindsMisplacedOnes_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("found");
        QTest::newRow("beside its source")
            << QStringList{"contracts/offers/a.h", "contracts/offers/a.cpp"} << 0;
        QTest::newRow("implemented elsewhere")
            << QStringList{"contracts/offers/a.h", "contracts/onlineoffers/a.cpp"} << 1;
        QTest::newRow("one beside, one elsewhere of the same name")
            << QStringList{"clients/a.h", "clients/a.cpp", "lists/a.cpp"} << 0;
        QTest::newRow("a header of its own") << QStringList{"clients/a.h", "clients/b.cpp"} << 0;
    }
    void headerCheckerFindsMisplacedOnes() {
        QFETCH(QStringList, paths);
        QFETCH(int, found);
        QCOMPARE(misplacedHeaders(paths).size(), found);
    }

    // The checker itself, on made-up includes.
    void checkerCatchesUpwardAndSideways_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own folder") << "clients/a.cpp"
                                    << "clients/b.h" << true;
        QTest::newRow("down") << "clients/a.cpp"
                              << "masterdata/b.h" << true;
        QTest::newRow("down to db") << "common/rules/a.cpp"
                                    << "db/b.h" << true;
        QTest::newRow("rules up to procedures") << "common/rules/a.cpp"
                                                << "common/procedures/b.h" << false;
        QTest::newRow("procedures up to widgets") << "common/procedures/a.cpp"
                                                  << "common/widgets/b.h" << false;
        QTest::newRow("procedures up to invoice rules") << "common/procedures/a.cpp"
                                                        << "common/invoicing/b.h" << false;
        QTest::newRow("invoice rules up to widgets") << "common/invoicing/a.cpp"
                                                     << "common/widgets/b.h" << false;
        QTest::newRow("invoice rules down to procedures") << "common/invoicing/a.cpp"
                                                          << "common/procedures/b.h" << true;
        QTest::newRow("contracts down to invoice rules") << "contracts/a.cpp"
                                                         << "common/invoicing/b.h" << true;
        QTest::newRow("invoice rules up to the invoicing windows") << "common/invoicing/a.cpp"
                                                                   << "invoicing/b.h" << false;
        QTest::newRow("db up to common") << "db/a.cpp"
                                         << "common/rules/b.h" << false;
        QTest::newRow("masterdata up to clients") << "masterdata/a.cpp"
                                                  << "clients/b.h" << false;
        QTest::newRow("sideways") << "services/a.cpp"
                                  << "masterdata/b.h" << false;
        QTest::newRow("sideways later") << "payments/a.cpp"
                                        << "invoicing/b.h" << false;
        QTest::newRow("commission down to its calculation") << "commission/import/a.cpp"
                                                            << "commission/calculation/b.h" << true;
        QTest::newRow("commission calculation up") << "commission/calculation/a.cpp"
                                                   << "commission/checking/b.h" << false;
        QTest::newRow("main includes shell") << "main.cpp"
                                             << "shell/startup.h" << true;
        QTest::newRow("shell includes main") << "shell/a.cpp"
                                             << "main.h" << true;  // no folder: beside
        QTest::newRow("unknown folder") << "clients/a.cpp"
                                        << "widgets/b.h" << false;
        QTest::newRow("old common path") << "clients/a.cpp"
                                         << "common/legacy.h" << false;
        QTest::newRow("opening down to core") << "contracts/opening/a.cpp"
                                              << "contracts/core/b.h" << true;
        QTest::newRow("opening up to editor") << "contracts/opening/a.cpp"
                                              << "contracts/editor/b.h" << false;
        QTest::newRow("core up to saving") << "contracts/core/a.cpp"
                                           << "contracts/saving/b.h" << false;
        QTest::newRow("saving up to documents") << "contracts/saving/a.cpp"
                                                << "contracts/documents/b.h" << false;
        QTest::newRow("editor down to offers") << "contracts/editor/a.cpp"
                                               << "contracts/offers/b.h" << true;
        QTest::newRow("contracts part up to registration") << "contracts/editor/a.cpp"
                                                           << "contracts/contractsregistration.h" << false;
        QTest::newRow("registration down to editor") << "contracts/contractsregistration.cpp"
                                                     << "contracts/editor/b.h" << true;
        QTest::newRow("entry up to booking") << "commission/entry/a.cpp"
                                             << "commission/booking/b.h" << false;
        QTest::newRow("closing up to structures") << "commission/closing/a.cpp"
                                                  << "commission/structures/b.h" << false;
        QTest::newRow("structures down to closing") << "commission/structures/a.cpp"
                                                    << "commission/closing/b.h" << true;
        QTest::newRow("checking down to import") << "commission/checking/a.cpp"
                                                 << "commission/import/b.h" << true;
        QTest::newRow("import up to checking") << "commission/import/a.cpp"
                                               << "commission/checking/b.h" << false;
        QTest::newRow("calculation up to import") << "commission/calculation/a.cpp"
                                                  << "commission/import/b.h" << false;
        QTest::newRow("checking up to closing") << "commission/checking/a.cpp"
                                                << "commission/closing/b.h" << false;
        QTest::newRow("contracts part up to commission") << "contracts/editor/a.cpp"
                                                         << "commission/entry/b.h" << false;
        QTest::newRow("bank up to the payments registration") << "payments/bank/a.cpp"
                                                              << "payments/paymentsregistration.h" << false;
        QTest::newRow("settlement up to the payments registration")
            << "payments/settlement/a.cpp"
            << "payments/paymentsregistration.h" << false;
        QTest::newRow("settlement down to the bank") << "payments/settlement/a.cpp"
                                                     << "payments/bank/b.h" << true;
        QTest::newRow("bank up to the cheques") << "payments/bank/a.cpp"
                                                << "payments/cheques/b.h" << false;
        QTest::newRow("cheques beside the settlement") << "payments/cheques/a.cpp"
                                                       << "payments/settlement/b.h" << false;
        QTest::newRow("payments registration down to the bank") << "payments/paymentsregistration.cpp"
                                                                << "payments/bank/b.h" << true;
    }
    void checkerCatchesUpwardAndSideways() {
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        const QStringList bad = violations({{file, 1, target}});
        QCOMPARE(bad.isEmpty(), allowed);
        if (!allowed) QVERIFY2(bad.first().contains(target), qPrintable(bad.first()));
    }

    // Databases open and transactions begin only in the database layer (db/), through the connection.
    void transactionsOnlyThroughTheConnection() {
        QStringList bad;
        for (const auto& f : kelvora::test::sourceFiles(sourceDir()))
            if (!f.path.startsWith(QLatin1String("db/"))) bad += ownTransactions(f.path, f.text);
        QVERIFY2(bad.isEmpty(), qPrintable(QLatin1Char('\n') + bad.join(QLatin1Char('\n'))));
    }
    void transactionCheckerFindsOwnOnes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("begin immediate") << "c.execute(QStringLiteral(\"BEGIN IMMEDIATE\"));" << 1;
        QTest::newRow("commit statement") << "q.exec(\"commit;\");" << 1;
        QTest::newRow("driver's begin") << "conn.database().transaction();" << 1;
        QTest::newRow("driver's rollback") << "conn.database() .rollback();" << 1;
        QTest::newRow("own handle") << "sqlite3_exec(db, sql, nullptr, nullptr, nullptr);" << 1;
        QTest::newRow("own driver connection") << "QSqlDatabase::addDatabase(\"QSQLITE\", name);" << 1;
        QTest::newRow("own busy time-out")
            << "c.execute(QStringLiteral(\"PRAGMA busy_timeout = 100\"));" << 1;
        QTest::newRow("the connection's") << "db::Transaction tx(c); tx.commit(); c.rollback();" << 0;
        QTest::newRow("a savepoint") << "c.execute(QStringLiteral(\"ROLLBACK TO SAVEPOINT s\"));" << 0;
        QTest::newRow("in a comment") << "// BEGIN with \"BEGIN\"\nint x;" << 0;
        QTest::newRow("a word of a text") << "QStringLiteral(\"Begin the work\");" << 0;
    }
    void transactionCheckerFindsOwnOnes() {
        QFETCH(QString, text);
        QFETCH(int, found);
        QCOMPARE(ownTransactions(QStringLiteral("a/a.cpp"), text).size(), found);
    }

    // The rules and the invoice rules build without Qt Widgets: none of their sources names a
    // widgets or GUI header.
    void rulesIncludeNoWidgets() {
        static const QRegularExpression re(
            QStringLiteral("^\\s*#\\s*include\\s*<(QtWidgets/|QtGui/|QtPrintSupport/)?(Q[A-Za-z]*)>"));
        static const QSet<QString> widgetHeaders = [] {
            QSet<QString> s;
            for (const char* h :
                 {"QWidget",        "QApplication",  "QDialog",         "QLineEdit",       "QLabel",
                  "QComboBox",      "QMessageBox",   "QAction",         "QMenu",           "QMenuBar",
                  "QToolBar",       "QMdiSubWindow", "QAbstractButton", "QPushButton",     "QLayout",
                  "QGridLayout",    "QHBoxLayout",   "QVBoxLayout",     "QFormLayout",     "QTableView",
                  "QTableWidget",   "QHeaderView",   "QFrame",          "QCheckBox",       "QDateEdit",
                  "QPlainTextEdit", "QTextEdit",     "QStyle",          "QGuiApplication", "QDesktopServices",
                  "QPainter",       "QColor",        "QFont",           "QPixmap",         "QImage",
                  "QIcon",          "QKeyEvent",     "QFocusEvent",     "QMouseEvent",     "QScreen",
                  "QPrinter"})
                s.insert(QString::fromLatin1(h));
            return s;
        }();
        QStringList bad;
        for (const char* folder : {"common/rules", "common/invoicing"}) {
            const QString root = sourceDir() + QLatin1Char('/') + QString::fromLatin1(folder);
            QVERIFY2(QDir(root).exists(), qPrintable(root));
            for (const auto& f : kelvora::test::sourceFiles(root)) {
                const QStringList lines = f.text.split(QLatin1Char('\n'));
                for (int n = 0; n < lines.size(); ++n) {
                    const auto m = re.match(lines[n]);
                    if (m.hasMatch() && (!m.captured(1).isEmpty() || widgetHeaders.contains(m.captured(2))))
                        bad << QStringLiteral("%1/%2:%3: includes <%4%5>")
                                   .arg(QString::fromLatin1(folder), f.path)
                                   .arg(n + 1)
                                   .arg(m.captured(1), m.captured(2));
                }
            }
        }
        QVERIFY2(bad.isEmpty(), qPrintable(QLatin1Char('\n') + bad.join(QLatin1Char('\n'))));
    }
};

}  // namespace tst_layering

QTEST_GUILESS_MAIN(tst_layering::TestLayering)
#include "tst_layering.moc"
