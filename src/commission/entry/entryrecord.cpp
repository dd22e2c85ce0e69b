/*
 * Reads and writes the commission data behind the entry window, over a connection the caller
 * passes in; no state is kept between calls. A look-up gives the contract row, the mode row and
 * the display texts; the window keeps the two rows and hands them back for the later steps. Saving
 * goes in a fixed order: mentesHiba must return an empty text before mentesErtekek builds the
 * value list, which jutalekMent then passes to the procedure. The rewrite of a mode's key stands
 * apart and goes over the version the mode was read at.
 */
#include "commission/entry/entryrecord.h"

#include "commission/entry/contractquery.h"
#include "commission/entry/entryfields.h"
#include "commission/entry/keyvalues.h"
#include "commission/entry/recalculation.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/numberinput.h"
#include "common/rules/recordeditor.h"
#include "common/rules/rights.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"

namespace kelvora::commission {

namespace {
// Takes a date in the forms it can arrive in: a date, a date with time (the time is dropped) or
// text. A blank value and a text that can't be read as a date both give an invalid QDate, so
// callers test one condition.
QDate dateOfField(const QVariant& v) {
    if (isBlankValue(v)) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return legacy::parseDate(v.toString()).value_or(QDate());
}
// Reads the first row whatever the set's position is; an empty set gives a null value, so a
// missing row and a NULL column look alike to the callers.
QVariant ertek(const db::ResultSet& rs, const char* mezo) {
    return rs.recordCount() > 0 ? rs.at(0, QString::fromUtf8(mezo)) : QVariant();
}
}  // namespace

// MAX over no rows gives NULL, which dateOfField turns into an invalid date.
QDate legutobbiIdoszakVege(db::Connection& conn, const QVariant& szerzodes) {
    return dateOfField(conn.scalar(
        QStringLiteral("SELECT MAX(TERHVEGE) AS JutFizIg FROM jutprinc WHERE \"SzerződésSorszáma\" = ?"),
        {kulcs(szerzodes)}));
}

double eddigKapottJutalek(db::Connection& conn, const QVariant& szerzodes) {
    return conn
        .scalar(QStringLiteral("SELECT COALESCE(SUM(OSSZEG), 0) AS \"ÖsszJut\" FROM jutprinc "
                               "WHERE \"SzerződésSorszáma\" = ?"),
                {kulcs(szerzodes)})
        .toDouble();
}

SzerzodesKeresesEredmeny szerzodesKereses(db::Connection& conn, const QVariant& szerzodes,
                                          const QVariant& jarmu, int setErtek16) {
    SzerzodesKeresesEredmeny e;
    e.szerzodes = szerzodesSor(conn, szerzodes, jarmu);
    // With none or several rows only the state and the rows found are filled; the rest keeps its
    // defaults.
    if (e.szerzodes.recordCount() != 1) {
        e.allapot =
            e.szerzodes.recordCount() > 1 ? SzerzodesKeresesEredmeny::Tobb : SzerzodesKeresesEredmeny::Nincs;
        return e;
    }
    e.allapot = SzerzodesKeresesEredmeny::Talalt;
    e.szerzodes.moveFirst();
    // the client, the mode, the agents and the received commission in one read
    const QVariant uzkoto1 = ertek(e.szerzodes, "UZKOTO1");
    const db::ResultSet k =
        szerzodesKornyezete(conn, szerzodes, ertek(e.szerzodes, "SZERZODO"), ertek(e.szerzodes, "MODOZAT"),
                            isBlankValue(uzkoto1) ? QVariant() : uzkoto1, setErtek16 == 2);
    // Without a client row the address stays empty instead of showing a lone comma.
    if (!ertek(k, "UGKOD").isNull()) {
        e.ugyfelNev = ertek(k, "UGNEV").toString();
        e.cim = ertek(k, "UGVAROS").toString() + QStringLiteral(", ") + ertek(k, "UGUTCA").toString();
    }
    e.kezdet = dateOfField(ertek(e.szerzodes, "kezdet"));
    e.modozat = kornyezetModozata(k);

    // An agent key without an agent row shows no agent.
    if (setErtek16 == 2 && ertek(e.modozat, "ModTip").toInt() == 99 &&
        !isBlankValue(ertek(e.modozat, "ModTip"))) {
        // The agents' shares are the only source in this branch: when they name nobody the field
        // stays empty and UZKOTO1 isn't used instead.
        if (!ertek(k, "NagyKod").isNull())
            e.uzletkoto =
                ertek(k, "NagyRegi").toString() + QStringLiteral(", ") + ertek(k, "NagyNev").toString();
    } else if (!isBlankValue(uzkoto1) && !ertek(k, "UkKodja").isNull()) {
        e.uzletkoto = ertek(k, "ÜkKódRégi").toString() + QStringLiteral(", ") + ertek(k, "UKNEV").toString();
    }

    e.legutobbiVege = dateOfField(ertek(k, "JutFizIg"));
    const QVariant edij = ertek(e.szerzodes, "edij");
    // A blank premium stays an empty field, so it doesn't read as a premium of 0.
    e.evesDij = isBlankValue(edij) ? QString() : SqlTizedesFormaz(edij.toDouble());
    e.fizetesiUtem = fizetesiUtemSzoveg(ertek(e.szerzodes, "FIZUTEM"));
    e.kapott = legacy::generalText(ertek(k, "OsszJut").toDouble());
    return e;
}

QString mentesHiba(const db::ResultSet& szerzodes, const JutalekMezok& m) {
    if (szerzodes.recordCount() != 1)
        return QStringLiteral("Előbb keresse meg a szerződést, amelyre a jutalék érkezett!");
    if (m.osszeg.trimmed().isEmpty()) return QStringLiteral("Adja meg a jutalék összegét!");
    const QString tolSzoveg = m.tol.trimmed().isEmpty()
                                  ? legacy::dateText(dateOfField(ertek(szerzodes, "kezdet")))
                                  : m.tol.left(10);
    const std::optional<QDate> tol = legacy::parseDate(tolSzoveg);
    if (!tol) return QStringLiteral("Nem jó dátumot adott meg");
    if (m.ig.trimmed().isEmpty()) return QStringLiteral("Adja meg, meddig érvényes a jutalék!");
    const std::optional<QDate> ig = legacy::parseDate(m.ig.left(10));
    if (!ig) return QStringLiteral("Nem jó dátumot adott meg");
    // The same day passes: a start and an end of 2024.03.01 are a valid one-day period.
    if (*ig < *tol) return QStringLiteral("A jutalék érvényességének vége nem lehet korábbi a kezdeténél!");
    return {};
}

QVariantList mentesErtekek(const db::ResultSet& sz, const JutalekMezok& m, const QVariant& szerzodesKulcs,
                           const QVariant& jarmu, const QVariant& felhasznalo, const QDate& ma) {
    // The same start as mentesHiba checked: an empty field means the contract's start. The two
    // must change together, or a period is stored that was not the one checked.
    const QString tol =
        m.tol.trimmed().isEmpty() ? legacy::dateText(dateOfField(ertek(sz, "kezdet"))) : m.tol;
    // A null with a type, for the number parameters that have no value.
    const QVariant nullSzam(QMetaType::fromType<qlonglong>());
    // The position is the meaning: the procedure takes the values in this order, so a value added
    // or moved shifts those after it.
    return {
        ertek(sz, "MODOZAT"),                    // 1 MODKOD
        ertek(sz, "KtvSzam"),                    // 2 KTVSZAM
        ertek(sz, "edij"),                       // 3 EVESDIJ: the stored premium
        mezoSzam(m.kulcs),                       // 4 SZAZALEK
        mezoSzam(m.osszeg),                      // 5 OSSZEG
        tol.left(10),                            // 6 TERHKEZD
        m.ig.left(10),                           // 7 TERHVEGE
        ma,                                      // 8 SZAMFDAT
        ertek(sz, "UZKOTO1"),                    // 9 KOTOTTE
        qint16(0),                               // 10 KIFIZETVE
        QVariant(QMetaType::fromType<QDate>()),  // 11 KIFIZDAT
        ertek(sz, "BIZTOSIT"),                   // 12 BIZTOSITO
        ertek(sz, "ELETEVFU"),                   // 13 ELETMKOD
        qint16(m.kotesi ? 1 : 2),                // 14 JUTTIPUS
        m.alap,                                  // 15 JUTALAP: the field's text
        ertek(sz, "AJSZAM"),                     // 16 AJSZAM
        felhasznalo,                             // 17 ROGZUI
        szerzodesKulcs,                          // 18 SzerződésSorszáma
        qint16(0),                               // 19 Type
        qint16(201),                             // 20 JutOka
        nullSzam,                                // 21 SzlasorID
        ertek(sz, "KtvSzam"),                    // 22 B_KtvSzam
        isBlankValue(jarmu) ? nullSzam : jarmu,  // 23 FlottaID
    };
}

void jutalekMent(db::Connection& conn, const QVariantList& ertekek) {
    db::Procedures::call(conn, QStringLiteral("D_JutPrinc_insert"), ertekek);
}

void utasJutalekokRogzitese(db::Connection& conn) {
    db::Procedures::call(conn, QStringLiteral("D_utasJutalekInsert"));
}

QString modozatKulcsSzoveg(const db::ResultSet& modozat, bool kotesi) {
    const QVariant v = ertek(modozat, kotesi ? "MODJUTKPRI" : "MODFENPRI");
    return isBlankValue(v) ? QString() : SqlTizedesFormaz(v.toDouble());
}

QString modozatKulcsJog() {
    return QStringLiteral("45");  // "Módozat és jut.kulcs kezelés"
}

bool modozatKulcsCsereEngedelyezett(const UserRights& rights) {
    return rights.has(modozatKulcsJog());
}

// The column name is joined into the SQL because a name can't be bound as a parameter; it comes
// from the field table, and the key itself is bound.
qint64 modozatKulcsCsere(db::Connection& conn, const db::Versioned<ModozatKulcs>& csere) {
    const ModozatKulcs& m = csere.record;
    const db::VersionedRow row{QStringLiteral("Modozat"),
                               {QStringLiteral("ModKod")},
                               {kulcs(m.modozat)},
                               QStringLiteral("„%1” módozat").arg(m.nev)};
    return db::updateOverVersion(conn, row, modozatKulcsOszlop(m.kotesi) + QStringLiteral(" = ?"), {m.kulcs},
                                 csere.version, m.alap);
}

// Taken from the field table, so the column compared in the window, the one loaded into the editor
// and the one written here are the same.
QString modozatKulcsOszlop(bool kotesi) {
    return fieldColumns(modeKeyFields(kotesi), storedFieldKeys(modeKeyFields(kotesi))).value(0);
}

}  // namespace kelvora::commission
