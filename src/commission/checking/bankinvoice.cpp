/*
 * Holds the SQL for matching bank statement items with insurers, clients and contracts; the
 * functions keep no state and work on the caller's connection. An item's account number or partner
 * name leads to insurers, and storing the account number in UGYNOKKOD lets later items with that
 * number be recognised. On the client side the path runs from a name to a client, to the client's
 * contracts and to a contract's commission rows.
 */
#include "commission/checking/bankinvoice.h"

#include "common/invoicing/invoicesettlement.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::commission::checking {

namespace {
// Row limit of the client and contract lists, bound as the last parameter of their queries.
constexpr int kLegfeljebb = 500;
}  // namespace

void registerBankInvoiceSchema() {
    using db::Schema;
    // The bank items and the invoices' settlement belong to the invoice register; these stand-ins
    // serve the matching until its declaration replaces them.
    Schema::addProvisionalTable(
        {QStringLiteral("D_Bankkivonat"),
         db::utf8List({"Azon IDENTITY", "Erteknap DATE", "Osszeg DOUBLE PRECISION", "PartnerNev VARCHAR(255)",
                       "Kozlemeny VARCHAR(1000)", "Szamlaszam VARCHAR(50)", "Feldolgozva INTEGER"})});
    invoicing::registerInvoiceSettlementSchema();
    Schema::readsColumns(QStringLiteral("Biztosit"), {QStringLiteral("BiztKod"), QStringLiteral("BiztNeve"),
                                                      QStringLiteral("LevCim"), QStringLiteral("UGYNOKKOD")});
}

QString bankInvoiceRight() {
    return QStringLiteral("CRM");
}

db::ResultSet feldolgozatlanTetelek(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT Azon, Erteknap, Osszeg, PartnerNev, Kozlemeny, Szamlaszam "
                       "FROM D_Bankkivonat WHERE Feldolgozva = 0 ORDER BY Azon DESC"));
}

// Compares as many leading characters of UGYNOKKOD as the account number has: "ABC" is found in
// "ABC123", while a stored "AB" is too short to match.
int kapcsoltBiztositokSzama(db::Connection& conn, const QString& szamlaszam) {
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM biztosit WHERE SUBSTR(UGYNOKKOD, 1, ?) = ?"),
                {int(szamlaszam.size()), szamlaszam})
        .toInt();
}

db::ResultSet biztositoJeloltek(db::Connection& conn, const QString& partnerNev) {
    // The row version is selected with each candidate because szamlaszamKapcsol needs it to write
    // to that row.
    const QString sql = QStringLiteral("SELECT BiztKod, BiztNeve, levcim, UGYNOKKOD, ") +
                        db::rowVersionSelected() + QStringLiteral(" FROM biztosit WHERE %1");
    // The literal has seven characters, the length cut from the name, and this comparison is
    // case-sensitive. Such partners are searched by a fixed prefix instead of their own first
    // letters.
    if (partnerNev.left(7) == QLatin1String("AHB ZRT"))
        return conn.query(sql.arg(conn.dialect().textPrefix(QStringLiteral("BiztNeve"))),
                          db::Dialect::prefixBounds(QStringLiteral("Allia")));
    // Names compare as the database compares texts: letter case and trailing blanks do not count.
    QString eleje = partnerNev.left(4);
    while (eleje.endsWith(QLatin1Char(' '))) eleje.chop(1);
    // Example: the partner "ABC Bank" is cut to "ABC " and trimmed to "ABC"; the column side is
    // cut and trimmed alike, so an insurer named "ABC Kft" matches.
    return conn.query(sql.arg(conn.dialect().textEquals(QStringLiteral("RTRIM(SUBSTR(BiztNeve, 1, 4))"))),
                      {eleje});
}

// Replaces the whole UGYNOKKOD value of one insurer, with the version read earlier passed along
// for comparison with the row's present one.
qint64 szamlaszamKapcsol(db::Connection& conn, const db::Versioned<SzamlaszamKapcsolas>& k) {
    const db::VersionedRow row{QStringLiteral("Biztosit"),
                               {QStringLiteral("BiztKod")},
                               {k.record.biztKod},
                               QStringLiteral("„%1” biztosító").arg(k.record.biztNev)};
    return db::updateOverVersion(conn, row, QStringLiteral("UGYNOKKOD = ?"), {k.record.szamlaszam},
                                 k.version);
}

// Both end days are included, and so are items already processed, unlike in feldolgozatlanTetelek.
db::ResultSet tetelekIdoszakban(db::Connection& conn, const QDate& tol, const QDate& ig) {
    return conn.query(
        QStringLiteral("SELECT * FROM D_Bankkivonat WHERE Erteknap BETWEEN ? AND ? ORDER BY Azon"),
        {tol, ig});
}

db::ResultSet ugyfelKereses(db::Connection& conn, const QString& elotag) {
    QVariantList p = db::Dialect::prefixBounds(elotag);
    // The limit must follow the prefix bounds, as its placeholder comes last in the statement.
    p << kLegfeljebb;
    return conn.query(
        QStringLiteral("SELECT UGKOD, UGNEV, ugiszam, ugvaros, ugutca, ugszdat, ugmbszk FROM ugyfel "
                       "WHERE torolt = 0 AND %1 ORDER BY %2 LIMIT ?")
            .arg(conn.dialect().textPrefix(db::IndexedColumn{QStringLiteral("UGNEV")}),
                 conn.dialect().orderByText(QStringLiteral("UGNEV"))),
        p);
}

db::ResultSet ugyfelekNevvel(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT UGKOD, UGNEV, ugiszam, ugvaros, ugutca, ugszdat, ugmbszk FROM ugyfel "
                       "WHERE torolt = 0 AND UGNEV IS NOT NULL AND UGNEV <> '' ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("UGNEV")) + QStringLiteral(" LIMIT ?"),
        {kLegfeljebb});
}

db::ResultSet szerzodesLista(db::Connection& conn, const QVariant& szerzodo) {
    QString sql = QStringLiteral(
        "SELECT S.\"Szerződéssorszám\", S.KTVSZAM, S.AJSZAM, B.BiztNeve, M.MODNEVE, S.kezdet, S.storno, "
        "S.edij "
        "FROM szerzek S JOIN modozat M ON M.ModKod = S.MODOZAT JOIN biztosit B ON B.BiztKod = S.BIZTOSIT");
    QVariantList p;
    // The condition and its value are added together and ahead of LIMIT, which keeps placeholders
    // and parameters in step. An invalid contractor leaves the condition out and lists contracts
    // of any client.
    if (szerzodo.isValid()) {
        sql += QStringLiteral(" WHERE S.SZERZODO = ?");
        p << szerzodo;
    }
    sql += QStringLiteral(" LIMIT ?");
    p << kLegfeljebb;
    return conn.query(sql, p);
}

// A commission row appears only if its closing period exists, whereas one with an unknown type is
// kept, with the type's name empty, thanks to the LEFT JOIN.
db::ResultSet szerzodesJutalekai(db::Connection& conn, const QVariant& szerzodes) {
    return conn.query(
        QStringLiteral(
            "SELECT J.\"Sorszám\", Z.IdoszakNev, T.\"JutTipusNév\", J.JuTerhK, J.JuTerhV, J.JuAlap, "
            "J.JuSzazal, J.JuOssz FROM Jutalek J JOIN D_Zaras_idoszakok Z ON Z.Zaras_ID = J.zaras_id "
            "LEFT JOIN D_JutTipus T ON T.ID = J.JuTipus WHERE J.\"szerződéssorszáma\" = ? "
            "ORDER BY J.\"Sorszám\" DESC"),
        {szerzodes});
}

}  // namespace kelvora::commission::checking
