/*
 * Checks, stores, lists and deletes insurers. The test for missing fields stands apart: neither
 * store function calls it, so it is up to the caller to ask it first. Both store functions check
 * the text lengths and convert the payment term before they open a transaction, so a text that is
 * too long throws with nothing begun. A change also claims the row version and settles the coded
 * fields before its procedure runs.
 */
#include "masterdata/insurerrecord.h"

#include "common/rules/legacy.h"
#include "common/rules/recordeditor.h"
#include "common/rules/storedchoice.h"
#include "common/rules/storedtexts.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/transaction.h"
#include "masterdata/insurerfields.h"

namespace kelvora::masterdata {

// Reports only the first missing field, in the order main insurer, name, address, and nullopt when
// all three are there. A text of nothing but spaces counts as missing.
std::optional<BiztositoHiba> biztositoEllenoriz(const BiztositoAdat& adat) {
    // The main insurer needs both its shown text and the value behind it, so a text without a
    // value is refused too.
    if (adat.foBiztositoSzoveg.trimmed().isEmpty() || adat.foBiztosito.isEmpty())
        return BiztositoHiba{BiztositoHiba::FoBiztosito, QStringLiteral("Pénzintézet nincs megadva!")};
    if (adat.nev.trimmed().isEmpty())
        return BiztositoHiba{BiztositoHiba::Nev, QStringLiteral("Biztosító neve nincs megadva!")};
    if (adat.cim.trimmed().isEmpty())
        return BiztositoHiba{BiztositoHiba::Cim, QStringLiteral("Cím nincs megadva!")};
    return std::nullopt;
}

// Both store functions convert the term here, so the same text gives the same number for a new and
// a changed insurer.
double fizetesiHataridoErtek(const QString& szoveg) {
    return legacy::valDecimalComma(szoveg);
}

namespace {
// Each text takes at most what its column holds, on both backends alike.
void hosszakEllenoriz(const BiztositoAdat& a) {
    // Each entry ties a control to its column and to the text about to be stored. A message that
    // comes back is thrown as an Error, which ends the store.
    const auto t = tooLongText(biztositoMezok(), QStringLiteral("Biztosit"),
                               {{QStringLiteral("BNeve"), QStringLiteral("BiztNeve"), a.nev},
                                {QStringLiteral("BCíme"), QStringLiteral("LevCim"), a.cim},
                                {QStringLiteral("Vezető"), QStringLiteral("FiókVezető"), a.vezeto},
                                {QStringLiteral("TxtAdószám"), QStringLiteral("ADOSZAM"), a.adoszam},
                                {QStringLiteral("TxtEUAdószám"), QStringLiteral("EUADOSZAM"), a.euAdoszam},
                                {QStringLiteral("TxtÜgynökkód"), QStringLiteral("UGYNOKKOD"), a.ugynokkod}});
    if (t) throw Error(*t);
}

// The coded fields as the modify stores them over the insurer's row (common/rules/storedchoice.h).
QVariantList kodoltMezok(db::Connection& conn, qint32 biztKod, const BiztositoAdat& a) {
    // The four columns must stay in the order of valasztott below, because they are paired by
    // position. The result keeps that order too, and biztositoModosit passes it on as k[0] to
    // k[3].
    const db::ResultSet r = conn.query(
        QStringLiteral("SELECT FMOD, CBSZLA, VALUTA, NYELV FROM Biztosit WHERE BiztKod = ?"), {biztKod});
    const qint32 valasztott[] = {a.fizetesiMod, a.bankszamla, a.valuta, a.nyelv};
    QVariantList out;
    // When the insurer's row is not found, each chosen code is weighed against a null stored
    // value.
    for (int i = 0; i < 4; ++i) out << storedChoice(valasztott[i], r.recordCount() ? r.at(0, i) : QVariant());
    return out;
}
}  // namespace

void biztositoRogzit(db::Connection& conn, const BiztositoAdat& a) {
    hosszakEllenoriz(a);
    const double fido = fizetesiHataridoErtek(a.fizetesiHatarido);
    db::Transaction tx(conn);
    // The codes go in just as chosen, since a new insurer has no stored row to weigh them against.
    db::Procedures::call(conn, QStringLiteral("BiztRögzítés"),
                         QVariantList{a.nev, a.cim, a.foBiztosito, a.vezeto, a.adoszam, a.euAdoszam, fido,
                                      a.fizetesiMod, a.bankszamla, a.valuta, a.nyelv, a.ugynokkod});
    tx.commit();
}

void biztositoModosit(db::Connection& conn, qint32 biztKod, const db::Versioned<BiztositoAdat>& adat,
                      const db::LoadedValues& alap) {
    const BiztositoAdat& a = adat.record;
    hosszakEllenoriz(a);
    const double fido = fizetesiHataridoErtek(a.fizetesiHatarido);
    db::Transaction tx(conn);
    // The version is claimed before kodoltMezok reads the row, so the stored codes are looked at
    // only once the change has been accepted.
    db::claimRowVersion(conn,
                        {QStringLiteral("Biztosit"),
                         {QStringLiteral("BiztKod")},
                         {biztKod},
                         QStringLiteral("„%1” biztosító").arg(a.nev.trimmed())},
                        adat.version, alap);
    const QVariantList k = kodoltMezok(conn, biztKod, a);
    // The key stands third in this list, after name and address, where the insert has the main
    // insurer, so the two argument lists cannot be exchanged.
    db::Procedures::call(conn, QStringLiteral("BiztMódosítás"),
                         QVariantList{a.nev, a.cim, biztKod, a.foBiztosito, a.vezeto, a.adoszam, a.euAdoszam,
                                      fido, k[0], k[1], k[2], k[3], a.ugynokkod});
    tx.commit();
}

// Drawn from the field table, so the columns compared for a change are not listed a second time
// here.
QStringList biztositoModositasOszlopok() {
    return fieldColumns(biztositoMezok(), storedFieldKeys(biztositoMezok()));
}

void biztositoTorol(db::Connection& conn, qint32 biztKod) {
    conn.execute(QStringLiteral("DELETE FROM Biztosit WHERE BiztKod = ?"), {biztKod});
}

db::ResultSet biztositoLista(db::Connection& conn) {
    // The left join keeps an insurer whose main insurer is not found, with nulls in the two joined
    // columns. BiztKod settles the order among equal names.
    return conn.query(
        QStringLiteral("SELECT Biztosit.*, \"főbiztosító\".\"BiztosítóNeve\", "
                       "\"főbiztosító\".tipus FROM Biztosit LEFT JOIN \"főbiztosító\" "
                       "ON Biztosit.\"Főbiztosító\" = \"főbiztosító\".\"RövidNév\" ORDER BY %1, "
                       "Biztosit.BiztKod")
            .arg(conn.dialect().orderByText(QStringLiteral("Biztosit.BiztNeve"))));
}

db::ResultSet fobiztositoLista(db::Connection& conn) {
    // The short name decides the order between main insurers of the same name.
    return conn.query(QStringLiteral("SELECT * FROM \"főbiztosító\" ORDER BY %1, \"RövidNév\"")
                          .arg(conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\""))));
}

db::ResultSet bankszamlaLista(db::Connection& conn) {
    // An account whose bank is not in szotar is left out by the inner join. The shown text joins
    // the bank's name and the account number with a dash, while the order follows the bank's key
    // and not its name.
    return conn.query(
        QStringLiteral("SELECT szotar.NEV || ' - ' || bankszla.BSZLASZ AS szlaszam, bankszla.AZON AS azon "
                       "FROM bankszla INNER JOIN szotar ON bankszla.BANK = szotar.AZON "
                       "ORDER BY bankszla.BANK, bankszla.BSZLASZ"));
}

}  // namespace kelvora::masterdata
