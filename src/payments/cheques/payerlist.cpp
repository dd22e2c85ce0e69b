/*
 * Records payments typed by hand, loads the electronic list waiting in pek, and lists, links and
 * deletes payer rows. A typed entry passes the checks of its kind, becomes a positional argument
 * list and is stored by one procedure. Writes run in transactions on kPayerListJob, so they take
 * turns. Users are questioned before that lock is taken, so the state behind the question is
 * tested again under it. The electronic list loads only when it and the rows already recorded add
 * up to the bank item's amount, which is why typed rows come first.
 */
#include "payments/cheques/payerlist.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"
#include "payments/cheques/payeridentifier.h"

#include <cmath>

namespace kelvora::payments {

namespace {

TypedPaymentOutcome typedRefusal(const QString& message) {
    return {.refused = true, .recorded = false, .message = message};
}

QString choosePayerFromListText() {
    return QStringLiteral("Válaszd ki a befizetőt a listából!");
}
QString payerSmallAmountText() {
    return QStringLiteral("A befizetés összege nem lehet 100-nál kisebb!");
}
QString payerDateRangeText() {
    return QStringLiteral("A befizetés napja nem lehet a mai napnál későbbi, vagy 300 napnál régebbi.");
}

// Both ends are included: today passes and so does the day 300 days back, while 301 days back is
// refused. An unset date is invalid and fails as well.
bool payerDateInRange(const QDate& day, const QDate& today) {
    return day.isValid() && day <= today && day >= today.addDays(-300);
}

// These numbers go to the stored procedure as argument 17, so they must stay as they are even if
// the enumeration is reordered.
int payerStoredKind(PayerEntryKind k) {
    switch (k) {
        case PayerEntryKind::Unreadable:
            return 0;
        case PayerEntryKind::WithoutIdentifier:
            return 1;
        case PayerEntryKind::Invoice:
            return 2;
        case PayerEntryKind::Cheque:
            return 3;
    }
    return 1;
}

// The row through D_BefListaModosit; a changed row over the version its list read it at.
void recordPayerRow(db::Connection& conn, const TypedPayment& e, qint64 version,
                    const QVariant& document = QVariant()) {
    // recordWithIdentifier already holds a transaction on this job when it calls here, so the two
    // nest; the other callers rely on this one alone.
    db::JobTransaction tx(conn, kPayerListJob);
    // A new entry has no stored row and so no version to claim. For an edited row the claim
    // precedes the procedure call in the same transaction, so the check and the write belong
    // together.
    if (!e.editedRow.isNull())
        db::claimRowVersion(conn,
                            {QStringLiteral("D_BefizetokOsszevontLista"),
                             {QStringLiteral("ID")},
                             {e.editedRow.toLongLong()},
                             QStringLiteral("%1 számú befizetés").arg(e.editedRow.toLongLong())},
                            version, e.stored);
    db::Procedures::call(conn, QStringLiteral("D_BefListaModosit"), befListaModositArguments(e, document));
    tx.commit();
}

// The payer rows other than the edited one that carry the identifier.
int rowsWithIdentifier(db::Connection& conn, const TypedPayment& e) {
    // An edited row is left out of its own count; otherwise saving it again with an unchanged
    // identifier would raise the duplicate question.
    return e.editedRow.isNull()
               ? conn.scalar(
                         QStringLiteral("SELECT COUNT(*) FROM D_BefizetokOsszevontLista WHERE oszlop2 = ?"),
                         {e.identifier})
                     .toInt()
               : conn.scalar(
                         QStringLiteral(
                             "SELECT COUNT(*) FROM D_BefizetokOsszevontLista WHERE oszlop2 = ? AND ID <> ?"),
                         {e.identifier, e.editedRow.toLongLong()})
                     .toInt();
}

TypedPaymentOutcome recordWithIdentifier(db::Connection& conn, const TypedPayment& e, qint64 version,
                                         const std::function<bool(const QString&)>& ask) {
    if (const QString problem = payerIdentifierProblem(e.identifier); !problem.isEmpty())
        return typedRefusal(problem);
    // A zero amount ends quietly: neither refused nor recorded, and without a message. The caller
    // has to tell this result apart from a refusal.
    if (legacy::valDecimalComma(e.amountText) == 0) return {};
    if (e.item == 0) return typedRefusal(noBankItemText());
    const int same = rowsWithIdentifier(conn, e);
    // A missing ask callback counts as "no". The refusal carries no message because it follows
    // from the user's own answer.
    if (same > 0 && !(ask && ask(duplicateIdentifierQuestion()))) return {.refused = true};
    // The question is asked outside the payer list's lock; under it the identifier is counted again
    // (typed payments, links, deletions and the list load wait for each other there), and a row
    // that another workstation stored with it meanwhile refuses the entry (kept on the screen), so
    // that the next "Rögzítés" asks about the duplicate.
    db::JobTransaction tx(conn, kPayerListJob);
    // If the user agreed to one existing row (same = 1), a recount of 2 refuses the entry, while 1
    // or 0 goes on. Comparing with the earlier count, not with zero, is what lets an accepted
    // duplicate through. Returning here leaves the transaction uncommitted.
    if (rowsWithIdentifier(conn, e) > same) return typedRefusal(db::claimLostText());
    recordPayerRow(conn, e, version);
    tx.commit();
    return {.recorded = true};
}

// The identifier itself is not checked for this kind; insurer, mode, plate and a payer picked from
// the list stand in for it. The first failing check decides the message, so the order of the lines
// is the order in which the user is told.
TypedPaymentOutcome recordWithoutIdentifier(db::Connection& conn, const TypedPayment& e, qint64 version,
                                            const QDate& today) {
    if (e.insurer.isEmpty()) return typedRefusal(QStringLiteral("Válaszd ki a biztosítót!"));
    if (e.mode.isEmpty()) return typedRefusal(QStringLiteral("Válassz módozatot!"));
    // Every character counts, so ABC123 passes while ABC-123, with seven, is refused.
    if (e.plate.size() != 6)
        return typedRefusal(
            QStringLiteral("Nem jól adtad meg a rendszámot. A rendszám csak 6 karakterből állhat!"));
    if (!e.payerChosen || e.payerAddress.isNull()) return typedRefusal(choosePayerFromListText());
    if (legacy::valDecimalComma(e.amountText) < 100) return typedRefusal(payerSmallAmountText());
    if (!payerDateInRange(e.date, today)) return typedRefusal(payerDateRangeText());
    if (e.item == 0) return typedRefusal(noBankItemText());
    recordPayerRow(conn, e, version);
    return {.recorded = true};
}

TypedPaymentOutcome recordDocument(db::Connection& conn, const TypedPayment& e, qint64 version,
                                   const QDate& today) {
    // The payer's code is required here, unlike in the entry without identifier, because the
    // document is searched among that client's own.
    if (e.payerCode.isNull() || !e.payerChosen) return typedRefusal(choosePayerFromListText());
    if (legacy::valDecimalComma(e.amountText) < 100) return typedRefusal(payerSmallAmountText());
    if (!payerDateInRange(e.date, today)) return typedRefusal(payerDateRangeText());
    if (e.item == 0) return typedRefusal(noBankItemText());
    const qint64 client = qint64(legacy::val(e.payerCode.toString()));
    const db::Dialect& d = conn.dialect();
    const bool invoice = e.kind == PayerEntryKind::Invoice;
    // Invoices hold the client under the negated code, cheques under the code as it is: client 512
    // is searched as PARTNER = -512 or as UGYFELKOD = 512. Both queries sort by key, so when
    // several documents match, the lowest key is taken.
    const db::ResultSet found =
        invoice
            ? conn.query(QStringLiteral("SELECT azon FROM szla WHERE PARTNER = ? AND %1 ORDER BY azon")
                             .arg(d.textEquals(QStringLiteral("szlaszam"))),
                         {-client, e.identifier})
            : conn.query(QStringLiteral("SELECT AZON FROM CSEKK_FEJ WHERE UGYFELKOD = ? AND %1 ORDER BY AZON")
                             .arg(d.textEquals(QStringLiteral("CSEKK_AZON"))),
                         {client, e.identifier});
    if (found.recordCount() == 0)
        return typedRefusal(invoice ? QStringLiteral("Érvénytelen számla!")
                                    : QStringLiteral("Érvénytelen csekk!"));
    // The key of the document found, not the typed number, is handed on; it ends up as argument 7
    // of the procedure.
    recordPayerRow(conn, e, version, found.at(0, 0));
    return {.recorded = true};
}

}  // namespace

QString duplicateIdentifierQuestion() {
    return QStringLiteral("A megadott azonosító már létezik, mégis rögzíted?");
}

QString noBankItemText() {
    return QStringLiteral("A bankkivonat sorszámát meg kell adni!");
}

// "1051 Fő utca 1" splits into "1051" and "Fő utca 1": four characters are the postcode and the
// fifth, the separator, is dropped. When the leading number is 1000 or less, or there is none, the
// whole text stays in the rest and the postcode is null.
SplitAddress splitPickerAddress(const QString& address) {
    if (legacy::val(address.left(4)) > 1000) return {address.left(4), address.mid(5)};
    return {QString(), address};
}

// Builds the 18 arguments by position, counted from 1 as in the procedure; positions not set stay
// null. What a position holds depends on the kind: 7 is the mode name or the document key, 10 the
// postcode or the item number. A change to one position therefore has to be followed through every
// kind.
QVariantList befListaModositArguments(const TypedPayment& e, const QVariant& document) {
    QVariantList a(18);
    const auto set = [&a](int position, const QVariant& v) { a[position - 1] = v; };
    const QVariant day = e.date.isValid() ? QVariant(e.date) : QVariant();
    const SplitAddress address = splitPickerAddress(e.payerAddress.toString());
    const QVariant name = e.payerChosen ? QVariant(e.payerName) : QVariant();
    const QVariant code = e.payerChosen ? e.payerCode : QVariant();
    switch (e.kind) {
        case PayerEntryKind::Unreadable:
            set(1, day);
            set(2, e.identifier);
            set(3, legacy::valDecimalComma(e.amountText));
            // Payer data goes along with an identified payment only when it is to be forwarded and
            // a payer was picked; otherwise positions 9 to 13 stay null.
            if (e.forwarding && e.payerChosen) {
                set(9, name);
                set(10, address.postcode);
                set(11, address.rest);
                set(13, code);
            }
            break;
        case PayerEntryKind::WithoutIdentifier:
            set(2, e.identifier);
            set(6, e.insurer);
            set(7, e.mode);
            set(8, e.plate);
            break;
        case PayerEntryKind::Invoice:
        case PayerEntryKind::Cheque:
            set(7, document);
            break;
    }
    // Shared by the three kinds other than Unreadable. The amount goes over as typed text here,
    // whereas Unreadable sends the parsed number. Position 10 is taken by the item number, so the
    // postcode split off the address is not passed on.
    if (e.kind != PayerEntryKind::Unreadable) {
        set(3, e.amountText);
        set(9, name);
        set(10, e.itemNumber);
        set(11, address.rest);
        set(12, day);
        set(13, code);
        set(14, e.payerChosen ? QVariant(e.payerHidden) : QVariant());
    }
    set(5, day);
    set(15, e.item);
    set(16, e.editedRow);
    set(17, payerStoredKind(e.kind));
    // For invoices and cheques position 18 stays null, which is different from the 0 of an entry
    // that is not to be forwarded.
    if (e.kind == PayerEntryKind::Unreadable || e.kind == PayerEntryKind::WithoutIdentifier)
        set(18, e.forwarding ? 1 : 0);
    return a;
}

TypedPaymentOutcome recordTypedPayment(db::Connection& conn, const db::Versioned<TypedPayment>& entry,
                                       const std::function<bool(const QString&)>& ask, const QDate& today) {
    const TypedPayment& e = entry.record;
    switch (e.kind) {
        case PayerEntryKind::Unreadable:
            // This path does not receive today's date: the 300-day range applies to the other
            // kinds only.
            return recordWithIdentifier(conn, e, entry.version, ask);
        case PayerEntryKind::WithoutIdentifier:
            return recordWithoutIdentifier(conn, e, entry.version, today);
        case PayerEntryKind::Invoice:
        case PayerEntryKind::Cheque:
            return recordDocument(conn, e, entry.version, today);
    }
    return {};
}

double recordedTotal(db::Connection& conn, qint64 item) {
    return conn
        .scalar(
            QStringLiteral("SELECT SUM(dijeloleg) FROM D_BefizetokOsszevontLista WHERE BANKKIVONATID = ?"),
            {item})
        .toDouble();
}

PayerItemTotals payerItemTotals(db::Connection& conn, qint64 item) {
    PayerItemTotals t;
    // Sums the whole of pek without regard to the item, so the table's entire content counts as
    // the list about to be loaded.
    t.pending = conn.scalar(QStringLiteral("SELECT SUM(BefizOsszeg) FROM pek")).toDouble();
    t.item = conn.scalar(QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item})
                 .toDouble();
    t.recorded = recordedTotal(conn, item);
    return t;
}

QString unbalancedPayerLoadText() {
    return QStringLiteral(
        "Először a nem elektronikusan kapott tételeket kell berögzíteni. Ameddig azok nincsenek rendben, "
        "addig az elektronikus listát nem lehet betölteni!");
}

QString alreadyLoadedPayerListQuestion() {
    return QStringLiteral(
        "Úgy néz ki, hogy a fenti lista már egyszer be lett töltve! Ennek ellenére mégis be akarod "
        "tölteni?");
}

namespace {
// The amounts are floating-point sums, so they are compared with a tolerance of half a hundredth.
// With an item of 10000 and 2500 recorded, 7500 pending balances, while 7499.99 leaves 0.01 and
// does not.
bool payerLoadBalanced(const PayerItemTotals& t) {
    return std::abs(t.item - (t.pending + t.recorded)) < 0.005;
}
}  // namespace

PayerListLoadOutcome loadPayerList(db::Connection& conn, const PayerListLoad& load,
                                   const std::function<bool(const QString&)>& ask) {
    if (load.item == 0) return {.message = noBankItemText()};
    if (!payerLoadBalanced(payerItemTotals(conn, load.item))) return {.message = unbalancedPayerLoadText()};
    // Only the newest row of pek is used to recognise a list loaded before. When pek is empty the
    // value is null and no question is asked.
    const QVariant last =
        conn.scalar(QStringLiteral("SELECT befizeto FROM pek ORDER BY RekordID DESC LIMIT 1"));
    // Finding that identifier among the payer rows is a hint and not proof, so the user decides. A
    // "no" or a missing callback returns an outcome that is not loaded and has no message.
    if (!last.isNull() &&
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_BefizetokOsszevontLista WHERE oszlop2 = ?"),
                    {last.toString()})
                .toInt() > 0 &&
        !(ask && ask(alreadyLoadedPayerListQuestion())))
        return {};
    db::JobTransaction tx(conn, kPayerListJob);
    // another workstation may have loaded the list into the item meanwhile
    if (!payerLoadBalanced(payerItemTotals(conn, load.item))) return {.message = unbalancedPayerLoadText()};
    // Runs under the same lock as the balance test above, so other writers that take this job
    // cannot change the recorded total in between.
    db::Procedures::call(conn, QStringLiteral("D_BankImport"),
                         QVariantList{load.statementNumber, load.valueDate, load.item});
    tx.commit();
    return {.loaded = true};
}

// A row leaves this list as soon as kitoltesdatuma is filled, and rows without BANKDATUM do not
// appear at all. The quoted aliases are the column names of the result, so code that reads columns
// by name depends on them.
db::ResultSet payerRowsWithoutContract(db::Connection& conn) {
    return conn.query(QStringLiteral(
        "SELECT ID AS \"Sorszám\", BANKDATUM AS \"MikorKaptuk\", oszlop2 AS \"BefizetőAzonosító\", "
        "biztosito AS \"Biztosító\", modozat AS \"Módozat\", rendszam AS \"Rendszám\", szerzodoneve AS "
        "\"Szerződő neve\", szerzcimirszam AS \"Szerződő címe\", szerzcimvaros AS \"SzerzCimVaros\", "
        "szerzcimutca AS \"SzerzCimUtca\", dijeloleg AS \"Befizetett összeg\", ajanlatszam AS "
        "\"Ajánlatszám\", kitoltesdatuma AS \"TovábbítvaBriselba\" FROM D_BefizetokOsszevontLista WHERE "
        "BANKDATUM IS NOT NULL AND kitoltesdatuma IS NULL ORDER BY ID"));
}

// The day is a half-open range up to the next midnight, so rows stamped with a time of day are
// kept. The condition on BE.Jogcim drops rows without an incoming bank item despite the LEFT JOIN,
// while a missing FELAD item is accepted. Contracts are joined by the identifier, so a payment
// with two contracts appears twice.
db::ResultSet payerRowsCompletedOn(db::Connection& conn, const QDate& day) {
    // For a payment of 30000 with a fee of 500 and a MABISZdij of 1500, BiztositonakUtalandoDij is
    // 29500 and BiztositasiDij 28000. A null fee counts as 0, but a null MABISZdij makes
    // BiztositasiDij null.
    return conn.query(
        QStringLiteral(
            "SELECT B.ID AS \"Sorszám\", B.BANKDATUM AS \"MikorKaptuk\", B.oszlop2 AS \"BefizetőAzonosító\", "
            "B.biztosito AS \"Biztosító\", B.modozat AS \"Módozat\", B.rendszam AS \"Rendszám\", "
            "B.szerzodoneve AS \"Szerződő neve\", B.szerzcimirszam AS \"Szerződő címe\", B.szerzcimvaros AS "
            "\"SzerzCimVaros\", B.szerzcimutca AS \"SzerzCimUtca\", B.dijeloleg AS \"Befizetett összeg\", "
            "B.dijeloleg - COALESCE(B.UgyintezesiDij, 0) AS \"BiztositonakUtalandoDij\", B.elutaltosszeg AS "
            "\"Dijkulonbozet\", B.ajanlatszam AS \"Ajánlatszám\", B.kitoltesdatuma AS "
            "\"TovábbítvaBriselba\", "
            "S.kezdet AS \"KockázatviselésKezdete\", CASE WHEN S.ktvszam IS NOT NULL AND S.ktvszam <> '' "
            "THEN "
            "'1' ELSE '' END AS \"Rögzítve_Kelvoraban\", B.dijeloleg - B.MABISZdij - "
            "COALESCE(B.UgyintezesiDij, 0) AS \"BiztositasiDij\", B.MABISZdij AS \"MABISZdij\", "
            "COALESCE(B.UgyintezesiDij, 0) AS \"ÜgyintézésiDíj\" FROM D_BefizetokOsszevontLista B "
            "LEFT JOIN D_BankSzamlaDijszedeshez BE ON BE.ID = B.BANKKIVONATID "
            "LEFT JOIN D_BankSzamlaDijszedeshez KI ON KI.ID = B.FELAD "
            "LEFT JOIN szotar JB ON JB.AZON = BE.Jogcim LEFT JOIN szotar JK ON JK.AZON = KI.Jogcim "
            "LEFT JOIN szerzek S ON S.EDCsekk = B.oszlop2 "
            "WHERE (JB.ERTEK IS NULL OR JB.ERTEK < 2) AND (JK.ERTEK IS NULL OR JK.ERTEK < 2) "
            "AND B.kitoltesdatuma >= ? AND B.kitoltesdatuma < ? AND B.dijeloleg IS NOT NULL "
            "AND BE.Jogcim IN (26, 29, 37, 42, 43, 47, 48) ORDER BY B.ID"),
        {day, day.addDays(1)});
}

// The code settles the order of insurers with equal names, so the list comes out the same each
// time.
db::ResultSet payerInsurers(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT BiztKod, BiztNeve FROM biztosit ORDER BY ") +
                      conn.dialect().orderByText(QStringLiteral("BiztNeve")) + QStringLiteral(", BiztKod"));
}

db::ResultSet payerInsurerModes(db::Connection& conn, const QString& insurerName, bool fullNames) {
    // The name is resolved to a code first; if several insurers share the name, the lowest code
    // wins.
    const QVariant code = conn.scalar(
        QStringLiteral("SELECT BiztKod FROM biztosit WHERE BiztNeve = ? ORDER BY BiztKod LIMIT 1"),
        {insurerName});
    // Setting 11 with the value '1' narrows the list to offered modes; a mode whose ModJKP2 is
    // null still counts as offered.
    const bool offeredOnly =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_Set WHERE ID = 11 AND Ertek = '1'")).toInt() > 0;
    // Sorting goes by the full name even when short names are shown. An unknown insurer is
    // searched as code -1, which gives an empty list as long as no mode carries that code.
    return conn.query(
        QStringLiteral("SELECT ModKod, %1 AS nev FROM Modozat WHERE ModBizt = ?%2 ORDER BY %3, ModKod")
            .arg(fullNames ? QStringLiteral("ModNeve") : QStringLiteral("ModRovNev"),
                 offeredOnly ? QStringLiteral(" AND (ModJKP2 IS NULL OR ModJKP2 = 1)") : QString(),
                 conn.dialect().orderByText(QStringLiteral("ModNeve"))),
        {code.isNull() ? QVariant(-1) : code});
}

// The LEFT JOIN keeps a contract whose client is not found; its name is then null.
db::ResultSet contractsOfCheque(db::Connection& conn, const QString& identifier) {
    return conn.query(
        QStringLiteral(
            "SELECT S.biztosit, S.modozat, S.edij, S.rendszam, U.ugnev FROM szerzek S LEFT JOIN "
            "ugyfel U ON U.ugkod = S.szerzodo WHERE S.EDCsekk = ? ORDER BY S.\"Szerződéssorszám\""),
        {identifier});
}

void deletePayerRow(db::Connection& conn, qint64 id) {
    // Taking the job lock keeps a deletion from slipping between the recount or balance test of
    // another writer and its write. An ID that no longer exists deletes nothing and is not
    // reported.
    db::JobTransaction tx(conn, kPayerListJob);
    conn.execute(QStringLiteral("DELETE FROM D_BefizetokOsszevontLista WHERE ID = ?"), {id});
    tx.commit();
}

void linkPayerRows(db::Connection& conn, qint64 item, const QVector<qint64>& ids) {
    db::JobTransaction tx(conn, kPayerListJob);
    // Only rows not yet linked to a bank item qualify, so a row that another workstation linked
    // first is not moved to this one. Raising the row version makes an edit begun before the
    // linking out of date, which its claim in recordPayerRow then detects.
    db::claimAll(conn,
                 QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", BANKKIVONATID = ? WHERE BANKKIVONATID IS "
                                    "NULL AND %1"),
                 QStringLiteral("ID"), ids, {item});
    tx.commit();
}

QString payerRowsWithoutContractExportName() {
    return QStringLiteral("SzerzodesNelkuliBefizetok");
}

QString completedPayerRowsExportName() {
    return QStringLiteral("BankiUtalas");
}

}  // namespace kelvora::payments
