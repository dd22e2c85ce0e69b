/*
 * Works out net, VAT and gross amounts of invoice lines and stores them in SZLASOR. A single line
 * goes through one of the szamlaTetelMent functions to tetelIras, either with the rates read on
 * the spot or with those tetelOlvasas fetched earlier; many new lines go through
 * saveNewInvoiceLines, which keeps rates, lock and next key in InvoiceLineRates from call to call.
 * All of them calculate with szamlaTetelOsszegek, and the rates are read and checked before
 * anything is written. New keys continue from the highest AZON, so the table is locked before that
 * is read.
 */
#include "common/invoicing/invoicelines.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowbatch.h"
#include "db/transaction.h"

#include <QStringList>
#include <optional>

namespace kelvora::invoicing {

namespace {
// The code-table kind of the VAT rates.
const QString kAfaTipus = QStringLiteral("1");

// Keeps other writers of `table` out until the transaction ends, so that the highest key read by
// the next statement stays the highest. SQLite needs nothing: its INSERT holds the database write
// lock while it reads the highest key.
void ujKulcsZarolas(db::Connection& conn, const QString& table) {
    conn.lockTable(table);
}

// A missing rate is an error and not 0, since 0 would quietly store the line without VAT. An
// unknown key and a key without a rate get different messages.
double afaKulcs(db::Connection& conn, qint32 afa) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT ERTEK FROM szotar WHERE AZON = ? AND TKOD = ?"), {afa, kAfaTipus});
    if (rs.recordCount() == 0) throw db::DbError(QStringLiteral("Ismeretlen ÁFA kulcs: %1").arg(afa));
    const QVariant ertek = rs.at(0, 0);
    if (!ertek.isValid() || ertek.isNull() || ertek.toString().trimmed().isEmpty())
        throw db::DbError(QStringLiteral("Az ÁFA kulcs mértéke nincs megadva: %1").arg(afa));
    return legacy::toDouble(ertek);
}

// The rounding position of the currency and the rate of the VAT key of one line, read in one
// statement: the currency's ERTEK, and how many rows of kind 1 the VAT key has with the ERTEK of
// one of them; with an invoice's key, its number too. The same answers and errors as
// valutaKerekitesiPozicio and afaKulcs one after the other, the errors kept for check().
TetelOlvasas olvas(db::Connection& conn, qint32 valuta, qint32 afa, std::optional<qint32> szamla) {
    // The count is needed because the ERTEK subquery gives NULL both for an unknown VAT key and
    // for one without a rate; only the count tells them apart. The invoice number is appended
    // last, so the first three columns keep their positions with or without it.
    QString sql = QStringLiteral(
        "SELECT (SELECT ERTEK FROM szotar WHERE AZON = ? LIMIT 1), (SELECT COUNT(*) FROM szotar WHERE AZON = "
        "? AND TKOD = ?), (SELECT ERTEK FROM szotar WHERE AZON = ? AND TKOD = ? LIMIT 1)");
    QVariantList ertekek{valuta, afa, kAfaTipus, afa, kAfaTipus};
    if (szamla) {
        sql += QStringLiteral(", (SELECT SZLASZAM FROM SZLA WHERE AZON = ?)");
        ertekek << *szamla;
    }
    // A SELECT of subqueries without a FROM gives exactly one row, so row 0 can be read without a
    // look at the count.
    const db::ResultSet rs = conn.query(sql, ertekek);
    const auto ures = [](const QVariant& v) {
        return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
    };
    TetelOlvasas o;
    const QVariant kerekites = rs.at(0, 0);
    // The sign is turned: an ERTEK of 2 gives position -2, and a blank one gives 0.
    o.pozicio = ures(kerekites) ? qint16(0) : legacy::toInt16(-legacy::toDouble(kerekites));
    const QVariant ertek = rs.at(0, 2);
    if (rs.at(0, 1).toInt() == 0)
        o.hiba = QStringLiteral("Ismeretlen ÁFA kulcs: %1").arg(afa);
    else if (ures(ertek))
        o.hiba = QStringLiteral("Az ÁFA kulcs mértéke nincs megadva: %1").arg(afa);
    else
        o.afaKulcs = legacy::toDouble(ertek);
    // An invoice that doesn't exist and one without a number both give an empty text.
    if (szamla) o.szamlaszam = rs.at(0, 3).isNull() ? QString() : rs.at(0, 3).toString();
    return o;
}

std::pair<qint16, double> tetelKulcsok(db::Connection& conn, qint32 valuta, qint32 afa) {
    const TetelOlvasas o = olvas(conn, valuta, afa, std::nullopt);
    o.check();
    return {o.pozicio, o.afaKulcs};
}

// A blank contract is stored as NULL and not as key 0.
QVariant kulcsVagyNull(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return {};
    return legacy::toInt32(v);
}
}  // namespace

double ErtekKerekit(qint16 pozicio, double ertek) {
    return legacy::roundAtPosition(pozicio, ertek);
}

// Each step starts from the rounded result of the one before. With whole-number rounding, a price
// of 10 with multiplier 1 and divisor 3 becomes 3, and a quantity of 3 then gives a net of 9, not
// 10. The gross is a plain sum, so it agrees with the stored net and VAT. `oszto` must not be 0.
SzamlaTetelOsszegek szamlaTetelOsszegek(qint16 pozicio, double ar, double szorzo, double oszto, double menny,
                                        double afaKulcs) {
    SzamlaTetelOsszegek o;
    o.AR = ErtekKerekit(pozicio, szorzo * ar / oszto);
    o.NERT = ErtekKerekit(pozicio, o.AR * menny);
    o.AERT = ErtekKerekit(pozicio, (afaKulcs / 100) * o.NERT);
    o.BERT = o.NERT + o.AERT;
    return o;
}

// Unlike the VAT rate, a currency that is unknown or has no ERTEK is no error: its position is 0.
qint16 valutaKerekitesiPozicio(db::Connection& conn, qint32 valuta) {
    const db::ResultSet rs = conn.query(QStringLiteral("SELECT ERTEK FROM szotar WHERE AZON = ?"), {valuta});
    if (rs.recordCount() == 0) return 0;
    const QVariant ertek = rs.at(0, 0);
    if (!ertek.isValid() || ertek.isNull() || ertek.toString().trimmed().isEmpty()) return 0;
    return legacy::toInt16(-legacy::toDouble(ertek));
}

namespace {
// Stores the line with its amounts worked out at `pozicio` and `kulcs`; with `alapArfolyam`, its
// home-currency values at that rate too.
qint32 tetelIras(db::Connection& conn, qint16 p, double kulcs, qint32 szamla, const SzamlaTetelRekord& tetel,
                 bool ujTetel, double szorzo, double oszto, const QVariant& szerzodes,
                 std::optional<double> alapArfolyam) {
    const SzamlaTetelOsszegek o = szamlaTetelOsszegek(p, tetel.AR, szorzo, oszto, tetel.MENNY, kulcs);
    QVariantList alap;
    // With no rate this list stays empty. The extra column names, their placeholders and these
    // values depend on the same condition and must stay in step, or the statement and its values
    // no longer match.
    if (alapArfolyam) alap << alapErtek(o.NERT, *alapArfolyam) << alapErtek(o.AERT, *alapArfolyam);
    const QString alapOszlopok = alapArfolyam ? QStringLiteral(", ALAPNERT, ALAPAERT") : QString();

    // A change leaves the line's invoice, its number within it, the contract and the commission
    // row as stored; `szamla` and `szerzodes` are not used on this path.
    if (!ujTetel) {
        conn.execute(
            QStringLiteral(
                "UPDATE SZLASOR SET MEGN = ?, ME = ?, MENNY = ?, AR = ?, AFA = ?, SZS_DIJELOLEG = ?, "
                "AERT = ?, NERT = ?, BERT = ?, VTSZ = ?, CIKKSZ = ?%1 WHERE AZON = ?")
                .arg(alapArfolyam ? QStringLiteral(", ALAPNERT = ?, ALAPAERT = ?") : QString()),
            QVariantList{tetel.MEGN, tetel.ME, tetel.MENNY, o.AR, tetel.AFA, tetel.SZS_DIJELOLEG, o.AERT,
                         o.NERT, o.BERT, tetel.VTSZ, tetel.CIKKSZ}
                << alap << tetel.AZON);
        return tetel.AZON;
    }

    db::Transaction tx(conn);
    ujKulcsZarolas(conn, QStringLiteral("SZLASOR"));
    // The key in `tetel` is ignored for a new line: the statement takes the next one itself, and
    // RETURNING hands it back.
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "INSERT INTO SZLASOR (AZON, SZLA, TETELSZAM, MEGN, ME, MENNY, SZERZ_SZLA, AR, AFA, AERT, NERT, "
            "BERT, VTSZ, CIKKSZ, SZS_DIJELOLEG, SZERZID, ugyint_tetel%1) "
            "VALUES ((SELECT COALESCE(MAX(AZON), 0) + 1 FROM SZLASOR), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?%2) RETURNING AZON")
            .arg(alapOszlopok, alapArfolyam ? QStringLiteral(", ?, ?") : QString()),
        QVariantList{szamla, tetel.TETELSZAM, tetel.MEGN, tetel.ME, tetel.MENNY, tetel.SZERZ_SZLA, o.AR,
                     tetel.AFA, o.AERT, o.NERT, o.BERT, tetel.VTSZ, tetel.CIKKSZ, tetel.SZS_DIJELOLEG,
                     kulcsVagyNull(szerzodes), tetel.ugyint_tetel}
            << alap);
    if (rs.recordCount() == 0)
        throw db::DbError(QStringLiteral("A számlatétel kulcsa nem olvasható vissza."));
    const qint32 azon = rs.at(0, 0).toInt();
    tx.commit();
    return azon;
}
}  // namespace

qint32 szamlaTetelMent(db::Connection& conn, quint8 tetelTipus, qint32 valuta, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel, double szorzo, double oszto,
                       const QVariant& szerzodes) {
    // Other line types store nothing. The 0 returned can't be mistaken for a new key, as the first
    // key given in an empty table is 1.
    if (tetelTipus != 0 && tetelTipus != 3) return 0;
    // Everything is worked out before anything is written.
    const auto [p, kulcs] = tetelKulcsok(conn, valuta, tetel.AFA);
    return tetelIras(conn, p, kulcs, szamla, tetel, ujTetel, szorzo, oszto, szerzodes, std::nullopt);
}

void TetelOlvasas::check() const {
    if (!hiba.isEmpty()) throw db::DbError(hiba);
}

// Reading and storing are separate here: a bad VAT key raises nothing yet, it only fills `hiba`,
// and the save that takes this result throws it before writing.
TetelOlvasas tetelOlvasas(db::Connection& conn, qint32 valuta, qint32 afa, qint32 szamla) {
    return olvas(conn, valuta, afa, szamla);
}

qint32 szamlaTetelMent(db::Connection& conn, const TetelOlvasas& olvasott, double alapArfolyam, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel) {
    olvasott.check();
    // A multiplier and divisor of 1 leave the price as given apart from rounding, and the empty
    // contract stores NULL in a new line.
    return tetelIras(conn, olvasott.pozicio, olvasott.afaKulcs, szamla, tetel, ujTetel, 1, 1, QVariant(),
                     alapArfolyam);
}

// Home-currency values are rounded at position 0 whatever the invoice's currency uses: 12.5 at a
// rate of 400 gives 5000.
double alapErtek(double osszeg, double arfolyam) {
    return ErtekKerekit(0, osszeg * arfolyam);
}

// Defined where db/rowbatch.h is included, so that the batch held in `rows` is destroyed with its
// full type known.
InvoiceLineRates::InvoiceLineRates() = default;
InvoiceLineRates::~InvoiceLineRates() = default;

QList<qint32> saveNewInvoiceLines(db::Connection& conn, qint32 valuta, qint32 szamla,
                                  const QList<NewInvoiceLine>& lines, double szorzo, double oszto,
                                  InvoiceLineRates& rates) {
    QList<qint32> keys;
    if (lines.isEmpty()) return keys;
    if (!rates.rounding.contains(valuta))
        rates.rounding.insert(valuta, valutaKerekitesiPozicio(conn, valuta));
    const qint16 p = rates.rounding.value(valuta);
    QList<SzamlaTetelOsszegek> amounts;
    amounts.reserve(lines.size());
    // All amounts are ready before the transaction begins, so an unknown VAT key throws before a
    // lock is taken or a line is written. Each VAT key is read once and then served from `rates`.
    for (const NewInvoiceLine& l : lines) {
        if (!rates.vat.contains(l.tetel.AFA)) rates.vat.insert(l.tetel.AFA, afaKulcs(conn, l.tetel.AFA));
        amounts << szamlaTetelOsszegek(p, l.tetel.AR, szorzo, oszto, l.tetel.MENNY,
                                       rates.vat.value(l.tetel.AFA));
    }

    db::Transaction tx(conn);
    // The lock ends with the transaction but is taken only once per `rates`, so calls that share
    // one must run within one outer transaction.
    if (!rates.locked) {
        ujKulcsZarolas(conn, QStringLiteral("SZLASOR"));
        rates.locked = true;
    }
    // under the lock no other writer adds lines, so the keys go on from the last ones written
    const qint32 first =
        rates.nextKey > 0
            ? rates.nextKey
            : conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) FROM SZLASOR")).toInt() + 1;
    // The columns are fixed when the batch is made, so `held` must not change between calls that
    // share `rates`; rows would otherwise have two values too many or too few.
    if (!rates.rows)
        rates.rows = std::make_unique<db::RowBatch>(
            conn, QStringLiteral("SZLASOR"),
            QStringList{QStringLiteral("AZON"), QStringLiteral("SZLA"), QStringLiteral("TETELSZAM"),
                        QStringLiteral("MEGN"), QStringLiteral("ME"), QStringLiteral("MENNY"),
                        QStringLiteral("SZERZ_SZLA"), QStringLiteral("AR"), QStringLiteral("AFA"),
                        QStringLiteral("AERT"), QStringLiteral("NERT"), QStringLiteral("BERT"),
                        QStringLiteral("VTSZ"), QStringLiteral("CIKKSZ"), QStringLiteral("SZS_DIJELOLEG"),
                        QStringLiteral("SZERZID"), QStringLiteral("ugyint_tetel")} +
                (rates.held ? QStringList{QStringLiteral("ALAPNERT"), QStringLiteral("ALAPAERT")}
                            : QStringList()));
    for (int i = 0; i < lines.size(); ++i) {
        const SzamlaTetelRekord& t = lines[i].tetel;
        const SzamlaTetelOsszegek& o = amounts[i];
        // The values stand in the order of the batch's column list above. With a first key of 101,
        // three lines get 101, 102 and 103, and the next call starts at 104.
        QVariantList row{first + i,     szamla,   t.TETELSZAM,     t.MEGN,
                         t.ME,          t.MENNY,  t.SZERZ_SZLA,    o.AR,
                         t.AFA,         o.AERT,   o.NERT,          o.BERT,
                         t.VTSZ,        t.CIKKSZ, t.SZS_DIJELOLEG, kulcsVagyNull(lines[i].szerzodes),
                         t.ugyint_tetel};
        // The home-currency columns get the line's own net and VAT; no exchange rate is applied.
        if (rates.held) row << o.NERT << o.AERT;
        rates.rows->add(row);
    }
    // Held rows are left in the batch for the holder of `rates` to flush, so the keys returned may
    // belong to lines that are not in the table yet.
    if (!rates.held) rates.rows->flush();
    tx.commit();
    rates.nextKey = first + qint32(lines.size());
    for (int i = 0; i < lines.size(); ++i) keys << first + i;
    return keys;
}

// The connection is used without a check, so `atadas` must have it set, as munkamenetbol does; a
// default InvoiceHandover holds a null pointer.
qint32 SzamlaTetelMent(const InvoiceHandover& atadas, quint8 tetelTipus, qint32 valuta, qint32 szamla,
                       const SzamlaTetelRekord& tetel, bool ujTetel, double szorzo, double oszto,
                       const QVariant& szerzodes) {
    return szamlaTetelMent(*atadas.conn, tetelTipus, valuta, szamla, tetel, ujTetel, szorzo, oszto,
                           szerzodes);
}

}  // namespace kelvora::invoicing
