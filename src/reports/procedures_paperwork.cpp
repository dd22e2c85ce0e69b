// The lists of paperwork: transfers, stationery, proposals, cheques, letters, arrears, transfers of
// premiums and commission complaints.
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/reportprocedures.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

// A serial with its check digit ("12345" + "7"): the serial without the last digit.
qlonglong serialOf(const QVariant& v) {
    const QString t = v.toString().trimmed();
    return t.size() > 1 ? t.left(t.size() - 1).toLongLong() : 0;
}

// The transfers of one main insurer (@P1, its short code) not yet listed (state 0).
ResultSet transfers(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT ID AS id, UgNev AS ugnev, KtvSzam AS ktvszam, \"LeadásDátum\" AS datum FROM "
                       "\"ÖrökítésekLista\" WHERE \"Állapot\" = 0 AND \"FőBiztosító\" = ? ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("UgNev")),
        {a[0].toString()});
}

// The serial ranges of one stationery issue (@P1), each with its kind as the issue window named it.
ResultSet issueSheet(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral(
            "SELECT I.SorszTol AS sorsztol, I.SorszIg AS sorszig, K.UKNEV AS uknev, "
            "F.\"BiztosítóNeve\" AS biztneve, COALESCE(I.NyomtTip, I.\"NyomtTipKód\") AS tipus FROM "
            "NyomtKiadasok I LEFT JOIN Uzkot K ON K.UKKOD = I.UkKod LEFT JOIN \"főbiztosító\" F ON "
            "F.\"RövidNév\" = I.\"FőBiztKód\" WHERE I.ID = ? ORDER BY I.SorszTol"),
        {int(numberArg(a[0]))});
}

const QString kProposals = QStringLiteral(
    "SELECT U.UGNEV AS ugnev, TRIM(COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' || "
    "COALESCE(U.UGVAROS, '') || "
    "', ' || COALESCE(U.UGUTCA, '')) AS ugcim, B.BiztNeve AS biztneve, M.MODNEVE AS modneve, S.RENDSZAM AS "
    "rendszam, "
    "S.\"Szerződéssorszám\" AS szerzid, S.AJSZAM AS ajszam, S.KTVSZAM AS ktvszam, S.KEZDET AS kezdet FROM "
    "Szerzek S "
    "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT "
    "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT");
QString proposalOrder(const Connection& c) {
    const db::Dialect& d = c.dialect();
    return QStringLiteral(" ORDER BY %1, %2, %3")
        .arg(d.orderByText(QStringLiteral("B.BiztNeve")), d.orderByText(QStringLiteral("M.MODNEVE")),
             d.orderByText(QStringLiteral("U.UGNEV")));
}

// The proposals waiting for hand-over: state @P1, insurer @P2 (-1 all).
ResultSet proposals(Connection& c, QVariantList& a) {
    SqlFilter f;
    f.add(QStringLiteral("S.\"Állapot\" = ?"), {int(numberArg(a[0]))});
    if (int(numberArg(a[1])) != -1) f.add(QStringLiteral("S.BIZTOSIT = ?"), {int(numberArg(a[1]))});
    return c.query(kProposals + f.where() + proposalOrder(c), f.values());
}

// Stationery by agent (@P1, 0 all) and state (@P2, 0 all).
ResultSet stationery(Connection& c, QVariantList& a) {
    SqlFilter f;
    if (int(numberArg(a[0])) != 0) f.add(QStringLiteral("N.\"NyÜzletkötő\" = ?"), {int(numberArg(a[0]))});
    if (int(numberArg(a[1])) != 0) f.add(QStringLiteral("N.\"NyÁllapot\" = ?"), {int(numberArg(a[1]))});
    return c.query(
        QStringLiteral("SELECT N.\"NySzáma\" AS szam, N.\"NyÁllapot\" AS allapot, K.UKNEV AS uknev, "
                       "F.\"BiztosítóNeve\" AS biztneve FROM \"Nyomtatványok\" N LEFT JOIN Uzkot K ON "
                       "K.UKKOD = N.\"NyÜzletkötő\" LEFT JOIN \"főbiztosító\" F ON F.\"RövidNév\" = "
                       "N.NyBiztosit") +
            f.where() + QStringLiteral(" ORDER BY N.\"NySzáma\""),
        f.values());
}

// The first-premium cheque forms from serial @P1 to @P2 (each with its check digit).
ResultSet chequeForms(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral(
            "SELECT N.\"NySzáma\" AS szam, F.\"BiztosítóNeve\" AS biztneve, N.NyBiztosit AS "
            "nybiztosit, N.NyModozat AS nymodozat FROM \"Nyomtatványok\" N LEFT JOIN \"főbiztosító\" F "
            "ON F.\"RövidNév\" = N.NyBiztosit WHERE N.\"NySzáma\" >= ? AND N.\"NySzáma\" <= ? ORDER "
            "BY N.\"NySzáma\""),
        {serialOf(a[0]), serialOf(a[1])});
}

// The contract (@P1) with its policyholder, for its first letter and its mandate cheque.
ResultSet contractLetter(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT U.UGNEV AS ugnev, U.UGISZAM AS ugiszam, U.UGVAROS AS ugvaros, U.UGUTCA AS "
                       "ugutca, S.KTVSZAM AS ktvszam, S.AJSZAM AS ajszam, S.KEZDET AS kezdet, S.EDIJ AS "
                       "evesdij, S.BEFDIJ AS befdij, B.BiztNeve AS biztneve, M.MODNEVE AS modneve FROM "
                       "Szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON "
                       "B.BiztKod = S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT WHERE "
                       "S.\"Szerződéssorszám\" = ?"),
        {int(numberArg(a[0]))});
}

// Arrears items: @P1 0 the unhandled ones, -1 all; @P2 -1 every contract, else that contract.
ResultSet arrears(Connection& c, QVariantList& a) {
    SqlFilter f;
    if (int(numberArg(a[0])) == 0) f.add(QStringLiteral("elintezesstatusz = 0"));
    if (int(numberArg(a[1])) != -1) f.add(QStringLiteral("szerzid = ?"), {int(numberArg(a[1]))});
    return c.query(
        QStringLiteral("SELECT id, ktvszam, ugnev, hatralek, elintezesstatusz FROM d_intervencio") +
            f.where() + QStringLiteral(" ORDER BY ") + c.dialect().orderByText(QStringLiteral("ugnev")) +
            QStringLiteral(", ktvszam"),
        f.values());
}

// The premiums of one transfer batch (@P1).
ResultSet premiumTransfer(Connection& c, QVariantList& a) {
    return c.query(
        QStringLiteral("SELECT Biztosito AS biztosito, ktvszam, befnev, befizetett FROM d_befizetesek "
                       "WHERE utalasid = ? ORDER BY ") +
            c.dialect().orderByText(QStringLiteral("Biztosito")) + QStringLiteral(", ktvszam"),
        {int(numberArg(a[0]))});
}

// Commission complaints: loaded commission items whose amount differs from the commission received
// on the same policy.
ResultSet commissionComplaints(Connection& c, QVariantList&) {
    // Without the recorded complaints: the loaded items whose amount differs from what was received,
    // in the complaint list's columns.
    return c.query(
        QStringLiteral("SELECT D.ktvszam, CAST(NULL AS VARCHAR(100)) AS IdoszakKezd, CAST(NULL AS "
                       "VARCHAR(100)) AS IdoszakVege, "
                       "D.jutosszeg AS SzamoltJut, K.kapott AS KapottJut, D.jutosszeg - K.kapott AS Elteres "
                       "FROM d_biztjutalek D "
                       "JOIN (SELECT P.KTVSZAM, SUM(P.OSSZEG) AS kapott FROM jutprinc P GROUP BY P.KTVSZAM) "
                       "K ON K.KTVSZAM = "
                       "D.ktvszam WHERE D.jutosszeg <> K.kapott ORDER BY ") +
        c.dialect().orderByText(QStringLiteral("D.ugnev")));
}

}  // namespace

void registerPaperworkReportProcedures() {
    Procedures::define(QStringLiteral("D_ÖrökítésekLista"), db::positionalParameters(1), transfers);
    Procedures::define(QStringLiteral("D_NyomtKiadLista"), db::positionalParameters(1), issueSheet);
    Procedures::define(QStringLiteral("D_AjTov"), db::positionalParameters(2), proposals);
    Procedures::define(QStringLiteral("D_NyomtLista"), db::positionalParameters(2), stationery);
    Procedures::define(QStringLiteral("D_CsekkKiadas"), db::positionalParameters(2), chequeForms);
    Procedures::define(QStringLiteral("D_BriselElsoLevel"), db::positionalParameters(1), contractLetter);
    Procedures::define(QStringLiteral("D_PRINT_CSEKK"), db::positionalParameters(1), contractLetter);
    // The premium arrears follow-up owns the arrears list; this stand-in serves a program part without it.
    if (!Procedures::exists(QStringLiteral("D_InterLista")))
        Procedures::define(QStringLiteral("D_InterLista"), db::positionalParameters(2), arrears);
    Procedures::define(QStringLiteral("D_Dijutalas_lista"), db::positionalParameters(1), premiumTransfer);
    // The commission checking owns the complaints and defines the list; this stand-in serves a program
    // part without it.
    if (!Procedures::exists(QStringLiteral("D_JutReklamacio_SP")))
        Procedures::define(QStringLiteral("D_JutReklamacio_SP"), {}, commissionComplaints);
}

void registerReportProcedures() {
    registerHoldingsReportProcedures();
    registerListReportProcedures();
    registerPaperworkReportProcedures();
}

}  // namespace kelvora::reports
