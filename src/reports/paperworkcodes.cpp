// The paperwork: transfers (4), stationery issue and list (6, 14), proposal hand-over (7, 22), the
// cheque forms (16), the first letter (17), arrears (21) and the premium transfer list (23), with what
// a confirmed print of each records.
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/resultset.h"
#include "db/rowversion.h"
#include "reports/forwardingperiod.h"
#include "reports/printconfirmation.h"
#include "reports/reportcatalogue.h"
#include "reports/reportcodes.h"
#include "reports/reportfilling.h"
#include "reports/sessionvalues.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

QVariantList columnValues(const db::ResultSet& rows, const QString& field) {
    QVariantList out;
    const int c = rows.fieldIndex(field);
    if (c < 0) return out;
    for (int r = 0; r < rows.recordCount(); ++r)
        if (!rows.at(r, c).isNull()) out << rows.at(r, c);
    return out;
}

int execute(db::Connection& conn, const QString& sql, const SqlFilter& f, QVariantList head = {}) {
    head << f.values();
    return conn.execute(sql + f.andClause(), head);
}

void emptyFormulas(ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"), QString());
    w.formula(QStringLiteral("{@Időszakig}"), QString());
    w.formula(QStringLiteral("{@Fejléc}"), QString());
}

void companyFormulas(db::Connection& conn, ReportCase& w) {
    const auto c = companyRow(conn);
    auto f = [&](const char* n) { return c.value(QString::fromLatin1(n)); };
    if (c.isEmpty() || f("NEV").isNull() || f("IRSZ").isNull() || f("VAROS").isNull() || f("CIM").isNull())
        throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    w.formula(QStringLiteral("{@SCég}"), f("NEV").toString());
    w.formula(QStringLiteral("{@SCégVáros}"),
              f("IRSZ").toString() + QStringLiteral(", ") + f("VAROS").toString());
    w.formula(QStringLiteral("{@SCégUtca}"), f("CIM").toString());
}

// The company line of the proposal lists, from the company row as data.
void companyLine(db::Connection& conn, ReportCase& w) {
    const auto c = companyRow(conn);
    auto f = [&](const char* n) { return c.value(QString::fromLatin1(n)).toString(); };
    if (c.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    w.formula(QStringLiteral("{@Cegnev}"), f("NEV") + QStringLiteral(" (") + f("IRSZ") + QLatin1Char(' ') +
                                               f("VAROS") + QStringLiteral(", ") + f("CIM") +
                                               QLatin1Char(')'));
}

Confirmation ask(const ReportParameters&) {
    return Confirmation::Ask;
}

void transfers(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Kelt}"), QStringLiteral("Kelt: ") + legacy::shortDateText(clock::today()));
    w.formula(QStringLiteral("{@Felhasználó}"), r.text(kUserNameValue));
    w.formula(QStringLiteral("{@Sablon}"),
              QStringLiteral("Tisztelt ") + r.shownText(QStringLiteral("FőBizt")) + QStringLiteral("!"));
    w.call(QStringLiteral("D_ÖrökítésekLista"), {r.value(QStringLiteral("FőBizt"))});
}

// The printed transfers, still unlisted, marked in their table by their keys (a joined view is
// updatable on neither backend).
int transfersListed(PaperworkContext& p) {
    SqlFilter f;
    f.in(QStringLiteral("ID"), columnValues(p.rows, QStringLiteral("id")));
    return execute(p.conn,
                   QStringLiteral("UPDATE \"Örökítések\" SET \"Állapot\" = 1 WHERE \"Állapot\" = 0 AND "
                                  "\"Főbiztosító\" = ?"),
                   f, {p.fields.value(QStringLiteral("FőBizt")).toString()});
}

void issueSheet(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.call(QStringLiteral("D_NyomtKiadLista"), {r.value(QStringLiteral("j")).toInt()});
}

// Every serial of every range of the issue still reserved for it or back in stock (state 5 or 1),
// with its row's agent, insurer and type.
int stationeryIssued(PaperworkContext& p) {
    const int j = p.fields.value(QStringLiteral("j")).toInt();
    // the issue marked first: its ranges are read under the mark
    if (p.conn.execute(QStringLiteral("UPDATE NyomtKiadasok SET \"Állapot\" = 2 WHERE ID = ?"), {j}) == 0)
        throw ReportError(QStringLiteral("A nyomtatványkiadás nem található."));
    const db::ResultSet issue = p.conn.query(
        QStringLiteral(
            "SELECT SorszTol, SorszIg, UkKod, \"FőBiztKód\", \"NyomtTipKód\" FROM NyomtKiadasok WHERE "
            "ID = ?"),
        {j});
    if (issue.recordCount() == 0) throw ReportError(QStringLiteral("A nyomtatványkiadás nem található."));
    int rows = 0;
    for (int i = 0; i < issue.recordCount(); ++i)
        rows += p.conn.execute(
            QStringLiteral(
                "UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2, \"NyÜzletkötő\" = ?, Kiad_ID = ?, "
                "KiadDat = %1 WHERE \"NySzáma\" >= ? AND \"NySzáma\" <= ? AND NyBiztosit = ? AND "
                "NyModozat = ? AND \"NyÁllapot\" IN (1, 5)")
                .arg(p.now),
            {issue.at(i, 2), j, legacy::leadingDigitsOrZero(issue.at(i, 0).toString()),
             legacy::leadingDigitsOrZero(issue.at(i, 1).toString()), issue.at(i, 3).toString(),
             issue.at(i, 4).toString().trimmed().toInt()});
    return rows;
}

void proposals(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    companyLine(conn, w);
    const QVariant insurer = r.value(QStringLiteral("BiztositoCB"));
    const QVariant p1 = waitingProposalState(conn, r.value(kUserCodeValue));
    const QVariant p2 = untypedEquals(r.value(kForwardingModeValue), 1) ? insurer : QVariant(-1);
    w.call(QStringLiteral("D_AjTov"), {p1, p2});
    runOnce(conn, w);
}

// Asked only while the proposal forwarding list shows the proposals not yet handed over (its
// `cmbIdoszak` at index 0): the caller's own field when it hands one, else the list's choice. With
// the list closed or no period chosen the print asks nothing and records nothing.
Confirmation proposalsConfirmation(const ReportParameters& r) {
    const int period = r.has(QStringLiteral("cmbIdoszak")) ? r.choice(QStringLiteral("cmbIdoszak"))
                                                           : forwardingPeriodChoice();
    return period == 0 ? Confirmation::Ask : Confirmation::None;
}

// The printed proposals that are still waiting; their online offers are marked afterwards.
int proposalsHandedOver(PaperworkContext& p) {
    SqlFilter f;
    f.in(QStringLiteral("\"Szerződéssorszám\""), columnValues(p.rows, QStringLiteral("szerzid")));
    const QVariant waiting = waitingProposalState(p.conn, p.fields.value(kUserCodeValue));
    const db::ResultSet ids = p.conn.query(
        QStringLiteral("SELECT Tarifaazonosito FROM Szerzek WHERE \"Állapot\" = ?") + f.andClause(),
        QVariantList{waiting} + f.values());
    for (int i = 0; i < ids.recordCount(); ++i) {
        const QString id = ids.at(i, 0).toString();
        if (id.startsWith(QLatin1String("ca")) || id.startsWith(QLatin1String("k6"))) p.offers << id;
    }
    return execute(
        p.conn,
        QStringLiteral("UPDATE Szerzek SET \"Állapot\" = 5, LeadasDatuma = %1, %2 WHERE \"Állapot\" = ?")
            .arg(p.now, db::rowVersionBump()),
        f, {waiting});
}

void listedProposals(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    companyLine(conn, w);
    SqlFilter filter;
    filter.in(QStringLiteral("S.\"Szerződéssorszám\""), numberList(r.text(kReportFilterValue)));
    w.main = conn.query(
        QStringLiteral("SELECT U.UGNEV AS ugnev, TRIM(COALESCE(CAST(U.UGISZAM AS VARCHAR(20)), '') || ' ' || "
                       "COALESCE(U.UGVAROS, '') || ', ' || COALESCE(U.UGUTCA, '')) AS ugcim, B.BiztNeve AS "
                       "biztneve, M.MODNEVE AS modneve, S.RENDSZAM AS rendszam, S.\"Szerződéssorszám\" AS "
                       "szerzid, S.AJSZAM AS ajszam, S.KTVSZAM AS ktvszam, S.KEZDET AS kezdet FROM Szerzek S "
                       "LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = "
                       "S.BIZTOSIT LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT") +
            filter.where() + QStringLiteral(" ORDER BY ") +
            conn.dialect().orderByText(QStringLiteral("B.BiztNeve")) + QStringLiteral(", ") +
            conn.dialect().orderByText(QStringLiteral("M.MODNEVE")) + QStringLiteral(", ") +
            conn.dialect().orderByText(QStringLiteral("U.UGNEV")),
        filter.values());
    w.mainAssigned = true;
    w.shared = true;
}

// The listed contracts not yet handed over keep their first hand-over date.
int listedHandedOver(PaperworkContext& p) {
    SqlFilter f;
    f.in(QStringLiteral("\"Szerződéssorszám\""), numberList(p.fields.text(kReportFilterValue)));
    return execute(
        p.conn,
        QStringLiteral("UPDATE Szerzek SET \"Állapot\" = 5, LeadasDatuma = %1, %2 WHERE LeadasDatuma IS NULL "
                       "AND (\"Állapot\" IS NULL OR \"Állapot\" <> 5)")
            .arg(p.now, db::rowVersionBump()),
        f);
}

void stationeryList(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    emptyFormulas(w);
    const int state = r.choice(QStringLiteral("Állapotok"));
    w.call(QStringLiteral("D_NyomtLista"),
           {isSet(r, QStringLiteral("ÜK1")) ? r.value(QStringLiteral("ÜK1")) : QVariant(0),
            state < 0 ? 0 : state + 1});
    runOnce(conn, w);
}

void chequeForms(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    emptyFormulas(w);
    w.call(QStringLiteral("D_CsekkKiadas"), {r.request().NyomtSzamaTol, r.request().NyomtSzamaIg});
    runOnce(conn, w);
}

// The printed cheque forms: the first-premium cheques of the printed batch's main insurer. Another
// insurer's cheque whose serial lies in the printed range is left as it is. A batch printed without
// its insurer named is the range's cheques still being printed (state 7, as the cheque issue makes
// them): what another insurer's range holds, issued or in stock, is left as it is too.
int chequeFormsIssued(PaperworkContext& p) {
    constexpr int kBeingPrinted = 7;
    SqlFilter f;
    f.in(QStringLiteral("\"NySzáma\""), columnValues(p.rows, QStringLiteral("szam")));
    const QVariant batch = p.fields.request().printedInsurer;
    if (!batch.isNull() && !batch.toString().isEmpty())
        f.add(QStringLiteral("NyBiztosit = ?"), {batch});
    else
        f.add(QStringLiteral("\"NyÁllapot\" = ?"), {kBeingPrinted});
    return execute(p.conn,
                   QStringLiteral("UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 2 WHERE NyModozat = -3"), f);
}

void firstLetter(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    emptyFormulas(w);
    w.call(QStringLiteral("D_BriselElsoLevel"), {r.value(QStringLiteral("Keresendő"))});
    runOnce(conn, w);
}

void arrears(db::Connection& conn, const ReportParameters&, ReportCase& w) {
    companyFormulas(conn, w);
    w.call(QStringLiteral("D_InterLista"), {0, -1});
    runOnce(conn, w);
}

// The printed arrears items.
// Every item still "Betöltve", of every insurer, as the database holds them when the print is
// confirmed: items another workstation loaded after the report was prepared are marked too.
int arrearsHandled(PaperworkContext& p) {
    return p.conn.execute(
        QStringLiteral("UPDATE d_intervencio SET elintezesstatusz = 1 WHERE elintezesstatusz = 0"));
}

void premiumTransfers(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    companyFormulas(conn, w);
    w.call(QStringLiteral("D_Dijutalas_lista"), {r.request().NyomtSzamaTol});
    runOnce(conn, w);
}

}  // namespace

void registerPaperworkReportCodes() {
    registerReportCode({.code = 4,
                        .files = {QStringLiteral("CRepÖrökítések")},
                        .parameters = {QStringLiteral("FőBizt")},
                        .values = {{kUserNameValue, QMetaType::QString}},
                        .fill = transfers,
                        .confirmation = ask,
                        .record = transfersListed});
    registerReportCode({.code = 6,
                        .files = {QStringLiteral("CRepNyomtKiad")},
                        .parameters = {QStringLiteral("j")},
                        .fill = issueSheet,
                        .confirmation = ask,
                        .record = stationeryIssued});
    registerReportCode(
        {.code = 7,
         .files = {QStringLiteral("CRepAjTov")},
         .parameters = {QStringLiteral("BiztositoCB"), QStringLiteral("cmbIdoszak")},
         .values = {{kForwardingModeValue, QMetaType::QString}, {kUserCodeValue, QMetaType::QString}},
         .fill = proposals,
         .confirmation = proposalsConfirmation,
         .record = proposalsHandedOver});
    registerReportCode({.code = 22,
                        .files = {QStringLiteral("CRepAjTov")},
                        .values = {{kReportFilterValue, QMetaType::QString}},
                        .fill = listedProposals,
                        .confirmation = ask,
                        .record = listedHandedOver});
    registerReportCode({.code = 14,
                        .files = {QStringLiteral("CRepNyomtatvanylista")},
                        .parameters = {QStringLiteral("ÜK1"), QStringLiteral("Állapotok")},
                        .fill = stationeryList});
    registerReportCode({.code = 16,
                        .files = {QStringLiteral("EDCsekk")},
                        .fill = chequeForms,
                        .confirmation = ask,
                        .record = chequeFormsIssued});
    registerReportCode({.code = 17,
                        .files = {QStringLiteral("CRepBriselElsoLevel")},
                        .parameters = {QStringLiteral("Keresendő")},
                        .fill = firstLetter});
    registerReportCode({.code = 21,
                        .files = {QStringLiteral("CRepIntervencio")},
                        .fill = arrears,
                        .confirmation = ask,
                        .record = arrearsHandled});
    registerReportCode({.code = 23, .files = {QStringLiteral("CRepDijUtalas")}, .fill = premiumTransfers});
}

}  // namespace kelvora::reports
