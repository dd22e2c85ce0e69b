// Times the client register over 200,000 clients: loading a client into the editor (both agent
// layouts, and the look-ups by code and by mandate number) and the duplicate-client searches (the
// candidates of a client by the same-name and the similar-name rules, the upper list of a letter,
// and the similar-client check of a typed name). On the embedded database (a file in a temporary
// folder) and, when KELVORA_TEST_PG holds a connection text, on PostgreSQL in a database this
// program creates and drops. Prints, per operation, the median and the worst of the runs in
// milliseconds; not a test.
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientload.h"
#include "clients/clientmerge.h"
#include "clients/clientsave.h"
#include "clients/clientsregistration.h"
#include "commission/entry/receivedschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "masterdata/masterdataregistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>
#include <cmath>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::clients;

namespace {

constexpr int kUgyfelek = 200000;
constexpr int kUzletkotok = 60;
// Rows per INSERT. A client takes 10 bound values in Ugyfel and 4 in D_UgyfelUzkot, so a full
// batch binds 4,000 and 1,600 parameters. Both databases limit the parameters of one statement, so
// a larger batch has to stay below the lower limit.
constexpr int kKoteg = 400;
constexpr int kFutasok = 40;

const char* const kCsaladnevek[] = {
    "Nagy",   "Kovács", "Tóth",     "Szabó",  "Horváth", "Varga",   "Kiss",     "Molnár", "Németh",
    "Farkas", "Balogh", "Papp",     "Takács", "Juhász",  "Lakatos", "Mészáros", "Oláh",   "Simon",
    "Rácz",   "Fekete", "Szilágyi", "Török",  "Fehér",   "Balázs",  "Gál",      "Kis",    "Szűcs",
    "Kocsis", "Pintér", "Fodor",    "Szalai", "Sipos",   "Magyar",  "Lukács",   "Gulyás", "Biró",
    "Király", "Katona", "László",   "Jakab",  "Ábrahám", "Ördög",   "Ónodi",    "Élő",    "O'Brien",
    "Győri",  "Nyári",  "Tyukodi",  "Csonka", "Zsigmond"};
const char* const kUtonevek[] = {"László",    "István",   "József",  "János", "Zoltán", "Sándor",
                                 "Gábor",     "Ferenc",   "Attila",  "Péter", "Tamás",  "Zsolt",
                                 "Mária",     "Erzsébet", "Katalin", "Éva",   "Ilona",  "Anna",
                                 "Zsuzsanna", "Margit",   "Judit",   "Ágnes", "Andrea", "Enikő"};
const char* const kVarosok[] = {"Budapest", "Debrecen", "Szeged", "Miskolc", "Pécs", "Győr", "Kecskemét"};

// N is deduced from the array, so a list can grow or shrink without a count to keep in step.
// bounded(N) gives 0 to N - 1.
template <typename T, std::size_t N>
QString egy(QRandomGenerator& g, const T (&tomb)[N]) {
    return QString::fromUtf8(tomb[g.bounded(int(N))]);
}

const char* const kSzotagok[] = {"Bor", "ke",  "tó",  "sza", "lai", "ve",  "rő", "mol", "dá",  "csi",
                                 "ga",  "fü",  "zsi", "ba",  "ró",  "len", "ki", "ör",  "nyi", "pe",
                                 "hu",  "szé", "gyu", "la",  "ma",  "te",  "vi", "dor", "ny",  "ács"};

// Half the clients bear one of the common surnames, the first ones the most often (Nagy about 3 %,
// near the country's name statistics); the other half rarer names made of syllables.
QString csaladnev(QRandomGenerator& g) {
    const int n = int(std::size(kCsaladnevek));
    if (g.bounded(2) == 0) {
        // Running totals of the weights 1 / (i + 8), built once on first use. The 50 weights add
        // up to about 2.036, so the first name takes 0.125 / 2.036, about 6 % of this half and 3 %
        // of all clients. The order of kCsaladnevek therefore decides how frequent a name is.
        static const QVector<double> halmozott = [] {
            QVector<double> h;
            double s = 0;
            for (int i = 0; i < int(std::size(kCsaladnevek)); ++i) h << (s += 1.0 / (i + 8));
            return h;
        }();
        const double x = g.generateDouble() * halmozott.last();
        // The first running total not below x picks the name. The totals begin 0.125, 0.236, so x
        // = 0.2 gives index 1, Kovács. The min below keeps the index inside the array even if
        // rounding put x past the last total.
        const int i = int(std::lower_bound(halmozott.begin(), halmozott.end(), x) - halmozott.begin());
        return QString::fromUtf8(kCsaladnevek[std::min(i, n - 1)]);
    }
    QString s;
    // Two or three syllables.
    const int darab = 2 + g.bounded(2);
    for (int i = 0; i < darab; ++i) s += egy(g, kSzotagok);
    // One syllable in the list is capitalised and may land in the middle: "ke" + "Bor" becomes
    // "kebor" here and "Kebor" after the next line.
    s = s.toLower();
    s[0] = s[0].toUpper();
    if (g.bounded(4) == 0) s += QStringLiteral("i");
    return s;
}

QString nev(QRandomGenerator& g) {
    QString s = csaladnev(g) + QLatin1Char(' ') + egy(g, kUtonevek);
    if (g.bounded(5) == 0) s += QLatin1Char(' ') + egy(g, kUtonevek);
    // About a third of the names are stored in capitals, so the same name occurs in both
    // spellings, as "Nagy Anna" and "NAGY ANNA".
    if (g.bounded(3) == 0) s = s.toUpper();
    return s;
}

// Fills the tables in one transaction. The fixed seed makes each database filled by this program
// receive the same clients, so their times can be compared.
void feltolt(db::Connection& c) {
    QRandomGenerator g(4711);
    QElapsedTimer t;
    t.start();
    c.begin();
    // Codes 1 and 2 are the ones written into UGROGZIT and UGUTMOD of each client below, and
    // futtat signs the session in as user 1 under the same name.
    c.execute(QStringLiteral(
        "INSERT INTO felhaszn (FKODJA, FNEVE) VALUES (1, 'Rögzítő Réka'), (2, 'Módosító Máté')"));
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (10, '1')"));
    // Codes run from 1 to kUzletkotok without gaps, because the clients below draw their agents
    // from exactly that range.
    for (int u = 1; u <= kUzletkotok; ++u)
        c.execute(
            QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKTITULUS) VALUES (?, ?, ?, ?)"),
            {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u), QStringLiteral("dr.")});
    for (int kezd = 1; kezd <= kUgyfelek; kezd += kKoteg) {
        QStringList helyek, ukHelyek;
        QVariantList p, ukp;
        // The end is exclusive and capped at kUgyfelek + 1, so a last batch that is not full would
        // still stop at the last client.
        for (int k = kezd; k < std::min(kUgyfelek + 1, kezd + kKoteg); ++k) {
            const int uk1 = 1 + g.bounded(kUzletkotok);
            // The next agent, wrapping round at the end: 59 gives 60 and 60 gives 1. With more
            // than one agent the two can't be equal, so a client doesn't get the same agent twice.
            const int uk2 = 1 + (uk1 % kUzletkotok);
            helyek << QStringLiteral("(?, ?, ?, ?, ?, ?, 0, ?, 60, ?, 40, ?, 1, 2, ?)");
            // The values follow the question marks, not the columns: torolt, the shares 60 and 40
            // and the two user codes are literals in the row text. The mandate number is the
            // client code plus 100000, which the look-up by mandate number in meresek relies on.
            p << k << nev(g) << QString::number(1000 + g.bounded(9000)) << egy(g, kVarosok)
              << QStringLiteral("Fő utca %1.").arg(1 + g.bounded(200))
              << QDate(1940, 1, 1).addDays(g.bounded(25000)) << uk1 << uk2 << k + 100000
              << QStringLiteral("06-30-%1").arg(g.bounded(10000000));
            // The same two agents and shares as in the client's own row, so that both places
            // holding the agents agree.
            ukHelyek << QStringLiteral("(?, ?, 60), (?, ?, 40)");
            ukp << k << uk1 << k << uk2;
        }
        c.execute(QStringLiteral(
                      "INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, torolt, UGUZKOT, "
                      "UgUzkotResz1, UGUZKOT2, UgUzkotResz2, \"MegbízásiSorszáma\", UGROGZIT, UGUTMOD, "
                      "UGRTEL) VALUES ") +
                      helyek.join(QStringLiteral(", ")),
                  p);
        c.execute(QStringLiteral("INSERT INTO D_UgyfelUzkot (UgyfelID, UkKod, UzkotResz) VALUES ") +
                      ukHelyek.join(QStringLiteral(", ")),
                  ukp);
    }
    c.commit();
    // Gives the planner statistics of the filled tables; without them the plans printed and timed
    // later could differ from those of a database in normal use.
    c.execute(QStringLiteral("ANALYZE"));
    out() << "  filled " << kUgyfelek << " clients (and " << 2 * kUgyfelek << " agent rows) in "
          << t.elapsed() << " ms\n";
}

// Times are in milliseconds. While mer runs, sorok holds the sum of the counts; it becomes the
// average only at the end.
struct Meres {
    double median = 0, legrosszabb = 0;
    long sorok = 0;
    long legtobb = 0;
};

// Runs the operation for kFutasok random clients (after one warm-up) and keeps the times.
template <typename F>
Meres mer(F&& f) {
    // The generator starts from the same seed at each call, so all operations are timed on the
    // same clients in the same order. meresek repeats this sequence to read the names beforehand,
    // so the seed, the warm-up draw and the number of draws must match there.
    QRandomGenerator g(99);
    f(1 + g.bounded(kUgyfelek));
    QVector<double> idok;
    Meres m;
    for (int i = 0; i < kFutasok; ++i) {
        const int kod = 1 + g.bounded(kUgyfelek);
        QElapsedTimer t;
        t.start();
        const long n = f(kod);
        idok << t.nsecsElapsed() / 1e6;
        m.sorok += n;
        m.legtobb = std::max(m.legtobb, n);
    }
    std::sort(idok.begin(), idok.end());
    // With 40 runs this is element 20 of the sorted times, the upper of the two middle values.
    m.median = idok[idok.size() / 2];
    m.legrosszabb = idok.last();
    // Whole-number division: 57 rows over 40 runs are shown as 1 on average.
    m.sorok /= kFutasok;
    return m;
}

// The count part is printed only when a name for the rows is given; operations without one return
// a number that nobody sees.
void sor(const QString& mit, const Meres& m, const QString& sorokNeve = QString()) {
    out() << QStringLiteral("  %1 median %2 ms, worst %3 ms%4\n")
                 .arg(mit, -48)
                 .arg(m.median, 7, 'f', 2)
                 .arg(m.legrosszabb, 7, 'f', 2)
                 .arg(sorokNeve.isEmpty() ? QString()
                                          : QStringLiteral(", %1 %2 on average, at most %3")
                                                .arg(m.sorok)
                                                .arg(sorokNeve)
                                                .arg(m.legtobb));
    out().flush();
}

QString nevKodbol(db::Connection& c, int kod) {
    return c.scalar(QStringLiteral("SELECT UGNEV FROM Ugyfel WHERE UGKOD = ?"), {kod}).toString();
}

// Answers Ok at once to whatever is asked through the prompter, so a timed save or merge doesn't
// wait for a user.
class Csendes final : public Prompter {
  public:
    Answer ask(const PromptRequest&) override { return Answer::Ok; }
};

// The plans of the similar-name search and of the letter list (values written into the text,
// as a plan is asked for a statement without parameters).
void tervek(db::Connection& c) {
    const db::Dialect& d = c.dialect();
    // Both forms only plan the statement and don't run it, so this step doesn't do the searches'
    // work ahead of the timings.
    const QString elo = c.backend() == db::Backend::PostgreSQL ? QStringLiteral("EXPLAIN ")
                                                               : QStringLiteral("EXPLAIN QUERY PLAN ");
    const db::IndexedColumn nev{QStringLiteral("UGNEV")};
    QString prefix = d.textPrefix(nev);
    // Each bound replaces the first question mark still left, so the bounds have to come in the
    // order in which the condition uses them.
    for (const QVariant& h : db::Dialect::prefixBounds(QStringLiteral("k")))
        prefix.replace(prefix.indexOf(QLatin1Char('?')), 1,
                       QLatin1Char('\'') + h.toString() + QLatin1Char('\''));
    const QStringList sqls{
        QStringLiteral("SELECT UGKOD FROM Ugyfel WHERE %4 = 'N242' AND (torolt IS NULL OR torolt = 0) AND "
                       "UGKOD <> 1 ORDER BY %1, UGISZAM, %2, %3")
            .arg(d.orderByText(QStringLiteral("UGNEV")), d.orderByText(QStringLiteral("UGVAROS")),
                 d.orderByText(QStringLiteral("UGUTCA")), d.soundex(nev)),
        QStringLiteral(
            "SELECT UGKOD FROM Ugyfel WHERE %1 AND (torolt IS NULL OR torolt = 0) ORDER BY %2 LIMIT 200")
            .arg(prefix, d.foldedOrder(nev))};
    for (const QString& sql : sqls) {
        const db::ResultSet rs = c.query(elo + sql);
        out() << "  plan: " << sql.left(60) << "...\n";
        // SQLite returns several columns per plan step with the description last, and PostgreSQL a
        // single text column, so the last field is right for both.
        for (int r = 0; r < rs.recordCount(); ++r)
            out() << "    " << rs.at(r, rs.fieldCount() - 1).toString() << "\n";
    }
}

// The reading operations come first and the save and the merge last, because those two change the
// tables the searches read.
void meresek(db::Connection& c) {
    tervek(c);
    Munkamenet& s = munkamenet();
    s.Beallitas1 = 1;
    s.Beallitas2 = 2;
    s.SetErtek16 = 1;
    // One form serves all the loads and look-ups, so each run starts from what the previous one
    // left in it.
    UgyfelUrlap u;
    sor(QStringLiteral("load a client, page agent layout"), mer([&](int kod) {
            UgyfelBetolt(c, kod, u, UgyfelBeallitasok::munkamenetbol());
            return long(u.Név.isEmpty() ? 0 : 1);
        }));
    // Stays at 2 for everything that follows, including the look-ups and the save of a new client.
    // The settings are taken from the session inside each timed call, so their cost is part of the
    // time.
    s.SetErtek16 = 2;
    sor(QStringLiteral("load a client, grid agent layout"), mer([&](int kod) {
            UgyfelBetolt(c, kod, u, UgyfelBeallitasok::munkamenetbol());
            return long(u.racs.sorok().size());
        }),
        QStringLiteral("agent rows"));
    sor(QStringLiteral("look-up by client code"), mer([&](int kod) {
            u.ÜgyfKód = QString::number(kod);
            return long(ugyfelKodKeres(c, u, UgyfelBeallitasok::munkamenetbol()));
        }));
    // Client 17 carries mandate number 100017, as feltolt stored it.
    sor(QStringLiteral("look-up by mandate number"), mer([&](int kod) {
            return long(
                megbizasKeres(c, QString::number(kod + 100000), u, UgyfelBeallitasok::munkamenetbol()));
        }));

    // Names of the measured clients are read before the clock starts.
    QHash<int, QString> nevek;
    QRandomGenerator g(99);
    // One draw more than kFutasok, for the warm-up: 41 names at most, fewer if a code is drawn
    // twice. A client missed here would be searched with an empty name, since value() returns an
    // empty string for an unknown key.
    for (int i = 0; i <= kFutasok; ++i) {
        const int kod = 1 + g.bounded(kUgyfelek);
        nevek.insert(kod, nevKodbol(c, kod));
    }
    sor(QStringLiteral("duplicate candidates, same name"), mer([&](int kod) {
            return long(
                jeloltek(c, kod, nevek.value(kod), GyujtesiSzabaly::AzonosNev, QString()).recordCount());
        }),
        QStringLiteral("rows"));
    sor(QStringLiteral("duplicate candidates, similar name (SOUNDEX)"), mer([&](int kod) {
            return long(
                jeloltek(c, kod, nevek.value(kod), GyujtesiSzabaly::HasonloNev, QString()).recordCount());
        }),
        QStringLiteral("rows"));
    sor(QStringLiteral("similar clients of a typed name (new client)"), mer([&](int kod) {
            // the search of the duplicate-client check (D_Kapcsolat::LetezoUgyfel)
            return long(
                db::Procedures::call(c, QStringLiteral("D_UgyfelTallozo_csoport"),
                                     QVariantList{qint16(3), QVariant(), nevek.value(kod), QVariant()})
                    .recordCount());
        }),
        QStringLiteral("rows"));
    const QStringList betuk = QStringLiteral("K N T S H V O Á É Ö Z").split(QLatin1Char(' '));
    // The client code only picks one of the 11 letters: code 25 gives index 3, the letter S.
    sor(QStringLiteral("upper list of a letter (at most 200)"),
        mer([&](int kod) { return long(elokNevKezdettel(c, betuk[kod % betuk.size()], 200).recordCount()); }),
        QStringLiteral("rows"));

    // For scale: storing a new client (grid layout, two agent rows) and merging two clients.
    Csendes csendes;
    // The prompter is a local object of this function, so it is taken out again at the end, before
    // it is destroyed.
    setPrompter(&csendes);
    // The warm-up stores a client too, so this adds up to 41 clients, each with two agents that
    // feltolt created and shares of 50 and 50.
    sor(QStringLiteral("save a new client (two agent rows), for scale"), mer([&](int kod) {
            UgyfelUrlap uj;
            uj.Név = QStringLiteral("Új Ügyfél %1").arg(kod);
            uj.racs.hozzaad(QStringLiteral("Üzletkötő 1"), QStringLiteral("1"), QStringLiteral("50"));
            uj.racs.hozzaad(QStringLiteral("Üzletkötő 2"), QStringLiteral("2"), QStringLiteral("50"));
            return long(UjUgyfelMent(c, uj, UgyfelBeallitasok::munkamenetbol()));
        }));
    // Merges the client with the next code into the drawn one: 18 into 17, and for the last code,
    // 200000, client 1.
    sor(QStringLiteral("merge one client into another, for scale"), mer([&](int kod) {
            try {
                return long(ugyfelekOsszevonasa(c, kod, {kod % kUgyfelek + 1}, munkamenet().FelhasznaloNev,
                                                munkamenet().FelhasznaloKod));
            } catch (const db::DbError&) {
                return 0L;  // the kept client was merged away by an earlier run
            }
        }));
    setPrompter(nullptr);
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    s.FelhasznaloNev = QStringLiteral("Rögzítő Réka");
    feltolt(*s.FoKapcsolat);
    meresek(*s.FoKapcsolat);
    // Lets go of the session's connection before returning to the caller; PostgreSQL refuses to
    // drop a database that still has connections.
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the QApplication is constructed, so this has to come
    // before it. A value already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The registrations stand before the call that runs futtat, so they are in place when a
    // database is opened.
    bench::registerInvoicingBase();
    commission::registerReceivedCommissionSchema();  // the view of the master data reads jutprinc
    registerClients();

    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_clients"), futtat);
}
