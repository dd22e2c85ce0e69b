#include "payments/bank/bankviews.h"

#include "db/schema.h"

namespace kelvora::payments {

void registerBankViews() {
    using db::Schema;

    // Per payer identifier of the working payer list: received (pos), forwarded (neg), balance.
    Schema::addView(
        QStringLiteral("banki_egyenleg"),
        QStringLiteral("SELECT oszlop2, SUM(dijeloleg) AS pos, SUM(elutaltosszeg) AS neg, "
                       "COALESCE(SUM(dijeloleg), 0) - COALESCE(SUM(elutaltosszeg), 0) AS egyenleg "
                       "FROM D_BefizetokOsszevontLista GROUP BY oszlop2"));

    // Per cheque of the payment rows: received, forwarded, the first payment's date.
    Schema::addView(
        QStringLiteral("D_csekk_egyenlegek"),
        QStringLiteral(
            "SELECT C.csekkazon AS csekkazon, COALESCE(B.befiz, 0) AS befiz, COALESCE(T.elutalt, 0) "
            "AS elutalt, B.ElsoBefizetes AS ElsoBefizetes FROM (SELECT CsekkAzon AS csekkazon FROM "
            "d_befizetesek WHERE CsekkAzon IS NOT NULL UNION SELECT CsekkAzon FROM D_tovabbutalasok "
            "WHERE CsekkAzon IS NOT NULL) C LEFT JOIN (SELECT CsekkAzon, SUM(Befizetett) AS befiz, "
            "MIN(BefizetesDatum) AS ElsoBefizetes FROM d_befizetesek GROUP BY CsekkAzon) B ON "
            "B.CsekkAzon = C.csekkazon LEFT JOIN (SELECT CsekkAzon, SUM(elutaltosszeg) AS elutalt "
            "FROM D_tovabbutalasok GROUP BY CsekkAzon) T ON T.CsekkAzon = C.csekkazon"));

    // The forwarding items of the payer list's invoice (2) and cheque (3) payments: the premium
    // received less the handling fee is forwarded, the handling fee is the commission kept.
    Schema::addView(
        QStringLiteral("d_dijutalas"),
        QStringLiteral(
            "SELECT L.ID AS id, L.biztosito AS biztneve, L.biztosito AS biztosito, L.ktvszam AS "
            "ktvszam, COALESCE(L.szerzodoneve, U.UGNEV) AS ugnev, CAST(NULL AS DATE) AS de_kezd, "
            "CAST(NULL AS DATE) AS de_veg, L.modozat AS modneve, COALESCE(L.dijeloleg, 0) - "
            "COALESCE(L.UgyintezesiDij, 0) AS tovabbutalas, COALESCE(L.UgyintezesiDij, 0) AS "
            "jutalekosszeg, COALESCE(L.dijeloleg, 0) AS osszeg, L.tovabbutal AS tovabbutal FROM "
            "D_BefizetokOsszevontLista L LEFT JOIN Ugyfel U ON U.UGKOD = L.ugyfelid WHERE L.Tipus > 1"));

    // The general-ledger export's rows: the written fields first, named as the accounting program
    // names them (the export writes each value in its Hungarian text form), then the columns the
    // export selects by. Bank items: four selection columns at the end.
    Schema::addView(
        QStringLiteral("D_BriselKonyvelesiFajl"),
        QStringLiteral(
            "SELECT K.kivonat || '/' || CAST(T.Sorszam AS VARCHAR(20)) AS bizonylat, T.Erteknap AS "
            "kelte, J.TartozikSzamla AS tartozik, J.KovetelSzamla AS kovetel, ABS(T.Osszeg) AS osszeg, "
            "J.NEV AS szoveg, T.ID AS id, K.bankszla_id AS Bankszla_id, T.Erteknap AS datum, "
            "T.FOKKONYV_AZON AS FOKKONYV_AZON FROM D_BankSzamlaDijszedeshez T JOIN D_Bank_Kivonat K ON "
            "K.ID = T.Szamlaszam LEFT JOIN szotar J ON J.AZON = T.Jogcim AND J.TKOD = '8'"));
    // Invoices and their counter entries: three selection columns at the end, the same count.
    Schema::addView(
        QStringLiteral("D_BriselKonyvelesiFajl_szamlak"),
        QStringLiteral("SELECT S.SZLASZAM AS bizonylat, S.SZKELT AS kelte, S.BERT AS osszeg, S.PNEV AS "
                       "partner, S.BANKSZLA AS bankszla_id, S.SZKELT AS datum, S.FOKKONYV_AZON AS "
                       "FOKKONYV_AZON FROM SZLA S WHERE S.GEP = '1'"));
    Schema::addView(
        QStringLiteral("D_BriselKonyvelesiFajl_szamlak_ellentetel"),
        QStringLiteral("SELECT S.SZLASZAM AS bizonylat, S.SZKELT AS kelte, S.NERT AS osszeg, '' AS s35, "
                       "S.BANKSZLA AS bankszla_id, S.SZKELT AS datum, S.FOKKONYV_AZON AS "
                       "FOKKONYV_AZON FROM SZLA S WHERE S.GEP = '1'"));
}

}  // namespace kelvora::payments
