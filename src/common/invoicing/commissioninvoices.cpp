/*
 * Takes the texts of the invoices tab to rows of d_szerz_szlak and back. One list of checks,
 * szamlaHiba, feeds both the message and the name of the box at fault; szamlaMentes does not run
 * it, so the checks belong before the save. The column kszlaid ties the functions together:
 * szamlaMentes writes it, with 0 for an ordinary row, and stornozhato, szamlaTorles and
 * szamlaSorok read it to tell who cancels whom. Saving and deleting each run in a transaction of
 * their own, and leaving before the commit stores nothing.
 */
#include "common/invoicing/commissioninvoices.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::invoicing {

namespace {

// A blank text and one that parseDate can't read both become a null of type QDate, so the column
// gets NULL and no error is raised.
QVariant datum(const QString& szoveg) {
    if (szoveg.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDate));
    const auto d = legacy::parseDate(szoveg);
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

// A negative item data means that nothing is chosen and is stored as NULL; 0 is kept as a key.
QVariant tetel(int itemData) {
    return itemData < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(itemData);
}

}  // namespace

// A RuntimeError from val counts as 0, so the checks treat such a text like an empty box.
double mezoErtek(const QString& szoveg) {
    try {
        return legacy::val(szoveg);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}

QString arfolyamIgazit(const QString& arfolyam) {
    return mezoErtek(arfolyam) == 0 ? QStringLiteral("1") : arfolyam;
}

// With a rate of 1 and 50 percent, an amount of 5 gives 2.5 and so "2", while 7 gives 3.5 and so
// "4". The 'f' format keeps large amounts free of an exponent.
QString jutalekOsszeg(const QString& arfolyam, const QString& osszeg, const QString& jutszaz) {
    const double v = mezoErtek(arfolyam) * mezoErtek(osszeg) * (mezoErtek(jutszaz) / 100.0);
    return QString::number(legacy::roundHalfEven(v), 'f', 0);
}

namespace {
// Message and box travel together, so the two public functions below can't name different checks.
struct InvoiceRefusal {
    QString message;
    QString field;
};
std::optional<InvoiceRefusal> szamlaHiba(const InvoiceFields& m) {
    if (m.szlaszam.trimmed().isEmpty())
        return InvoiceRefusal{QStringLiteral("Számlaszám nincs megadva!"), QStringLiteral("szlaszam")};
    if (m.idoszaktol.isEmpty())
        return InvoiceRefusal{QStringLiteral("Időszak kezdete nincs megadva!"), QStringLiteral("idoszaktol")};
    if (m.idoszakig.isEmpty())
        return InvoiceRefusal{QStringLiteral("Időszak vége nincs megadva!"), QStringLiteral("idoszakig")};
    // The dates are compared as texts, which follows the calendar only while both are written year
    // first with padded months and days, as in 2024.01.31 and 2024.02.01. Equal dates pass, so a
    // period may be a single day.
    if (m.idoszaktol > m.idoszakig)
        return InvoiceRefusal{QStringLiteral("Időszak vége nem lehet korábbi időszak kezdeténél!"),
                              QStringLiteral("idoszakig")};
    // A text without a leading number is refused here as well, since it reads as 0; a negative
    // amount passes.
    if (mezoErtek(m.osszeg) == 0)
        return InvoiceRefusal{QStringLiteral("Számla összege 0!"), QStringLiteral("osszeg")};
    if (m.valuta < 0)
        return InvoiceRefusal{QStringLiteral("Pénznem nincs megadva!"), QStringLiteral("valuta")};
    if (mezoErtek(m.jutszaz) == 0)
        return InvoiceRefusal{QStringLiteral("Jutalék % nem lehet nulla!"), QStringLiteral("jutszaz")};
    return std::nullopt;
}
}  // namespace

std::optional<QString> szamlaEllenorzes(const InvoiceFields& m) {
    if (const auto h = szamlaHiba(m)) return h->message;
    return std::nullopt;
}

QString szamlaHibasMezo(const InvoiceFields& m) {
    const auto h = szamlaHiba(m);
    return h ? h->field : QString();
}

// The sums are subqueries and not joins, so a row with several invoice lines still comes back
// once, and COALESCE turns a missing sum into 0. The left joins keep rows that have no currency or
// that cancel nothing.
db::ResultSet szamlaSorok(db::Connection& conn, const QVariant& szerzodesKulcs) {
    return conn.query(
        QStringLiteral("SELECT d.*, COALESCE((SELECT SUM(bert) FROM SZLASOR WHERE szerz_szla = d.id), 0) - "
                       "COALESCE((SELECT SUM(dsz1.jutosszeg) FROM d_szerz_szlak dsz1 WHERE dsz1.kszlaid = "
                       "d.id), 0) AS kszla, "
                       "sz.KOD AS kod, st.szlaszam AS st FROM d_szerz_szlak d "
                       "LEFT JOIN szotar sz ON sz.AZON = d.valuta AND sz.TKOD = '5' "
                       "LEFT JOIN d_szerz_szlak st ON st.id = d.kszlaid WHERE d.szerzid = ? ORDER BY "
                       "d.idoszaktol, d.id"),
        {szerzodesKulcs.isNull() ? QVariant(-1) : szerzodesKulcs});
}

// Gives one record per invoice line, so an invoice that bills the row on two lines is listed
// twice.
db::ResultSet szamlaSzamlaSorai(db::Connection& conn, const QVariant& sorId) {
    return conn.query(QStringLiteral("SELECT s.SZLASZAM AS szlaszam, s.SZKELT AS szkelt, s.SZTELJ AS sztelj, "
                                     "l.BERT AS bert FROM SZLASOR l INNER JOIN SZLA s ON l.SZLA = s.AZON "
                                     "WHERE l.szerz_szla = ? ORDER BY s.AZON"),
                      {sorId});
}

QString modozatJutalekSzazalek(db::Connection& conn, int modKod) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT MODJUTKPRI FROM Modozat WHERE ModKod = ?"), {modKod});
    if (rs.recordCount() == 0 || rs.at(0, 0).isNull()) return QString();
    // The percentage goes into a box that mezoErtek reads with a decimal point, so a comma is
    // replaced: 12,5 becomes 12.5.
    return legacy::generalText(rs.at(0, 0).toDouble()).replace(QLatin1Char(','), QLatin1Char('.'));
}

db::VersionedRow szamlaSorVerzio(const QVariant& id, const QString& szlaszam) {
    return {QStringLiteral("d_szerz_szlak"),
            {QStringLiteral("id")},
            {id},
            QStringLiteral("„%1” jutalékszámla-tétel").arg(szlaszam.trimmed())};
}

QVariant szamlaMentes(db::Connection& conn, const QVariant& szerzodesKulcs,
                      const db::Versioned<InvoiceFields>& sor, const QVariant& id, qint32 stornozottId) {
    const InvoiceFields& m = sor.record;
    const double s = stornozottId != 0 ? -1 : 1;
    db::Transaction tx(conn);
    // The version is claimed before any other statement, so a row changed elsewhere stops the save
    // while nothing has been written.
    if (!id.isNull()) db::claimRowVersion(conn, szamlaSorVerzio(id, m.szlaszam), sor.version);
    // A storno row first holds the row it cancels (a locking read, which keeps the row's version:
    // nothing of it changes), and only then looks whether it is still there and not cancelled yet:
    // a deletion or another storno of the same row from a second workstation waits for this one and
    // then finds it taken, so a row is never cancelled twice nor deleted under its storno.
    if (stornozottId != 0) {
        const db::ResultSet eredeti = conn.query(
            QStringLiteral("SELECT id FROM d_szerz_szlak WHERE id = ?") + conn.dialect().lockingRead(),
            {stornozottId});
        if (eredeti.recordCount() == 0) throw db::DbError(szamlaTorolveUzenet());
        if (!stornozhato(conn, stornozottId)) throw db::DbError(marStornozva());
    }
    QVariant kulcs = id;
    // For a storno row only the percentage, the commission and the rate take the sign of s: 10,
    // 5000 and 1 are stored as -10, -5000 and -1, while the amount stays as typed.
    if (id.isNull()) {
        const db::ResultSet rs = conn.query(
            QStringLiteral(
                "INSERT INTO d_szerz_szlak (szerzid, szlaszam, idoszaktol, idoszakig, osszeg, jutszaz, "
                "jutosszeg, valuta, kszlaid, jvaluta, arfolyam) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "RETURNING id"),
            {szerzodesKulcs, m.szlaszam, datum(m.idoszaktol), datum(m.idoszakig), mezoErtek(m.osszeg),
             s * mezoErtek(m.jutszaz), s * mezoErtek(m.jutosszeg), tetel(m.valuta), stornozottId,
             tetel(m.jvaluta), s * mezoErtek(m.arfolyam)});
        kulcs = rs.at(0, 0);
    } else {
        // The contract and kszlaid are not in the list, so a changed row stays with its contract
        // and a storno row keeps its link. The sign s is not applied here; the numbers are stored
        // with the sign they have in the boxes.
        conn.execute(
            QStringLiteral(
                "UPDATE d_szerz_szlak SET szlaszam = ?, jvaluta = ?, idoszaktol = ?, arfolyam = ?, "
                "idoszakig = ?, valuta = ?, osszeg = ?, jutszaz = ?, jutosszeg = ? WHERE id = ?"),
            {m.szlaszam, tetel(m.jvaluta), datum(m.idoszaktol), mezoErtek(m.arfolyam), datum(m.idoszakig),
             tetel(m.valuta), mezoErtek(m.osszeg), mezoErtek(m.jutszaz), mezoErtek(m.jutosszeg), id});
    }
    tx.commit();
    return kulcs;
}

// A row that no longer exists gives no record and so counts as not cancellable. A NULL kszlaid is
// read like 0, an ordinary row.
bool stornozhato(db::Connection& conn, const QVariant& sorId) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT COALESCE(kszlaid, 0), (SELECT COUNT(*) FROM d_szerz_szlak s WHERE s.kszlaid = d.id) "
            "FROM d_szerz_szlak d WHERE d.id = ?"),
        {sorId});
    return rs.recordCount() == 1 && rs.at(0, 0).toInt() == 0 && rs.at(0, 1).toInt() == 0;
}

QString marStornozva() {
    return QStringLiteral("A tétel már stornózva van!");
}

QString szamlaTorlesKerdes() {
    return QStringLiteral("Biztos, hogy törölni akarja a tételt?");
}

QString szamlaTorolveUzenet() {
    return QStringLiteral("A tételt közben egy másik munkaállomás törölte.");
}

std::optional<QString> szamlaTorles(db::Connection& conn, const QVariant& sorId) {
    // The row is deleted first, which holds it for the rest of the transaction (a second
    // workstation deleting it waits and then finds it gone), and what refers to it is looked for
    // after that: a refusal rolls the deletion back.
    db::Transaction tx(conn);
    // Zero affected rows means that the row was already gone, which has a message of its own,
    // apart from the two refusals below.
    if (conn.execute(QStringLiteral("DELETE FROM d_szerz_szlak WHERE id = ?"), {sorId}) == 0)
        return szamlaTorolveUzenet();
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM SZLASOR WHERE szerz_szla = ?"), {sorId}).toInt() > 0)
        return QStringLiteral("A tételhez már számla készült, nem törölhető!");
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM d_szerz_szlak WHERE kszlaid = ?"), {sorId}).toInt() >
        0)
        return QStringLiteral("A tételt stornó tétel hivatkozza, nem törölhető!");
    tx.commit();
    return std::nullopt;
}

// A storno row can still be changed and deleted but not cancelled. Whether an ordinary row already
// has a storno is not known here; szamlaMentes finds that out through stornozhato.
InvoiceButtons szamlaGombok(bool szerzodesMegnyitva, bool vanSor, bool aktualisStorno) {
    InvoiceButtons g;
    g.uj = szerzodesMegnyitva;
    g.modosit = g.torol = szerzodesMegnyitva && vanSor;
    g.storno = szerzodesMegnyitva && vanSor && !aktualisStorno;
    return g;
}

}  // namespace kelvora::invoicing
