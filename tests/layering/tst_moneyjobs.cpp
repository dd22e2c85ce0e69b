// Money is written only under a job's lock. This test reads the sources of src/ and fails on a
// function that writes one of the money tables (the payments received, the amounts forwarded, the
// bank items, the working payer list, the loaded commission items) outside a db::JobTransaction:
// the function itself opens the job's transaction before its first write, or every function that
// calls it does (a constructor: every function that makes an object of its class), or (for the
// body of a stored procedure) every function that calls the procedure by name does. A second
// workstation then waits for the first one's job and sees what it left, so the claims that follow
// (db::claimAll, a conditional copy, a unique key) take each row once.
//
// Every job's name stands once, in the jobs header of its folder (payments/bank/bankjobs.h and its
// like): a job's transaction names its job by that header's constant or function, never by a text
// of its own, so that two places of one job cannot drift apart.
#include "sourcetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace tst_moneyjobs {

namespace {

QString sourceDir() {
    return QStringLiteral(KELVORA_SOURCE_DIR);
}

// The tables whose rows carry money (the loaded commission items and the Europa sheet's rows too).
const QString kMoneyTables = QStringLiteral(
    "d_befizetesek|D_tovabbutalasok|D_BankSzamlaDijszedeshez|D_BefizetokOsszevontLista|D_BiztJutalek|"
    "EuropaJut");

using kelvora::test::Function;
using kelvora::test::functions;

// Where the body writes a money table.
QList<qsizetype> moneyWrites(const Function& f) {
    static const QRegularExpression write(
        QStringLiteral("\\b(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)[\\s\"]+(%1)\\b|RowBatch\\b[^;]*\"(%1)\"")
            .arg(kMoneyTables),
        QRegularExpression::CaseInsensitiveOption);
    QList<qsizetype> out;
    for (auto it = write.globalMatch(f.body); it.hasNext();) out << it.next().capturedStart();
    return out;
}

// True when `position` of the body lies after a db::JobTransaction declared in a block that is
// still open there: the statement runs inside the job's transaction.
bool inJob(const Function& f, qsizetype position) {
    for (qsizetype job = f.code.indexOf(QStringLiteral("JobTransaction")); job >= 0 && job < position;
         job = f.code.indexOf(QStringLiteral("JobTransaction"), job + 1)) {
        int depth = 0;
        qsizetype open = job;
        for (; open >= 0; --open) {
            if (f.code[open] == QLatin1Char('}')) ++depth;
            if (f.code[open] == QLatin1Char('{') && depth-- == 0) break;
        }
        depth = 0;
        qsizetype end = open;
        for (; end < f.code.size(); ++end) {
            if (f.code[end] == QLatin1Char('{')) ++depth;
            if (f.code[end] == QLatin1Char('}') && --depth == 0) break;
        }
        if (position < end) return true;
    }
    return false;
}

// The stored procedures a function registers (Procedures::define with the name and the body).
QHash<QString, QString> procedureBodies(const QList<Function>& all) {
    static const QRegularExpression define(
        QStringLiteral("Procedures::define\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)[^;]*?,\\s*([A-Za-z_][A-Za-"
                       "z_0-9]*)\\s*\\)\\s*;"));
    QHash<QString, QString> out;  // body function name -> procedure name
    for (const Function& f : all)
        for (auto it = define.globalMatch(f.body); it.hasNext();) {
            const auto m = it.next();
            out.insert(m.captured(2), m.captured(1));
        }
    return out;
}

class Checker {
  public:
    explicit Checker(QList<Function> all) : all_(std::move(all)), procedures_(procedureBodies(all_)) {}

    // One line per function that writes money outside a job.
    QStringList violations() {
        QStringList out;
        for (const Function& f : all_) {
            for (const qsizetype write : moneyWrites(f)) {
                if (inJob(f, write) || calledOnlyInJobs(f, {})) continue;
                out << QStringLiteral("%1:%2: %3 writes money outside a db::JobTransaction")
                           .arg(f.path)
                           .arg(f.line + kelvora::test::lineAt(f.body, write) - 1)
                           .arg(f.name.isEmpty() ? QStringLiteral("a block") : f.name);
            }
        }
        return out;
    }

  private:
    // The function has callers (by name, in any source) and each of them calls it inside a job, or
    // runs only in jobs itself. A stored procedure's body is called through the procedure's name.
    bool calledOnlyInJobs(const Function& f, QSet<QString> seen) {
        if (f.name.isEmpty() || seen.contains(f.name)) return false;
        seen.insert(f.name);
        const QString procedure = procedures_.value(f.name);
        const QString escaped = QRegularExpression::escape(f.name);
        // A constructor runs where an object of its class is made: "X x(...)", "X(...)", "X{...}",
        // std::make_unique<X>.
        const QRegularExpression call(
            !procedure.isEmpty() ? QStringLiteral("\"%1\"").arg(QRegularExpression::escape(procedure))
            : f.constructor
                ? QStringLiteral(
                      "\\b%1\\s*[({]|\\b%1\\s+[A-Za-z_][A-Za-z_0-9]*\\s*[({]|make_(unique|shared)<%1>")
                      .arg(escaped)
                : QStringLiteral("\\b%1\\s*\\(").arg(escaped));
        int callers = 0;
        for (const Function& g : all_) {
            if (&g == &f) continue;
            if (!procedure.isEmpty() && g.body.contains(QStringLiteral("Procedures::define"))) continue;
            for (auto it = call.globalMatch(procedure.isEmpty() ? g.code : g.body); it.hasNext();) {
                ++callers;
                if (!inJob(g, it.next().capturedStart()) && !calledOnlyInJobs(g, seen)) return false;
            }
        }
        return callers > 0;
    }

    QList<Function> all_;
    QHash<QString, QString> procedures_;
};

// "path:line: why" for each job name of a source that does not stand in a jobs header: a job's
// transaction given a text, or a job's name defined outside a *jobs.h.
QStringList strayJobNames(const QString& path, const QString& text) {
    if (path.endsWith(QLatin1String("jobs.h")) || path.startsWith(QLatin1String("db/"))) return {};
    static const QRegularExpression named(QStringLiteral(
        "\\bJobTransaction\\s*>?\\s*\\w*\\s*[({]\\s*\\w+\\s*,\\s*(?:QString(?:Literal|::"
        "from\\w+)\\s*\\(\\s*)?\"|"
        "\\b[Jj]ob\\w*\\s*\\.\\s*emplace\\s*\\(\\s*\\w+\\s*,\\s*(?:QStringLiteral\\s*\\(\\s*)?\"|"
        "\\b\\w*Job(?:Name)?\\b\\s*(?:\\[\\]\\s*)?=\\s*(?:QStringLiteral\\s*\\(\\s*)?\"|"
        "\\bQString\\s+\\w*Job(?:Name)?\\s*\\([^)]*\\)\\s*\\{"));
    const QString code = kelvora::test::withoutComments(text);
    QStringList out;
    for (auto it = named.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << QStringLiteral("%1:%2: a job named outside its folder's jobs header: %3")
                   .arg(path)
                   .arg(kelvora::test::lineAt(code, m.capturedStart()))
                   .arg(m.captured(0).simplified());
    }
    return out;
}

}  // namespace

class TestMoneyJobs : public QObject {
    Q_OBJECT
  private slots:
    void sourcesFound() {
        const QList<Function> all = kelvora::test::sourceFunctions(sourceDir());
        QVERIFY2(all.size() > 1000, qPrintable(sourceDir()));
        int writers = 0;
        for (const Function& f : all) writers += moneyWrites(f).isEmpty() ? 0 : 1;
        QVERIFY(writers > 20);
    }

    void moneyIsWrittenUnderAJob() {
        const QStringList bad = Checker(kelvora::test::sourceFunctions(sourceDir())).violations();
        // one line each, since a long failure message is cut short
        for (const QString& line : bad) qWarning("%s", qPrintable(line));
        QVERIFY2(
            bad.isEmpty(),
            qPrintable(
                QStringLiteral("%1 functions write money outside a job (listed above)").arg(bad.size())));
    }

    void jobNamesStandInJobsHeaders() {
        QStringList bad;
        int headers = 0;
        for (const auto& f : kelvora::test::sourceFiles(sourceDir())) {
            bad << strayJobNames(f.path, f.text);
            headers += f.path.endsWith(QLatin1String("jobs.h")) ? 1 : 0;
        }
        QVERIFY(headers >= 10);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(u'\n')));
    }

    void checkerFindsStrayJobNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("a text for the job")
            << "fleets/a.cpp"
            << "db::JobTransaction tx(conn, QStringLiteral(\"fleet-new-id\"));" << 1;
        QTest::newRow("a text built for the job")
            << "insurerlists/a.cpp"
            << "db::JobTransaction t(conn, QStringLiteral(\"arrears-list-load \") + code);" << 1;
        QTest::newRow("a constant of the source") << "invoicing/a.cpp"
                                                  << "const QString kJob = QStringLiteral(\"x\");" << 1;
        QTest::newRow("a character constant") << "payments/a.cpp"
                                              << "const char* kJob = \"x\";" << 1;
        QTest::newRow("a function of the source")
            << "stationery/a.cpp"
            << "QString registerJob() {\n    return QStringLiteral(\"x\");\n}" << 1;
        QTest::newRow("an optional job") << "invoicing/a.cpp"
                                         << "job.emplace(conn, QStringLiteral(\"premium-notices\"));" << 1;
        QTest::newRow("the jobs header's constant")
            << "fleets/a.cpp"
            << "db::JobTransaction tx(conn, kNewFleetJob);\njob.emplace(conn, kNoticeJob);" << 0;
        QTest::newRow("the jobs header's function")
            << "insurerlists/a.cpp"
            << "db::JobTransaction t(conn, arrearsLoadJob(code));" << 0;
        QTest::newRow("the jobs header itself")
            << "fleets/fleetjobs.h"
            << "inline const QString kNewFleetJob = QStringLiteral(\"fleet-new-id\");" << 0;
        QTest::newRow("another optional's text")
            << "insurerlists/a.cpp"
            << "batch_.emplace(conn_, QStringLiteral(\"allomany\"), columns);" << 0;
        QTest::newRow("in a comment") << "fleets/a.cpp"
                                      << "// db::JobTransaction tx(conn, QStringLiteral(\"j\"));" << 0;
    }
    void checkerFindsStrayJobNames() {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, found);
        const QStringList got = strayJobNames(path, text);
        QVERIFY2(got.size() == found, qPrintable(got.join(u'\n')));
    }

    // The checker itself, on made-up sources.
    void checkerFindsWritesOutsideAJob_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("broken");
        QTest::newRow("write under the job")
            << "namespace k {\nvoid pay(db::Connection& c) {\n db::JobTransaction tx(c, "
               "QStringLiteral(\"j\"));\n"
               " c.execute(QStringLiteral(\"UPDATE d_befizetesek SET Felad = 1\"));\n tx.commit();\n}\n}\n"
            << 0;
        QTest::newRow("plain transaction")
            << "void pay(db::Connection& c) {\n db::Transaction tx(c);\n"
               " c.execute(QStringLiteral(\"INSERT INTO D_tovabbutalasok (Felad) VALUES (1)\"));\n}\n"
            << 1;
        QTest::newRow("write before the lock")
            << "void pay(db::Connection& c) {\n c.execute(QStringLiteral(\"DELETE FROM \"\n"
               " \"D_BefizetokOsszevontLista\"));\n db::JobTransaction tx(c, QStringLiteral(\"j\"));\n}\n"
            << 1;
        QTest::newRow("helper called under the job")
            << "namespace {\nvoid copy(db::Connection& c) {\n c.execute(QStringLiteral(\"INSERT INTO "
               "D_BefizetokOsszevontLista (ID) VALUES (1)\"));\n}\n}\nvoid pay(db::Connection& c) {\n"
               " db::JobTransaction tx(c, QStringLiteral(\"j\"));\n copy(c);\n}\n"
            << 0;
        QTest::newRow("helper also called outside")
            << "void copy(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE "
               "D_BankSzamlaDijszedeshez SET Osszeg = 1\"));\n}\nvoid pay(db::Connection& c) {\n"
               " db::JobTransaction tx(c, QStringLiteral(\"j\"));\n copy(c);\n}\nvoid other(db::Connection& "
               "c) "
               "{ copy(c); }\n"
            << 1;
        QTest::newRow("procedure called under the job")
            << "db::ResultSet body(db::Connection& c, QVariantList& a) {\n c.execute(QStringLiteral(\"INSERT "
               "INTO d_befizetesek (ID) VALUES (1)\"));\n return {};\n}\nvoid reg() { "
               "db::Procedures::define(QStringLiteral(\"P_X\"), db::positionalParameters(1), body); }\n"
               "void pay(db::Connection& c) {\n db::JobTransaction tx(c, QStringLiteral(\"j\"));\n"
               " db::Procedures::call(c, QStringLiteral(\"P_X\"), {1});\n}\n"
            << 0;
        QTest::newRow("procedure called outside")
            << "db::ResultSet body(db::Connection& c, QVariantList& a) {\n c.execute(QStringLiteral(\"INSERT "
               "INTO d_befizetesek (ID) VALUES (1)\"));\n return {};\n}\nvoid reg() { "
               "db::Procedures::define(QStringLiteral(\"P_X\"), db::positionalParameters(1), body); }\n"
               "void pay(db::Connection& c) { db::Procedures::call(c, QStringLiteral(\"P_X\"), {1}); }\n"
            << 1;
        QTest::newRow("write after the job's block")
            << "void pay(db::Connection& c) {\n if (x) {\n  db::JobTransaction tx(c, "
               "QStringLiteral(\"j\"));\n"
               "  tx.commit();\n }\n c.execute(QStringLiteral(\"UPDATE d_befizetesek SET Felad = 1\"));\n}\n"
            << 1;
        QTest::newRow("helper called after the job's block")
            << "void copy(db::Connection& c) {\n c.execute(QStringLiteral(\"UPDATE d_befizetesek SET Felad = "
               "1\"));\n}\nvoid pay(db::Connection& c) {\n {\n  db::JobTransaction tx(c, "
               "QStringLiteral(\"j\"));\n"
               " }\n copy(c);\n}\n"
            << 1;
        QTest::newRow("constructor of an object made under the job")
            << "Sink::Sink(db::Connection& c) : c_(c) {\n c.execute(QStringLiteral(\"INSERT INTO "
               "D_BiztJutalek (id) VALUES (1)\"));\n}\nvoid load(db::Connection& c) {\n db::JobTransaction "
               "tx(c, QStringLiteral(\"j\"));\n Sink sink(c);\n}\n"
            << 0;
        QTest::newRow("constructor of an object made outside")
            << "Sink::Sink(db::Connection& c) : c_(c) {\n c.execute(QStringLiteral(\"INSERT INTO "
               "D_BiztJutalek (id) VALUES (1)\"));\n}\nvoid load(db::Connection& c) {\n db::Transaction "
               "tx(c);\n auto sink = std::make_unique<Sink>(c);\n}\n"
            << 1;
        QTest::newRow("plain transaction on the loaded items")
            << "void load(db::Connection& c) {\n db::Transaction tx(c);\n c.execute(QStringLiteral(\"DELETE "
               "FROM D_BiztJutalek WHERE fobiztkod = ?\"), {x});\n}\n"
            << 1;
        QTest::newRow("written in a comment only")
            << "void pay(db::Connection& c) {\n // UPDATE d_befizetesek SET Felad = 1\n c.execute(x);\n}\n"
            << 0;
    }
    void checkerFindsWritesOutsideAJob() {
        QFETCH(QString, text);
        QFETCH(int, broken);
        QCOMPARE(Checker(functions(QStringLiteral("made/up.cpp"), text)).violations().size(), broken);
    }
};

}  // namespace tst_moneyjobs

QTEST_MAIN(tst_moneyjobs::TestMoneyJobs)
#include "tst_moneyjobs.moc"
