// Payments and their papers: the mandate letter (504), the notice cheques (505), the commission
// invoice differences (512) and the invoice itself (10000, with a preparation of its own). The
// bank reports (506, 507) are registered by the bank subsystem.
#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/reportcodes.h"
#include "reports/reportfilling.h"
#include "reports/sessionvalues.h"
#include "reports/sqlfilter.h"

namespace kelvora::reports {

namespace {

// The first row's amount in words, rounded to whole forints; the words for 0 without one.
QString amountInWords(const db::ResultSet& rows, const QString& field) {
    // The row count is tested first, so an empty print never reads row 0, and a null amount gets
    // the same words as a missing row.
    if (rows.recordCount() == 0 || rows.at(0, field).isNull()) return SzamBetuvelIr(0);
    return SzamBetuvelIr(legacy::toInt32(legacy::toDouble(rows.at(0, field))));
}

// Each row with its own amount in words beside it (column "betuvel", rounded to whole forints as
// the parameter), so that every form of a print of several words its own amount.
db::ResultSet withAmountInWords(const db::ResultSet& rows, const QString& field) {
    // The column is looked up once by name. Should the index lie outside a row, value() yields an
    // empty QVariant, which counts as null and is written as the words for 0.
    const int col = rows.fieldIndex(field);
    QStringList fields = rows.fields();
    fields << QStringLiteral("betuvel");
    QVector<QVector<QVariant>> out;
    out.reserve(rows.recordCount());
    // Each row is taken by value, so the words are appended to a copy and the caller's rows stay
    // as they were. The value goes last because "betuvel" was added last to the field names; the
    // two positions must stay in step.
    for (QVector<QVariant> r : rows.rows()) {
        const QVariant amount = r.value(col);
        r << (amount.isNull() ? SzamBetuvelIr(0) : SzamBetuvelIr(legacy::toInt32(legacy::toDouble(amount))));
        out << r;
    }
    return db::ResultSet(fields, out);
}

void mandateLetter(db::Connection& conn, const ReportParameters& p, ReportCase& w) {
    // The words column is added before the rows are stored, so the report's main data already
    // holds "betuvel" when the parameter below is built from it.
    w.main = withAmountInWords(
        callProcedure(conn, QStringLiteral("D_PRINT_CSEKK"), {p.value(kInvoiceValue).toInt()}),
        QStringLiteral("befdij"));
    w.mainAssigned = true;
    // Parameter 1 is a single value taken from the first row, while "betuvel" differs by row. With
    // amounts 1000 and 2000 the parameter says 1000 on both forms, but the second row's column
    // says 2000.
    w.parameters.insert(1, amountInWords(w.main, QStringLiteral("befdij")));
}

// The address a cheque is sent to, as three further columns (cimirsz, cimvaros, cimutca): the
// client's mailing address when it has one, else the client's own address.
db::ResultSet withPostalAddress(const db::ResultSet& rows) {
    QStringList fields = rows.fields();
    const auto col = [&](const char* n) { return rows.fieldIndex(QString::fromLatin1(n)); };
    // The two arrays run parallel in the order postcode, town, street, which is also the order of
    // the three names added below. A change to one order needs the same change in the others, or
    // values land under the wrong heading.
    const int own[] = {col("ugiszam"), col("ugvaros"), col("ugutca")};
    const int mail[] = {col("levcirsz"), col("levcvaros"), col("levcutca")};
    fields << QStringLiteral("cimirsz") << QStringLiteral("cimvaros") << QStringLiteral("cimutca");
    QVector<QVector<QVariant>> out;
    out.reserve(rows.recordCount());
    for (QVector<QVariant> r : rows.rows()) {
        bool hasMail = false;
        // One filled mailing part is enough to choose the whole mailing address, and spaces alone
        // count as empty. The two addresses are not mixed: with only levcvaros filled, cimvaros
        // takes it, and cimirsz and cimutca stay empty instead of borrowing ugiszam and ugutca.
        for (int c : mail) hasMail = hasMail || !r.value(c).toString().trimmed().isEmpty();
        for (int i = 0; i < 3; ++i) r.append(r.value(hasMail ? mail[i] : own[i]));
        out.append(r);
    }
    return db::ResultSet(fields, out);
}

void noticeCheques(db::Connection& conn, const ReportParameters& p, ReportCase& w) {
    // A missing or non-numeric value converts to 0, which leads to the branch that reads the list
    // of heads.
    const int line = p.value(kInvoiceValue).toInt();
    SqlFilter heads;
    if (line >= 1)
        heads.add(QStringLiteral("F.azon IN (SELECT fej_azon FROM csekk_tetel WHERE azon = ?)"), {line});
    else
        heads.in(QStringLiteral("F.azon"), numberList(p.text(kInvoiceListValue)));
    // The client is joined with LEFT JOIN, so a head whose client is not found still gets its
    // cheque, with empty name and address columns. The alias F is fixed by the filter, which is
    // written in terms of F.azon.
    w.main = conn.query(
        QStringLiteral("SELECT U.UGNEV AS ugnev, U.UGISZAM AS ugiszam, U.UGVAROS AS ugvaros, U.UGUTCA "
                       "AS ugutca, U.LevCIrsz AS levcirsz, U.LevCVaros AS levcvaros, U.LevCUtca AS "
                       "levcutca, CASE WHEN U.\"Magánszemély\" = 1 THEN U.UgAdoszam ELSE "
                       "U.UgAdoazonosito END AS adoszam, F.osszeg, F.csekk_azon, F.kiallitas, "
                       "F.fizhat, F.azon FROM csekk_fej F LEFT JOIN Ugyfel U ON U.UGKOD = "
                       "F.ugyfelkod") +
            heads.where() + QStringLiteral(" ORDER BY F.azon"),
        heads.values());
    // Both helpers find their input by name and append at the end, so the rows finish with
    // cimirsz, cimvaros, cimutca and then betuvel. The address step needs the ug and levc columns
    // that the query above selects.
    w.main = withAmountInWords(withPostalAddress(w.main), QStringLiteral("osszeg"));
    w.mainAssigned = true;
    // The lines are chosen through the same head filter, with its values bound a second time, so
    // main rows and subreport cover the same heads. The inner query must keep the alias F for the
    // filter text to fit. Sorting by fej_azon first follows the order of the main rows.
    w.subreports.insert(
        QStringLiteral("Csekk_Tetel"),
        conn.query(
            QStringLiteral("SELECT T.azon, M.MODNEVE AS modneve, B.BiztNeve AS biztneve, S.RENDSZAM AS "
                           "rendszam, T.datumtol, T.datumig, T.ertek, T.ktvszam, T.szerz_id, T.fej_azon FROM "
                           "csekk_tetel T LEFT JOIN Szerzek S ON S.\"Szerződéssorszám\" = T.szerz_id LEFT "
                           "JOIN Modozat M ON M.ModKod = T.modozat LEFT JOIN Biztosit B ON B.BiztKod = "
                           "T.bizt WHERE T.fej_azon IN (SELECT F.azon FROM csekk_fej F") +
                heads.where() + QStringLiteral(") ORDER BY T.fej_azon, T.azon"),
            heads.values()));
    w.parameters.insert(1, amountInWords(w.main, QStringLiteral("osszeg")));
}

void invoiceDifferences(db::Connection& conn, const ReportParameters&, ReportCase& w) {
    // The column jutossz is the commission less the SZLASOR amounts booked on the row, plus the
    // commission of the rows whose KSZLAID points to it. For example 10000 - 6000 + (-1500) gives
    // 2500. COALESCE turns a missing sum into 0; without it one null would make the whole
    // difference null. Rows without a contract drop out through the inner join.
    const db::ResultSet rows = conn.query(QStringLiteral(
        "SELECT U.UGNEV AS ugnev, M.MODNEVE AS modneve, B.BiztNeve AS biztneve, S.KTVSZAM AS ktvszam, "
        "D.AJSZAM AS ajszam, D.IDOSZAKTOL AS idoszaktol, D.IDOSZAKIG AS idoszakig, D.OSSZEG AS osszeg, "
        "D.JUTSZAZ AS jutszaz, V.KOD AS kod, D.JUTOSSZEG AS jutosszeg, D.JUTOSSZEG - COALESCE((SELECT "
        "SUM(L.BERT) FROM SZLASOR L WHERE L.SZERZ_SZLA = D.ID), 0) + COALESCE((SELECT "
        "SUM(K.JUTOSSZEG) FROM D_SZERZ_SZLAK K WHERE K.KSZLAID = D.ID), 0) AS jutossz, V1.KOD AS jkod "
        "FROM D_SZERZ_SZLAK D JOIN Szerzek S ON S.\"Szerződéssorszám\" = D.SZERZID LEFT JOIN szotar V "
        "ON V.AZON = D.VALUTA LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN Ugyfel U ON "
        "U.UGKOD = S.SZERZODO LEFT JOIN szotar V1 ON V1.AZON = D.JVALUTA LEFT JOIN Biztosit B ON "
        "B.BiztKod = S.BIZTOSIT"));
    // Only rows with a positive difference are kept: 10000 less 10000 gives 0 and is left out, as
    // is a negative result.
    QVector<QVector<QVariant>> kept;
    const int col = rows.fieldIndex(QStringLiteral("jutossz"));
    for (const auto& row : rows.rows())
        if (numberArg(row[col]) > 0) kept.append(row);
    // The field list is passed on even when no row was kept, so an empty result still has its
    // columns.
    w.main = db::ResultSet(rows.fields(), kept);
    w.mainAssigned = true;
}

}  // namespace

void registerPaymentReportCodes() {
    registerReportCode({.code = 504,
                        .files = {QStringLiteral("CRepmegbizasi")},
                        .values = {{kInvoiceValue, QMetaType::Int}},
                        .fill = mandateLetter,
                        .formulas = false});
    // Both values are declared because noticeCheques chooses between them: the single line when it
    // is at least 1, otherwise the list.
    registerReportCode({.code = 505,
                        .files = {QStringLiteral("CRepdijelo_csekk")},
                        .values = {{kInvoiceValue, QMetaType::Int}, {kInvoiceListValue, QMetaType::QString}},
                        .fill = noticeCheques,
                        .formulas = false});
    registerReportCode({.code = 512,
                        .files = {QStringLiteral("CRepJutSzlaElteres")},
                        .fill = invoiceDifferences,
                        .formulas = false});
    // The invoice has no fill function. Loading and printing each build their selection from the
    // parameters with invoiceSelection, so equal parameters lead both to the same selection.
    registerReportCode(
        {.code = kInvoiceCode,
         .files = {kInvoiceReport},
         .values = {{kInvoiceValue, QMetaType::Int},
                    {kInvoiceListValue, QMetaType::QString},
                    {kCopyValue, QMetaType::Int},
                    {kCreditedNumberValue, QMetaType::QString},
                    {kCreditedInvoiceValue, QMetaType::Int},
                    {kInstallationKeyValue, QMetaType::QString}},
         .prepare = [](db::Connection& conn,
                       const ReportParameters& p) { return loadInvoice(conn, invoiceSelection(p)); },
         .print =
             [](db::Connection& conn, const ReportParameters& p, QPrinter& printer,
                const std::function<bool(const QString&)>& beforePrint, QVariantMap& leaves) {
                 // The map is handed on by address, so whatever printInvoice puts into it reaches
                 // the caller.
                 return printInvoice(conn, invoiceSelection(p), printer, beforePrint, &leaves);
             }});
}

}  // namespace kelvora::reports
