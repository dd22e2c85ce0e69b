// Times the premium notices with a stated budget: the batch selection ("Leválogatás") over
// 1,000,000 collected contracts in under 2 s, and the batch save ("Mentés") of 10,000 rows of
// 5,000 clients in under 30 s as invoices and under 20 s as cheques; each beside a bare baseline
// (the same selection written by hand on the tables; the same notices, documents, lines and marks written by
// hand in multi-row statements). The save runs again for half and twice the clients, to show its growth. The
// argument "selection" times the selection alone; KELVORA_BENCH_CONTRACTS sets the contracts (500000,
// 1000000, 2000000: half, whole, double). On the embedded database and, when KELVORA_TEST_PG is set, on
// PostgreSQL; not a test.
#include "benchbackends.h"
#include "benchsetup.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "db/rowbatch.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "invoicing/invoicingregistration.h"
#include "invoicing/notices/batchlists.h"
#include "invoicing/notices/batchsave.h"
#include "invoicing/notices/dueinstalments.h"
#include "invoicing/notices/paymentid.h"
#include "masterdata/masterdataregistration.h"

using namespace kelvora;
using kelvora::bench::envOr;
using kelvora::bench::out;
using namespace kelvora::invoicing::notices;

namespace {

const int kContracts = envOr("KELVORA_BENCH_CONTRACTS", 1000000);
const int kRows = envOr("KELVORA_BENCH_ROWS", 10000);
const int kClients = envOr("KELVORA_BENCH_CLIENTS", 5000);
bool onlySelection = false;  // the argument "selection": the selection alone

// The office: the code tables, the company, the premium-notice article, one insurer and mode, the
// clients, and the contracts; every (contracts / rows)-th contract started early enough to be due.
void office(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (10, '1', '0', 'Mentes', '0')"));
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (20, '2', 'db', 'darab', NULL)"));
    c.execute(QStringLiteral(
        "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK) VALUES (50, '5', 'HUF', 'Forint', '0')"));
    c.execute(QStringLiteral(
        "INSERT INTO CEG (NEV, VALUTA, KEZDO, DEF_FIZHAT, DEF_BANKSZLA) VALUES ('Alkusz', 50, 0, "
        "15, 1)"));
    c.execute(QStringLiteral(
        "INSERT INTO d_cikk (AZON, MEGN, me, AFA, SZJ, tipus) VALUES (1, 'Díj', 20, 10, '66', 1)"));
    c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (7, 'Biztos')"));
    c.execute(QStringLiteral(
        "INSERT INTO modozat (MODKOD, MODNEVE, MODROVNEV, MODBIZT) VALUES (1, 'Lakás', 'LAK', 7)"));
    c.execute(QStringLiteral(
                  "INSERT INTO ugyfel (UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA) SELECT i, 'Ügyfél ' || i, "
                  "'1111', 'Budapest', 'Fő utca' FROM (%1) s")
                  .arg(bench::szamsor(c, 2 * kClients)));
    const int step = qMax(1, kContracts / kRows);
    c.execute(QString::fromUtf8(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, FIZUTEM, EDIJ, "
                  "KEZDET, BIZTOSIT, MODOZAT, RENDSZAM, \"Díjatszedjük\") SELECT i, 'K' || (1000000 + i), "
                  "1 + (i / %2) % %3, 0, 4, 40000, ?, 7, 1, 'ABC', "
                  "1 FROM (%1) s")
                  .arg(bench::szamsor(c, kContracts))
                  .arg(step)
                  .arg(kClients),
              {QDate(2015, 1, 1)});
    c.execute(QString::fromUtf8("UPDATE szerzek SET KEZDET = ? WHERE \"Szerződéssorszám\" % ? = 0"),
              {QDate(2014, 1, 1), step});
    // the clients beyond kClients have as many contracts again, whose premium the selection leaves
    // out: the rows of the double run
    c.execute(QString::fromUtf8(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, FIZMOD, FIZUTEM, EDIJ, "
                  "KEZDET, BIZTOSIT, MODOZAT, RENDSZAM, \"Díjatszedjük\") SELECT %2 + i, 'K' || (%2 + "
                  "1000000 + i), %3 + 1 + (i - 1) % %3, 0, 4, 40000, ?, 7, 1, 'ABC', 0 FROM (%1) s")
                  .arg(bench::szamsor(c, kRows))
                  .arg(kContracts)
                  .arg(kClients),
              {QDate(2014, 1, 1)});
    tx.commit();
    c.refreshStatistics(QStringLiteral("szerzek"));
}

// The same selection written by hand on the tables themselves: the same rows, with the same
// columns, read whole.
int bareSelection(db::Connection& c, const QDate& cutoff) {
    const db::ResultSet rs = c.query(
        QString::fromUtf8(
            "SELECT S.KTVSZAM, S.\"Szerződéssorszám\", COALESCE(L.utolso, S.KEZDET), S.EDIJ, S.FIZUTEM, "
            "U.UGNEV, M.MODROVNEV, S.SZERZODO FROM szerzek S LEFT JOIN (SELECT DE_SZERZID AS szerzid, "
            "MAX(DE_VEG) AS utolso FROM d_dijeloiras WHERE de_storno IS NULL OR de_storno <> 1 GROUP BY "
            "DE_SZERZID) L ON L.szerzid = S.\"Szerződéssorszám\" LEFT JOIN ugyfel U ON U.UGKOD = S.SZERZODO "
            "LEFT JOIN modozat M ON M.MODKOD = S.MODOZAT WHERE S.\"Díjatszedjük\" = 1 AND S.storno IS NULL "
            "AND COALESCE(L.utolso, S.KEZDET) <= ? AND S.KTVSZAM IS NOT NULL AND RTRIM(S.KTVSZAM) <> '' "
            "AND S.FIZMOD = ? ORDER BY S.KTVSZAM"),
        {cutoff, 0});
    return rs.recordCount();
}

// Sets `column` of many rows of `table` by their key, 300 rows a statement: "UPDATE t SET column =
// CASE key WHEN ? THEN `value` ... END `also` WHERE key IN (...) `where`".
void setByKey(db::Connection& c, const QString& table, const QString& key, const QString& column,
              const QString& value, const QList<QPair<QVariant, QVariant>>& pairs, const QString& also,
              const QString& where) {
    for (int at = 0; at < pairs.size(); at += 300) {
        const auto part = pairs.mid(at, 300);
        QString cases;
        QStringList marks;
        QVariantList values;
        for (const auto& [k, v] : part) {
            cases += QStringLiteral(" WHEN ? THEN ") + value;
            values << k << v;
        }
        for (const auto& kv : part) {
            marks << QStringLiteral("?");
            values << kv.first;
        }
        c.execute(QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END%5 WHERE %3 IN (%6)%7")
                      .arg(table, column, key, cases, also, marks.join(QLatin1Char(',')), where),
                  values);
    }
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out << QString::fromLatin1(n);
    return out;
}

// What a hand-written program does for the same save, rolled back: the notices, the contracts'
// facts read once, then per client one cheque (header, its payment id, lines) or one numbered
// invoice (the clients read once, the numbers drawn at once, header with its totals, lines), and
// the notices marked with their lines; the rows go in multi-row INSERTs prepared once (db::RowBatch),
// the changes by key in a few hundred rows a statement.
void bareSave(db::Connection& c, const QList<BatchRow>& rows, bool cheques) {
    db::Transaction tx(c);
    int deId = c.scalar(QStringLiteral("SELECT COALESCE(MAX(DE_ID), 0) + 1 FROM d_dijeloiras")).toInt();
    const int firstNotice = deId;
    QHash<QString, QDate> dates;
    const auto dateOf = [&](const QString& text) {
        auto it = dates.find(text);
        if (it == dates.end()) it = dates.insert(text, QDate::fromString(text, QStringLiteral("yyyy.MM.dd")));
        return *it;
    };
    QList<QVariantList> notices;
    QList<int> clients;
    QHash<int, QList<int>> ofClient;  // the rows of each client
    db::RowBatch noticeRows(c, QStringLiteral("d_dijeloiras"),
                            names({"DE_ID", "DE_SZERZID", "DE_KEZD", "DE_VEG", "DE_OSSZEG"}));
    for (int i = 0; i < rows.size(); ++i) {
        const BatchRow& r = rows[i];
        notices << QVariantList{deId++, r.contract, dateOf(r.start), dateOf(r.end.left(10)),
                                r.amount.toDouble()};
        noticeRows.add(notices.last());
        if (!ofClient.contains(r.client)) clients << r.client;
        ofClient[r.client] << i;
    }
    noticeRows.flush();
    const db::ResultSet facts = c.query(
        QString::fromUtf8("SELECT D.DE_ID, S.BIZTOSIT, S.MODOZAT, S.RENDSZAM, S.KTVSZAM FROM d_dijeloiras D "
                          "INNER JOIN szerzek S ON D.DE_SZERZID = S.\"Szerződéssorszám\" WHERE D.DE_ID >= ? "
                          "AND D.DE_ID < ? ORDER BY D.DE_ID"),
        {firstNotice, deId});
    QList<QPair<QVariant, QVariant>> marks;
    if (cheques) {
        db::RowBatch heads(c, QStringLiteral("CSEKK_FEJ"),
                           names({"CSEKK_AZON", "UGYFELKOD", "OSSZEG", "KIALLITAS", "FIZHAT", "storno"}),
                           QStringLiteral("AZON"));
        for (int client : clients) {
            double total = 0;
            for (int i : ofClient[client]) total += notices[i][4].toDouble();
            heads.add({QStringLiteral("9999"), client, total, QDate(2014, 9, 1), QDate(2014, 10, 10), 0});
        }
        const QVariantList keys = heads.flush();
        QList<QPair<QVariant, QVariant>> ids;
        db::RowBatch lines(c, QStringLiteral("csekk_tetel"),
                           names({"fej_azon", "DIJELOIR_AZON", "bizt", "modozat", "rendszam", "datumtol",
                                  "datumig", "ertek", "szerz_id", "ktvszam"}),
                           QStringLiteral("azon"));
        for (int k = 0; k < clients.size(); ++k) {
            ids << qMakePair(
                keys[k], QVariant(chequePaymentId(keys[k].toLongLong(), int(ofClient[clients[k]].size()))));
            for (int i : ofClient[clients[k]])
                lines.add({keys[k], notices[i][0], facts.at(i, 1), facts.at(i, 2), facts.at(i, 3),
                           notices[i][2], notices[i][3], notices[i][4], notices[i][1], facts.at(i, 4)});
        }
        setByKey(c, QStringLiteral("CSEKK_FEJ"), QStringLiteral("AZON"), QStringLiteral("CSEKK_AZON"),
                 QStringLiteral("?"), ids, QString(), QString());
        const QVariantList lineKeys = lines.flush();
        int at = 0;
        for (int client : clients)
            for (int i : ofClient[client]) marks << qMakePair(notices[i][0], lineKeys[at++]);
    } else {
        QHash<int, QVector<QVariant>> buyer;
        for (int at = 0; at < clients.size(); at += 500) {
            QStringList m;
            QVariantList keys;
            for (int client : clients.mid(at, 500)) {
                m << QStringLiteral("?");
                keys << client;
            }
            const db::ResultSet rs =
                c.query(QStringLiteral(
                            "SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA FROM ugyfel WHERE UGKOD IN (%1)")
                            .arg(m.join(QLatin1Char(','))),
                        keys);
            for (const auto& row : rs.rows()) buyer.insert(row.at(0).toInt(), row);
        }
        const int n = int(clients.size());
        const qint64 last =
            c.scalar(QStringLiteral("INSERT INTO SZLATOMB (EV, SZLATOMB, SZLASZAM) VALUES ('2014', 0, ?) "
                                    "ON CONFLICT (EV, SZLATOMB) DO UPDATE SET SZLASZAM = "
                                    "SZLATOMB.SZLASZAM + ? RETURNING SZLASZAM"),
                     {n, n})
                .toLongLong();
        int invoice = c.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLA")).toInt();
        int line = c.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLASOR")).toInt();
        db::RowBatch heads(
            c, QStringLiteral("SZLA"),
            names({"AZON",     "SZLATIP",  "SZKELT",   "SZTELJ",  "FIZHAT", "BANKSZLA", "SEUADOSZAM",
                   "GEP",      "VALUTA",   "ARFOLYAM", "PARTNER", "PNEV",   "PCIM",     "FIZMOD",
                   "SZLASZAM", "szlatomb", "NERT",     "AFA",     "BERT",   "KOVETEL"}));
        db::RowBatch lines(
            c, QStringLiteral("SZLASOR"),
            names({"AZON", "SZLA", "TETELSZAM", "MEGN", "ME", "MENNY", "AR", "AFA", "AERT", "NERT", "BERT",
                   "ALAPNERT", "ALAPAERT", "VTSZ", "CIKKSZ", "SZS_DIJELOLEG", "SZERZID"}));
        for (int k = 0; k < n; ++k) {
            const QVector<QVariant>& u = buyer.value(clients[k]);
            double total = 0;
            int tetel = 0;
            for (int i : ofClient[clients[k]]) {
                const double a = notices[i][4].toDouble();
                total += a;
                lines.add({line, invoice, ++tetel, QStringLiteral("Díj"), 20, 1.0, a, 10, 0.0, a, a, a, 0.0,
                           QStringLiteral("66"), 1, notices[i][0], notices[i][1]});
                marks << qMakePair(notices[i][0], QVariant(line++));
            }
            const QString address = QStringLiteral("%1, %2 %3 %4")
                                        .arg(u.value(1).toString(), u.value(2).toString(),
                                             u.value(3).toString(), u.value(4).toString());
            heads.add({invoice++,
                       0,
                       QDate(2014, 9, 1),
                       notices[ofClient[clients[k]].first()][2],
                       QDate(2014, 10, 10),
                       1,
                       QStringLiteral(""),
                       QStringLiteral("1"),
                       50,
                       1,
                       -clients[k],
                       u.value(1),
                       address,
                       1,
                       QStringLiteral("SZ/2014/%1").arg(last - n + 1 + k, 5, 10, QLatin1Char('0')),
                       0,
                       total,
                       0.0,
                       total,
                       total});
        }
        heads.flush();
        lines.flush();
    }
    setByKey(c, QStringLiteral("d_dijeloiras"), QStringLiteral("DE_ID"),
             cheques ? QStringLiteral("DE_CSEKK") : QStringLiteral("DE_SZLA"),
             QStringLiteral("CAST(? AS INTEGER)"), marks,
             QStringLiteral(", DE_TIPUS = %1, %2").arg(cheques ? 0 : 1).arg(db::rowVersionBump()),
             QStringLiteral(" AND DE_CSEKK IS NULL AND DE_SZLA IS NULL"));
    tx.rollback();
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    office(c);
    DueCriteria k;
    k.cutoff = QDate(2014, 9, 30);
    QList<DueRow> rows;
    const bench::Eredmeny sel = bench::mer(3, [&](int) { rows = selectDueInstalments(c, k); });
    int bareRows = 0;
    const bench::Eredmeny bare = bench::mer(3, [&](int) { bareRows = bareSelection(c, k.cutoff); });
    if (bareRows != rows.size()) qFatal("the bare selection chose %d rows", bareRows);
    out() << QStringLiteral("  %1 contracts, %2 due\n").arg(kContracts).arg(rows.size());
    bench::sor(QStringLiteral("selection (budget 2000 ms)"), sel, bare, QStringLiteral("bare selection"));
    if (onlySelection) {
        resetMunkamenet();
        return;
    }

    QList<BatchRow> chosen;
    for (const DueRow& r : rows) chosen << batchRowOf(batchCells(r));
    // the half run: the first half of the clients; the double run: as many rows again, of the
    // clients beyond
    QList<BatchRow> half, twice = chosen;
    for (const BatchRow& r : chosen)
        if (r.client <= kClients / 2) half << r;
    for (int i = 1; i <= int(chosen.size()) && !chosen.isEmpty(); ++i) {
        BatchRow r = chosen.first();
        r.contract = kContracts + i;
        r.client = kClients + 1 + (i - 1) % kClients;
        r.ktvszam = QStringLiteral("K%1").arg(kContracts + 1000000 + i);
        twice << r;
    }
    const auto bareInvoices = bench::mer(3, [&](int) { bareSave(c, chosen, false); });
    const auto bareCheques = bench::mer(3, [&](int) { bareSave(c, chosen, true); });
    // KELVORA_BENCH_PROFILE: the statements that took longest, summed by text (the time between a
    // statement and the next one goes to the first)
    const bool profile = qEnvironmentVariableIsSet("KELVORA_BENCH_PROFILE");
    QHash<QString, double> spent;
    QString last;
    QElapsedTimer clock;
    if (profile)
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (!last.isEmpty()) spent[last] += clock.nsecsElapsed() / 1e6;
            last = sql.left(90);
            clock.restart();
        });
    for (const bool cheques : {true, false}) {
        const bench::Eredmeny save = bench::mer(1, [&](int) {
            const BatchOutcome o =
                saveBatch(c, chosen, cheques, QStringLiteral("2014.10.10"), QDate(2014, 9, 1));
            if (o.refusal) qFatal("%s", qPrintable(o.refusal->message));
            out() << QStringLiteral("  %1 documents\n").arg(o.documents.size());
        });
        bench::sor(cheques ? QStringLiteral("save as cheques (budget 20000 ms)")
                           : QStringLiteral("save as invoices (budget 30000 ms)"),
                   save, cheques ? bareCheques : bareInvoices,
                   cheques ? QStringLiteral("bare cheques") : QStringLiteral("bare invoices"));
        // the next run saves the same rows again: their notices are new ones
    }
    if (profile) c.setStatementObserver({});
    // growth: half, whole and twice the clients, each beside its own bare baseline
    for (const bool cheques : {true, false}) {
        QStringList figures;
        for (const QList<BatchRow>* part : {&half, &chosen, &twice}) {
            const bench::Eredmeny bare = bench::mer(1, [&](int) { bareSave(c, *part, cheques); });
            const bench::Eredmeny save = bench::mer(1, [&](int) {
                const BatchOutcome o =
                    saveBatch(c, *part, cheques, QStringLiteral("2014.10.10"), QDate(2014, 9, 1));
                if (o.refusal) qFatal("%s", qPrintable(o.refusal->message));
            });
            figures << QStringLiteral("%1 rows %2 ms (bare %3 ms, ratio %4)")
                           .arg(part->size())
                           .arg(save.median, 0, 'f', 0)
                           .arg(bare.median, 0, 'f', 0)
                           .arg(bare.median > 0 ? save.median / bare.median : 0, 0, 'f', 1);
        }
        out() << QStringLiteral("  growth as %1: %2\n")
                     .arg(cheques ? QStringLiteral("cheques") : QStringLiteral("invoices"),
                          figures.join(QStringLiteral("; ")));
        out().flush();
    }
    if (profile) {
        QList<QPair<double, QString>> top;
        for (auto it = spent.cbegin(); it != spent.cend(); ++it) top << qMakePair(it.value(), it.key());
        std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (int i = 0; i < qMin(8, int(top.size())); ++i)
            out() << QStringLiteral("    %1 ms  %2\n").arg(top[i].first, 0, 'f', 0).arg(top[i].second);
    }
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    onlySelection = argc > 1 && QByteArray(argv[1]) == "selection";
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    bench::registerInvoicingBase();
    invoicing::registerInvoicing();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_notices"), run);
}
