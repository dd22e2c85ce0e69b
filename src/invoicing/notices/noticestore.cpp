/*
 * Lists, stores and cancels premium notices, and puts a client's unissued ones on one cheque or
 * one invoice. Issuing is one job transaction: the notices are picked, the document and its lines
 * written, then each notice is linked to its line; a refusal rolls all of it back. Cancelling a
 * cheque or freeing an invoice clears the links, which makes live notices issuable again. Edits
 * compare the row version, so these state changes bump it.
 */
#include "invoicing/notices/noticestore.h"

#include "common/invoicing/buyeraddress.h"
#include "invoicing/notices/noticejobs.h"

#include "common/invoicing/invoicelines.h"
#include "common/invoicing/invoicenumbers.h"
#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "invoicing/notices/amounttext.h"
#include "invoicing/notices/noticerows.h"
#include "invoicing/notices/paymentid.h"

namespace kelvora::invoicing::notices {

namespace {
// Keeps other writers of the table out until the transaction ends, so that the highest key read
// stays the highest until the insert (SQLite lets one writer at a time commit).
void lockForKey(db::Connection& conn, const QString& table) {
    conn.lockTable(table);
}

// An invalid date is bound as a null of date type, so the parameter keeps its type.
QVariant dateValue(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// The client always restricts the pick. Without listed ids the contract's FIZMOD must equal the
// requested method; with ids that test is dropped. Issued and cancelled notices stay out even when
// listed.
QList<Notice> openNotices(db::Connection& conn, const IssueRequest& rq) {
    QString sql = noticeSelect().arg(unissued(QStringLiteral("D."))) + QStringLiteral(" AND S.SZERZODO = ?");
    QVariantList values{rq.client};
    if (rq.only.isEmpty()) {
        sql += QStringLiteral(" AND S.FIZMOD = ?");
        values << rq.payMethod;
    } else {
        QStringList marks;
        for (int id : rq.only) {
            marks << QStringLiteral("?");
            values << id;
        }
        sql += QStringLiteral(" AND D.DE_ID IN (%1)").arg(marks.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY D.DE_ID");
    const db::ResultSet rs = conn.query(sql, values);
    QList<Notice> out;
    for (const QVector<QVariant>& row : rs.rows()) out << noticeOf(row);
    return out;
}

Refusal refusal(const QString& text) {
    return Refusal{text, QString()};
}

// The header is written first because the payment id and the lines both need its key. The notices
// are claimed after the lines, as DE_CSEKK holds a line's key, not the header's.
void issueCheque(db::Connection& conn, const IssueRequest& rq, const QList<Notice>& list, double total,
                 const QDate& deadline, IssueResult& out) {
    const db::ResultSet head =
        db::Procedures::call(conn, QStringLiteral("D_DIJELOIR_BEIR_FEJ"),
                             QVariantList{0, QStringLiteral("9999"), rq.client, total, QString(), QString(),
                                          QStringLiteral("01/01/2006"), QStringLiteral("01/01/2006"), 1, 0});
    const qint64 h = head.at(0, 0).toLongLong();
    const QString id = chequePaymentId(h, int(list.size()));
    // The header row already exists here; issueNotices sees the refusal and rolls it back.
    if (id.isEmpty()) {
        out.refusal = refusal(chequeIdFullText());
        return;
    }
    conn.execute(QStringLiteral("UPDATE CSEKK_FEJ SET CSEKK_AZON = ? WHERE AZON = ?"), {id, h});
    QList<QPair<int, int>> taken;
    for (const Notice& n : list) {
        const db::ResultSet line = db::Procedures::call(
            conn, QStringLiteral("D_DIJELOIR_BEIR_TETEL"),
            QVariantList{0, h, n.deId, n.insurer, n.mode, n.plate, QStringLiteral("02/02/2006"),
                         dateValue(n.start), dateValue(n.end), n.amount, n.contract});
        out.lastLine = line.at(0, 0).toInt();
        taken << qMakePair(n.deId, out.lastLine);
    }
    takeNotices(conn, QStringLiteral("DE_TIPUS"), 0, QStringLiteral("DE_CSEKK"), taken);
    conn.execute(QStringLiteral("UPDATE CSEKK_FEJ SET FIZHAT = ? WHERE AZON = ?"), {deadline, h});
    out.document = int(h);
}

// Checks the company data and the article before it writes anything. The invoice number comes
// last, and only when the request asks for it; the year is set either way.
void issueInvoice(db::Connection& conn, const IssueRequest& rq, const QList<Notice>& list,
                  const QDate& deadline, const QDate& fulfilled, IssueResult& out) {
    db::ResultSet ceg, cikk;
    if (auto r = readInvoiceDefaults(conn, ceg, cikk)) {
        out.refusal = r;
        return;
    }
    const int valuta = currencyOf(ceg);
    const db::ResultSet ugyfel = conn.query(
        QStringLiteral("SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA FROM ugyfel WHERE UGKOD = ?"),
        {rq.client});
    const QString nev = ugyfel.at(0, 1).toString();
    const QString cim =
        payerAddress(nev, ugyfel.at(0, 2), ugyfel.at(0, 3).toString(), ugyfel.at(0, 4).toString());

    // The insert below takes MAX + 1 as its key, 119 after 118 and 1 in an empty table, so the
    // lock must be held first.
    lockForKey(conn, QStringLiteral("SZLA"));
    // PARTNER stores the client's key negated: client 42 goes in as -42. Name and address are
    // written into the header itself.
    const db::ResultSet head = conn.query(
        QStringLiteral(
            "INSERT INTO SZLA (AZON, SZLATIP, SZKELT, SZTELJ, FIZHAT, BANKSZLA, SEUADOSZAM, GEP, "
            "VALUTA, ARFOLYAM, PARTNER, PNEV, PCIM, FIZMOD) VALUES ((SELECT COALESCE(MAX(AZON), 0) + "
            "1 FROM SZLA), 0, ?, ?, ?, ?, '', '0', ?, 1, ?, ?, ?, 1) RETURNING AZON"),
        {rq.today, fulfilled, deadline, ceg.at(0, 4), valuta, -rq.client, nev, cim});
    if (head.recordCount() == 0) throw db::DbError(QStringLiteral("A számla kulcsa nem olvasható vissza."));
    const int s = head.at(0, 0).toInt();
    InvoiceLineRates rates;
    const QList<qint32> keys = saveNewInvoiceLines(conn, valuta, s, invoiceLinesOf(cikk, list), 1, 1, rates);
    QList<QPair<int, int>> taken;
    // Key i must belong to notice i, so this relies on the saved keys coming back in the order of
    // the list.
    for (int i = 0; i < list.size(); ++i) taken << qMakePair(list[i].deId, int(keys[i]));
    takeNotices(conn, QStringLiteral("DE_TIPUS"), 1, QStringLiteral("DE_SZLA"), taken);
    // Sums the stored lines, so it has to follow saveNewInvoiceLines; true also fills the lines'
    // base amounts.
    totalInvoices(conn, {s}, true);
    // The number's year is the year the invoice is issued in.
    out.year = QString::number(rq.today.year());
    if (rq.number) {
        SzamlaszamKeres k;
        k.ev = out.year;
        k.szamla = s;
        k.kezdoSzam = ceg.at(0, 6).toInt();
        k.tomb = 0;
        szamlaszamKioszt(conn, k);
    }
    out.document = s;
}
}  // namespace

QString nothingToIssueText() {
    return QStringLiteral("Nincs kiállítható díjelőírás: időközben már kiállították.");
}

db::ResultSet collectedContracts(db::Connection& conn) {
    return conn.query(QStringLiteral(
        "SELECT S.\"Szerződéssorszám\", S.KTVSZAM, M.MODROVNEV, U.UGNEV FROM szerzek S INNER JOIN modozat M "
        "ON "
        "S.MODOZAT = M.MODKOD INNER JOIN ugyfel U ON S.SZERZODO = U.UGKOD WHERE S.\"Díjatszedjük\" = 1 AND "
        "S.KTVSZAM IS NOT NULL AND RTRIM(S.KTVSZAM) <> '' ORDER BY S.KTVSZAM"));
}

// Looser than collectedContracts: a flagged contract with a blank policy number counts here but is
// missing from that list.
bool anyCollectedContract(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT 1 FROM szerzek WHERE \"Díjatszedjük\" = 1")).recordCount() > 0;
}

QString noCollectedContractText() {
    return QStringLiteral(
        "Nincs díjelőírható szerződés: egyetlen szerződésen sincs bejelölve a „Saját díjszedés”.");
}

// BEF is the cheque's payment id for DE_TIPUS 0 and the invoice number otherwise; the left joins
// keep unissued notices, with a null BEF. The amount is selected twice: the third column gets
// rounded, the last keeps the stored value.
db::ResultSet contractNotices(db::Connection& conn, int contract) {
    db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT D.DE_KEZD, D.DE_VEG, D.DE_OSSZEG AS DIJELOIR, CASE D.DE_TIPUS WHEN 0 THEN F.CSEKK_AZON "
            "ELSE Z.SZLASZAM END AS BEF, S.EDIJ, S.\"Szerződéssorszám\", S.BIZTOSIT, S.MODOZAT, "
            "S.RENDSZAM, S.SZERZODO, S.FIZMOD, D.DE_ID, D.DE_SZLA, D.DE_CSEKK, D.DE_TIPUS, D.de_storno, ") +
            db::rowVersionSelected(QStringLiteral("D")) +
            QStringLiteral(
                ", D.DE_OSSZEG FROM d_dijeloiras D INNER JOIN szerzek S ON S.\"Szerződéssorszám\" = "
                "D.DE_SZERZID LEFT "
                "JOIN "
                "csekk_tetel T ON T.azon = D.DE_CSEKK LEFT JOIN CSEKK_FEJ F ON F.AZON = T.fej_azon LEFT JOIN "
                "SZLASOR L ON L.AZON = D.DE_SZLA LEFT JOIN SZLA Z ON Z.AZON = L.SZLA WHERE D.DE_SZERZID = ? "
                "ORDER BY D.DE_KEZD DESC, D.DE_ID DESC"),
        {contract});
    // the amount as the list shows it, rounded to 2 decimals
    QVector<QVector<QVariant>> rows = rs.rows();
    // 1234.567 is listed as 1234.57, while a null amount stays null.
    for (auto& row : rows)
        if (!row[2].isNull()) row[2] = legacy::roundHalfUp(row[2].toDouble(), 2);
    return db::ResultSet(rs.fields(), rows);
}

// Stops at the first failure and names the input concerned. Equal start and end dates pass.
std::optional<Refusal> checkNoticeEntry(const NoticeEntry& e) {
    const auto start = legacy::parseDate(e.start.trimmed());
    if (!start)
        return Refusal{QStringLiteral("A díjelőírás kezdete nem jó dátum!"), QStringLiteral("TxtDKezd")};
    const auto end = legacy::parseDate(e.end.trimmed());
    if (!end) return Refusal{QStringLiteral("A díjelőírás vége nem jó dátum!"), QStringLiteral("TxtVég")};
    if (*end < *start)
        return Refusal{QStringLiteral("Időszak vége nem lehet kisebb időszak kezdeténél!"),
                       QStringLiteral("TxtVég")};
    if (!amountOf(e.amount))
        return Refusal{QStringLiteral("A díjrészlet összege nem szám!"), QStringLiteral("TxtÖsszeg")};
    return std::nullopt;
}

// A positive deId changes that notice, otherwise a new one is inserted for the contract. Refusals
// returned after the transaction is opened leave it uncommitted.
std::optional<Refusal> saveNotice(db::Connection& conn, const db::Versioned<NoticeEntry>& entry, int& stored,
                                  const db::LoadedValues& alap) {
    const NoticeEntry& e = entry.record;
    // The dereferences below depend on this check having parsed the same texts.
    if (auto r = checkNoticeEntry(e)) return r;
    const QDate start = *legacy::parseDate(e.start.trimmed());
    const QDate end = *legacy::parseDate(e.end.trimmed());
    const double amount = *amountOf(e.amount);
    db::Transaction tx(conn);
    if (e.deId > 0) {
        const Refusal issued{QStringLiteral("A díjelőírást időközben kiállították, már nem módosítható."),
                             QString()};
        const auto stillOpen = [&] {
            return conn.query(QStringLiteral("SELECT 1 FROM d_dijeloiras WHERE DE_ID = ? AND %1")
                                  .arg(unissued()),
                              {e.deId})
                       .recordCount() > 0;
        };
        // the store over the version listed comes first; issued since it was listed, the issue moved
        // the version, but this says why (and the row stored over is rolled back)
        try {
            db::updateOverVersion(conn, noticeRow(e.deId),
                                  QStringLiteral("DE_KEZD = ?, DE_VEG = ?, DE_OSSZEG = ?"),
                                  {start, end, amount}, entry.version, alap);
        } catch (const db::RowChanged&) {
            if (!stillOpen()) return issued;
            throw;
        }
        // A notice issued before it was listed still has the version listed, so the update goes
        // through and only this test catches it.
        if (!stillOpen()) return issued;
        stored = e.deId;
    } else {
        if (e.contract <= 0) return Refusal{QStringLiteral("Nincs kiválasztott szerződés!"), QString()};
        lockForKey(conn, QStringLiteral("d_dijeloiras"));
        stored = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(DE_ID), 0) + 1 FROM d_dijeloiras")).toInt();
        // DE_TIPUS, DE_CSEKK and DE_SZLA stay null, so the new notice counts as unissued.
        conn.execute(
            QStringLiteral("INSERT INTO d_dijeloiras (DE_ID, DE_SZERZID, DE_KEZD, DE_VEG, DE_OSSZEG) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {stored, e.contract, start, end, amount});
    }
    tx.commit();
    return std::nullopt;
}

db::VersionedRow noticeRow(int deId) {
    return {QStringLiteral("d_dijeloiras"),
            {QStringLiteral("DE_ID")},
            {deId},
            QStringLiteral("„%1” díjelőírás").arg(deId)};
}

// The flag takes the notice out of noticeSelect and so out of issuing, while contractNotices still
// lists it. The version bump makes a save from an older listing fail.
void cancelNotice(db::Connection& conn, int deId) {
    conn.execute(
        QStringLiteral("UPDATE d_dijeloiras SET de_storno = 1, %1 WHERE DE_ID = ?").arg(db::rowVersionBump()),
        {deId});
}

IssueResult issueNotices(db::Connection& conn, const IssueRequest& rq) {
    IssueResult out;
    // Opened before the notices are read, under the lock name cancelCheque also uses, so that
    // list, document and links form one unit.
    db::JobTransaction job(conn, kNoticeJob);
    const QList<Notice> list = openNotices(conn, rq);
    // Finding nothing to issue is not a refusal; the result goes back as it was created.
    if (list.isEmpty()) {
        job.commit();
        return out;
    }
    double total = 0;
    QDate earliest, latest;
    // Null amounts add nothing to the total and invalid dates are skipped, so earliest and latest
    // can remain invalid.
    for (const Notice& n : list) {
        if (!n.amount.isNull()) total += n.amount.toDouble();
        if (n.start.isValid() && (!earliest.isValid() || n.start < earliest)) earliest = n.start;
        if (n.end.isValid() && (!latest.isValid() || n.end > latest)) latest = n.end;
    }
    QDate deadline = rq.deadline;
    // Without a requested deadline it is the later of today and the earliest start: on 10 May, a
    // start of 1 June gives 1 June and a start of 2 May gives 10 May. No valid start gives today.
    if (!deadline.isValid()) deadline = !earliest.isValid() || earliest < rq.today ? rq.today : earliest;
    // Method 0 makes a cheque, any other value an invoice, whose fulfilment date is the earliest
    // start or the latest end.
    if (rq.payMethod == 0)
        issueCheque(conn, rq, list, total, deadline, out);
    else
        issueInvoice(conn, rq, list, deadline, rq.fulfilledAtStart ? earliest : latest, out);
    // The rollback removes rows already written, such as a cheque header, so the keys are cleared
    // to keep the caller from using them.
    if (out.refusal) {
        job.rollback();
        out.document = 0;
        out.lastLine = 0;
        return out;
    }
    out.notices = int(list.size());
    job.commit();
    return out;
}

// Any line of the cheque identifies it; the header is cancelled and the notices on all its lines
// are freed. The lines themselves are kept.
std::optional<Refusal> cancelCheque(db::Connection& conn, int chequeLine, int& freed) {
    freed = 0;
    db::JobTransaction tx(conn, kNoticeJob);
    const QVariant head =
        conn.scalar(QStringLiteral("SELECT fej_azon FROM csekk_tetel WHERE azon = ?"), {chequeLine});
    if (head.isNull() || !head.isValid()) return refusal(QStringLiteral("A csekk nem található!"));
    // A second cancel changes 0 rows here and is refused before it can free anything.
    const int n = conn.execute(
        QStringLiteral("UPDATE CSEKK_FEJ SET storno = 1 WHERE AZON = ? AND (storno IS NULL OR storno <> 1)"),
        {head});
    if (n != 1) return refusal(QStringLiteral("A csekket már stornózták!"));
    // A notice issued again since then stands on another cheque's line and is not matched. This
    // clears the link only and leaves de_storno alone.
    freed = conn.execute(
        QStringLiteral("UPDATE d_dijeloiras SET DE_TIPUS = NULL, DE_CSEKK = NULL, %1 WHERE DE_CSEKK IN "
                       "(SELECT azon FROM csekk_tetel WHERE fej_azon = ?)")
            .arg(db::rowVersionBump()),
        {head});
    tx.commit();
    return std::nullopt;
}

// Finds the notices through the invoice's lines, so those must still be in SZLASOR when it runs.
// It opens no transaction of its own and returns the number of notices freed.
int freeNoticesOfInvoice(db::Connection& conn, int invoice) {
    return conn.execute(
        QStringLiteral("UPDATE d_dijeloiras SET DE_TIPUS = NULL, DE_SZLA = NULL, %1 WHERE DE_SZLA IN "
                       "(SELECT AZON FROM SZLASOR WHERE SZLA = ?)")
            .arg(db::rowVersionBump()),
        {invoice});
}

int chequeLineOfNotice(db::Connection& conn, int deId) {
    // the line the notice stands on now; a notice freed since, its latest cheque's line
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT D.DE_CSEKK, (SELECT MAX(T.azon) FROM csekk_tetel T WHERE T.DIJELOIR_AZON = D.DE_ID) "
            "FROM d_dijeloiras D WHERE D.DE_ID = ?"),
        {deId});
    if (rs.recordCount() == 0) return 0;
    return rs.at(0, 0).isNull() ? rs.at(0, 1).toInt() : rs.at(0, 0).toInt();
}

// A null converts to 0, a key issueInvoice does not give out, since its keys start at 1.
int invoiceOfLine(db::Connection& conn, int line) {
    return conn.scalar(QStringLiteral("SELECT SZLA FROM SZLASOR WHERE AZON = ?"), {line}).toInt();
}

}  // namespace kelvora::invoicing::notices
