// Times the offer imports: a "k9" offer of the loopback tariff service loaded into a recording
// window, creating its two clients, on 200,000 clients; beside a bare baseline of the same run
// (the same reply fetched and parsed, two client rows inserted). And the list of tab 9: 100,000
// in-force rows and 20,000 Brokka offers on 1,000,000 contracts, each beside a bare anti-join.
// On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL. Prints the median and
// the worst of the runs in milliseconds, and the ratio of the medians; not a test.
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "contracts/contractsregistration.h"
#include "contracts/core/contractstate.h"
#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/missingcontracts.h"
#include "contracts/tariffimport/offersteps.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"
#include "replyserver.h"
#include "services/httpclient.h"
#include "services/servicesettings.h"
#include "services/xmlreply.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::contracts;

namespace {

// Row counts the fill below depends on: the keys of clients and contracts run from 1 up to these
// numbers, and the in-force and Brokka rows are matched against that range. kBrokka must stay well
// under 900,000, or 100000 + i would pass the highest contract number.
constexpr int kUgyfelek = 200000;
constexpr int kSzerzodesek = 1000000;
constexpr int kAllomany = 100000;
constexpr int kBrokka = 20000;
// An odd count gives the median a true middle: with 9 sorted times mer() takes the fifth, and the
// worst is the ninth.
constexpr int kFutasok = 9;

// Builds the service's reply as a SOAP envelope in UTF-8. Field values tie in with the rows of
// feltolt(): biztosito 4 is the insurer inserted there, and felhasznalo U7 is the text stored with
// UKKOD 7.
QByteArray ajanlat() {
    const QList<QPair<const char*, const char*>> v{{"tarifa_id", "12"},
                                                   {"felhasznalo", "U7"},
                                                   {"biztosito", "4"},
                                                   {"fizm", "2"},
                                                   {"fizu", "3"},
                                                   {"dijr", "2026.01.15"},
                                                   {"ajanl_kock_kezd", "2026.01.10"},
                                                   {"ajanlatszam", "12345"},
                                                   {"evesdij", "60000"},
                                                   {"kiaszerzodo", "2"},
                                                   {"vanuzembentarto", "Y"},
                                                   {"tulajnev", "Tulaj Tamás"},
                                                   {"tulajirszam", "1111"},
                                                   {"tulajszulido", "1980.05.06"},
                                                   {"uzembnev", "Üzem Kft."},
                                                   {"uzembnem", "3"}};
    QByteArray b =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ns1:r "
        "xmlns:ns1=\"urn:QVTarifa_Doc_DownloadControllerwsdl\"><return><Status_code>0</Status_code>";
    // Values go in unescaped, so a value added to the list must not hold an ampersand or a
    // less-than sign, or the reply stops being well-formed XML.
    for (const auto& p : v) b += QByteArray("<") + p.first + ">" + p.second + "</" + p.first + ">";
    return b + "</return></ns1:r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The window as the loaders see it, without a screen: the choices are the loader's own.
class Cel final : public OfferTarget {
  public:
    // Public so that the timed run can look at ugyfkod after the load.
    EditorState allapot_;
    // Both input and output: the caller fills it before the load, and the loader reads and may
    // replace it through sorszam() and setSorszam().
    QString szam;
    EditorState& allapot() override { return allapot_; }
    OfferSession munkamenetErtekek() const override { return OfferSession::munkamenetbol(); }
    QString sorszam() const override { return szam; }
    void setSorszam(const QString& s) override { szam = s; }
    void sorszamKijelol() override {}
    void sorszamTiltas() override {}
    QString mezo(const QString&) const override { return QString(); }
    void setMezo(const QString&, const QString&) override {}
    void setListaSor(const QString&, int) override {}
    void setBiztositok(const db::ResultSet&) override {}
    // Only the code is kept, because uzletkoto() has to give back what the loader set; until then
    // it answers an invalid QVariant.
    void setUzletkoto(qint32 k, const QString&, const QString&) override { uk = k; }
    QVariant uzletkoto() const override { return uk; }
    void uzletkotoValasztas() override {}
    // The same -1 for every name, even though each run brings the same names again and they are
    // already in the table from the second run on.
    qint32 letezoUgyfel(const QString&) override { return -1; }
    void setFel(const QString&, qint32) override {}
    void setPanelErtek(int, const QString&) override {}
    int listaSor(const QString&) const override { return -1; }
    QVariant uk;
};

// Fills the tables in one transaction, with the rows generated inside the database, so that no big
// table is sent row by row from here.
void feltolt(db::Connection& c) {
    db::Transaction tx(c);
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    // A row source named n with the numbers 1 to %1 in column i. Its own %1 has to be filled
    // before the text is put into a statement, which is why the calls below nest sorok.arg(count)
    // inside the outer arg().
    const QString sorok = pg ? QStringLiteral("generate_series(1, %1) AS n(i)")
                             : QStringLiteral(
                                   "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                                   "WHERE i < %1) SELECT i FROM r) n");
    c.execute(
        QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV) VALUES (1, 'X', 'BETOLT', 'c'), "
                       "(2, 'X', 'JELSZO', 'j')"));
    c.execute(QStringLiteral(
        "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (4, 'Signal', 'SIG')"));
    // UKKOD 1 to 100 with the texts U1 to U100.
    for (int u = 1; u <= 100; ++u)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u)});
    // Codes are 1 to 200,000 without gaps, so the first client added by a measurement gets
    // 200,001.
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, torolt) SELECT i, 'Ügyfél ' || CAST(i AS "
                       "VARCHAR(10)), 'Budapest', 0 FROM %1")
            .arg(sorok.arg(kUgyfelek)));
    // every tenth contract of an insurer with its own proposal-number form
    c.execute(QStringLiteral(
                  "INSERT INTO szerzek (KTVSZAM, AJSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS) "
                  "SELECT 'K' || CAST(i AS VARCHAR(10)), CAST(i AS VARCHAR(10)), 1, CASE WHEN i % 10 = 0 "
                  "THEN 110 ELSE 1 END, 1, 1 FROM %1")
                  .arg(sorok.arg(kSzerzodesek)));
    // in-force rows: every second one carried by a contract
    c.execute(
        QStringLiteral("INSERT INTO allomany (ktvszam, szerzodoneve, fobiztkod, modozatkod, modozatneve) "
                       "SELECT CASE WHEN i % 2 = 0 THEN 'K' ELSE 'X' END || CAST(i AS VARCHAR(10)), "
                       "'Név ' || CAST(i AS VARCHAR(10)), 4, 'M', 'Mód' FROM %1")
            .arg(sorok.arg(kAllomany)));
    // Brokka offers: half GFB, half casco, every second number carried
    c.execute(QStringLiteral(
                  "INSERT INTO D_brokka (kajszam, cajszam, neve, jfrsz, kbizt, cbizt) SELECT CASE WHEN i "
                  "% 2 = 0 THEN CAST(100000 + i AS VARCHAR(10)) END, CASE WHEN i % 2 = 1 THEN "
                  "CAST(CASE WHEN i % 4 = 1 THEN 100000 + i ELSE 9000000 + i END AS VARCHAR(10)) END, "
                  "'Név ' || CAST(i AS VARCHAR(10)), 'ABC123', '1', '2' FROM %1")
                  .arg(sorok.arg(kBrokka)));
    tx.commit();
    // Fresh statistics after the bulk load, so the server plans the anti-joins from the real row
    // counts; it runs after the commit, once the rows are in place.
    if (pg) c.execute(QStringLiteral("ANALYZE"));
}

using bench::Eredmeny;

// Times three pairs, each baseline before the work it is set against. The first pair writes to the
// table of clients: the baseline's 9 runs add 18 rows, so the offer loads start on a slightly
// larger table.
void meresek(db::Connection& c, test::ReplyServer& server) {
    const QByteArray valasz = ajanlat();
    const Eredmeny alap = bench::mer(kFutasok, [&](int) {
        server.answer(valasz);
        services::HttpRequest r;
        // The session's address was pointed at the loopback server by futtat(), so the baseline's
        // request goes to the same place.
        r.address = services::tariffServiceAddress(munkamenet().TarifaOldalUrl);
        r.body = "<x/>";
        r.headers = {{"Content-Type", "text/xml"}};
        const services::HttpReply v = services::httpPost(r);
        const QDomDocument d = services::loadReplyDocument(v.body);
        // One transaction for both rows, so the baseline pays for a single commit per run.
        db::Transaction tx(c);
        for (int k = 0; k < 2; ++k) {
            // Read again for each row: the connection sees its own uncommitted insert, so the
            // first run gives 200,001 and then 200,002.
            const int kod = c.scalar(QStringLiteral("SELECT MAX(UGKOD) FROM Ugyfel")).toInt() + 1;
            c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (?, ?, 0)"),
                      {kod, XmlElemSzovegOlvas(d, QStringLiteral("tulajnev"))});
        }
        tx.commit();
    });
    const Eredmeny betoltes = bench::mer(kFutasok, [&](int) {
        server.answer(valasz);
        // A new window for each run, so a client code left by an earlier load cannot satisfy the
        // check below.
        Cel cel;
        cel.szam = QStringLiteral("k912/123");
        ajanlatMegmutat(c, cel);
        // Stops the program, since the time of a load that did nothing would look like a good
        // result.
        if (cel.allapot_.ugyfkod <= 0) qFatal("the offer was not loaded");
    });
    bench::sor(QStringLiteral("\"k9\" offer with two new clients"), betoltes, alap);

    // the bare anti-joins compare as every text comparison does, through the folded indexes
    const db::Dialect& d = c.dialect();
    // Odd rows have keys beginning with X and contracts have K, so 50,000 of the 100,000 rows lack
    // a contract; LIMIT lets the query stop after the first 1,000 of them.
    const Eredmeny allomanyAlap = bench::mer(kFutasok, [&](int) {
        c.query(
            QStringLiteral("SELECT a.ktvszam FROM allomany a WHERE NOT EXISTS (SELECT 1 FROM szerzek s WHERE "
                           "%1 = %2) LIMIT 1000")
                .arg(d.fold(db::IndexedColumn{QStringLiteral("KTVSZAM"), QStringLiteral("s")}),
                     d.fold(db::IndexedColumn{QStringLiteral("ktvszam"), QStringLiteral("a")})));
    });
    // The rows found are dropped; only the time counts. The default filter selects the in-force
    // list.
    const Eredmeny allomany = bench::mer(kFutasok, [&](int) {
        int mod = 0;
        hianyzoSzerzodesek(c, MissingFilter{}, mod);
    });
    bench::sor(QStringLiteral("tab 9, in-force rows without a contract"), allomany, allomanyAlap,
               QStringLiteral("bare anti-join"));
    // No LIMIT here. Among rows with a cajszam, i = 1 gives 100001, which a contract carries,
    // while i = 3 gives 9000003, above the highest contract number, and is returned.
    const Eredmeny brokkaAlap = bench::mer(kFutasok, [&](int) {
        c.query(
            QStringLiteral("SELECT b.cajszam FROM D_brokka b WHERE NOT EXISTS (SELECT 1 FROM szerzek s WHERE "
                           "%1 = %2)")
                .arg(d.fold(db::IndexedColumn{QStringLiteral("AJSZAM"), QStringLiteral("s")}),
                     d.fold(QStringLiteral("b.cajszam"))));
    });
    const Eredmeny brokka = bench::mer(kFutasok, [&](int) {
        int mod = 0;
        hianyzoSzerzodesek(c, MissingFilter{kBrokkaSzuro, QString(), false}, mod);
    });
    bench::sor(QStringLiteral("tab 9, Brokka offers without a contract"), brokka, brokkaAlap,
               QStringLiteral("bare anti-join"));
}

// One whole run on one database: open, fill, measure, close. mindketAdatbazison() calls it once
// for each backend, so everything it needs is set up anew here.
void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    // Declared here so that it outlives the measurements; its address has to be stored in the
    // session before meresek() sends the first request.
    test::ReplyServer server;
    s.TarifaOldalUrl = server.url(QStringLiteral("/tarifa/index.php?"));
    QElapsedTimer t;
    // Started after the schema is created, so the printed seconds cover only the fill, with its
    // commit and, on PostgreSQL, the ANALYZE.
    t.start();
    feltolt(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 contracts, %2 clients, %3 in-force and %4 Brokka rows loaded in %5 s\n")
                 .arg(kSzerzodesek)
                 .arg(kUgyfelek)
                 .arg(kAllomany)
                 .arg(kBrokka)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    meresek(*s.FoKapcsolat, server);
    // The connection must be closed before returning: the caller then drops the PostgreSQL
    // database, and the server refuses to drop one that still has a session.
    s.FoKapcsolat.reset();
}

}  // namespace

// Registration comes before the runs because foKapcsolatNyitasa() creates the schema from what is
// registered by then; a module registered later would have no tables.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::freshSettings();
    Workstation::setValue(services::settingKey::timeoutSeconds, QStringLiteral("10"));
    bench::registerInvoicingBase();
    clients::registerClients();
    registerContracts();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_tariffimport"), futtat);
}
