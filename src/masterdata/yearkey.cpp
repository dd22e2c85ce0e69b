/*
 * Stores, lists and deletes two kinds of commission row kept per mode: the year rows of D_MODJUT
 * and the factor bands of d_mlm_modjutalek. A save first turns the typed texts into numbers, then
 * opens a transaction and either takes a new key under a lock or updates the row the caller names
 * by key. Updates of a listed row go through db::updateOverVersion with the version the caller
 * passes in. The term check stands apart from the save, so the caller has to run it first.
 */
#include "masterdata/yearkey.h"

#include "db/connection.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/insurerkeylock.h"
#include "masterdata/moderecord.h"

namespace kelvora::masterdata {

namespace {
// mezo is the field's caption, handed to the parser together with the text. Just an absent value
// becomes 0 here; an exception from the parser passes on to the caller.
double nullaHaUres(const QString& szoveg, const QString& mezo) {
    return tizedesErtek(szoveg, mezo).value_or(0.0);
}
}  // namespace

// evKulcsMent does not call this, so a caller that skips it can store a term of 0 or 1.
std::optional<QString> evKulcsEllenoriz(const EvKulcsAdat& adat) {
    if (kezdoSzam(adat.ev) < 2) return QStringLiteral("Évnek 1-nél nagyobbnak kell lennie!");
    return std::nullopt;
}

EvKulcsMentes evKulcsMent(db::Connection& conn, const db::Versioned<EvKulcsAdat>& adat, bool uj,
                          qint32 modKod, qint32 aktualisAzon, const db::LoadedValues& alap) {
    const EvKulcsAdat& a = adat.record;
    // The numbers are read before the transaction opens, so a field that cannot be read ends the
    // save with no lock taken and no row touched.
    const double ev = kezdoSzam(a.ev);
    const double kotes = nullaHaUres(a.kotes, QStringLiteral("Kötési jutalék - Kapott jut.%"));
    const double fenntart = nullaHaUres(a.fenntart, QStringLiteral("Fenntartási jutalék - Kapott jut.%"));
    const double kkotes = nullaHaUres(a.kkotes, QStringLiteral("Kötési jutalék - Kifizetett jut. %"));
    const double kfenntart =
        nullaHaUres(a.kfenntart, QStringLiteral("Fenntartási jutalék - Kifizetett jut. %"));

    db::Transaction tx(conn);
    EvKulcsMentes eredmeny;
    eredmeny.azon = aktualisAzon;
    if (uj) {
        // Must come before the lookup and the MAX query: otherwise two workstations could both
        // find the term free, or both work out the same next AZON.
        ujKulcsZarolas(conn, QStringLiteral("D_MODJUT"));
        const db::ResultSet meglevo =
            conn.query(QStringLiteral("SELECT AZON FROM D_MODJUT WHERE EV = ? AND MODOZAT = ? ORDER BY AZON"),
                       {ev, modKod});
        // If the mode holds the term more than once, the row with the lowest AZON is taken, as the
        // query sorts by it.
        if (meglevo.recordCount() > 0) {
            eredmeny.azon = meglevo.at(0, 0).toInt();
        } else {
            // MAX over an empty table is NULL, which COALESCE turns into 1; with a highest AZON of
            // 7 the new row gets 8.
            eredmeny.azon =
                conn.scalar(QStringLiteral("SELECT COALESCE(MAX(AZON) + 1, 1) AS Mx FROM D_MODJUT")).toInt();
            eredmeny.beszuras = true;
            conn.execute(
                QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV, KOTES, FENNTART, KKOTES, KFENNTART) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {eredmeny.azon, modKod, ev, kotes, fenntart, kkotes, kfenntart});
        }
    }
    // Both updates below use this text, so its five placeholders and the five values bound to them
    // must keep the same order. MODOZAT is not among them: an update leaves the row in its mode.
    const QString sorok = QStringLiteral("EV = ?, KOTES = ?, FENNTART = ?, KKOTES = ?, KFENNTART = ?");
    if (!uj) {
        // over the version listed: another workstation's change since is never stored over
        db::updateOverVersion(conn,
                              {QStringLiteral("D_MODJUT"),
                               {QStringLiteral("AZON")},
                               {eredmeny.azon},
                               QStringLiteral("%1 éves tartam jutalékkulcsa").arg(a.ev.trimmed())},
                              sorok, {ev, kotes, fenntart, kkotes, kfenntart}, adat.version, alap);
    } else if (!eredmeny.beszuras) {
        // a new entry for a term the mode has already: that row takes the values typed
        conn.execute(
            QStringLiteral("UPDATE D_MODJUT SET %1, %2 WHERE AZON = ?").arg(sorok, db::rowVersionBump()),
            {ev, kotes, fenntart, kkotes, kfenntart, eredmeny.azon});
    }
    // Reached only when no statement threw. A fresh insert comes straight here, since beszuras
    // skips both updates.
    tx.commit();
    return eredmeny;
}

// Unlike the save, this compares no version: a row changed since it was listed is deleted too, and
// an unknown AZON deletes nothing.
void evKulcsTorol(db::Connection& conn, qint32 azon) {
    conn.execute(QStringLiteral("DELETE FROM D_MODJUT WHERE AZON = ?"), {azon});
}

db::ResultSet evKulcsok(db::Connection& conn, qint32 modKod) {
    return conn.query(QStringLiteral("SELECT * FROM D_MODJUT WHERE MODOZAT = ? ORDER BY EV, AZON"), {modKod});
}

// "Egyszeri" is code 4 here but 3 in mlmModok, so the codes of the two lists cannot be swapped.
QStringList mlmGyakorisagok() {
    return {QStringLiteral("Havi"), QStringLiteral("Negyedéves"), QStringLiteral("Féléves"),
            QStringLiteral("Éves"), QStringLiteral("Egyszeri"),   QStringLiteral("(Mind)")};
}

// A reorder would change what stored mod values mean and put kMlmModEgyszeri on another entry.
QStringList mlmModok() {
    return {QStringLiteral("Csekk"), QStringLiteral("Átutalás"), QStringLiteral("Inkasszó"),
            QStringLiteral("Egyszeri"), QStringLiteral("(Mind)")};
}

qint32 mlmSavMent(db::Connection& conn, const db::Versioned<MlmSavAdat>& adat, bool uj, qint32 modKod,
                  qint32 aktualisId, const db::LoadedValues& alap) {
    const MlmSavAdat& a = adat.record;
    const double ev = kezdoSzam(a.ev);
    const double tartamtol = kezdoSzam(a.tartamtol);
    const double tartamig = kezdoSzam(a.tartamig);
    const double evesdijtol = nullaHaUres(a.evesdijtol, QStringLiteral("Éves díj (tól)"));
    const double evesdijig = nullaHaUres(a.evesdijig, QStringLiteral("Éves díj (ig)"));
    const double biztosszegtol = nullaHaUres(a.biztosszegtol, QStringLiteral("Biztosítása összeg (tól)"));
    const double biztosszegig = nullaHaUres(a.biztosszegig, QStringLiteral("Biztosítása összeg (ig)"));
    const double faktor = nullaHaUres(a.faktor, QStringLiteral("Osztó faktor"));
    const double faktorszaz = nullaHaUres(a.faktorszaz, QStringLiteral("Faktor %"));

    db::Transaction tx(conn);
    qint32 id = aktualisId;
    // No search for an equal band comes first, unlike for a year row, so the same ranges can be
    // stored twice under two ids.
    if (uj) {
        ujKulcsZarolas(conn, QStringLiteral("d_mlm_modjutalek"));
        id = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(id) + 1, 1) AS Mx FROM d_mlm_modjutalek"))
                 .toInt();
        conn.execute(QStringLiteral(
                         "INSERT INTO d_mlm_modjutalek (id, ev, tartamtol, tartamig, evesdijtol, evesdijig, "
                         "biztosszegtol, biztosszegig, gyakorisag, mod, faktor, faktorszaz, modozat) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, ev, tartamtol, tartamig, evesdijtol, evesdijig, biztosszegtol, biztosszegig,
                      a.gyakorisag, a.mod, faktor, faktorszaz, modKod});
    } else {
        db::updateOverVersion(
            conn,
            {QStringLiteral("d_mlm_modjutalek"),
             {QStringLiteral("id")},
             {id},
             QStringLiteral("%1. évi MLM jutalékkulcs").arg(a.ev.trimmed())},
            QStringLiteral("ev = ?, tartamtol = ?, tartamig = ?, evesdijtol = ?, evesdijig = ?, "
                           "biztosszegtol = ?, biztosszegig = ?, gyakorisag = ?, mod = ?, faktor = ?, "
                           "faktorszaz = ?"),
            {ev, tartamtol, tartamig, evesdijtol, evesdijig, biztosszegtol, biztosszegig, a.gyakorisag, a.mod,
             faktor, faktorszaz},
            adat.version, alap);
    }
    tx.commit();
    return id;
}

// The id comes last in the sort so that bands with equal ranges keep a fixed order.
db::ResultSet mlmSavok(db::Connection& conn, qint32 modKod) {
    return conn.query(
        QStringLiteral("SELECT * FROM d_mlm_modjutalek WHERE modozat = ? ORDER BY ev, tartamtol, "
                       "tartamig, evesdijtol, evesdijig, id"),
        {modKod});
}

}  // namespace kelvora::masterdata
