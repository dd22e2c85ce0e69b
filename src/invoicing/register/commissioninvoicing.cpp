/*
 * Ties the commission items loaded from an insurer's statement to the invoice line that bills
 * them. Registration defines a view of the lines and three procedures; checkCommissionLine and
 * loadCommissionLine reach the procedures by name, and the view feeds the two lists. The check
 * only reads and its result can be shown for as long as the user likes, so the load reads the
 * gross value and the items again inside its transaction before anything is posted. Amounts are
 * compared as whole fillér throughout.
 */
#include "invoicing/register/commissioninvoicing.h"

#include "commission/closing/posting.h"
#include "commission/import/loaditems.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "invoicing/register/registerjobs.h"

#include <QDate>
#include <cmath>

namespace kelvora::invoicing {

namespace {

// Amounts come as doubles, so they are rounded to whole fillér before they are added or compared;
// the sums are then exact integers.
qint64 fillers(double v) {
    return std::llround(v * 100.0);
}

// D_JutListaUgynokkod: the unposted loaded items of the main insurer for the agency code; Beazon 1
// when a contract carries the item's policy number.
db::ResultSet waitingItems(db::Connection& conn, QVariantList& a) {
    // The shared condition names its column without a table, so the alias J is put in front of it
    // here. postItems uses the same condition unaliased, which keeps the items shown and the items
    // posted under one rule.
    return conn.query(
        QStringLiteral(
            "SELECT J.ktvszam AS KtvSzam, CASE WHEN EXISTS (SELECT 1 FROM szerzek S WHERE S.KTVSZAM = "
            "J.ktvszam) THEN 1 ELSE 0 END AS Beazon, J.feluljutalek AS Feluljutalek, J.jutosszeg AS "
            "JutOsszeg, J.ugnev AS SzerzodoNeve, J.uzletkotokod AS Ugynok_ID, J.betoltes AS KifizDat "
            "FROM D_BiztJutalek J WHERE J.fobiztkod = ? AND J.uzletkotokod = ? AND ") +
            commission::import::unpostedCondition().replace(QStringLiteral("betoltve"),
                                                            QStringLiteral("J.betoltve")) +
            QStringLiteral(" ORDER BY J.id"),
        {a.value(0), a.value(1)});
}

// D_SzlasorBovit: the line must belong to the invoice and be billed to an insurer; nothing else is
// kept on the line, whose state the view derives from the received commission.
db::ResultSet extendLine(db::Connection& conn, QVariantList& a) {
    // The keys arrive as text and are turned into numbers for the query. A count other than one
    // raises an error, which leaves loadCommissionLine before its commit.
    const QVariant n = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM SZLASOR L JOIN SZLA S ON S.AZON = L.SZLA WHERE L.AZON = ? AND "
                       "L.SZLA = ? AND S.PARTNER > 0"),
        {a.value(1).toString().toLongLong(), a.value(0).toString().toLongLong()});
    if (n.toInt() != 1) throw db::DbError(QStringLiteral("A számlasor nem található."));
    return {};
}

// D_JutListaBetoltUgynokkod: every unposted item of the main insurer and agency code is posted by
// the commission posting's own rules (its contract, the agents' items by their shares, the received
// row paid out today or left to the closing), each received row booked against the invoice line.
// Either every item is posted or nothing: an item the posting would leave waiting (no contract, no
// agent, no start, several contracts, the commission recorded already) gives back the refusal's
// text as the one column "Uzenet", and the caller rolls back.
db::ResultSet postItems(db::Connection& conn, QVariantList& a) {
    // The user code stands between the main insurer and the agency code, in the order in which the
    // procedure's parameters are declared.
    const QVariant main = a.value(0), user = a.value(1), agency = a.value(2);
    const qint64 line = a.value(3).toString().toLongLong();
    const db::ResultSet items = conn.query(
        QStringLiteral("SELECT id FROM D_BiztJutalek WHERE fobiztkod = ? AND uzletkotokod = ? AND ") +
            commission::import::unpostedCondition() + QStringLiteral(" ORDER BY id"),
        {main, agency});
    commission::closing::PostingScope scope;
    for (int r = 0; r < items.recordCount(); ++r) scope.items << items.at(r, 0).toLongLong();
    // An empty result is what the caller takes for success, so having no items at all is not
    // reported here; loadCommissionLine refuses an empty list before it calls.
    if (scope.items.isEmpty()) return {};
    // The scope limits the posting to the item ids just read and names the invoice line they are
    // booked against.
    scope.invoiceLine = line;
    const commission::closing::PostingOutcome out =
        commission::closing::postLoadedCommission(conn, user, clock::today(), {}, scope);
    // Only a full count is a success. With 5 items and 3 posted the text speaks of 2 waiting ones,
    // followed by the details on ambiguous and duplicate policies where there are such.
    if (out.posted == scope.items.size()) return {};
    QStringList text{commissionItemsWaitingText(int(scope.items.size()) - out.posted)};
    for (const QString& t : {commission::closing::ambiguousPolicyText(out.ambiguous),
                             commission::closing::duplicatePolicyText(out.duplicates)})
        if (!t.isEmpty()) text << t;
    return db::ResultSet({QStringLiteral("Uzenet")}, {{QVariant(text.join(QStringLiteral("\n")))}});
}

}  // namespace

void registerCommissionInvoiceProcessing() {
    using db::Schema;
    Schema::addProvisionalTable({QStringLiteral("biztosit"), db::utf8List({"Ugynokkod VARCHAR(50)"})});
    // The view reads SzlasorID and KIFIZDAT; OSSZEG is needed by bookedCommission.
    Schema::readsColumns(QStringLiteral("jutprinc"), db::utf8List({"SzlasorID", "KIFIZDAT", "OSSZEG"}));
    // The lines of numbered invoices billed to insurers whose main insurer's statements are loaded
    // electronically (FloppyLista 1); Allapot 1 and the processing date once received commission
    // carries the line.
    Schema::addView(
        QStringLiteral("D_SzamlaAllapot_V"),
        QStringLiteral(
            "SELECT L.AZON AS Azon, L.SZLA AS Szla, B.BiztNeve AS BiztositoNeve, L.MEGN AS megn, S.SZLASZAM "
            "AS "
            "SzlaSzam, L.BERT AS BErt, CASE WHEN EXISTS (SELECT 1 FROM jutprinc J WHERE J.SzlasorID = "
            "L.AZON) THEN 1 "
            "ELSE 0 END AS Allapot, (SELECT MAX(J.KIFIZDAT) FROM jutprinc J WHERE J.SzlasorID = L.AZON) AS "
            "FeldolgozasDatuma, S.PARTNER AS Partner FROM SZLASOR L JOIN SZLA S ON S.AZON = L.SZLA JOIN "
            "biztosit B "
            "ON B.BiztKod = S.PARTNER JOIN \"főbiztosító\" F ON F.\"RövidNév\" = B.\"Főbiztosító\" WHERE "
            "F.FloppyLista = 1 AND S.GEP = '1'"));
    // Arguments are matched by position: the handlers read a.value(0), a.value(1) and so on. A
    // changed parameter order has to be carried through to the handler and to each call of the
    // procedure.
    db::Procedures::define(QStringLiteral("D_JutListaUgynokkod"),
                           {QStringLiteral("@FoBiztKod"), QStringLiteral("@Ugynokkod")}, waitingItems);
    db::Procedures::define(QStringLiteral("D_SzlasorBovit"),
                           {QStringLiteral("@Szla"), QStringLiteral("@SzlasorAzon")}, extendLine);
    db::Procedures::define(QStringLiteral("D_JutListaBetoltUgynokkod"),
                           {QStringLiteral("@FoBiztKod"), QStringLiteral("@FelhasznaloKod"),
                            QStringLiteral("@Ugynokkod"), QStringLiteral("@SzlasorAzon")},
                           postItems);
}

QString commissionItemsWaitingText(int waiting) {
    return QStringLiteral(
               "%1 jutaléktétel nem könyvelhető le (nincs hozzá egyértelmű szerződés, üzletkötő "
               "vagy kezdő dátum, vagy a jutalék már rögzítve van), a jutalék nem lett betöltve.")
        .arg(waiting);
}

// Two totals that differ only by floating-point noise are equal here: 0.1 + 0.2 and 0.3 both
// become 30.
bool sameInFiller(double a, double b) {
    return fillers(a) == fillers(b);
}

// Allapot is 1 or 0 and never null in the view, so a line is in exactly one of the two lists. It
// changes lists by itself once a jutprinc row carries its key.
db::ResultSet commissionInvoiceLines(db::Connection& conn, bool processed) {
    return conn.query(
        processed ? QStringLiteral("SELECT * FROM D_SzamlaAllapot_V WHERE Allapot = 1 ORDER BY Azon")
                  : QStringLiteral("SELECT * FROM D_SzamlaAllapot_V WHERE Allapot <> 1 ORDER BY Azon"));
}

// Each early return leaves `matches` false, so a check that did not run to its end cannot be
// loaded. `insurer` and `message` tell the caller how far it came.
CommissionCheck checkCommissionLine(db::Connection& conn, const QVariant& partner, double lineGross) {
    CommissionCheck c;
    bool ok = false;
    const qint64 code = partner.toString().trimmed().toLongLong(&ok);
    // A partner code that is not a whole number cannot be an insurer's key; the result then keeps
    // its defaults.
    if (!ok) return c;
    const db::ResultSet ins = conn.query(
        QStringLiteral("SELECT \"Főbiztosító\", Ugynokkod FROM biztosit WHERE BiztKod = ?"), {code});
    if (ins.recordCount() != 1) return c;
    c.insurer = true;
    c.mainInsurer = ins.at(0, 0).toString();
    c.agencyCode = ins.at(0, 1).toString();
    const QVariant floppy = conn.scalar(
        QStringLiteral("SELECT FloppyLista FROM \"főbiztosító\" WHERE \"RövidNév\" = ?"), {c.mainInsurer});
    // A null stands for a main insurer that is not found as well as for one without the flag.
    // `insurer` stays true here, and the message explains why there are no items.
    if (floppy.isNull() || floppy.toInt() != 1) {
        c.message = QStringLiteral("Ehhez a partnerhez nem tartozik elektronikusan betölthető jutalék!");
        return c;
    }
    c.items =
        db::Procedures::call(conn, QStringLiteral("D_JutListaUgynokkod"), {c.mainInsurer, c.agencyCode});
    // Each item is rounded before it is added: 100.10 and 200.25 give 10010 + 20025 = 30035, which
    // matches a line gross of 300.35.
    qint64 sum = 0;
    for (int r = 0; r < c.items.recordCount(); ++r)
        sum += fillers(c.items.at(r, QStringLiteral("JutOsszeg")).toDouble());
    c.total = double(sum) / 100.0;
    // The test for items matters when the line's gross is zero: an empty list also adds up to 0
    // and would otherwise match.
    c.matches = c.items.recordCount() > 0 && fillers(lineGross) == sum;
    return c;
}

// The steps build on each other: compare the amounts again, confirm that the line belongs to the
// invoice, post the items, commit. Of `check` only the match flag, the main insurer and the agency
// code are used; its items and total may be out of date by now.
QString loadCommissionLine(db::Connection& conn, const CommissionCheck& check, int invoice, int line,
                           const QVariant& user) {
    const QString refused = QStringLiteral("A jutalékok összege nem egyezik a számlasor bruttó értékével!");
    if (!check.matches) return refused;
    db::JobTransaction tx(conn, kCommissionInvoiceJob);
    // Looked up by line and invoice together, so a line key paired with another invoice's key
    // finds no gross value.
    const QVariant gross =
        conn.scalar(QStringLiteral("SELECT BERT FROM SZLASOR WHERE AZON = ? AND SZLA = ?"), {line, invoice});
    const db::ResultSet items = db::Procedures::call(conn, QStringLiteral("D_JutListaUgynokkod"),
                                                     {check.mainInsurer, check.agencyCode});
    qint64 sum = 0;
    for (int r = 0; r < items.recordCount(); ++r)
        sum += fillers(items.at(r, QStringLiteral("JutOsszeg")).toDouble());
    // Refused before any write, so the transaction can simply be left without a commit.
    if (gross.isNull() || items.recordCount() == 0 || fillers(gross.toDouble()) != sum) return refused;
    db::Procedures::call(conn, QStringLiteral("D_SzlasorBovit"),
                         {QString::number(invoice), QString::number(line)});
    const db::ResultSet waiting =
        db::Procedures::call(conn, QStringLiteral("D_JutListaBetoltUgynokkod"),
                             {check.mainInsurer, user, check.agencyCode, QString::number(line)});
    // A row means that at least one item could not be posted. Others may have been written by
    // then, so all of it is rolled back before the text is handed on.
    if (waiting.recordCount() > 0) {
        tx.rollback();
        return waiting.at(0, 0).toString();
    }
    tx.commit();
    return {};
}

// The left joins keep a booked row whose product, contract or client is not found, with those
// columns null. An inner join would drop its amount from the total the window adds up.
db::ResultSet bookedCommission(db::Connection& conn, int line) {
    return conn.query(
        QStringLiteral(
            "SELECT jutprinc.KTVSZAM AS ktvszam, modozat.ModNeve AS modneve, jutprinc.JUTALAP AS jutalap, "
            "jutprinc.SZAZALEK AS szazalek, jutprinc.OSSZEG AS osszeg, jutprinc.KIFIZDAT AS kifizdat, "
            "ugyfel.UGNEV AS ugnev FROM jutprinc LEFT JOIN modozat ON modozat.ModKod = jutprinc.MODKOD "
            "LEFT JOIN szerzek ON szerzek.\"Szerződéssorszám\" = jutprinc.\"SzerződésSorszáma\" LEFT JOIN "
            "ugyfel ON ugyfel.UGKOD = szerzek.SZERZODO WHERE jutprinc.SzlasorID = ?"),
        {line});
}

}  // namespace kelvora::invoicing
