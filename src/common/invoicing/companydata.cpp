/*
 * Reads and saves the company row in CEG and the bank accounts in bankszla, and puts fixed
 * sentences into a note text or takes them out. The lists carry each row's version, which the
 * saves need back to notice a change made elsewhere. Both saves lock the table before they insert,
 * because whether a row exists, or which key is free, must not change in between. cegMent does not
 * call cegEllenoriz, so the required fields are to be checked before it.
 */
#include "common/invoicing/companydata.h"

#include "common/invoicing/codetables.h"
#include "common/rules/storedchoice.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::invoicing {

std::optional<CegHiba> cegEllenoriz(const CegAdat& a) {
    // The entries refer to the strings of `a` and copy nothing, so the table is good only within
    // this call. Control names and messages hold accented letters, hence fromUtf8 below. A field
    // of blanks counts as empty.
    const struct {
        const QString& ertek;
        const char* mezo;
        const char* uzenet;
    } kotelezok[] = {
        {a.nev, "TxtNév", "Név nincs megadva!"},           {a.irsz, "TxtIrsz", "Irányítószám nincs megadva!"},
        {a.varos, "TxtVaros", "Település nincs megadva!"}, {a.cim, "TxtCim", "Cím nincs megadva!"},
        {a.adoszam, "TxtAdosz", "Adószám nincs megadva!"},
    };
    for (const auto& k : kotelezok)
        if (k.ertek.trimmed().isEmpty())
            return CegHiba{QString::fromUtf8(k.mezo), QString::fromUtf8(k.uzenet)};
    return std::nullopt;
}

// At most nine digits are taken, so the result always fits 32 bits: "1234567890" gives 123456789.
// "12 db" gives 12, and "-5" gives 0 because the sign is not a digit.
qint32 egeszSzam(const QString& szoveg) {
    const QString t = szoveg.trimmed();
    int i = 0;
    while (i < t.size() && t[i].isDigit() && i < 9) ++i;
    return i == 0 ? 0 : t.left(i).toInt();
}

db::ResultSet cegAdatok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT NEV, IRSZ, VAROS, CIM, ADOSZAM, EUADOSZAM, CEGJ, FAFA, FME, LEPORELLO, "
                       "KEZDO, SZLPLD, PNZ, VALUTA, DEF_FIZHAT, DEF_BANKSZLA, DEF_NYELV, "
                       "SzamlaMegjegyzes, ") +
        db::rowVersionSelected() + QStringLiteral(" FROM CEG"));
}

void cegMent(db::Connection& conn, const db::Versioned<CegAdat>& adat) {
    const CegAdat& a = adat.record;
    db::Transaction tx(conn);
    // The lock comes before the row is looked for. Without it two workstations could both find the
    // table empty and insert a company row each.
    conn.lockTable(QStringLiteral("CEG"));
    // the drop-downs' keys over the row as it is (common/rules/storedchoice.h); a new row as chosen
    const db::ResultSet most =
        conn.query(QStringLiteral("SELECT FAFA, FME, VALUTA, DEF_BANKSZLA, DEF_NYELV FROM CEG"));
    // The column number is the position in the SELECT above: FAFA 0, FME 1, VALUTA 2, DEF_BANKSZLA
    // 3, DEF_NYELV 4. A change of that list must be followed in the calls below.
    const auto kulcs = [&most](qint32 valasztott, int oszlop) {
        return most.recordCount() ? storedChoice(valasztott, most.at(0, oszlop)) : QVariant(valasztott);
    };
    // These 18 values serve both the INSERT and the UPDATE, so their order has to match the column
    // lists of both statements.
    const QVariantList ertekek{a.nev,
                               a.irsz,
                               a.varos,
                               a.cim,
                               a.adoszam,
                               a.euAdoszam,
                               a.cegj,
                               kulcs(a.fafa, 0),
                               kulcs(a.fme, 1),
                               a.leporello ? 1 : 0,
                               egeszSzam(a.kezdo),
                               egeszSzam(a.szlpld),
                               a.pnz,
                               kulcs(a.valuta, 2),
                               egeszSzam(a.defFizhat),
                               kulcs(a.defBankszla, 3),
                               kulcs(a.defNyelv, 4),
                               a.szamlaMegjegyzes};
    if (most.recordCount() == 0) {
        conn.execute(
            QStringLiteral("INSERT INTO CEG (NEV, IRSZ, VAROS, CIM, ADOSZAM, EUADOSZAM, CEGJ, FAFA, FME, "
                           "LEPORELLO, KEZDO, SZLPLD, PNZ, VALUTA, DEF_FIZHAT, DEF_BANKSZLA, DEF_NYELV, "
                           "SzamlaMegjegyzes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            ertekek);
    } else {
        // The key lists are empty because the table is treated as holding a single row, which
        // needs no key to be found.
        db::updateOverVersion(
            conn, {QStringLiteral("CEG"), {}, {}, QStringLiteral("„%1” cég").arg(a.nev.trimmed())},
            QStringLiteral("NEV = ?, IRSZ = ?, VAROS = ?, CIM = ?, ADOSZAM = ?, "
                           "EUADOSZAM = ?, CEGJ = ?, FAFA = ?, FME = ?, LEPORELLO = ?, KEZDO = ?, "
                           "SZLPLD = ?, PNZ = ?, VALUTA = ?, DEF_FIZHAT = ?, DEF_BANKSZLA = ?, "
                           "DEF_NYELV = ?, SzamlaMegjegyzes = ?"),
            ertekek, adat.version, a.alap);
    }
    tx.commit();
}

db::ResultSet bankLista(db::Connection& conn) {
    return szotarTetelLista(conn, TipusBank);
}

db::ResultSet bankszamlaLista(db::Connection& conn, qint32 bank) {
    return conn.query(QStringLiteral("SELECT AZON, BANK, BSZLASZ, HITEL, ") + db::rowVersionSelected() +
                          QStringLiteral(" FROM bankszla WHERE BANK = ? ORDER BY BSZLASZ, AZON"),
                      {bank});
}

// The inner join leaves out an account whose bank has no szotar entry. The order follows the
// bank's key, not its name.
db::ResultSet bankszamlaValasztek(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT bankszla.AZON AS azon, szotar.NEV || ' - ' || bankszla.BSZLASZ AS szoveg "
                       "FROM bankszla INNER JOIN szotar ON bankszla.BANK = szotar.AZON "
                       "ORDER BY bankszla.BANK, bankszla.BSZLASZ"));
}

qint32 bankszamlaMent(db::Connection& conn, qint32 azon, qint32 bank, const QString& szamlaszam,
                      const QString& hitel, qint64 rowVersion, const db::LoadedValues& alap) {
    // A comma or a point may separate the decimals, so "1500,5" gives 1500.5. A text that is not a
    // number as a whole, such as "1 500", gives 0.
    const double hitelkeret =
        hitel.trimmed().isEmpty()
            ? 0.0
            : QString(hitel).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble();
    db::Transaction tx(conn);
    if (azon == 0) {
        // The lock must precede the reading of the highest key, or two workstations could take the
        // same one. With 41 as the highest the new account gets 42, and in an empty table 1.
        conn.lockTable(QStringLiteral("bankszla"));
        azon = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM bankszla")).toInt();
        conn.execute(QStringLiteral("INSERT INTO bankszla (AZON, BANK, BSZLASZ, HITEL) VALUES (?, ?, ?, ?)"),
                     {azon, bank, szamlaszam, hitelkeret});
    } else {
        // BANK is not among the columns written, so an existing account stays with its bank
        // whatever `bank` says.
        db::updateOverVersion(conn,
                              {QStringLiteral("bankszla"),
                               {QStringLiteral("AZON")},
                               {azon},
                               QStringLiteral("„%1” bankszámla").arg(szamlaszam.trimmed())},
                              QStringLiteral("BSZLASZ = ?, HITEL = ?"), {szamlaszam, hitelkeret}, rowVersion,
                              alap);
    }
    tx.commit();
    return azon;
}

// megjegyzesJelol finds these sentences by their exact wording, so after a change here it would no
// longer recognise the ones already stored in notes.
QString megjegyzesMondat(MegjegyzesMondat melyik) {
    switch (melyik) {
        case MegjegyzesMondat::AfaTovabb:
            return QStringLiteral("ÁFA fizetésre a megrendelő kötelezett!");
        case MegjegyzesMondat::Tovabbertekesit:
            return QStringLiteral("A számla továbbszámlázott szolgáltatást tartalmaz.");
        case MegjegyzesMondat::Penzforgalmi:
            return QStringLiteral("A számla a 2012. évi CXLVII. törvény szerint pénzforgalmi elszámolású.");
    }
    return {};
}

QString megjegyzesJelol(const QString& megjegyzes, MegjegyzesMondat melyik, bool bejelolve,
                        NoteSentenceHeld held) {
    const QString sor = megjegyzesMondat(melyik) + QStringLiteral("\r\n");
    if (bejelolve) {
        // The search is for the sentence without its line end, so one that stands last in the note
        // is found too.
        if (held == NoteSentenceHeld::Keep &&
            megjegyzes.contains(megjegyzesMondat(melyik), Qt::CaseSensitive))
            return megjegyzes;
        return sor + megjegyzes;
    }
    // Only a sentence directly followed by CR LF is taken out; one that ends the text without a
    // line end stays. The rest of the note is not touched.
    QString out = megjegyzes;
    out.remove(sor);
    return out;
}

}  // namespace kelvora::invoicing
