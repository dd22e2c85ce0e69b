// Times the client picker's search over 200,000 clients: the search procedure
// D_UgyfelTallozo_csoport for typed prefixes (and a whole name, which also runs the similar-name
// part), and the whole Ctrl+Enter fill of a drop-down. On the embedded database (a file in a
// temporary folder) and, when KELVORA_TEST_PG holds a connection text, on PostgreSQL in a database
// this program creates and drops. Prints the query plan of the prefix search and, per text, the
// rows found and the median and worst of 30 runs in milliseconds and the median of the whole fill,
// beside the median of the same search written by hand on the tables (the same statements and
// rows), and the ratios to it. First, without a database, the drop-down itself with 5,000 rows
// beside a bare list of the same rows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/clientsearch.h"
#include "common/procedures/commonregistration.h"
#include "common/procedures/searchprocedures.h"
#include "common/rules/session.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/pickers.h"
#include "db/coreschema.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/textfunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

using namespace kelvora;
using kelvora::bench::out;

namespace {

const int kUgyfelek = qEnvironmentVariableIntValue("BENCH_UGYFELEK") > 0
                          ? qEnvironmentVariableIntValue("BENCH_UGYFELEK")
                          : 200000;
constexpr int kKotegMeret = 500;
constexpr int kFutasok = 30;

// Hungarian surnames with rough weights (the common ones are common), given names, towns.
const char* const kVezeteknevek[] = {
    "Nagy",    "Kovács",  "Tóth",     "Szabó",  "Horváth", "Varga",   "Kiss",     "Molnár", "Németh",
    "Farkas",  "Balogh",  "Papp",     "Takács", "Juhász",  "Lakatos", "Mészáros", "Oláh",   "Simon",
    "Rácz",    "Fekete",  "Szilágyi", "Török",  "Fehér",   "Balázs",  "Gál",      "Kis",    "Szűcs",
    "Kocsis",  "Orsós",   "Pintér",   "Fodor",  "Szalai",  "Sipos",   "Magyar",   "Lukács", "Gulyás",
    "Biró",    "Király",  "Katona",   "László", "Jakab",   "Bogdán",  "Balog",    "Sándor", "Boros",
    "Fazekas", "Kelemen", "Antal",    "Orbán",  "Somogyi", "Vincze",  "Veres",    "Fülöp",  "Hegedűs",
    "Budai",   "Deák",    "Pap",      "Bálint", "Illés",   "Vass",    "Ábrahám",  "Ördög",  "Űrhegyi",
    "Élő",     "Ónodi",   "Zsigmond", "Csonka", "Győri",   "Nyári",   "Tyukodi"};
const char* const kUtonevek[] = {
    "László",    "István", "József",    "János",   "Zoltán", "Sándor",   "Gábor",   "Ferenc",
    "Attila",    "Péter",  "Tamás",     "Zsolt",   "Tibor",  "András",   "Csaba",   "Imre",
    "Lajos",     "György", "Balázs",    "Róbert",  "Mária",  "Erzsébet", "Katalin", "Éva",
    "Ilona",     "Anna",   "Zsuzsanna", "Margit",  "Judit",  "Ágnes",    "Andrea",  "Erika",
    "Krisztina", "Ildikó", "Eszter",    "Szilvia", "Tünde",  "Anita",    "Rita",    "Enikő"};
const char* const kVarosok[] = {"Budapest", "Debrecen",    "Szeged",    "Miskolc",        "Pécs",
                                "Győr",     "Nyíregyháza", "Kecskemét", "Székesfehérvár", "Szombathely"};

QString nev(QRandomGenerator& g) {
    constexpr int n = int(std::size(kVezeteknevek));
    // weight: the i-th surname is about 1/(i+3) as frequent
    static const QVector<double> halmozott = [] {
        QVector<double> h;
        double s = 0;
        for (int i = 0; i < n; ++i) h << (s += 1.0 / (i + 3));
        return h;
    }();
    const double x = g.generateDouble() * halmozott.last();
    const int i = int(std::lower_bound(halmozott.begin(), halmozott.end(), x) - halmozott.begin());
    QString s = QString::fromUtf8(kVezeteknevek[std::min(i, n - 1)]) + QLatin1Char(' ') +
                QString::fromUtf8(kUtonevek[g.bounded(int(std::size(kUtonevek)))]);
    if (g.bounded(4) == 0)
        s += QLatin1Char(' ') + QString::fromUtf8(kUtonevek[g.bounded(int(std::size(kUtonevek)))]);
    return s;
}

void feltolt(db::Connection& c) {
    QRandomGenerator g(20240501);
    QElapsedTimer t;
    t.start();
    c.begin();
    for (int kezd = 0; kezd < kUgyfelek; kezd += kKotegMeret) {
        QStringList helyek;
        QVariantList p;
        for (int i = kezd; i < std::min(kUgyfelek, kezd + kKotegMeret); ++i) {
            helyek << QStringLiteral("(?, ?, ?, ?, ?, ?, 0, ?)");
            p << i + 1 << nev(g) << QString::number(1000 + g.bounded(9000))
              << QString::fromUtf8(kVarosok[g.bounded(int(std::size(kVarosok)))])
              << QStringLiteral("Fő utca %1.").arg(1 + g.bounded(200))
              << QDate(1940, 1, 1).addDays(g.bounded(25000)) << 100 + g.bounded(100);
        }
        c.execute(
            QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, torolt, "
                           "UGUZKOT) VALUES ") +
                helyek.join(QStringLiteral(", ")),
            p);
    }
    c.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute(QStringLiteral("ANALYZE Ugyfel"));
    else
        c.execute(QStringLiteral("ANALYZE"));
    out() << "  filled " << kUgyfelek << " clients in " << t.elapsed() << " ms\n";
}

// The plan of a statement, its values written into it (a plan is asked for a statement without
// parameters; the values here are the benchmark's own).
void terv(db::Connection& c, const QString& cim, QString sql, const QVariantList& ertekek) {
    for (const QVariant& v : ertekek) {
        const QString szo = v.metaType().id() == QMetaType::QString
                                ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'')
                                : v.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, szo);
    }
    const db::ResultSet rs =
        c.query((c.backend() == db::Backend::PostgreSQL ? QStringLiteral("EXPLAIN ")
                                                        : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                sql);
    out() << "  plan of " << cim << ":\n";
    for (int r = 0; r < rs.recordCount(); ++r)
        out() << "    " << rs.at(r, rs.fieldCount() - 1).toString() << "\n";
}

void tervek(db::Connection& c) {
    const db::Dialect& d = c.dialect();
    const QString alap = QStringLiteral(
        "SELECT UGKOD FROM Ugyfel WHERE %1 AND (torolt IS NULL OR torolt = 0)%2 ORDER BY %3 LIMIT 200");
    const QVariantList hatarok = db::Dialect::prefixBounds(QStringLiteral("kov"));
    const db::IndexedColumn nev{QStringLiteral("UGNEV")};
    terv(c, QStringLiteral("the prefix search"), alap.arg(d.textPrefix(nev), QString(), d.foldedOrder(nev)),
         hatarok);
    // an own-data user: the union of the restriction's branches (see SajatAdatSzures::agak)
    QVariantList p = hatarok;
    p << 150 << hatarok << 150 << 150 << 150;
    const QString ag =
        QStringLiteral(
            "SELECT UGKOD AS UgKod, UGNEV AS UgNev FROM Ugyfel WHERE %1 AND (torolt IS NULL OR torolt = 0)")
            .arg(d.textPrefix(nev));
    terv(c, QStringLiteral("the prefix search of an own-data user"),
         QStringLiteral(
             "SELECT * FROM (%1 AND UGUZKOT IN (?) UNION %1 AND Ugyfel.UGKOD IN (SELECT UGKOD FROM Ugyfel "
             "WHERE UGUZKOT2 IN (?) UNION ALL SELECT UGKOD FROM Ugyfel WHERE UGUZKOT3 IN (?) UNION ALL "
             "SELECT UgyfelID FROM D_UgyfelUzkot WHERE UkKod IN (?))) x ORDER BY %2 LIMIT 200")
             .arg(ag, d.fold(QStringLiteral("x.UgNev"))),
         p);
}

struct Meres {
    int sorok = 0;
    double median = 0, legrosszabb = 0;
};

template <typename F>
Meres mer(F&& f) {
    f();  // warm-up
    QVector<double> idok;
    Meres m;
    for (int i = 0; i < kFutasok; ++i) {
        QElapsedTimer t;
        t.start();
        m.sorok = f();
        idok << t.nsecsElapsed() / 1e6;
    }
    std::sort(idok.begin(), idok.end());
    m.median = idok[idok.size() / 2];
    m.legrosszabb = idok.last();
    return m;
}

// The client search written by hand on the tables: the statements a program needs for the rows
// the search procedure gives, with the program's indexes (the folded name and its SOUNDEX code
// kept beside the name). The live clients whose folded name begins with the text, in folded-name
// order up to the limit (of an own agent: those of the first agent column in name order, and those
// of the other agent columns and the link table); then, for a text of three letters or more while
// there is room, the candidates whose name sounds like the text, those whose last word sounds like
// the text's last word too, and their whole rows by key. Each group in Hungarian name order.
int bareSearch(db::Connection& c, const QString& typed, int ownAgent) {
    using Rows = QVector<QVector<QVariant>>;
    const db::Dialect& d = c.dialect();
    const QString text = typed.trimmed();
    const db::IndexedColumn name{QStringLiteral("UGNEV")};
    const QString columns =
        QStringLiteral("UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, \"MegbízásiMegszűnt\"");
    const QString others = QStringLiteral(
        " AND Ugyfel.UGKOD IN (SELECT UGKOD FROM Ugyfel WHERE UGUZKOT2 IN (?) UNION ALL SELECT UGKOD FROM "
        "Ugyfel WHERE UGUZKOT3 IN (?) UNION ALL SELECT UgyfelID FROM D_UgyfelUzkot WHERE UkKod IN (?))");
    // each name's order key worked out once, not at every comparison
    const auto hungarianOrder = [](Rows& rows) {
        QVector<QPair<QString, int>> keys;
        keys.reserve(rows.size());
        for (int i = 0; i < rows.size(); ++i) keys.append({db::orderKey(rows[i][1].toString()), i});
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Rows sorted;
        sorted.reserve(rows.size());
        for (const auto& k : keys) sorted.append(std::move(rows[k.second]));
        rows = std::move(sorted);
    };
    // the live clients of `condition` (and of the own agent), at most `limit`
    const auto live = [&](const QString& cols, const QString& condition, const QVariantList& values,
                          bool ordered, int limit) {
        const QString part =
            QStringLiteral("SELECT %1 FROM Ugyfel WHERE %2 AND (torolt IS NULL OR torolt = 0)")
                .arg(cols, condition);
        QVariantList p = values;
        QString sql;
        if (!ownAgent) {
            sql = part + (ordered ? QStringLiteral(" ORDER BY ") + d.foldedOrder(name) : QString());
        } else {
            const QString first =
                ordered ? QStringLiteral("SELECT * FROM (%1 AND UGUZKOT IN (?) ORDER BY %2 LIMIT ?) b0")
                              .arg(part, d.foldedOrder(name))
                        : part + QStringLiteral(" AND UGUZKOT IN (?)");
            p << ownAgent;
            if (ordered) p << limit;
            p << values << ownAgent << ownAgent << ownAgent;
            sql = QStringLiteral("SELECT * FROM (%1 UNION %2%3) x").arg(first, part, others) +
                  (ordered ? QStringLiteral(" ORDER BY ") + d.foldedOrder(QStringLiteral("x.UGNEV"))
                           : QString());
        }
        p << limit;
        return c.query(sql + QStringLiteral(" LIMIT ?"), p).rows();
    };
    Rows rows =
        live(columns, d.textPrefix(name), db::Dialect::prefixBounds(text), true, kUgyfelKeresesMaxSor);
    hungarianOrder(rows);
    int letters = 0;
    for (QChar ch : text) letters += ch.isLetter() ? 1 : 0;
    const QString code = db::soundexCode(text);
    if (rows.size() >= kUgyfelKeresesMaxSor || letters < 3 || code.isEmpty()) return int(rows.size());
    QSet<int> found;
    for (const auto& r : rows) found.insert(r[0].toInt());
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString lastCode = db::soundexCode(words.isEmpty() ? QString() : words.last());
    Rows similar;
    for (auto& r : live(QStringLiteral("UGKOD, UGNEV"), d.soundex(name) + QStringLiteral(" = ?"), {code},
                        false, kUgyfelHasonloJeloltek)) {
        const QStringList w = r[1].toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!found.contains(r[0].toInt()) &&
            (words.size() < 2 || db::soundexCode(w.isEmpty() ? QString() : w.last()) == lastCode))
            similar.append(std::move(r));
    }
    hungarianOrder(similar);
    QVariantList keys;
    QStringList marks;
    for (int i = 0; i < similar.size() && i < kUgyfelKeresesMaxSor - rows.size(); ++i) {
        keys << similar[i][0];
        marks << QStringLiteral("?");
    }
    if (keys.isEmpty()) return int(rows.size());
    Rows whole = c.query(QStringLiteral("SELECT %1 FROM Ugyfel WHERE UGKOD IN (%2)")
                             .arg(columns, marks.join(QStringLiteral(", "))),
                         keys)
                     .rows();
    hungarianOrder(whole);
    return int(rows.size() + whole.size());
}

void meresek(db::Connection& c) {
    tervek(c);
    Munkamenet& s = munkamenet();
    struct Eset {
        const char* szoveg;
        int csakSajat;
    };
    const Eset esetek[] = {{"K", 0},        {"Ko", 0},           {"Kov", 0},        {"kovács", 0},
                           {"KOVÁCS J", 0}, {"Kovács János", 0}, {"ÓN", 0},         {"ördög é", 0},
                           {"Zs", 0},       {"Kovacs Janos", 0}, {"Nagy Agnes", 0}, {"Qwerty", 0},
                           {"K", 150},      {"Kov", 150},        {"Nagy Ág", 150},  {"Kovacs Janos", 150}};
    out() << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                 .arg(QStringLiteral("text"), -16)
                 .arg(QStringLiteral("own agent"), 10)
                 .arg(QStringLiteral("rows"), 5)
                 .arg(QStringLiteral("proc median"), 12)
                 .arg(QStringLiteral("proc worst"), 11)
                 .arg(QStringLiteral("fill median"), 12)
                 .arg(QStringLiteral("bare rows"), 10)
                 .arg(QStringLiteral("bare median"), 12)
                 .arg(QStringLiteral("proc/bare"), 10)
                 .arg(QStringLiteral("fill/bare"), 10);
    // The bare search: the same statements written by hand (bareSearch), the same rows.
    for (const Eset& e : esetek) {
        const QString szoveg = QString::fromUtf8(e.szoveg);
        const Meres eljaras = mer([&] {
            return db::Procedures::call(c, QStringLiteral("D_UgyfelTallozo_csoport"),
                                        QVariantList{qint16(1), e.csakSajat, szoveg, 0})
                .recordCount();
        });
        s.CsakSajatAdat = e.csakSajat;
        TobboszlopKombo kombo;
        kombo.setBoundColumn(3);
        const Meres toltes = mer([&] {
            kombo.setText(szoveg);
            UgyfelValasztoTolt(kombo, 13, 2);
            return kombo.listCount();
        });
        const Meres csupasz = mer([&] { return bareSearch(c, szoveg, e.csakSajat); });
        if (csupasz.sorok != eljaras.sorok)
            qFatal("the bare search found %d rows, the procedure %d", csupasz.sorok, eljaras.sorok);
        out() << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                         .arg(QStringLiteral("\"%1\"").arg(szoveg), -16)
                         .arg(e.csakSajat ? QString::number(e.csakSajat) : QStringLiteral("-"), 10)
                         .arg(eljaras.sorok, 5)
                         .arg(eljaras.median, 12, 'f', 2)
                         .arg(eljaras.legrosszabb, 11, 'f', 2)
                         .arg(toltes.median, 12, 'f', 2)
                         .arg(csupasz.sorok, 10)
                         .arg(csupasz.median, 12, 'f', 2)
                         .arg(csupasz.median > 0 ? eljaras.median / csupasz.median : 0.0, 9, 'f', 2)
                         .arg(csupasz.median > 0 ? toltes.median / csupasz.median : 0.0, 9, 'f', 2) +
                     QStringLiteral("x\n");
    }
    out().flush();
}

// The drop-down alone: 5,000 rows added, a prefix found and a value chosen, beside a bare list of
// the same rows searched from the start for the same prefixes by the same Hungarian comparison
// (the folded texts) and for the row of the same value; then half and twice the rows. No database.
void kombo(int kSorok, bench::Growth& novekedes) {
    const int kErtek = kSorok * 4321 / 5000;
    const auto nevSor = [](int i) { return QStringLiteral("Ügyfél %1").arg(i, 5, 10, QLatin1Char('0')); };
    const QStringList elotagok{QStringLiteral("ÜGYFÉL 049"), QStringLiteral("ügyfél 04999"),
                               QStringLiteral("Ügyfél 02")};
    int talalt = 0;
    const bench::Eredmeny e = bench::mer(11, [&](int) {
        TobboszlopKombo k;
        k.setColumnCount(4);
        for (int i = 0; i < kSorok; ++i) k.addRow({nevSor(i), QStringLiteral("Budapest"), QString(), i});
        for (const QString& p : elotagok) talalt = k.findPrefix(p);
        k.setBoundColumn(3);
        k.setValue(kErtek);
        if (k.listIndex() != kErtek) qFatal("the drop-down chose row %d", k.listIndex());
    });
    const bench::Eredmeny alap = bench::mer(11, [&](int) {
        QVector<QVariantList> sorok;
        for (int i = 0; i < kSorok; ++i) sorok.append({nevSor(i), QStringLiteral("Budapest"), QString(), i});
        for (const QString& p : elotagok) {
            const QString kulcs = db::foldText(p);
            talalt = int(std::find_if(sorok.cbegin(), sorok.cend(),
                                      [&](const QVariantList& r) {
                                          return db::foldText(r[0].toString()).startsWith(kulcs);
                                      }) -
                         sorok.cbegin());
        }
        const QString ertek = QString::number(kErtek);
        const auto sor = std::find_if(sorok.cbegin(), sorok.cend(),
                                      [&](const QVariantList& r) { return r[3].toString() == ertek; });
        if (sor - sorok.cbegin() != kErtek) qFatal("the bare list found row %d", int(sor - sorok.cbegin()));
    });
    out() << QStringLiteral("Drop-down of %1 rows (last prefix at row %2)\n").arg(kSorok).arg(talalt);
    novekedes.figure(QStringLiteral("drop-down"), QStringLiteral("rows added, prefixes found, value chosen"),
                     e, alap, QStringLiteral("bare list"));
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    feltolt(*s.FoKapcsolat);
    meresek(*s.FoKapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();

    bench::Growth novekedes;
    double oszto = 1;
    novekedes.halfWholeDouble(oszto, [&] { kombo(int(5000 / oszto), novekedes); });
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_pickers"), futtat);
}
