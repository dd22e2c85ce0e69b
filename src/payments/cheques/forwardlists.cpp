/*
 * Finds the waiting first-premium payments in d_befizetesek, builds the lists that go out as files
 * and numbers the listed rows as a batch. The state lies in Felad: null or 0 means waiting, a
 * higher number is the batch that took the row. A caller runs forwardList, takes the keys with
 * listKeys and hands them to numberForwardBatch, so the numbered rows are the listed ones even if
 * new payments arrive in between. closeOldWaitingPayments and numberForwardBatch write under the
 * same job, kForwardBatchJob; the other queries only read.
 */
#include "payments/cheques/forwardlists.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/cheques/chequejobs.h"

namespace kelvora::payments {

QString forwardListBaseName(ForwardList list) {
    switch (list) {
        case ForwardList::Premiums:
            return QStringLiteral("UtalásLista_BiztosításiDíjak");
        case ForwardList::Commission:
            return QStringLiteral("UtalásLista_Jutalékok");
        case ForwardList::WithoutProposal:
            return QStringLiteral("AjanlatszamNelkuliSzerzodesek");
    }
    return {};
}

QString batchListBaseName(const QString& typedBatch) {
    return QStringLiteral("UtalásLista_BefizetesekUtolag_") + typedBatch;
}

QString forwardConfirmQuestion() {
    return QStringLiteral("Sikerült az adatátadás?");
}

namespace {
const char* kGridColumns =
    "P.id, P.BefizetesDatum, P.CsekkAzon, P.Biztosito, P.Modozat, P.Rendszam, P.SzerzodoNeve, "
    "P.SzerzCimIrszam, P.SzerzCimVaros, P.SzerzCimUtca, P.Befizetett, P.Ajanlatszam, P.Feldolgozas";

// Both joins are outer, so a payment without a contract or a bank row still yields a row, with
// nulls in S or T. batchList relies on this, while forwardList adds kForwardTitles, which a null
// T.Jogcim cannot meet, and so leaves out payments without a bank row.
QString joins() {
    return QStringLiteral(
        " FROM d_befizetesek P LEFT JOIN szerzek S ON S.EDCsekk = P.CsekkAzon "
        "LEFT JOIN D_BankSzamlaDijszedeshez T ON T.ID = P.BankkivonatID ");
}

// Both variants start with P.id, because listKeys takes the keys from the first column. The
// commission variant keeps the plate as stored and appends two bank columns through %3; the
// premium variant upper-cases the plate and passes an empty %3. The single arg() call fills the
// three markers in one pass, so text inside one value is not taken for another marker.
QString premiumColumns(bool commission) {
    return QStringLiteral(
               "SELECT P.id AS id, P.BefizetesDatum AS befizetesdatum, '''' || P.CsekkAzon AS "
               "\"Csekkazonosító\", P.Biztosito AS biztosito, P.Modozat AS modozat, %1 AS rendszam, "
               "P.SzerzodoNeve AS szerzodoneve, P.SzerzCimIrszam AS szerzcimirszam, P.SzerzCimVaros "
               "AS szerzcimvaros, P.SzerzCimUtca AS szerzcimutca, P.Befizetett AS befizetett, 0 AS "
               "dijkulonbozet, P.Ajanlatszam AS ajanlatszam, P.Feldolgozas AS feldolgozas, S.KEZDET AS "
               "kockviskezdet, '' AS \"rögzítvekelvoraban\", '' AS evesdij, %2 AS \"Típus\"%3")
        .arg(commission ? QStringLiteral("P.Rendszam") : QStringLiteral("UPPER(P.Rendszam)"),
             commission ? QStringLiteral("'Jutalék'")
                        : QStringLiteral("CASE WHEN P.Tipus = 'M' THEN 'MABISZ/fedezetlenségi díj' ELSE "
                                         "'biztosítási díj' END"),
             commission ? QStringLiteral(", P.BankkivonatAzon AS \"BankkivonatAzon\", T.Erteknap AS erteknap")
                        : QString());
}

// The lock of the first-premium hand-over: numbering a batch and closing the old payments.
const char* kWaiting = "COALESCE(P.Felad, 0) = 0";
// An identifier that starts with 4 needs a proposal number to be listed, any other passes without
// one: "41..." with '' is held back, "21..." with '' is listed. A null number fails the first test
// just as an empty one does.
const char* kProposalOrNotTariff = "(P.Ajanlatszam <> '' OR NOT P.CsekkAzon LIKE '4%')";
const char* kForwardTitles = "T.Jogcim IN (26, 37)";
}  // namespace

// Tests the batch and the type alone. The grids can therefore show payments that forwardList
// leaves out for a missing insurer, another title or a missing proposal number.
db::ResultSet waitingPayments(db::Connection& conn, bool commission) {
    return conn.query(QStringLiteral("SELECT %1 FROM d_befizetesek P WHERE COALESCE(P.Felad, 0) = 0 AND "
                                     "P.Tipus %2 'J' ORDER BY P.BefizetesDatum, %3")
                          .arg(QString::fromLatin1(kGridColumns),
                               commission ? QStringLiteral("=") : QStringLiteral("<>"),
                               conn.dialect().orderByText(QStringLiteral("P.SzerzodoNeve"))));
}

int closeOldWaitingPayments(db::Connection& conn) {
    // under the batches' lock: a batch numbered meanwhile keeps its payments
    db::JobTransaction tx(conn, kForwardBatchJob);
    // The date test is strict: a payment of 31 December 2008 is closed, one of 1 January 2009
    // keeps waiting. Felad is compared without COALESCE, so rows where it is null are not touched.
    const int closed =
        conn.execute(QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                         QStringLiteral(", Felad = 1, Lezart = 1, Feldolgozas = "
                                        "BankkivonatDatum WHERE Felad = 0 AND BefizetesDatum < ?"),
                     {QDate(2009, 1, 1)});
    tx.commit();
    return closed;
}

db::ResultSet forwardList(db::Connection& conn, ForwardList list) {
    const QString waiting = QString::fromLatin1(kWaiting);
    switch (list) {
        case ForwardList::Premiums:
            return conn.query(
                premiumColumns(false) + joins() +
                QStringLiteral("WHERE %1 AND P.Tipus <> 'J' AND P.Biztosito <> '' AND %2 AND %3 ORDER BY "
                               "P.id")
                    .arg(waiting, QString::fromLatin1(kForwardTitles),
                         QString::fromLatin1(kProposalOrNotTariff)));
        case ForwardList::Commission:
            return conn.query(premiumColumns(true) + joins() +
                              QStringLiteral("WHERE %1 AND P.Tipus = 'J' AND %2 AND %3 ORDER BY P.id")
                                  .arg(waiting, QString::fromLatin1(kForwardTitles),
                                       QString::fromLatin1(kProposalOrNotTariff)));
        // A payment can stand here and in the premium list too: without a proposal number, an
        // identifier that does not start with 4 meets both conditions. The first column is the
        // payment date and not a key, so this result must not go through listKeys.
        case ForwardList::WithoutProposal:
            return conn.query(
                QStringLiteral(
                    "SELECT P.BefizetesDatum AS befizetesdatum, '''' || P.CsekkAzon AS \"Csekkazonosító\", "
                    "P.Biztosito AS biztosito, P.Modozat AS modozat, UPPER(P.Rendszam) AS rendszam, "
                    "P.SzerzodoNeve AS szerzodoneve, P.SzerzCimIrszam AS szerzcimirszam, P.SzerzCimVaros AS "
                    "szerzcimvaros, P.SzerzCimUtca AS szerzcimutca, P.Befizetett AS befizetett, P.KockKezd "
                    "AS "
                    "kockviskezdet, CASE WHEN P.Tipus = 'M' THEN 'MABISZ/fedezetlenségi díj' ELSE "
                    "'biztosítási díj' END AS \"Típus\", P.Kereskedo AS \"Kereskedo\"") +
                joins() +
                QStringLiteral("WHERE %1 AND P.Tipus <> 'J' AND P.Biztosito <> '' AND %2 AND P.Ajanlatszam = "
                               "'' ORDER BY "
                               "P.id")
                    .arg(waiting, QString::fromLatin1(kForwardTitles)));
    }
    return {};
}

// Tests nothing but the number, so a row stays in its batch's list even if its insurer or title
// changes later. Batch 0 gives the waiting rows, since a null Felad counts as 0.
db::ResultSet batchList(db::Connection& conn, int batch) {
    return conn.query(
        premiumColumns(false) + joins() + QStringLiteral("WHERE COALESCE(P.Felad, 0) = ? ORDER BY P.id"),
        {batch});
}

QString withoutContractBaseName() {
    return QStringLiteral("SzerzNélküliBefizetések");
}

// A payment with a null identifier is listed too, because no contract can equal it.
db::ResultSet paymentsWithoutContract(db::Connection& conn) {
    return conn.query(QStringLiteral(
        "SELECT P.id AS \"Sorszám\", P.BefizetesDatum AS \"MikorKaptuk\", P.CsekkAzon AS "
        "\"BefizetőAzonosító\", "
        "P.Biztosito AS \"Biztosító\", P.Modozat AS \"Módozat\", P.Rendszam AS \"Rendszám\", P.SzerzodoNeve "
        "AS "
        "\"Szerződő neve\", P.SzerzCimIrszam AS \"Szerződő címe\", P.SzerzCimVaros AS \"SzerzCimVaros\", "
        "P.SzerzCimUtca AS \"SzerzCimUtca\", P.Befizetett AS \"Befizetett összeg\", P.Ajanlatszam AS "
        "\"Ajánlatszám\", P.rogzdat AS \"RögzítésDátuma\" FROM d_befizetesek P WHERE NOT EXISTS (SELECT 1 "
        "FROM "
        "szerzek S WHERE S.EDCsekk = P.CsekkAzon) ORDER BY P.id"));
}

QVector<qint64> listKeys(const db::ResultSet& list) {
    QVector<qint64> keys;
    for (const auto& r : list.rows()) keys << r.value(0).toLongLong();
    return keys;
}

int numberForwardBatch(db::Connection& conn, const QVector<qint64>& keys) {
    // Returning before the transaction starts keeps an empty list from using up a number.
    if (keys.isEmpty()) return 0;
    db::JobTransaction tx(conn, kForwardBatchJob);
    // The highest number is read inside the job's transaction; read before it, two workstations
    // could both see 41 and both hand out 42. Premium and commission batches share this one
    // sequence, which starts at 1 while no row has a number.
    const int batch =
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Felad), 0) + 1 FROM d_befizetesek")).toInt();
    // Tests again that the rows are still waiting, since time passes between listing them and the
    // user's confirmation.
    db::claimAll(conn,
                 QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                     QStringLiteral(", Felad = ? WHERE COALESCE(Felad, 0) = 0 AND %1"),
                 QStringLiteral("id"), keys, {batch});
    tx.commit();
    return batch;
}

}  // namespace kelvora::payments
