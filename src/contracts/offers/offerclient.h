#pragma once

#include "common/rules/prompt.h"
#include "db/resultset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class OfferTarget;

// The parties of an online offer as clients of the register, and the offer's payment texts as the
// window's payment lists.

// The names under which an offer row carries a party's data: one column set per kind of offer
// row (0 the casco data sheet, 1 the casco offer of l_forg2, 2 the shop's GFB offer, 3 the GFB
// offer of l_forg2 and the web portal, 4 a home offer's policyholder, 5 its insured). Empty: the
// position gets the empty text; null: the position is not sent.
struct OfferColumnSet {
    const char* nev;            // 2
    const char* irsz;           // 3
    const char* varos;          // 4
    const char* utca;           // 5
    const char* szulIdo;        // 6
    const char* telefon;        // 13
    const char* ceg;            // compared for 33
    const char* okmanyHatosag;  // 36
    const char* leanyNev;       // 37
    const char* anyjaNeve;      // 38
    const char* foTevekenyseg;  // 40
    const char* kepviselok;     // 42
    const char* szulHely;       // 44
    const char* levIrsz;        // 45
    const char* levVaros;       // 46
    const char* levUtca;        // 47
    const char* email;          // 54 (nullptr: not sent)
    const char* adoszam;        // 55
    const char* adoazonosito;   // 56
};
// The set by its number; nothing outside 0 to 5.
const OfferColumnSet* offerColumnSet(int keszlet);

// The UgyfelRogzites values of a new client from the first row of an offer, by position (index 0
// is position 1), as many as the procedure declares; `felhasznalo` is the recording clerk's code.
// Throws DbError for a birth date or mandate date that is no date, and for a position the set needs
// that the procedure does not declare.
QVariantList offerClientValues(const db::ResultSet& rs, int keszlet, qint32 ukKod, int kod, int megbizas,
                               int parameterSzam, const QVariant& felhasznalo);

// A new client from the offer: code and mandate number under the register's lock, one
// transaction. Any failure stores nothing, shows "Az ügyfél rögzítése közben a következő hiba
// lépett fel: " with the error and "Az ügyfelet kézzel kell berögzíteni!" under `cim`, and gives 0.
qint32 UgyfelRogzitesAjanlatbol(db::Connection& fo, const db::ResultSet& rs, int keszlet, qint32 ukKod,
                                const QVariant& felhasznalo, const QString& cim = programTitle());

// One party of an offer: the similar clients offered, the chosen one or a new one into `valaszto`
// ("Szerződő", "Biztosított") and into ugyfkod. Gives the client code (0 when none was created).
qint32 ajanlatFelLepes(db::Connection& fo, OfferTarget& cel, const db::ResultSet& rs, int keszlet,
                       const QString& nevOszlop, qint32 ukKod, const QString& valaszto);

// The rows of cmbFizMod and cmbFizUtem by the first letter of the offer's payment texts.
int ajanlatFizModSor(const QString& fizmod);
int ajanlatFizUtemSor(const QString& fizutem);
void FizModUtemBeallit(OfferTarget& cel, const QString& fizmod, const QString& fizutem);

// The text of a column of an offer's first row: empty for null and for a column it lacks.
QString ajanlatSzoveg(const db::ResultSet& rs, const QString& oszlop);

}  // namespace kelvora::contracts
