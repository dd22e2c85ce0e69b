/*
 * Rewrites the different spellings and digit codes of insurers in the payer list to one full name
 * each. A fixed table supplies the names, and the loop turns each entry into one UPDATE whose
 * conditions and parameters are built side by side. The statements share one job transaction, so
 * the changes take effect together at the final commit.
 */
#include "payments/bank/insurernames.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"

#include <QDate>
#include <QDateTime>

namespace kelvora::payments {

// The table is built on the first call and then shared. Codes are compared whole, so the code "1"
// does not catch a row holding "10", while fragments match anywhere in the name.
const QVector<InsurerSpelling>& insurerSpellings() {
    auto s = [](const char* name, QStringList fragments, QStringList codes, const char* since = "") {
        return InsurerSpelling{QString::fromUtf8(name), std::move(fragments), std::move(codes),
                               QString::fromUtf8(since)};
    };
    static const QVector<InsurerSpelling> t = {
        s("Generali Biztosító Zrt.", {QStringLiteral("Generali")}, {QStringLiteral("3")}),
        s("Allianz Hungária Biztosító Zrt.", {QStringLiteral("Allianz")}, {QStringLiteral("1")}),
        s("Groupama Garancia Biztosító Zrt.", {QStringLiteral("Groupama"), QStringLiteral("Garancia")},
          {QStringLiteral("0"), QStringLiteral("24")}, "2009-05-01"),
        s("Aegon Magyarország Általános Biztosító Zrt.", {QStringLiteral("Aegon")}, {QStringLiteral("6")}),
        s("Uniqa Biztosító Zrt.", {QStringLiteral("Uniqa")}, {QStringLiteral("2")}),
        s("Union Biztosító Zrt.", {QStringLiteral("Union")}, {QStringLiteral("10")}),
        s("Signal Biztosító Zrt.", {QStringLiteral("Signal")}, {QStringLiteral("17")}),
        s("K&H Biztosító Zrt.", {QStringLiteral("K&H")}, {QStringLiteral("5")}),
        s("Magyar Posta Biztosító Zrt.", {QStringLiteral("Posta")}, {QStringLiteral("4")}),
        s("Közlekedési Biztosító Egyesület", {QStringLiteral("Közlekedési")}, {QStringLiteral("8")}),
        s("TIR Egyesület", {QStringLiteral("TIR")}, {QStringLiteral("11")}),
        s("Genertel Biztosító Zrt.", {QStringLiteral("Genertel")}, {QStringLiteral("14")}),
        s("MKB Általános Biztosító Zrt.", {QStringLiteral("MKB")}, {QStringLiteral("16")}),
        s("Wabard Biztosító Egyesület", {QStringLiteral("Wabard")}, {QStringLiteral("22")}),
    };
    return t;
}

int unifyInsurerNames(db::Connection& conn, const std::function<void(int done)>& step) {
    // The column is folded by the database's dialect and the fragment is lowercased below, so both
    // sides of LIKE are compared without case.
    const QString folded = conn.dialect().fold(QStringLiteral("Biztosito"));
    db::JobTransaction tx(conn, kPayerListJob);
    int changed = 0;
    int done = 0;
    for (const InsurerSpelling& s : insurerSpellings()) {
        QStringList any;
        // The parameters are bound by position: the new name, the fragments, the codes, the
        // optional date and the full name again. A condition added to the SQL needs its value at
        // the same place in this list.
        QVariantList params = {s.fullName};
        for (const QString& f : s.fragments) {
            any << folded + QStringLiteral(" LIKE ?");
            params << QStringLiteral("%") + f.toLower() + QStringLiteral("%");
        }
        for (const QString& c : s.codes) {
            any << QStringLiteral("Biztosito = ?");
            params << c;
        }
        // The parentheses hold the OR alternatives together; without them the conditions added
        // below would bind only to the last alternative.
        QString sql = QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                      QStringLiteral(", Biztosito = ? WHERE (%1)").arg(any.join(QStringLiteral(" OR ")));
        // The limit is midnight at the start of the given day and is exclusive. A row with no
        // fill-in date fails the comparison and keeps its name.
        if (!s.since.isEmpty()) {
            sql += QStringLiteral(" AND kitoltesdatuma > ?");
            params << QDateTime(QDate::fromString(s.since, Qt::ISODate), QTime(0, 0));
        }
        // a row that already has the full name is left alone
        sql += QStringLiteral(" AND Biztosito <> ?");
        params << s.fullName;
        changed += conn.execute(sql, params);
        // Called while the transaction is still open, so the progress told here is not yet
        // committed.
        if (step) step(++done);
    }
    tx.commit();
    return changed;
}

}  // namespace kelvora::payments
