/*
 * Completes the open rows of D_BefizetokOsszevontLista, first from the contracts and then from the
 * offers in two online databases, marks the offers in the second one and finally unifies the
 * insurer names. A null kitoltesdatuma means that a row is still open; both completion steps set
 * it and the marking step selects by it, so completePayerList has to keep their order. Changes to
 * the payer list run under the job kPayerListJob, while the marks are written in a transaction on
 * the second online connection.
 */
#include "payments/cheques/payercompletion.h"

#include "common/rules/legacy.h"
#include "contracts/offers/onlinesalesdb.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "db/utf8list.h"
#include "payments/bank/bankjobs.h"
#include "payments/cheques/chequesources.h"
#include "payments/cheques/payeridentifier.h"

#include <QDateTime>
#include <QVariant>

namespace kelvora::payments {

namespace {

// Both limits are exclusive: in the first database number 400000 is not looked up and 400001 is,
// in the second 400 is not and 401 is.
constexpr qint64 kPayerFirstOnlineLimit = 400000;
constexpr qint64 kPayerSecondOnlineLimit = 400;

QString offerText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A number written with blanks between its digit groups; an empty text is 0.
double spacedOfferNumber(const QVariant& v) {
    return legacy::val(offerText(v).remove(QLatin1Char(' ')));
}

// Completes the open payers in one UPDATE. The inner joins mean that a payer is completed only if
// the contract, its insurer and its client all exist; otherwise the row stays open for the next
// step. The postcode is cast only when it is all digits and at most nine long, which fits a 32-bit
// integer: "1117" gives 1117, "H-1117" gives null. The advance is the paid premium less the fee,
// so 30000 with a fee of 2000 gives 28000.
int completePayersFromContracts(db::Connection& conn) {
    // The kind is read from characters 4 and 5 of the identifier: "21102..." has "02" there and
    // becomes 'GFB'.
    const QString mode = QStringLiteral(
        "CASE SUBSTR(s.oszlop2, 4, 2) WHEN '01' THEN 'casco' WHEN '02' THEN 'GFB' WHEN '03' THEN 'lakás' "
        "ELSE 'hibás' END");
    db::JobTransaction tx(conn, kPayerListJob);
    const int n = conn.execute(
        QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
        QStringLiteral(
            ", biztosito = s.biztneve, modozat = %1, rendszam = "
            "s.rendszam, "
            "szerzodoneve = s.ugnev, szerzcimirszam = s.ugiszam, szerzcimvaros = s.ugvaros, szerzcimutca = "
            "s.ugutca, DijElolegKelvoraban = s.dijeloleg, ajanlatszam = s.ajszam, MABISZdij = s.mabiszdij, "
            "UgyintezesiDij = s.ugyintdij, kitoltesdatuma = %2, lezart = 1 FROM (SELECT T.id, T.oszlop2, "
            "B.BiztNeve AS biztneve, S.RENDSZAM AS rendszam, U.UGNEV AS ugnev, CASE WHEN TRIM(U.UGISZAM) <> "
            "'' AND LTRIM(TRIM(U.UGISZAM), '0123456789') = '' AND "
            "LENGTH(TRIM(U.UGISZAM)) <= 9 THEN CAST(TRIM(U.UGISZAM) AS INTEGER) END AS ugiszam, U.UGVAROS "
            "AS ugvaros, U.UGUTCA AS ugutca, S.BEFDIJ - S.UgyintDij AS dijeloleg, S.AJSZAM AS ajszam, "
            "S.MABISZdij AS mabiszdij, S.UgyintDij AS ugyintdij FROM d_befiztarifaidk T JOIN szerzek S ON "
            "S.EDCsekk = T.oszlop2 JOIN biztosit B ON B.BiztKod = S.BIZTOSIT JOIN ugyfel U ON U.UGKOD = "
            "S.SZERZODO) s WHERE D_BefizetokOsszevontLista.ID = s.id AND "
            "D_BefizetokOsszevontLista.kitoltesdatuma IS NULL")
            .arg(mode, conn.dialect().now()));
    tx.commit();
    return n;
}

// One offer in the form the UPDATE binds it. The insurer is still the offer's code, which
// unifyPayerInsurerNames replaces later, and the postcode is still text.
struct PayerOfferFields {
    QVariant insurer, plate, name, postcode, town, street, advance, proposal, mabisz, fee;
};

// Gives nothing when the database is not connected, the number is not above the limit or no offer
// has it; the payer then stays open and a later run tries again.
std::optional<PayerOfferFields> payerOfferOf(db::Connection* online, bool second, qint64 number) {
    if (!online) return std::nullopt;
    if (second ? number <= kPayerSecondOnlineLimit : number <= kPayerFirstOnlineLimit) return std::nullopt;
    online->setCommandTimeout(0);
    const db::ResultSet rs =
        second ? online->query(
                     QStringLiteral("SELECT kbiztkod, Rendszam, kszerznev, kszerzcimirsz, kszerzcimvaros, "
                                    "kszerzcimkozternev, kszerzcimkozterjelleg, kszerzcimkozterhsz, "
                                    "kdijeloleg, kAjszam, MabiszDij, megbizasidij FROM l_forg2 WHERE "
                                    "FTLID = ? LIMIT 1"),
                     {number})
               : online->query(
                     QStringLiteral("SELECT txtkbiztkod, Rendszam, kszerznev, kszerzirsz, kszerzvaros, "
                                    "kszerzutca, NULL, NULL, kdijeloleg, kAjszam, MabiszDij, "
                                    "megbizasidij FROM l_forg2 WHERE ID = ? LIMIT 1"),
                     {number});
    if (rs.recordCount() == 0) return std::nullopt;
    const auto at = [&rs](int c) { return rs.at(0, c); };
    PayerOfferFields f;
    f.insurer = offerText(at(0));
    f.plate = second ? offerText(at(1)).toUpper() : offerText(at(1));
    f.name = offerText(at(2));
    f.postcode = offerText(at(3)).trimmed();
    f.town = offerText(at(4));
    f.street = second ? offerText(at(5)) + offerText(at(6)) + offerText(at(7)) : offerText(at(5));
    f.advance = spacedOfferNumber(at(8));
    f.proposal = offerText(at(9));
    // a missing fee is written as 0: the columns hold numbers
    f.mabisz = legacy::val(offerText(at(10)));
    f.fee = legacy::val(offerText(at(11)));
    return f;
}

int completePayersFromOffers(db::Connection& conn, db::Connection* first, db::Connection* second,
                             const CompletionProgress& progress) {
    // Takes the rows the contracts left open, as long as they have no insurer, begin with 2 or 3
    // and have "02" at characters 4 and 5.
    const db::ResultSet rows = conn.query(QStringLiteral(
        "SELECT oszlop2, ID FROM D_BefizetokOsszevontLista WHERE COALESCE(biztosito, '') = '' AND "
        "SUBSTR(oszlop2, 1, 1) IN ('2', '3') AND SUBSTR(oszlop2, 4, 2) = '02' AND kitoltesdatuma IS NULL "
        "ORDER BY ID"));
    const int total = rows.recordCount();
    // The total is one more than the rows, so the bar does not fill up here: five rows end at 5 of
    // 6.
    if (total > 0 && progress) progress(0, total + 1);
    int done = 0;
    for (int i = 0; i < total; ++i) {
        const QString identifier = rows.at(i, 0).toString();
        const bool inSecond = identifier.startsWith(QLatin1Char('3'));
        if (const auto f = payerOfferOf(inSecond ? second : first, inSecond, payerSerial(identifier))) {
            // Each payer gets a transaction of its own, so an error at a later one leaves those
            // already completed in place.
            db::JobTransaction tx(conn, kPayerListJob);
            // Stays null unless the whole text is a number, so an empty or foreign postcode is
            // stored as null and not as 0.
            QVariant postcode;
            bool ok = false;
            const int pc = f->postcode.toString().toInt(&ok);
            if (ok) postcode = pc;
            // The WHERE tests again that the row is open: if it was completed since the query
            // above, nothing is overwritten and done does not grow.
            done += conn.execute(
                QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                    QStringLiteral(
                        ", biztosito = ?, modozat = 'GFB', rendszam = ?, "
                        "szerzodoneve = ?, szerzcimirszam = ?, szerzcimvaros = ?, szerzcimutca = ?, "
                        "DijElolegKelvoraban = ?, ajanlatszam = ?, kitoltesdatuma = %1, lezart = 1, "
                        "MABISZdij = ?, UgyintezesiDij = ? WHERE ID = ? AND kitoltesdatuma IS NULL")
                        .arg(conn.dialect().now()),
                {f->insurer, f->plate, f->name, postcode, f->town, f->street, f->advance, f->proposal,
                 f->mabisz, f->fee, rows.at(i, 1)});
            tx.commit();
        }
        if (progress) progress(i + 1, total + 1);
    }
    return done;
}

// The third character of a five-character status set to "1".
QString payerMarkedStatus(const QString& column) {
    // The other four characters are kept: "ABCDE" becomes "AB1DE", and a null status counts as
    // five blanks and becomes "  1  ".
    return QStringLiteral("SUBSTR(COALESCE(%1, '     '), 1, 2) || '1' || SUBSTR(COALESCE(%1, '     '), 4, 2)")
        .arg(column);
}

// Works on the payers completed within the last seven days, not just on those of this run, so
// marks missed by a run without the second database can be made up within that time. Marking an
// offer again leaves its status as it is, but counts again. All marks go into one transaction: an
// error before the commit keeps none of them.
int markPayerOffers(db::Connection& conn, db::Connection* second, const CompletionProgress& progress) {
    const db::ResultSet rows = conn.query(
        QStringLiteral("SELECT oszlop2, ID FROM D_BefizetokOsszevontLista WHERE kitoltesdatuma > %1 "
                       "ORDER BY ID")
            .arg(conn.dialect().nowLessDays(7)));
    const int total = rows.recordCount();
    if (progress) progress(0, total > 0 ? total + 1 : 1);
    if (!second || total == 0) return 0;
    second->setCommandTimeout(0);
    int marked = 0;
    db::Transaction tx(*second);
    for (int i = 0; i < total; ++i) {
        const QString identifier = rows.at(i, 0).toString();
        const QString mode = modeDigits(identifier);
        // only the second database's own offers (family "3") are there to be marked
        if (identifier.startsWith(QLatin1Char('3'))) {
            // Mode "02" finds its offer by the whole identifier in kluhn, mode "01" by the serial
            // in FTLID, and each has its own status column. Other modes are passed over. The "> 0"
            // counts an identifier once, however many rows it matched.
            if (mode == QLatin1String("02"))
                marked += second->execute(QStringLiteral("UPDATE l_forg2 SET kstatus = %1 WHERE kluhn = ?")
                                              .arg(payerMarkedStatus("kstatus")),
                                          {identifier}) > 0;
            else if (mode == QLatin1String("01"))
                marked += second->execute(QStringLiteral("UPDATE l_forg2 SET cstatus = %1 WHERE FTLID = ?")
                                              .arg(payerMarkedStatus("cstatus")),
                                          {payerSerial(identifier)}) > 0;
        }
        if (progress) progress(i + 1, total + 1);
    }
    tx.commit();
    return marked;
}

// One target name with the ways a stored insurer can lead to it: a fragment anywhere in the text,
// a whole code or a beginning. One match is enough.
struct PayerInsurerName {
    const char* name;
    const char* contains;  // a LIKE fragment; may be empty
    QStringList codes;     // whole texts
    const char* prefix = "";
    // Limits the renaming to payers completed after the start of 1 May 2009; older rows keep the
    // name they have.
    bool since2009 = false;
    // Leaves out rows that already have exactly this name, so their row version and the count do
    // not change. Entries that match by code alone can do without it, as the code is gone once the
    // name is written.
    bool unlessAlready = true;
};

// The number of entries, 14, is also the progress total in completePayerList; a new entry has to
// raise it there.
const QVector<PayerInsurerName>& payerInsurerNames() {
    static const QVector<PayerInsurerName> t = {
        {"Generali-Providencia Biztosító Zrt.", "Generali", {QStringLiteral("3")}},
        {"Allianz Hungária Biztosító Zrt.", "Allianz", {QStringLiteral("1")}},
        {"Groupama-Garancia Biztosító Zrt.",
         "Garancia",
         {QStringLiteral("0"), QStringLiteral("24")},
         "",
         true,
         false},
        {"Aegon Magyarország Biztosító Zrt.", "AEGON", {QStringLiteral("6")}},
        {"Uniqa Biztosító Zrt.", "UNIQA", {QStringLiteral("2")}},
        {"Union Biztosító Zrt.", "UNION", {QStringLiteral("10")}},
        {"Signal Biztosító Zrt.", "SIGNAL", {QStringLiteral("17")}},
        {"K&H Biztosító Zrt.", "K&H", {QStringLiteral("5")}},
        {"Posta Biztosító Zrt.", "", {QStringLiteral("4")}, "", false, false},
        {"Közlekedési Biztosító Egyesület", "", {QStringLiteral("8")}, "", false, false},
        {"TIR Egyesület", "", {QStringLiteral("11")}, "", false, false},
        {"Genertel Biztosító Zrt.", "", {QStringLiteral("14")}, "", false, false},
        {"MKB Biztosító Zrt.", "", {QStringLiteral("16")}, "", false, false},
        {"WABARD Biztosító Zrt.", "", {QStringLiteral("22")}, "Wabard"},
    };
    return t;
}

}  // namespace

QString completionDoneText() {
    return QStringLiteral("A feldolgozás elkészült!");
}

// Runs one UPDATE per entry over the whole payer list, not just the rows of this run, and all of
// them in one transaction. The result is the sum of rows written.
int unifyPayerInsurerNames(db::Connection& conn, const std::function<void(int done)>& step) {
    const QString folded = conn.dialect().fold(QStringLiteral("biztosito"));
    int changed = 0;
    int done = 0;
    db::JobTransaction tx(conn, kPayerListJob);
    for (const PayerInsurerName& n : payerInsurerNames()) {
        const QString name = QString::fromUtf8(n.name);
        QStringList any;
        // The values have to follow the order of the question marks: the new name, the fragment,
        // the codes, the prefix, the date and the name again. An entry with a fragment and one
        // code gives "biztosito = ? WHERE (... LIKE ? OR biztosito = ?) AND biztosito <> ?" with
        // four values.
        QVariantList params = {name};
        // An empty fragment must add no condition: as "%%" it would match every payer that has an
        // insurer and rename them all.
        if (*n.contains) {
            any << folded + QStringLiteral(" LIKE ?");
            params << QStringLiteral("%") + db::foldText(QString::fromUtf8(n.contains)) + QStringLiteral("%");
        }
        for (const QString& c : n.codes) {
            // Codes are compared as whole texts, so "1" does not take the rows with "10" or "11".
            any << QStringLiteral("biztosito = ?");
            params << c;
        }
        if (*n.prefix) {
            any << folded + QStringLiteral(" LIKE ?");
            params << db::foldText(QString::fromUtf8(n.prefix)) + QStringLiteral("%");
        }
        // The brackets make the date and name conditions below apply to all the alternatives and
        // not just to the last one.
        QString sql = QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                      QStringLiteral(", biztosito = ? WHERE (%1)").arg(any.join(QStringLiteral(" OR ")));
        if (n.since2009) {
            // completed after the start of that day: a completion at its midnight is not
            sql += QStringLiteral(" AND kitoltesdatuma > ?");
            params << QDateTime(QDate(2009, 5, 1), QTime(0, 0));
        }
        if (n.unlessAlready) {
            sql += QStringLiteral(" AND biztosito <> ?");
            params << name;
        }
        changed += conn.execute(sql, params);
        if (step) step(++done);
    }
    tx.commit();
    return changed;
}

// The contracts come first, so offers fill only what they left open. Marking follows because it
// selects by the completion date both steps set, and the names come last because the offers bring
// in codes, such as "3", that still have to become names. Either online connection may be null:
// its payers stay open, and without the second one nothing is marked.
PayerCompletionOutcome completePayerList(db::Connection& conn, db::Connection* first, db::Connection* second,
                                         const CompletionProgress& progress) {
    conn.setCommandTimeout(0);
    PayerCompletionOutcome out;
    out.fromContracts = completePayersFromContracts(conn);
    out.fromOffers = completePayersFromOffers(conn, first, second, progress);
    out.marked = markPayerOffers(conn, second, progress);
    if (progress) progress(0, 14);
    out.renamed = unifyPayerInsurerNames(conn, [&progress](int done) {
        // The last step is not reported, so the bar stops at 13 of 14 and reaching the end is left
        // to the caller.
        if (progress && done < 14) progress(done, 14);
    });
    return out;
}

// Adds the l_forg2 columns this code needs beyond those of createChequeOfferColumns: the first
// four are read by payerOfferOf from the first database, and kluhn is what markPayerOffers
// searches in the second.
void createPayerOfferColumns(db::Connection& online) {
    createChequeOfferColumns(online);
    contracts::createOnlineTable(
        online, QStringLiteral("l_forg2"),
        db::utf8List({"txtkbiztkod VARCHAR(20)", "kszerzirsz VARCHAR(10)", "kszerzvaros VARCHAR(100)",
                      "kszerzutca VARCHAR(255)", "kluhn VARCHAR(20)"}));
}

}  // namespace kelvora::payments
