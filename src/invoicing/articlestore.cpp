/*
 * Reads, checks, stores and deletes articles in d_cikk. Saving and deleting each run in a
 * transaction of the article job, and a refusal is returned as a message instead of thrown.
 */
#include "invoicing/articlestore.h"

#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "invoicing/invoicingjobs.h"
#include "masterdata/insurerkeylock.h"

namespace kelvora::invoicing {

namespace {}

// The article window reads these columns by position, from 0 for AZON to 7 for TIPUS, so their
// order must stay. AZON as the second key gives articles of the same name a fixed order.
db::ResultSet articleList(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT AZON, MEGN, CIKKCSOP, me AS ME, AFA, AR, SZJ, tipus AS TIPUS, ") +
        db::rowVersionSelected() + QStringLiteral(" FROM d_cikk ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("MEGN")) + QStringLiteral(", AZON"));
}

db::ResultSet articleRow(db::Connection& conn, int azon) {
    return conn.query(
        QStringLiteral("SELECT AZON, MEGN, CIKKCSOP, me AS ME, AFA, AR, SZJ, tipus AS TIPUS FROM d_cikk "
                       "WHERE AZON = ?"),
        {azon});
}

// The first failing check decides the message, and its focus text is the object name of the
// control to go to. Nothing has been written by then.
ArticleCheck saveArticle(db::Connection& conn, const db::Versioned<Article>& article, int& stored,
                         const db::LoadedValues& alap) {
    const Article& a = article.record;
    if (a.megn.trimmed().isEmpty())
        return {QStringLiteral("Cikk megnevezése nincs megadva!"), QStringLiteral("TxtSzöveg1")};
    if (a.szj.trimmed().isEmpty())
        return {QStringLiteral("Vámtarifaszám nincs megadva!"), QStringLiteral("TxtSzöveg2")};
    if (a.afa <= 0) return {QStringLiteral("ÁFA kulcs nincs megadva!"), QStringLiteral("CmbÁFA")};
    if (a.ar.trimmed().isEmpty()) return {QStringLiteral("Ár nincs megadva!"), QStringLiteral("TxtSzöveg3")};
    const std::optional<double> ar = legacy::numericValue(a.ar);
    // A price of 0 is accepted; text that is no number, -1 or 2e12 gets the same message as an
    // empty price.
    if (!ar || *ar < 0 || *ar > 1e12)
        return {QStringLiteral("Ár nincs megadva!"), QStringLiteral("TxtSzöveg3")};
    db::JobTransaction t(conn, kArticleJob);
    // The order fits the columns of both statements below; the insert just appends the number as
    // its eighth value.
    const QVariantList values = {AposztrofCserel(a.megn), a.cikkcsop, a.me, a.afa, *ar,
                                 AposztrofCserel(a.szj),  a.tipus};
    if (a.azon <= 0) {
        // The lock comes before the highest number is read, or two workstations could both take
        // the same one. With 41 as the highest the new article gets 42, in an empty table 1.
        masterdata::ujKulcsZarolas(conn, QStringLiteral("d_cikk"));
        stored = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM d_cikk")).toInt();
        conn.execute(
            QStringLiteral(
                "INSERT INTO d_cikk (MEGN, CIKKCSOP, me, AFA, AR, SZJ, tipus, AZON) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?)"),
            values + QVariantList{stored});
    } else {
        stored = a.azon;
        db::updateOverVersion(
            conn,
            {QStringLiteral("d_cikk"),
             {QStringLiteral("AZON")},
             {a.azon},
             QStringLiteral("„%1” cikk").arg(a.megn.trimmed())},
            QStringLiteral("MEGN = ?, CIKKCSOP = ?, me = ?, AFA = ?, AR = ?, SZJ = ?, tipus = ?"), values,
            article.version, alap);
    }
    t.commit();
    return {};
}

// Row 0 is also the answer when a new article is not found in the list.
int articleRowAfterSave(const db::ResultSet& list, bool wasNew, int stored) {
    if (wasNew)
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.at(r, QStringLiteral("AZON")).toInt() == stored) return r;
    return 0;
}

ArticleCheck deleteArticle(db::Connection& conn, int azon) {
    db::JobTransaction t(conn, kArticleJob);
    // Counted before the delete; an article in use is refused here, before anything is changed.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SZLASOR WHERE CIKKSZ = ?"), {azon}).toInt() > 0)
        return {QStringLiteral("A cikk számlatételen szerepel, nem törölhető!"), {}};
    conn.execute(QStringLiteral("DELETE FROM d_cikk WHERE AZON = ?"), {azon});
    t.commit();
    return {};
}

}  // namespace kelvora::invoicing
