/*
 * Gathers what a printed invoice report needs: one header row per invoice and copy, the invoice
 * lines, a VAT summary and a few numbered parameters. A request names one invoice or a
 * comma-separated list; it becomes a filter that all three queries share, so they cover the same
 * invoices. The company row is read first because it supplies the copy count, the seller's details
 * and the home currency name. A running stage number is kept during preparation, and a failure is
 * reported with the stage it had reached. The session form at the end fills the request from the
 * window's handover and turns failures into messages.
 */
#include "common/invoicing/invoiceprint.h"

#include "common/rules/actionguard.h"
#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "db/connection.h"
#include "db/dberror.h"

#include <algorithm>

namespace kelvora::invoicing {

namespace {
// The brokerage's own commission rows among the collected payments carry this insurer text.
const QString kSajatJutalek = QStringLiteral("Brisel jutalék");

// " SZLA.AZON = ? " or " SZLA.AZON IN (?, ?, ...) " with its keys.
struct SzamlaSzuro {
    // Has as many placeholders as `ertekek` has keys, in the same order. The blanks at both ends
    // matter, because the text is joined directly between WHERE and ORDER BY or GROUP BY.
    QString sql;
    QVariantList ertekek;
};

// A `szamla` of -1 means that the list is used; any other value selects that one invoice and the
// list is not looked at. The list "12, 15" gives " SZLA.AZON IN (?, ?) " with the keys 12 and 15.
SzamlaSzuro szamlaSzuro(const SzamlaNyomtatasKeres& keres) {
    SzamlaSzuro s;
    if (keres.szamla != -1) {
        s.sql = QStringLiteral(" SZLA.AZON = ? ");
        s.ertekek << keres.szamla;
        return s;
    }
    QStringList jelek;
    // Blanks around a key are accepted, but an empty part is not a number: an empty list, "12,,15"
    // and a trailing comma all end in the TypeMismatch error, so IN () is never built.
    for (const QString& resz : keres.szamlaLista.split(QLatin1Char(','))) {
        bool ok = false;
        const int azon = resz.trimmed().toInt(&ok);
        if (!ok)
            throw legacy::RuntimeError(
                legacy::RuntimeError::TypeMismatch,
                QStringLiteral("Hibás számlaazonosító a nyomtatandó számlák listájában: "
                               "\"%1\".")
                    .arg(resz.trimmed()));
        jelek << QStringLiteral("?");
        s.ertekek << azon;
    }
    s.sql = QStringLiteral(" SZLA.AZON IN (%1) ").arg(jelek.join(QStringLiteral(", ")));
    return s;
}

struct Ceg {
    // The order is that of the SELECT in cegAdatok, which fills the fields by position; a new
    // column has to go to the same place in both.
    QVariant szlpld, valuta, pnz, nev, irsz, varos, cim, adoszam, euadoszam;
};

Ceg cegAdatok(db::Connection& conn) {
    const db::ResultSet rs = conn.query(QStringLiteral(
        "SELECT SZLPLD, VALUTA, PNZ, NEV, IRSZ, VAROS, CIM, ADOSZAM, EUADOSZAM FROM CEG LIMIT 1"));
    if (rs.recordCount() == 0) throw db::DbError(QStringLiteral("Hiányoznak a cég adatai."));
    return {rs.value(0), rs.value(1), rs.value(2), rs.value(3), rs.value(4),
            rs.value(5), rs.value(6), rs.value(7), rs.value(8)};
}

// Gives a missing value as a null of string type, so that the parameter is still bound as text and
// an empty company field stays NULL in the result.
QVariant szovegVagyNull(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QVariant(QMetaType(QMetaType::QString));
    return v.toString();
}

int peldanyszam(const SzamlaNyomtatasKeres& keres, const Ceg& ceg) {
    return szamlaPeldanyszam(ceg.szlpld, keres.masolat);
}

// The join to D_SZAMOK repeats each invoice once per copy: with `peldany` 3 an invoice gives three
// rows, PELDANY 1 to 3. The payment method and currency are inner joins, so an invoice lacking
// either row drops out here. SZLASZ is the invoice's own number or "-", while SZLASZAM is the
// number of the invoice that its STATUSZ points to.
db::ResultSet fejlecLekerdezes(db::Connection& conn, const Ceg& ceg, int peldany, const SzamlaSzuro& szuro) {
    const QString sql =
        QStringLiteral(
            "SELECT SZLA.AZON, SZLA.SZKELT, SZLA.SZTELJ, SZLA.FIZHAT AS SZFHAT, "
            "CASE WHEN SZLA.SZLASZAM IS NULL OR SZLA.SZLASZAM = '' THEN '-' ELSE SZLA.SZLASZAM END AS "
            "SZLASZ, "
            "FM.NEV AS FMOD, "
            "CASE WHEN SZLA.VALUTA = ? THEN CAST(? AS VARCHAR(255)) ELSE VAL.KOD END AS VNEV, "
            "CAST(? AS VARCHAR(255)) AS SNEV, CAST(? AS VARCHAR(255)) AS SVAROS, CAST(? AS VARCHAR(255)) AS "
            "SCIM, "
            "CAST(? AS VARCHAR(255)) AS SADOSZAM, BK.SZOVEG AS SZOVEG, BA.BSZLASZ AS SBANKSZLA, SZLA.PCIM, "
            "CASE WHEN SZLA.PARTNER > 0 THEN B.ADOSZAM ELSE '' END AS PADOSZAM, "
            "'-' AS PBANK, '-' AS PBANKSZLA, SZLA.MELL AS MELLEKLET, SZLA.MEGJ, SZLA.BERT, "
            "CAST(? AS VARCHAR(255)) AS EUADOSZAM, "
            "CASE WHEN SZLA.PARTNER > 0 THEN B.EUADOSZAM ELSE '' END AS PEUADOSZAM, "
            "SZLA.ARFOLYAM, CAST(D_SZAMOK.SZAM AS VARCHAR(10)) AS PELDANY, CAST(? AS VARCHAR(10)) AS "
            "CEGSZLPLD, "
            "L.SZLASZAM AS SZLASZAM, SZLA.Folyamatos, "
            "COALESCE(SZLA.Egyenleg, 0) + COALESCE(SZLA.BERT, 0) AS EGYENLEGBERT "
            "FROM SZLA "
            "INNER JOIN szotar FM ON FM.AZON = SZLA.FIZMOD "
            "LEFT JOIN SZLA L ON L.AZON = SZLA.STATUSZ "
            "LEFT JOIN biztosit B ON B.BiztKod = SZLA.PARTNER "
            "LEFT JOIN bankszla BA ON BA.AZON = SZLA.BANKSZLA "
            "LEFT JOIN szotar BK ON BK.AZON = BA.BANK "
            "INNER JOIN szotar VAL ON VAL.AZON = SZLA.VALUTA "
            "INNER JOIN D_SZAMOK ON D_SZAMOK.SZAM BETWEEN 1 AND ? "
            "WHERE") +
        szuro.sql + QStringLiteral("ORDER BY SZLA.AZON, D_SZAMOK.SZAM");
    // A null postcode or town becomes empty text here, so the seller's town line is never NULL,
    // unlike the other seller fields.
    const QString varos = ceg.irsz.toString() + QLatin1Char(' ') + ceg.varos.toString();
    // Bound by position, in the order of the question marks in the text; the filter's keys come
    // last because its condition stands after all the others. CEGSZLPLD gets the stored company
    // setting, which can differ from the number of copies printed.
    QVariantList p{ceg.valuta,
                   szovegVagyNull(ceg.pnz),
                   szovegVagyNull(ceg.nev),
                   varos,
                   szovegVagyNull(ceg.cim),
                   szovegVagyNull(ceg.adoszam),
                   szovegVagyNull(ceg.euadoszam),
                   szovegVagyNull(ceg.szlpld),
                   peldany};
    p << szuro.ertekek;
    return conn.query(sql, p);
}

// Returns each line once, not once per copy. Lines whose unit or VAT key has no szotar row drop
// out through the inner joins.
db::ResultSet sorLekerdezes(db::Connection& conn, const Ceg& ceg, const SzamlaSzuro& szuro) {
    // A payment line invoices a collected payment, a notice line (no commission invoice) a premium
    // notice; the other lines a contract's commission invoice.
    const QString fizetes = QStringLiteral("COALESCE(SZLASOR.ugyint_tetel, 0) <> 0");
    // A payment line without a commission invoice meets this condition too, so the CASE
    // expressions that use both test the payment first. With ugyint_tetel 7 and SZERZ_SZLA 0 the
    // policy type comes from the payment, not from the notice. The period columns test this
    // condition alone.
    const QString ertesito = QStringLiteral("COALESCE(SZLASOR.SZERZ_SZLA, 0) = 0");
    // For a payment line BIZTNEVE is the insurer of the lowest id among the payments with the same
    // csekkazon, passing over the brokerage's own commission rows. For a commission line the same
    // column carries that commission invoice's number instead of an insurer.
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT SZLASOR.SZLA, SZLASOR.AZON, SZLASOR.MEGN, SZLASOR.VTSZ, SZLASOR.MENNY, "
            "SZLASOR.AR, "
            "SZLASOR.NERT, SZLASOR.AERT, SZLASOR.BERT, ME.NEV AS SZNEV, AF.NEV AS SZ1NEV, "
            "CASE WHEN COALESCE(SZLASOR.SZS_DIJELOLEG, 0) <> 0 THEN SZLASOR.SZS_DIJELOLEG "
            "WHEN COALESCE(SZLASOR.ugyint_tetel, 0) <> 0 THEN SZLASOR.ugyint_tetel ELSE SZLASOR.SZERZ_SZLA "
            "END "
            "AS HIVATKOZAS, "
            "CASE WHEN %1 THEN BEF.modozat WHEN %2 THEN DM.ModNeve ELSE SM.ModNeve END AS MODNEVE, "
            "CASE WHEN %1 THEN (SELECT B2.Biztosito FROM d_befizetesek B2 WHERE B2.csekkazon = BEF.csekkazon "
            "AND NOT (%3) ORDER BY B2.id LIMIT 1) "
            "WHEN %2 THEN DB.BiztNeve ELSE SSZ.SZLASZAM END AS BIZTNEVE, "
            "CASE WHEN %1 THEN UPPER(BEF.rendszam) WHEN %2 THEN DSZ.RENDSZAM ELSE SK.RENDSZAM END AS "
            "RENDSZAM, "
            "CASE WHEN %1 THEN BEF.ajanlatszam WHEN %2 THEN CAST(DSZ.\"Szerződéssorszám\" AS VARCHAR(20)) "
            "ELSE CAST(SK.\"Szerződéssorszám\" AS VARCHAR(20)) END AS \"Szerződéssorszám\", "
            "CASE WHEN %1 THEN BEF.ktvszam WHEN %2 THEN DSZ.KTVSZAM ELSE SK.KTVSZAM END AS KTVSZAM, "
            "CASE WHEN %2 THEN DE.DE_KEZD ELSE SSZ.IDOSZAKTOL END AS DE_KEZD, "
            "CASE WHEN %2 THEN DE.DE_VEG ELSE SSZ.IDOSZAKIG END AS DE_VEG, "
            "CASE WHEN SZLA.VALUTA = ? THEN CAST(? AS VARCHAR(255)) ELSE VAL.KOD END AS VNEV "
            "FROM SZLASOR "
            "INNER JOIN szotar ME ON ME.AZON = SZLASOR.ME "
            "INNER JOIN szotar AF ON AF.AZON = SZLASOR.AFA "
            "INNER JOIN SZLA ON SZLA.AZON = SZLASOR.SZLA "
            "LEFT JOIN d_dijeloiras DE ON DE.DE_ID = SZLASOR.SZS_DIJELOLEG "
            "LEFT JOIN szerzek DSZ ON DSZ.\"Szerződéssorszám\" = DE.DE_SZERZID "
            "LEFT JOIN modozat DM ON DM.ModKod = DSZ.MODOZAT "
            "LEFT JOIN biztosit DB ON DB.BiztKod = DSZ.BIZTOSIT "
            "LEFT JOIN D_SZERZ_SZLAK SSZ ON SSZ.ID = SZLASOR.SZERZ_SZLA "
            "LEFT JOIN szerzek SK ON SK.\"Szerződéssorszám\" = SSZ.SZERZID "
            "LEFT JOIN modozat SM ON SM.ModKod = SK.MODOZAT "
            "LEFT JOIN d_befizetesek BEF ON BEF.id = SZLASOR.ugyint_tetel "
            "INNER JOIN szotar VAL ON VAL.AZON = SZLA.VALUTA "
            "WHERE")
            .arg(fizetes, ertesito, conn.dialect().textEquals(QStringLiteral("B2.Biztosito"))) +
        szuro.sql + QStringLiteral("ORDER BY SZLASOR.AZON");
    // The commission text comes first because its comparison stands in the SELECT list before the
    // currency CASE; the filter's keys follow at the end.
    QVariantList p{kSajatJutalek, ceg.valuta, szovegVagyNull(ceg.pnz)};
    p << szuro.ertekek;
    return conn.query(sql, p);
}

// Sums the home-currency amounts of the lines, so the currency name is the company's whatever
// currency the invoice is in. Grouping is by the name of the VAT key: lines of 1000 + 270 and 500
// + 135 under one name give ONERT 1500, OAERT 405 and OBERT 1905, even if their keys differ.
db::ResultSet afaLekerdezes(db::Connection& conn, const Ceg& ceg, const SzamlaSzuro& szuro) {
    const QString sql =
        QStringLiteral(
            "SELECT SZLASOR.SZLA, SUM(SZLASOR.ALAPAERT) AS OAERT, SUM(SZLASOR.ALAPNERT) AS ONERT, "
            "SUM(SZLASOR.ALAPAERT) + SUM(SZLASOR.ALAPNERT) AS OBERT, AF.NEV, "
            "CAST(? AS VARCHAR(255)) AS VNEV "
            "FROM SZLASOR "
            "INNER JOIN szotar AF ON AF.AZON = SZLASOR.AFA "
            "INNER JOIN SZLA ON SZLA.AZON = SZLASOR.SZLA "
            "INNER JOIN szotar VAL ON VAL.AZON = SZLA.VALUTA "
            "WHERE") +
        szuro.sql +
        QStringLiteral("GROUP BY SZLASOR.SZLA, AF.NEV, VAL.AZON, VAL.KOD ORDER BY SZLASOR.SZLA, ") +
        conn.dialect().orderByText(QStringLiteral("AF.NEV"));
    QVariantList p{szovegVagyNull(ceg.pnz)};
    p << szuro.ertekek;
    return conn.query(sql, p);
}
}  // namespace

// A reprint is one copy. Otherwise the company setting counts up to 9, and a null, zero, negative
// or non-numeric setting gives 2: 3 stays 3, 12 becomes 9, 0 becomes 2.
int szamlaPeldanyszam(const QVariant& szlpld, bool masolat) {
    if (masolat) return 1;
    const int n = szlpld.isNull() ? 0 : szlpld.toInt();
    return n > 0 ? std::min(n, 9) : 2;
}

// The first entry with the position wins; a position that was not filled gives an invalid
// QVariant.
QVariant SzamlaNyomtatasAdatok::parameter(int pozicio) const {
    for (const JelentesParameter& p : parameterek)
        if (p.pozicio == pozicio) return p.ertek;
    return {};
}

SzamlaNyomtatasAdatok szamlaNyomtatasAdatok(db::Connection& conn, const SzamlaNyomtatasKeres& keres) {
    // Set ahead of the step it belongs to, so the handlers below report where the work stopped: a
    // bad list or a failing header query gives 4, a failing line query 8. Keep each assignment
    // before its step when adding one.
    int szakasz = 4;
    try {
        SzamlaNyomtatasAdatok a;
        const SzamlaSzuro szuro = szamlaSzuro(keres);
        const Ceg ceg = cegAdatok(conn);
        a.fejlec = fejlecLekerdezes(conn, ceg, peldanyszam(keres, ceg), szuro);
        szakasz = 5;
        // Checked before the lines are queried. This error is thrown inside the try block, so it
        // also leaves as SzamlaNyomtatasHiba, with stage 5.
        if (a.fejlec.recordCount() == 0)
            throw db::DbError(
                QStringLiteral("Nincs nyomtatható számla (a számla, a fizetési módja vagy a "
                               "pénzneme nem található)."));
        a.fejlec.moveFirst();
        szakasz = 6;
        const QVariant bert = a.fejlec.value(QStringLiteral("BERT"));
        // A null gross amount counts as 0, so the amount in words can still be made.
        const double brutto = bert.isNull() ? 0.0 : legacy::toDouble(bert);
        szakasz = 8;
        a.sorok = sorLekerdezes(conn, ceg, szuro);
        szakasz = 10;
        a.afaOsszesito = afaLekerdezes(conn, ceg, szuro);
        szakasz = 14;
        // The sub-reports and the main report take their data from the three sets above.
        szakasz = 27;
        // True when the request carries no number of a cancelled invoice. Parameters are looked up
        // by position, so the order in which they are added does not matter.
        a.parameterek << JelentesParameter{2, QVariant(keres.sztornozottSzamlaszam.isEmpty())};
        szakasz = 28;
        a.parameterek << JelentesParameter{1, QVariant(false)} << JelentesParameter{3, QVariant(false)};
        szakasz = 34;
        a.parameterek << JelentesParameter{5, QVariant(OsszegBetuvelIr(brutto))}
                      << JelentesParameter{7, QVariant(keres.masolat)};
        return a;
    } catch (const db::DbError& e) {
        // Both known error types leave as one type with a text code, so the caller needs a single
        // case for them; other exceptions pass through unchanged.
        throw SzamlaNyomtatasHiba(e.nativeCode(), e.description(), szakasz);
    } catch (const legacy::RuntimeError& e) {
        throw SzamlaNyomtatasHiba(QString::number(e.number()), e.description(), szakasz);
    }
}

// Returns nothing when the preparation throws, because `adatok` is assigned after it has
// succeeded. The handover must hold a connection, and its invoice must be -1 for the list to be
// used.
std::optional<SzamlaNyomtatasAdatok> SzamlaNyomtatasElokeszit(const InvoiceHandover& atadas) {
    SzamlaNyomtatasKeres keres;
    keres.szamla = atadas.invoice;
    keres.szamlaLista = atadas.invoiceList;
    keres.masolat = atadas.copy;
    keres.sztornozottSzamlaszam = atadas.creditedNumber;
    std::optional<SzamlaNyomtatasAdatok> adatok;
    // A failed preparation shows its code and description, then the stage it reached.
    guardAction([&] { adatok = szamlaNyomtatasAdatok(*atadas.conn, keres); },
                [](std::exception_ptr failure) -> QList<FailureMessage> {
                    // Gives two messages in order, "code : description" and then the stage number
                    // alone.
                    if (const auto e = failureAs<SzamlaNyomtatasHiba>(failure))
                        return {{e->nativeCode() + QStringLiteral(" : ") + e->description()},
                                {QString::number(e->szakasz())}};
                    // Reached by exceptions that szamlaNyomtatasAdatok does not convert; they
                    // carry no stage, so one critical message describes them.
                    return {{failureText(unexpectedFailureWork(), describeFailure(failure)), Icon::Critical}};
                });
    return adatok;
}

}  // namespace kelvora::invoicing
