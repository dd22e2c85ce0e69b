// Catalogue cases of codes 500 to 517: the invoice lists, the mandate letter and the notice cheques,
// the bank lists, the commission error list and the closing's statements.
#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "reports/reportcases.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports::cases {

namespace {

using db::Procedures;

// The print-parameter window's choice as a structured filter: performance date from `TxtD0` to
// `TxtD1` (both included), and the partner `cmbPartner` when an insurer is chosen.
SqlFilter invoiceFilter(const ReportRequest& r) {
    // A bound that is no valid date, or a partner of 0 or less, adds no condition, so with nothing
    // chosen the filter takes in all dates and partners. The conditions name the table SZLA, so a
    // query using them must read it under that name. Callers append where() straight after their
    // joins and pass values() along, which keeps the placeholders and their values in the same
    // order.
    SqlFilter f;
    const QDate from = dateArg(r.value(QStringLiteral("TxtD0"))),
                to = dateArg(r.value(QStringLiteral("TxtD1")));
    if (from.isValid()) f.add(QStringLiteral("SZLA.SZTELJ >= ?"), {from});
    if (to.isValid()) f.add(QStringLiteral("SZLA.SZTELJ <= ?"), {to});
    const int partner = r.choice(QStringLiteral("cmbPartner"));
    if (partner > 0) f.add(QStringLiteral("SZLA.PARTNER = ?"), {partner});
    return f;
}

// The first row's amount in words, rounded to whole forints; the words for 0 without one.
QString amountInWords(const db::ResultSet& rows, const QString& field) {
    // The row count is tested before the field is read, so an empty result is never indexed.
    if (rows.recordCount() == 0 || rows.at(0, field).isNull()) return SzamBetuvelIr(0);
    return SzamBetuvelIr(legacy::toInt32(legacy::toDouble(rows.at(0, field))));
}

// The arguments are copied because Procedures::call takes a list it may change, while callers pass
// temporary or shared ones. The timeout is set on the connection itself and is not put back here.
db::ResultSet call(db::Connection& conn, const QString& name, const QVariantList& args) {
    conn.setCommandTimeout(0);
    QVariantList a = args;
    return Procedures::call(conn, name, a);
}

// Builds the agent's commission statement for codes 510, 511 and 516: the agent's own data as the
// main rows, the closing's lists as subreports, and the file name of the layout. Agent and closing
// come from the request, and both are needed for the lists.
void splitStatement(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    Munkamenet& s = munkamenet();
    const QVariant agent = r.value(QStringLiteral("ÜK2"));
    const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
    // The period is read into the session's shared recordset, which replaces what was there and
    // leaves the rows for later readers. Without a matching closing the period stays empty and the
    // statement is still built.
    s.MunkaRekordhalmaz5 = conn.query(
        QStringLiteral("SELECT IdoszakTol, idoszakig FROM D_Zaras_idoszakok WHERE Zaras_ID = ?"), {closing});
    QString period;
    if (s.MunkaRekordhalmaz5.recordCount() > 0)
        period = reportValueText(s.MunkaRekordhalmaz5.at(0, 0)) + QStringLiteral(" - ") +
                 reportValueText(s.MunkaRekordhalmaz5.at(0, 1));
    // The delivery town and street are preferred, and the agent's base address fills in when they
    // are null or empty. The period travels through the query as a constant column; its CAST gives
    // the placeholder a type, which a bare one in a select list lacks. Its value comes first
    // because its placeholder stands before the one for UKKOD.
    w.main = conn.query(
        QStringLiteral(
            "SELECT UKNEV AS uknev, \"ÜkKódRégi\" AS ukkodregi, CASE WHEN UkLevcVaros IS NULL OR UkLevcVaros "
            "= '' THEN UKVAROS ELSE UkLevcVaros END AS ukvaros, CASE WHEN UkLevcUtca IS NULL OR UkLevcUtca "
            "= '' THEN UKUTCA ELSE UkLevcUtca END AS ukutca, CASE WHEN UkLevcIrSzam IS NULL THEN UKISZAM "
            "ELSE UkLevcIrSzam END AS ukiszam, CAST(? AS VARCHAR(100)) AS idoszak, CASE WHEN afaszoveg = 1 "
            "THEN 'I' ELSE 'N' END AS afaszoveg FROM Uzkot WHERE UKKOD = ?"),
        {period, int(legacy::val(agent.toString()))});
    w.mainAssigned = true;
    // The VAT variant of Brisel (the installation key compared without letter case, as everywhere).
    const bool brisel = isInstallation(QStringLiteral("Brisel"));
    // The row count is checked before the first row is read, so an unknown agent falls to the
    // plain layout. The other layout needs both the installation and an agent whose afaszoveg is
    // 1, which the query above turns into 'I'.
    if (brisel && w.main.recordCount() > 0 &&
        w.main.at(0, QStringLiteral("afaszoveg")).toString() == QLatin1String("I"))
        w.fileName = QStringLiteral("CRepJutLista_Bontott_Brisel_áfás");
    else
        w.fileName = QStringLiteral("CRepJutLista_Bontott");
    // The procedures take their arguments by position, agent first and closing second. The keys
    // under which the results are inserted are the names of the subreports.
    const QVariantList args = {agent, closing};
    w.subreports.insert(QStringLiteral("Egyenleg"), call(conn, QStringLiteral("D_egyenlegek"), args));
    w.subreports.insert(QStringLiteral("Direkt"), call(conn, QStringLiteral("D_zaras_allomanylista"), args));
    w.subreports.insert(QStringLiteral("Szerzek"),
                        call(conn, QStringLiteral("D_zaras_allomanylista_1"), args));
    w.subreports.insert(QStringLiteral("Jutalekmentes"),
                        call(conn, QStringLiteral("D_zaras_allomanylista_2"), args));
    // This list is added for the one installation whatever the agent's afaszoveg, so it can also
    // accompany the plain layout.
    if (brisel)
        w.subreports.insert(QStringLiteral("NemJutalekozottSzerzodesek"),
                            call(conn, QStringLiteral("D_zaras_allomanylista_3"), args));
}

}  // namespace

// Fills the report case for the code already set in w: each branch runs its query or procedure
// into w.main and adds the parameters, formulas and subreports its layout needs. Codes that share
// a query share a branch and differ by a test on w.code or by an earlier label. A code without a
// branch gets no rows here.
void invoicesAndClosing(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    const Munkamenet& s = munkamenet();
    switch (w.code) {
        case 500:
        case 501: {
            SqlFilter f = invoiceFilter(r);
            // The null tests are needed because a comparison with null is not true in SQL and
            // would drop invoices where the column was never filled. The conditions bring no
            // placeholders, so the values of the filter stay in step.
            f.add(QStringLiteral("(SZLA.STATUSZ = 0 OR SZLA.STATUSZ IS NULL)"));
            // The two codes differ in this condition: an invoice with TELJ 1 is listed by 500 but
            // not by 501, one with TELJ -1 by 501 but not by 500, and one with TELJ 0 or null by
            // both.
            f.add(w.code == 500 ? QStringLiteral("(SZLA.TELJ >= 0 OR SZLA.TELJ IS NULL)")
                                : QStringLiteral("(SZLA.TELJ <> 1 OR SZLA.TELJ IS NULL)"));
            // The test on TKOD stands in the join and not in the filter, so an invoice whose
            // currency has no such entry is still listed, with a null kod.
            w.main = conn.query(
                QStringLiteral(
                    "SELECT SZLA.PARTNER AS partner, SZLA.PNEV AS pnev, SZLA.SZLASZAM AS szlaszam, "
                    "SZLA.SZTELJ AS sztelj, SZLA.FIZHAT AS fizhat, SZLA.NERT AS nert, SZLA.AFA AS "
                    "afa, SZLA.BERT AS bert, SZLA.KOVETEL AS kovetel, szotar.KOD AS kod, SZLA.TELJ "
                    "AS telj FROM SZLA LEFT JOIN szotar ON szotar.AZON = SZLA.VALUTA AND "
                    "szotar.TKOD = '5'") +
                    f.where() + QStringLiteral(" ORDER BY SZLA.SZLASZAM"),
                f.values());
            // The layout learns from this parameter which of the two lists it prints: true for
            // 500, false for 501.
            w.parameters.insert(1, w.code == 500);
            w.companyFormulas = true;
            break;
        }
        case 502: {
            const SqlFilter f = invoiceFilter(r);
            // The grouping is by the name of the VAT entry, so entries of the same name fall into
            // one sum. The joins are strict: a line without a VAT entry or without its invoice is
            // not counted.
            w.main = conn.query(
                QStringLiteral(
                    "SELECT szotar.NEV AS nev, SUM(SZLASOR.ALAPNERT) AS onert, SUM(SZLASOR.ALAPAERT) "
                    "AS oafa FROM SZLASOR JOIN szotar ON szotar.AZON = SZLASOR.AFA JOIN SZLA ON "
                    "SZLA.AZON = SZLASOR.SZLA") +
                    f.where() + QStringLiteral(" GROUP BY szotar.NEV ORDER BY szotar.NEV"),
                f.values());
            w.parameters.insert(1, QString());
            w.parameters.insert(2, s.SzamlaErtek3);
            break;
        }
        case 503: {
            const SqlFilter f = invoiceFilter(r);
            // There is one row for each invoice line, so the invoice's own amounts (nert, afa,
            // bert) repeat on each of its lines and must not be summed over the rows. The table
            // szotar is joined twice, once for the currency and once for the VAT name.
            w.main = conn.query(
                QStringLiteral(
                    "SELECT SZLA.PARTNER AS partner, SZLA.PNEV AS pnev, SZLA.SZLASZAM AS szlaszam, "
                    "SZLA.SZTELJ AS sztelj, SZLA.FIZHAT AS fizhat, SZLA.NERT AS nert, SZLA.AFA AS "
                    "afa, SZLA.BERT AS bert, SZLA.KOVETEL AS kovetel, szotar.KOD AS kod, SZLA.TELJ "
                    "AS telj, sz1.NEV AS afanev, SZLASOR.ALAPNERT AS alapnert, SZLASOR.ALAPAERT AS "
                    "alapaert FROM SZLASOR JOIN SZLA ON SZLA.AZON = SZLASOR.SZLA LEFT JOIN szotar "
                    "ON szotar.AZON = SZLA.VALUTA LEFT JOIN szotar sz1 ON sz1.AZON = SZLASOR.AFA") +
                    f.where() + QStringLiteral(" ORDER BY SZLA.SZLASZAM"),
                f.values());
            break;
        }
        case 504:
            // The choice comes from the session and not from the request, so SzamlaErtek4 must be
            // set before the report is opened. Only the first row's amount is put into words.
            w.main = call(conn, QStringLiteral("D_PRINT_CSEKK"), {s.SzamlaErtek4});
            w.parameters.insert(1, amountInWords(w.main, QStringLiteral("befdij")));
            break;
        case 505: {
            SqlFilter heads;
            // A single item leads to its head: if item 7 belongs to head 3, head 3 is printed with
            // all its items and not just item 7. Below 1, the heads are taken from the number list
            // in the session's text.
            if (s.SzamlaErtek4 >= 1)
                heads.add(QStringLiteral("F.azon IN (SELECT fej_azon FROM csekk_tetel WHERE azon = ?)"),
                          {s.SzamlaErtek4});
            else
                heads.in(QStringLiteral("F.azon"), numberList(s.SzamlaSzuroSzoveg));
            w.main = conn.query(
                QStringLiteral(
                    "SELECT U.UGNEV AS ugnev, U.UGISZAM AS ugiszam, U.UGVAROS AS ugvaros, U.UGUTCA "
                    "AS ugutca, U.LevCIrsz AS levcirsz, U.LevCVaros AS levcvaros, U.LevCUtca AS "
                    "levcutca, CASE WHEN U.\"Magánszemély\" = 1 THEN U.UgAdoszam ELSE "
                    "U.UgAdoazonosito END AS adoszam, F.osszeg, F.csekk_azon, F.kiallitas, "
                    "F.fizhat, F.azon FROM csekk_fej F LEFT JOIN Ugyfel U ON U.UGKOD = "
                    "F.ugyfelkod") +
                    heads.where() + QStringLiteral(" ORDER BY F.azon"),
                heads.values());
            // The items reuse the filter of the heads inside a subquery. This works because
            // csekk_fej has the alias F in both statements, and the values are passed again for
            // the second set of placeholders. Changing the alias in one place means changing it in
            // both.
            w.subreports.insert(
                QStringLiteral("Csekk_Tetel"),
                conn.query(
                    QStringLiteral(
                        "SELECT T.azon, M.MODNEVE AS modneve, B.BiztNeve AS biztneve, S.RENDSZAM AS "
                        "rendszam, T.datumtol, T.datumig, T.ertek, T.ktvszam, T.szerz_id, T.fej_azon FROM "
                        "csekk_tetel T LEFT JOIN Szerzek S ON S.\"Szerződéssorszám\" = T.szerz_id LEFT "
                        "JOIN Modozat M ON M.ModKod = T.modozat LEFT JOIN Biztosit B ON B.BiztKod = "
                        "T.bizt WHERE T.fej_azon IN (SELECT F.azon FROM csekk_fej F") +
                        heads.where() + QStringLiteral(") ORDER BY T.fej_azon, T.azon"),
                    heads.values()));
            w.parameters.insert(1, amountInWords(w.main, QStringLiteral("osszeg")));
            break;
        }
        case 506: {
            // The bank window's value-date bounds as dates, not statement text.
            SqlFilter f;
            // Rows whose two amounts cancel out are left out. A null on either side keeps the row,
            // since the comparison alone would lose it.
            f.add(QStringLiteral("(bef.neg <> bef.pos OR bef.neg IS NULL OR bef.pos IS NULL)"));
            const QDate from = dateArg(r.value(QStringLiteral("TxtHatárnap"))),
                        to = dateArg(r.value(QStringLiteral("TxtHatárnap1")));
            // The value date belongs to the joined bank item, so as soon as a bound is set, rows
            // without a bank item drop out; with no bounds they stay.
            if (from.isValid()) f.add(QStringLiteral("D.erteknap >= ?"), {from});
            if (to.isValid()) f.add(QStringLiteral("D.erteknap <= ?"), {to});
            // A row whose FELAD and BANKKIVONATID point to two different bank items appears once
            // for each. The text kiv joins statement and item number, so statement 12 and item 3
            // give "12/3".
            w.main = conn.query(
                QStringLiteral(
                    "SELECT bef.oszlop2, bef.szerzodoneve, bef.modozat, bef.rendszam, bef.biztosito, "
                    "bef.pos, bef.neg, bef.ajanlatszam, D.kivonat || '/' || CAST(D.sorszam AS "
                    "VARCHAR(40)) AS kiv, bef.elutaltosszeg, bef.dijeloleg, D.erteknap FROM "
                    "D_BefizetokOsszevontLista bef LEFT JOIN D_BankSzamlaDijszedeshez D ON "
                    "(bef.FELAD = D.id OR bef.BANKKIVONATID = D.id)") +
                    f.where() + QStringLiteral(" ORDER BY bef.szerzodoneve"),
                f.values());
            break;
        }
        case 507: {
            const QVariant batch = r.value(QStringLiteral("tovabbutal"));
            // A value that is absent, null or an empty text asks for the rows not yet given a
            // batch. These need IS NULL, as an equality with null finds nothing. The placeholder
            // and its value are therefore added together or not at all.
            const bool none = !batch.isValid() || batch.isNull() || batch.toString().isEmpty();
            w.main = conn.query(
                QStringLiteral("SELECT * FROM d_dijutalas WHERE ") +
                    (none ? QStringLiteral("tovabbutal IS NULL") : QStringLiteral("tovabbutal = ?")) +
                    QStringLiteral(" ORDER BY biztosito, ugnev"),
                none ? QVariantList{} : QVariantList{batch.toInt()});
            break;
        }
        // This label has to stay directly above 508, because it sets only its headings and then
        // runs on into the query there.
        case 517:
            // The statement windows' missing-policies list: the items of 508 under the caller's headings.
            w.formula(QStringLiteral("{@JelCím}"), r.text(QStringLiteral("JelCím")));
            w.formula(QStringLiteral("{@JelCím2}"), r.text(QStringLiteral("JelCím2")));
            [[fallthrough]];
        case 508:
            // A commission row is listed when its policy number is not found in
            // D_Allomanylista_Komplex_V. The join to the main insurer is strict, so rows with an
            // unknown insurer code are not shown.
            w.main =
                conn.query(QStringLiteral("SELECT F.\"BiztosítóNeve\" AS biztositoneve, D.ktvszam, D.ugnev, "
                                          "D.jutalap, D.jutszazal, D.jutosszeg, "
                                          "D.ervtol, D.ervig, D.uzletkotokod, D.rendszam, D.Betoltes AS "
                                          "betoltes, D.Modozat AS modozat FROM "
                                          "d_biztjutalek D JOIN \"főbiztosító\" F ON D.fobiztkod = "
                                          "F.\"RövidNév\" WHERE NOT EXISTS (SELECT 1 FROM "
                                          "D_Allomanylista_Komplex_V H WHERE H.k_ktvszam = D.ktvszam) "
                                          "ORDER BY D.ugnev"));
            break;
        case 509: {
            const QVariant agent = r.value(QStringLiteral("MLM_uzkot"));
            const int closing = r.choice(QStringLiteral("cmbZarasID"));
            w.main = call(conn, QStringLiteral("D_MLM_jutaleklista_fej"), {agent, closing});
            w.subreports.insert(QStringLiteral("Szerzek"),
                                call(conn, QStringLiteral("D_MLM_jutaleklista"), {agent, closing}));
            // This procedure takes the closing first and the agent second, the reverse of the
            // other three; the arguments go by position, so the order must be kept.
            w.subreports.insert(QStringLiteral("Direkt"),
                                call(conn, QStringLiteral("D_mlm_direkt_mtarsak"), {closing, agent}));
            w.subreports.insert(QStringLiteral("Osszesito1"),
                                call(conn, QStringLiteral("D_MLM_jutaleklista_osszesen1"), {agent, closing}));
            w.subreports.insert(QStringLiteral("Osszesito2"),
                                call(conn, QStringLiteral("D_MLM_jutaleklista_osszesen2"), {agent, closing}));
            break;
        }
        case 510:
        case 511:
        case 516:
            splitStatement(conn, r, w);
            break;
        case 512: {
            // The column jutossz is what remains open of a commission: the amount less what
            // invoice lines have billed for it, plus the amounts of the rows that refer to it
            // through KSZLAID. With 10000, billed 7000 and a referring row of -1000, it is 2000.
            // COALESCE is needed because a sum over no rows is null and would make the whole
            // result null.
            const db::ResultSet rows =
                conn.query(QStringLiteral("SELECT U.UGNEV AS ugnev, M.MODNEVE AS modneve, B.BiztNeve AS "
                                          "biztneve, S.KTVSZAM AS ktvszam, D.AJSZAM AS "
                                          "ajszam, D.IDOSZAKTOL AS idoszaktol, D.IDOSZAKIG AS idoszakig, "
                                          "D.OSSZEG AS osszeg, D.JUTSZAZ AS jutszaz, "
                                          "V.KOD AS kod, D.JUTOSSZEG AS jutosszeg, D.JUTOSSZEG - "
                                          "COALESCE((SELECT SUM(L.BERT) FROM SZLASOR L WHERE "
                                          "L.SZERZ_SZLA = D.ID), 0) + COALESCE((SELECT SUM(K.JUTOSSZEG) FROM "
                                          "D_SZERZ_SZLAK K WHERE K.KSZLAID = D.ID), "
                                          "0) AS jutossz, V1.KOD AS jkod FROM D_SZERZ_SZLAK D JOIN Szerzek S "
                                          "ON S.\"Szerződéssorszám\" = D.SZERZID "
                                          "LEFT JOIN szotar V ON V.AZON = D.VALUTA LEFT JOIN Modozat M ON "
                                          "M.ModKod = S.MODOZAT LEFT JOIN Ugyfel U ON "
                                          "U.UGKOD = S.SZERZODO LEFT JOIN szotar V1 ON V1.AZON = D.JVALUTA "
                                          "LEFT JOIN Biztosit B ON B.BiztKod = "
                                          "S.BIZTOSIT"));
            // Only rows with something left above zero are kept: 2000 stays, while 10000 billed in
            // full gives 0 and is dropped. The column is looked up by name once before the loop,
            // so the select list can be reordered. The result is rebuilt with the same fields, so
            // the layout finds its columns unchanged.
            QVector<QVector<QVariant>> kept;
            const int col = rows.fieldIndex(QStringLiteral("jutossz"));
            for (const auto& row : rows.rows())
                if (numberArg(row[col]) > 0) kept.append(row);
            w.main = db::ResultSet(rows.fields(), kept);
            break;
        }
        case 513:
            w.formula(QStringLiteral("{@Kelt}"),
                      QStringLiteral("Kelt: ") + legacy::shortDateText(QDate::currentDate()));
            w.formula(QStringLiteral("{@Felhasználó}"), s.FelhasznaloNev);
            // A commission row can name up to three agents and comes out once for each different
            // one found in Uzkot, so its amounts repeat under each name. An agent entered twice in
            // the same row matches only once.
            w.main = conn.query(
                QStringLiteral(
                    "SELECT K.UKNEV AS uknev, V.* FROM Uzkot K JOIN D_KapottEsKifizetettJutalekok_V "
                    "V ON K.UKKOD IN (V.uzkoto1, V.uzkoto2, V.uzkoto3) WHERE V.zaras_id = ? ORDER "
                    "BY K.UKNEV"),
                {r.choice(QStringLiteral("cmbZarasIdMKER"))});
            w.mainAssigned = true;
            break;
        case 514:
        case 515: {
            w.formula(
                QStringLiteral("{@Időszaktól}"),
                r.text(QStringLiteral("Text1")) + QStringLiteral(" - ") + r.text(QStringLiteral("Text2")));
            w.formula(QStringLiteral("{@JelCím}"),
                      QStringLiteral("Jutaléklista, ") + r.text(QStringLiteral("Text3")));
            const int closing = r.choice(QStringLiteral("cmbZarasIdMKER"));
            // An ÜK2 that reads as a number other than 0 is passed on as it is. Otherwise the
            // argument depends on JutListaTul: choice 0 gives 1, and another choice gives 0. So
            // "125" passes 125, while "0" with choice 2 passes 0.
            const QVariant agent = legacy::val(r.text(QStringLiteral("ÜK2"))) != 0
                                       ? r.value(QStringLiteral("ÜK2"))
                                       : QVariant(r.choice(QStringLiteral("JutListaTul")) == 0 ? 1 : 0);
            // The installation decides only the name of the procedure; both get the closing first
            // and the agent second.
            w.main = call(conn,
                          isInstallation(QStringLiteral("Quenbarr")) ? QStringLiteral("Jutaléklista_IDvel1")
                                                                     : QStringLiteral("Jutaléklista_IDvel"),
                          {closing, agent});
            w.mainAssigned = true;
            // The flag is taken from the main rows alone, so entries in the subreport below do not
            // make the report count as filled.
            w.empty = w.main.recordCount() == 0;
            // The entry's Jogcím decides which closing it is read from: for closing 12, entries of
            // '0' or '1' come from 12 and the others from 11. That is the number one lower, with
            // no check that such a closing exists. The CASTs give the placeholders a type inside
            // the CASE. Entries are not narrowed to the agent; ukkod is returned to tell them
            // apart.
            w.subreports.insert(
                QStringLiteral("Folyószla részletező"),
                conn.query(
                    QStringLiteral(
                        "SELECT \"ÜkKódja\" AS ukkod, \"Megjegyzés\" AS megjegyzes, \"Összeg\" AS osszeg "
                        "FROM \"ÜKFolyószla\" WHERE zaras_id = CASE WHEN \"Jogcím\" IN ('0', '1') THEN "
                        "CAST(? AS INTEGER) "
                        "ELSE CAST(? AS INTEGER) END AND tipus = 'Kifizethető jutalék' AND \"Összeg\" <> 0 "
                        "ORDER BY "
                        "\"Sorszám\""),
                    {closing, closing - 1}));
            break;
        }
        default:
            break;
    }
    // Codes 513 to 515 set the flag within their own branches, so they are left out here.
    if (w.code != 513 && w.code != 514 && w.code != 515) w.mainAssigned = true;
}

}  // namespace kelvora::reports::cases
