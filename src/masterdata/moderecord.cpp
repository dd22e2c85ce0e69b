/*
 * Converts the mode editor's typed fields into a Modozat row and supplies the queries behind the
 * editor's grids and lists. A save is meant to pass modozatEllenoriz first, which may also change
 * the record, and then modozatMent, which converts the texts, checks their lengths and only then
 * opens a transaction. The commission base is translated by a pair of functions, one for each
 * direction, because list positions and stored codes differ.
 */
#include "masterdata/moderecord.h"

#include "common/rules/installationsettings.h"
#include "common/rules/legacy.h"
#include "common/rules/storedtexts.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/insurercombos.h"
#include "masterdata/insurerkeylock.h"
#include "masterdata/modewindowfields.h"

namespace kelvora::masterdata {

namespace {
// An invalid value that still carries the type double, so the parameter is bound as a NULL of a
// number column.
QVariant nullDouble() {
    return QVariant(QMetaType::fromType<double>());
}

// A decimal field that is NULL when empty.
QVariant tizedesVagyNull(const QString& szoveg, const QString& mezo) {
    const auto v = tizedesErtek(szoveg, mezo);
    // An empty field and a typed 0 stay apart here: the first is stored as NULL, the second as 0.
    return v ? QVariant(*v) : nullDouble();
}

// A decimal field that is 0 when empty.
double tizedesVagyNulla(const QString& szoveg, const QString& mezo) {
    return tizedesErtek(szoveg, mezo).value_or(0.0);
}

// A text that is not a number counts as zero, so modozatEllenoriz answers a rate of "abc" with its
// own message before the conversion in modozatMent could throw.
bool ertekNulla(const QString& szoveg) {
    const auto v = legacy::numericValue(szoveg);
    return !v || *v == 0.0;
}
}  // namespace

std::optional<double> tizedesErtek(const QString& szoveg, const QString& mezoNev) {
    // Trimming comes before the test for empty, so a field holding only blanks gives nothing
    // instead of an error.
    const QString t = szoveg.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const auto v = legacy::numericValue(t);
    if (!v) throw SzamMezoHiba(QStringLiteral("A(z) „%1” mezőben nem szám áll: %2").arg(mezoNev, t));
    return v;
}

double kezdoSzam(const QString& szoveg) {
    return legacy::valDecimalComma(szoveg);
}

// Codes 4 and 5 are never produced: the entries at positions 4 and 5 become 6 and 7. The default
// branch also takes the -1 of an empty choice and stores it as 0.
int jutalekAlapKod(int pozicio) {
    switch (pozicio) {
        case 0:
        case 1:
        case 2:
        case 3:
            return pozicio;
        case 4:
            return 6;
        case 5:
            return 7;
        default:
            return 0;
    }
}

// The reverse of jutalekAlapKod, but not an exact one: a stored 5 shows entry 3, and saving that
// entry writes 3. The value is compared as a double before it is cut to an integer, so 2.5 matches
// no code and shows entry 0 rather than entry 2.
int jutalekAlapPozicio(const QVariant& kod) {
    if (!kod.isValid() || kod.isNull() || !legacy::isNumeric(kod)) return 0;
    const double k = legacy::toDouble(kod);
    if (k == 0 || k == 1 || k == 2 || k == 3) return int(k);
    if (k == 5) return 3;
    if (k == 6) return 4;
    if (k == 7) return 5;
    return 0;
}

// modozatMent does not repeat these checks, so they have to run before it; without them an empty
// acquisition rate would be stored as 0. The record is taken by reference because the MLM default
// is written into it.
std::optional<ModozatHiba> modozatEllenoriz(ModozatAdat& adat, const QVariant& foBiztTipus) {
    // For main-insurer kind 1 the anniversary may stay unchosen, and the -1 is then stored in
    // EVFORD as it is.
    const bool bankTipus = ugyanazAzErtek(foBiztTipus, 1);
    if (adat.evfordulo < 0 && !bankTipus)
        return ModozatHiba{ModozatMezo::Evfordulo, QStringLiteral("Évforduló nincs megadva!"), true};
    if (adat.mlm.isEmpty()) adat.mlm = QStringLiteral("0");
    if (adat.jutalek[0].isEmpty() || ertekNulla(adat.jutalek[0]))
        return ModozatHiba{ModozatMezo::KotesiKulcs, QStringLiteral("A jutalékkulcs kitöltése kötelező!"),
                           false};
    // Only the entry at kNemJarFenntartasi waives the maintenance rate. With no rhythm chosen the
    // value is -1, so the rate is still required.
    if (adat.fentUtem != kNemJarFenntartasi && (adat.jutalek[1].isEmpty() || ertekNulla(adat.jutalek[1])))
        return ModozatHiba{ModozatMezo::FenntartasiKulcs,
                           QStringLiteral("A jutalékkulcs kitöltése kötelező!"), false};
    return std::nullopt;
}

// These names have to match the columns set by the update in modozatMent. A column written there
// but left out here would escape the comparison that detects another workstation's change.
QStringList modozatOszlopok() {
    return {QStringLiteral("MODNEVE"),        QStringLiteral("MODROVNEV"),
            QStringLiteral("MODBIZT"),        QStringLiteral("MODTIP"),
            QStringLiteral("MODEVF"),         QStringLiteral("MODJUTKPRI"),
            QStringLiteral("MODFENPRI"),      QStringLiteral("MODJALPRI"),
            QStringLiteral("MODKIFSZ"),       QStringLiteral("MODJKP2"),
            QStringLiteral("EVFORD"),         QStringLiteral("KMODFENPRI"),
            QStringLiteral("KMODJUTKPRI"),    QStringLiteral("RESP"),
            QStringLiteral("MLMOssz"),        QStringLiteral("ModJutkK1"),
            QStringLiteral("ModFenk1"),       QStringLiteral("BiztositoKod"),
            QStringLiteral("MODktvszelotag"), QStringLiteral("MODktvszutotag"),
            QStringLiteral("LUHNkell"),       QStringLiteral("ModKotUt"),
            QStringLiteral("ModFentUt"),      QStringLiteral("Sztornotartalek")};
}

qint32 modozatMent(db::Connection& conn, const db::Versioned<ModozatAdat>& adat, bool uj, qint32 biztKod,
                   qint32 modKod, const db::LoadedValues& alap) {
    const ModozatAdat& a = adat.record;
    // Every value is formed before the first statement, so a field that is not a number stops
    // the save with nothing written.
    const double jutkpri = tizedesVagyNulla(a.jutalek[0], QStringLiteral("Kötési - Várt"));
    const QVariant fenpri = tizedesVagyNull(a.jutalek[1], QStringLiteral("Fenntartási - Várt"));
    const QVariant kmodjutkpri = tizedesVagyNull(a.jutalek[2], QStringLiteral("Kötési - Módozatonkénti 1"));
    const QVariant kmodfenpri =
        tizedesVagyNull(a.jutalek[3], QStringLiteral("Fenntartási - Módozatonkénti 1"));
    // The last pair runs the other way round from the first two: index 4 is the maintenance rate
    // and index 5 the acquisition rate, whereas 0 and 2 are acquisition and 1 and 3 maintenance.
    const QVariant fenk1 = tizedesVagyNull(a.jutalek[4], QStringLiteral("Fenntartási - Publikus"));
    const QVariant jutkk1 = tizedesVagyNull(a.jutalek[5], QStringLiteral("Kötési - Publikus"));
    const double mlm = tizedesVagyNulla(a.mlm, QStringLiteral("MLM"));
    const double sztorno = tizedesVagyNulla(a.sztornotartalek, QStringLiteral("Sztornót."));
    // Only the leading number counts here, so "30 nap" stores 30 and does not stop the save as it
    // would in the fields read through tizedesErtek.
    const double resp = kezdoSzam(a.resp);
    const int jalpri = jutalekAlapKod(a.jutalekAlap);
    // The short name is cut silently, "Kötelező" to "Kötele", while the texts checked below refuse
    // the save when they are too long.
    const QString rovidNev = a.rovidNev.left(6);
    const int luhn = a.luhn ? 1 : 0;
    // Each text takes at most what its column holds, on both backends alike.
    if (const auto t =
            tooLongText(modozatAblakMezok(), QStringLiteral("Modozat"),
                        {{QStringLiteral("Megnevezés"), QStringLiteral("MODNEVE"), a.megnevezes},
                         {QStringLiteral("Text1(6)"), QStringLiteral("MODktvszelotag"), a.eloTag},
                         {QStringLiteral("Text1(7)"), QStringLiteral("MODktvszutotag"), a.utoTag}}))
        throw Error(*t);

    db::Transaction tx(conn);
    qint32 kulcs = modKod;
    if (uj) {
        // The lock is requested before the highest key is read: two workstations that both read 41
        // would otherwise both try to insert 42. Lock, read and insert therefore belong in the
        // same transaction.
        ujKulcsZarolas(conn, QStringLiteral("Modozat"));
        kulcs = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(ModKod), 0) + 1 FROM Modozat")).toInt();
        // The values are positional. This statement takes KMODJUTKPRI before KMODFENPRI, the
        // update below takes them the other way round, so neither value list can be copied to the
        // other.
        conn.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, MODEVFUGGO, "
                           "MODJUTKPRI, MODFENPRI, KMODJUTKPRI, KMODFENPRI, MODJALPRI, EVFORD, RESP, "
                           "MLMOssz, ModJutkK1, ModFenk1, BiztositoKod, MODktvszelotag, MODktvszutotag, "
                           "LUHNkell, ModKotUt, ModFentUt, Sztornotartalek) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kulcs,    a.megnevezes, rovidNev,    biztKod,    a.tipus,        a.evfuggo ? 1 : 0,
             jutkpri,  fenpri,       kmodjutkpri, kmodfenpri, jalpri,         a.evfordulo,
             resp,     mlm,          jutkk1,      fenk1,      a.allListKodok, a.eloTag,
             a.utoTag, luhn,         a.kotUtem,   a.fentUtem, sztorno});
    } else {
        // Three outcomes: an unticked box stores 0, a box left ticked over a missing value stores
        // NULL again, and any other ticked box stores 1. Without the middle case, saving an
        // untouched mode would turn its NULL into 1.
        const QVariant jkp2 = !a.megjelenit      ? QVariant(0)
                              : a.megjelenitUres ? QVariant(QMetaType(QMetaType::Int))
                                                 : QVariant(1);
        // A missing or non-numeric stationery value is written as 0, not as NULL.
        const QVariant kifsz =
            a.nyomtatvany.isValid() && !a.nyomtatvany.isNull() && legacy::isNumeric(a.nyomtatvany)
                ? QVariant(legacy::toInt32(a.nyomtatvany))
                : QVariant(0);
        // over the version listed: another workstation's change since is never stored over
        db::updateOverVersion(
            conn,
            {QStringLiteral("Modozat"),
             {QStringLiteral("ModKod")},
             {modKod},
             QStringLiteral("„%1” módozat").arg(a.megnevezes.trimmed())},
            QStringLiteral("MODNEVE = ?, MODROVNEV = ?, MODBIZT = ?, MODTIP = ?, "
                           "MODEVF = ?, MODJUTKPRI = ?, MODFENPRI = ?, MODJALPRI = ?, MODKIFSZ = ?, "
                           "MODJKP2 = ?, EVFORD = ?, KMODFENPRI = ?, KMODJUTKPRI = ?, RESP = ?, MLMOssz = ?, "
                           "ModJutkK1 = ?, ModFenk1 = ?, BiztositoKod = ?, MODktvszelotag = ?, "
                           "MODktvszutotag = ?, LUHNkell = ?, ModKotUt = ?, ModFentUt = ?, "
                           "Sztornotartalek = ?"),
            {a.megnevezes, rovidNev,   biztKod, a.tipus,        a.evfuggo ? 1 : 0, jutkpri,     fenpri,
             jalpri,       kifsz,      jkp2,    a.evfordulo,    kmodfenpri,        kmodjutkpri, resp,
             mlm,          jutkk1,     fenk1,   a.allListKodok, a.eloTag,          a.utoTag,    luhn,
             a.kotUtem,    a.fentUtem, sztorno},
            adat.version, alap);
    }
    tx.commit();
    return kulcs;
}

// The left join keeps insurers without a matching main insurer, and their tipus is then NULL.
// COALESCE is needed for the same reason: NULL <> '-1' is not true in SQL, so without it insurers
// with no main insurer would drop out.
db::ResultSet modozatBiztositok(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT Biztosit.BiztKod, Biztosit.BiztNeve, Biztosit.\"Főbiztosító\", "
                       "\"főbiztosító\".tipus FROM Biztosit LEFT JOIN \"főbiztosító\" "
                       "ON Biztosit.\"Főbiztosító\" = \"főbiztosító\".\"RövidNév\" "
                       "WHERE Biztosit.BiztKod <> 0 AND COALESCE(Biztosit.\"Főbiztosító\", '') <> '-1' "
                       "ORDER BY %1, Biztosit.BiztKod")
            .arg(conn.dialect().orderByText(QStringLiteral("Biztosit.BiztNeve"))));
}

// ModKod as the second sort key gives modes of the same name a fixed order.
db::ResultSet biztositoModozatai(db::Connection& conn, qint32 biztKod) {
    return conn.query(QStringLiteral("SELECT * FROM Modozat WHERE MODBIZT = ? ORDER BY %1, ModKod")
                          .arg(conn.dialect().orderByText(QStringLiteral("MODNEVE"))),
                      {biztKod});
}

// With only the starting rows of the table, kind 1 is offered 1000 and 1001, and another kind 11,
// 21, 22 and 32.
db::ResultSet fomodozatok(db::Connection& conn, const QVariant& foBiztTipus) {
    if (ugyanazAzErtek(foBiztTipus, 1))
        return conn.query(
            QStringLiteral("SELECT * FROM \"Főmódozatok\" WHERE TIPUS IN (1, 2) ORDER BY \"FőModKod\""));
    return conn.query(QStringLiteral("SELECT * FROM \"Főmódozatok\" WHERE TIPUS = 0 ORDER BY \"FőModKod\""));
}

// The link runs through the main insurer's short name, so branches of the same main insurer share
// one list, and an insurer without a main insurer gets no rows.
db::ResultSet nyomtatvanyTipusok(db::Connection& conn, qint32 biztKod) {
    return conn.query(
        QStringLiteral("SELECT \"Nyomtatványtipusok\".* FROM \"Nyomtatványtipusok\" INNER JOIN Biztosit "
                       "ON Biztosit.\"Főbiztosító\" = \"Nyomtatványtipusok\".AjBiztosit "
                       "WHERE Biztosit.BiztKod = ? ORDER BY %1")
            .arg(conn.dialect().orderByText(QStringLiteral("\"Nyomtatványtipusok\".AjNeve"))),
        {biztKod});
}

bool modozatJelzoMutatando(db::Connection& conn) {
    return InstallationSettings(conn).isOn(11);
}

}  // namespace kelvora::masterdata
