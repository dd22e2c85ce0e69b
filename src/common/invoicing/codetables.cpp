/*
 * Keeps the code table's kinds and their entries: checks what was typed, lists, stores and
 * removes. An entry is meant to pass the check first, which turns the typed value into the number
 * and text that the store writes; the store does not repeat the check. Both stores take key 0 as a
 * new row, locking the table before they compute its key, and otherwise write over the version
 * that was listed. Removing a kind asks for obstacles again inside its own transaction, while
 * entries get only a text saying why they stay.
 */
#include "common/invoicing/codetables.h"

#include "common/rules/legacy.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::invoicing {

namespace {
// Keeps other writers out until the transaction ends, so the highest key read stays the highest
// until the insert. SQLite lets one writer at a time commit.
void kulcsZarolas(db::Connection& conn, const QString& table) {
    conn.lockTable(table);
}

// Call it after kulcsZarolas in the same transaction, or two workstations could compute the same
// key. An empty table gives 1; keys 3 and 7 give 8, since gaps are not filled.
qint32 kovetkezoAzon(db::Connection& conn, const QString& table) {
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON), 0) + 1 FROM %1").arg(table)).toInt();
}
}  // namespace

// The position carries the meaning: the name at index i belongs to kind i + 1, so the order must
// follow SzotarTipus.
QStringList alapTipusNevek() {
    return {QStringLiteral("ÁFA kulcsok"), QStringLiteral("Mennyiségi egységek"),
            QStringLiteral("Bankok"),      QStringLiteral("Fizetési módok"),
            QStringLiteral("Pénznemek"),   QStringLiteral("Cikkcsoportok"),
            QStringLiteral("Nyelvek"),     QStringLiteral("Banki tétel jogcímek")};
}

QString ertekCimke(qint32 tkod) {
    switch (tkod) {
        case TipusAfaKulcs:
            return QStringLiteral("ÁFA szorzó");
        case TipusBank:
            return QStringLiteral("Swift kód");
        case TipusPenznem:
            return QStringLiteral("Kerekítés");
        case TipusBankiJogcim:
            return QStringLiteral("Részletezés");
        default:
            return {};
    }
}

// The index in this list is the number that szotarTetelEllenoriz puts in ERTEK for a bank item
// entry, so reordering the texts would change the meaning of stored rows.
QStringList reszletezesTipusok() {
    return {QStringLiteral("(Semmi)"),
            QStringLiteral("Részletezés szükséges - bejövő"),
            QStringLiteral("Kimenő téves utalás"),
            QStringLiteral("Bejövő téves utalás"),
            QStringLiteral("Továbbutalás"),
            QStringLiteral("Részletezés szükséges - kimenő")};
}

// Letter case is ignored but blanks are not: "jelszo" matches, "JELSZO " does not.
bool jelszoSor(const QString& kod) {
    return kod.compare(QStringLiteral("JELSZO"), Qt::CaseInsensitive) == 0;
}

// The mask has a fixed length, so it does not show how long the password is; an empty one stays
// visibly empty.
QString maszkolt(const QString& szoveg) {
    return szoveg.isEmpty() ? QString() : QStringLiteral("********");
}

// The first failure wins, in the order code, value, name, so the focus goes to one box at a time.
// Trimming serves only the emptiness tests; texts are kept as typed. A kind that sets no value
// leaves ERTEK at 0 and SZOVEG empty, and the store writes those over whatever the row held.
std::variant<SzotarErtekek, SzotarHiba> szotarTetelEllenoriz(qint32 tkod, const SzotarBevitel& b) {
    if (b.kod.trimmed().isEmpty()) return SzotarHiba{SzotarHiba::Kod, QStringLiteral("Kód nincs megadva!")};
    SzotarErtekek out;
    switch (tkod) {
        case TipusAfaKulcs:
        case TipusPenznem: {
            // Text that does not read as a number gets the same message as an empty box.
            const auto szam = legacy::numericValue(b.ertek);
            if (!szam)
                return SzotarHiba{SzotarHiba::Ertek, tkod == TipusAfaKulcs
                                                         ? QStringLiteral("ÁFA szorzó nincs megadva!")
                                                         : QStringLiteral("Kerekítés nincs megadva!")};
            out.ertek = *szam;
            break;
        }
        case TipusBank:
            if (b.ertek.trimmed().isEmpty())
                return SzotarHiba{SzotarHiba::Ertek, QStringLiteral("Swift kód nincs megadva!")};
            out.szoveg = b.ertek;
            break;
        case TipusBankiJogcim:
            out.ertek = b.reszletezes;
            break;
        default:
            break;
    }
    if (b.nev.trimmed().isEmpty())
        return SzotarHiba{SzotarHiba::Nev, QStringLiteral("Megnevezés neve nincs megadva!")};
    return out;
}

std::optional<SzotarHiba> szotarTipusEllenoriz(const QString& nev) {
    if (nev.trimmed().isEmpty())
        return SzotarHiba{SzotarHiba::Nev, QStringLiteral("Megnevezés neve nincs megadva!")};
    return std::nullopt;
}

db::ResultSet szotarTipusLista(db::Connection& conn) {
    return conn.query(QStringLiteral("SELECT AZON, NEV, %1 FROM szotartipus ORDER BY %2, AZON")
                          .arg(db::rowVersionSelected(), conn.dialect().orderByText(QStringLiteral("NEV"))));
}

db::ResultSet szotarTetelLista(db::Connection& conn, qint32 tkod) {
    // The kind's number is bound as text, the same form in which szotarTetelMent inserts it. AZON
    // after the name gives entries with equal names a fixed order.
    return conn.query(
        QStringLiteral("SELECT AZON, TKOD, KOD, NEV, ERTEK, SZOVEG, TartozikSzamla, KovetelSzamla, "
                       "%1 FROM szotar WHERE TKOD = ? ORDER BY %2, AZON")
            .arg(db::rowVersionSelected(), conn.dialect().orderByText(QStringLiteral("NEV"))),
        {QString::number(tkod)});
}

// The order matches the SET list in szotarTetelMent, and the listed values passed there as `alap`
// belong to these columns; change them together.
QStringList szotarTetelOszlopok() {
    return {QStringLiteral("NEV"),
            QStringLiteral("KOD"),
            QStringLiteral("ERTEK"),
            QStringLiteral("SZOVEG"),
            QStringLiteral("TartozikSzamla"),
            QStringLiteral("KovetelSzamla")};
}

// `tkod` is used only for a new row: rewriting an entry never moves it to another kind.
qint32 szotarTetelMent(db::Connection& conn, qint32 azon, qint32 tkod,
                       const db::Versioned<SzotarBevitel>& bevitel, const SzotarErtekek& e,
                       const db::LoadedValues& alap) {
    const SzotarBevitel& b = bevitel.record;
    db::Transaction tx(conn);
    if (azon == 0) {
        // The lock comes before the key is read and lasts until the commit, so no other writer can
        // take the same key in between.
        kulcsZarolas(conn, QStringLiteral("szotar"));
        azon = kovetkezoAzon(conn, QStringLiteral("szotar"));
        conn.execute(
            QStringLiteral("INSERT INTO szotar (AZON, TKOD, KOD, NEV, ERTEK, SZOVEG, TartozikSzamla, "
                           "KovetelSzamla) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {azon, QString::number(tkod), b.kod, b.nev, e.ertek, e.szoveg, b.tartozik, b.kovetel});
    } else {
        // A refused update throws here, before the commit, and the entry's name in the text tells
        // the user which row it was.
        db::updateOverVersion(conn,
                              {QStringLiteral("szotar"),
                               {QStringLiteral("AZON")},
                               {azon},
                               QStringLiteral("„%1” szótártétel").arg(b.nev.trimmed())},
                              QStringLiteral("NEV = ?, KOD = ?, ERTEK = ?, SZOVEG = ?, TartozikSzamla = ?, "
                                             "KovetelSzamla = ?"),
                              {b.nev, b.kod, e.ertek, e.szoveg, b.tartozik, b.kovetel}, bevitel.version,
                              alap);
    }
    tx.commit();
    return azon;
}

// Works as szotarTetelMent does, with the lock and the key taken from the kinds' own table.
qint32 szotarTipusMent(db::Connection& conn, qint32 azon, const db::Versioned<QString>& tipus,
                       const db::LoadedValues& alap) {
    const QString& nev = tipus.record;
    db::Transaction tx(conn);
    if (azon == 0) {
        kulcsZarolas(conn, QStringLiteral("szotartipus"));
        azon = kovetkezoAzon(conn, QStringLiteral("szotartipus"));
        conn.execute(QStringLiteral("INSERT INTO szotartipus (AZON, NEV) VALUES (?, ?)"), {azon, nev});
    } else {
        db::updateOverVersion(conn,
                              {QStringLiteral("szotartipus"),
                               {QStringLiteral("AZON")},
                               {azon},
                               QStringLiteral("„%1” szótártípus").arg(nev.trimmed())},
                              QStringLiteral("NEV = ?"), {nev}, tipus.version, alap);
    }
    tx.commit();
    return azon;
}

std::optional<QString> szotarTipusTorlesAkadaly(db::Connection& conn, qint32 azon) {
    // The range test relies on the program's kinds being numbered without gaps from 1 to 8. It
    // answers before the count, so these kinds are refused even when they have no entries.
    if (azon >= TipusAfaKulcs && azon <= TipusBankiJogcim)
        return QStringLiteral("Ezt a szótártípust a program használja, nem törölhető.");
    const int tetelek =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM szotar WHERE TKOD = ?"), {QString::number(azon)})
            .toInt();
    if (tetelek > 0)
        return QStringLiteral("A szótártípusnak %1 tétele van, ezért nem törölhető.").arg(tetelek);
    return std::nullopt;
}

void szotarTipusTorol(db::Connection& conn, qint32 azon, const QString& nev, qint64 rowVersion) {
    db::Transaction tx(conn);
    // the claim keeps the kind this workstation's until the end; its entries are counted after it
    db::claimRowVersion(conn,
                        {QStringLiteral("szotartipus"),
                         {QStringLiteral("AZON")},
                         {azon},
                         QStringLiteral("„%1” szótártípus").arg(nev.trimmed())},
                        rowVersion);
    // and the entries' table lock, which a new entry takes first: none is added to the kind between
    // the count and the deletion
    kulcsZarolas(conn, QStringLiteral("szotar"));
    // An answer obtained before this transaction may be out of date, so the obstacles are asked
    // for again under the claim and the lock. The throw skips both the deletion and the commit.
    if (const std::optional<QString> akadaly = szotarTipusTorlesAkadaly(conn, azon))
        throw db::DbError(*akadaly);
    conn.execute(QStringLiteral("DELETE FROM szotartipus WHERE AZON = ?"), {azon});
    tx.commit();
}

// Takes no key, because the answer is the same for every entry.
QString szotarTetelTorlesAkadaly() {
    return QStringLiteral(
        "A szótár tételei nem törölhetők: számlák, tételek, bankszámlák, a cég, a biztosítók, a banki "
        "tételek és a szerződések hivatkoznak rájuk. Az elírt tételt a Módosít gombbal javíthatja.");
}

}  // namespace kelvora::invoicing
