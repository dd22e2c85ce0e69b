/*
 * Holds the fixed starting rows of the code table szotar and brings them into a database.
 * writeStartingCodes inserts the rows that are absent, and mendStartingPaymentModes corrects the
 * value of payment modes that are already there. Both walk the one list from startingCodes, so a
 * change to a row there affects new databases and the match on existing ones alike.
 */
#include "common/invoicing/startingcodes.h"

#include "common/invoicing/codetables.h"
#include "db/connection.h"
#include "db/rowversion.h"

namespace kelvora::invoicing {

const QVector<StartingCode>& startingCodes() {
    // The list is built once, at the first call, and every later call returns a reference to the
    // same rows.
    static const QVector<StartingCode> rows = [] {
        // Title rows all share one type, and their detailing number is stored in ertek, the field
        // that holds the percentage in a VAT row.
        const auto t = [](int azon, const char* kod, const char* nev, int reszletezes) {
            return StartingCode{azon,
                                TipusBankiJogcim,
                                QString::fromUtf8(kod),
                                QString::fromUtf8(nev),
                                double(reszletezes),
                                QString()};
        };
        // Rows without a meaningful value, such as units and the language, take the default 0.
        const auto c = [](int azon, SzotarTipus tkod, const char* kod, const char* nev, double ertek = 0) {
            return StartingCode{azon, tkod, QString::fromUtf8(kod), QString::fromUtf8(nev), ertek, QString()};
        };
        return QVector<StartingCode>{
            c(101, TipusAfaKulcs, "27", "27%", 27),
            c(102, TipusAfaKulcs, "18", "18%", 18),
            c(103, TipusAfaKulcs, "5", "5%", 5),
            c(104, TipusAfaKulcs, "AM", "Áfamentes", 0),
            c(105, TipusMertekegyseg, "db", "db"),
            c(106, TipusMertekegyseg, "hó", "hó"),
            c(107, TipusMertekegyseg, "óra", "óra"),
            // a payment mode whose value is 0 needs the brokerage's bank account on the invoice
            c(108, TipusFizetesiMod, "ÁT", "Átutalás", 0),
            c(109, TipusFizetesiMod, "KP", "Készpénz", 1),
            c(110, TipusFizetesiMod, "CS", "Postai csekk", 1),
            c(111, TipusPenznem, "HUF", "Forint", 0),
            c(112, TipusPenznem, "EUR", "Euró", 2),
            c(113, TipusNyelv, "HU", "Magyar"),
            // the titles the program compares by key (these keys only); their detailing type steers
            // the older window
            t(24, "DTU", "Díjtovábbutalás", 1),
            t(26, "EDU", "Első díj átutalással", 0),
            t(29, "DBE", "Díjbefizetés ügyféltől", 0),
            t(32, "DVU", "Díj visszautalása ügyfélnek", 4),
            t(37, "EDP", "Első díj postai csekken", 0),
            t(38, "VÉU", "Visszaérkezett utalás", 3),
            t(42, "FDB", "Folytatólagos díj befizetés", 0),
            t(43, "DEB", "Díjelőleg befizetés", 0),
            t(45, "TUV", "Téves utalás visszaküldése", 2),
            t(47, "PDB", "Pótdíj befizetés", 0),
            t(48, "EGB", "Egyéb díjbefizetés", 0),
            t(52, "ÜDU", "Ügyintézési díj utalása", 6),
        };
    }();
    return rows;
}

void mendStartingPaymentModes(db::Connection& conn) {
    for (const StartingCode& r : startingCodes()) {
        // A starting value of 0 leaves nothing to correct, so "ÁT" is skipped while "KP" and "CS"
        // go on to the update.
        if (r.tkod != TipusFizetesiMod || r.ertek == 0) continue;
        // The row must still match in key, type, code and name and have an empty or zero value, so
        // one that was renamed or given another value stays as it is. After the update the value
        // is 1, and a second run finds nothing to change. Rows that are absent are not added here.
        conn.execute(
            QStringLiteral("UPDATE szotar SET ERTEK = ?, %1 WHERE AZON = ? AND TKOD = ? AND KOD = ? AND "
                           "NEV = ? AND COALESCE(ERTEK, 0) = 0")
                .arg(db::rowVersionBump()),
            {r.ertek, r.azon, QString::number(r.tkod), r.kod, r.nev});
    }
}

void writeStartingCodes(db::Connection& conn) {
    for (const StartingCode& r : startingCodes()) {
        // Only the key is looked up: a row that already has it is kept whatever its other columns
        // hold, and running this again inserts no duplicates.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM szotar WHERE AZON = ?"), {r.azon}).toInt() > 0)
            continue;
        conn.execute(
            QStringLiteral(
                "INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, SZOVEG) VALUES (?, ?, ?, ?, ?, ?)"),
            {r.azon, QString::number(r.tkod), r.kod, r.nev, r.ertek, r.szoveg});
    }
}

}  // namespace kelvora::invoicing
