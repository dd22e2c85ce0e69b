#pragma once

#include "db/error.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// A typed number field that does not hold a number: the save stops before anything is written.
class SzamMezoHiba : public Error {
  public:
    using Error::Error;
};

// The decimal value of a typed field: a decimal comma or point, blanks around allowed. An empty
// field gives nothing; a text that is not a number throws SzamMezoHiba naming the field.
std::optional<double> tizedesErtek(const QString& szoveg, const QString& mezoNev);
// The number with which the text begins (a comma or point both read as the decimal separator),
// 0 when it begins with none.
double kezdoSzam(const QString& szoveg);

// The entries of "A jutalék alapja:" and the commission base codes stored for them: positions
// 0-3 store their position, 4 ("Éves díj 90%-a") 6 and 5 ("Éves díj 85%-a") 7; none stores 0.
int jutalekAlapKod(int pozicio);
// The entry shown for a stored code: 0-3 their position, 5 the entry 3, 6 the entry 4, 7 the
// entry 5; a null, 4 and anything else the entry 0.
int jutalekAlapPozicio(const QVariant& kod);

// The mode as the fields of the mode editor hold it. Texts are kept as typed.
struct ModozatAdat {
    QString megnevezes;              // MODNEVE
    QString rovidNev;                // MODROVNEV (at most 6 characters are stored)
    qint32 tipus = -1;               // MODTIP: FőModKod of the chosen main mode, -1 when none
    qint32 evfordulo = -1;           // EVFORD: item data of the anniversary entry, -1 when none
    bool evfuggo = false;            // "Évfüggő jutalékkulcs"
    std::array<QString, 6> jutalek;  // Text1(0) .. Text1(5)
    QString eloTag;                  // Text1(6): MODktvszelotag
    QString utoTag;                  // Text1(7): MODktvszutotag
    int kotUtem = -1;                // ModKotUt: position in "Kötési jutalék rendszeressége:", -1 none
    int fentUtem = -1;               // ModFentUt: position in "Fenntartási jutalék rendszeressége:"
    int jutalekAlap = -1;            // position in "A jutalék alapja:", -1 none
    QString resp;                    // RESP
    QString mlm;                     // MLMOssz
    QString sztornotartalek;         // Sztornotartalek
    QString allListKodok;            // BiztositoKod
    bool luhn = false;               // LUHNkell
    bool megjelenit = true;          // MODJKP2 (written for existing modes)
    // MODJKP2 was read without a value, which the box shows ticked: left ticked, it stays so
    bool megjelenitUres = false;
    QVariant nyomtatvany;  // MODKIFSZ to write back for an existing mode
};

// The fields of the mode a check sends the focus to.
enum class ModozatMezo { Evfordulo, KotesiKulcs, FenntartasiKulcs };
struct ModozatHiba {
    ModozatMezo mezo;
    QString uzenet;
    bool hibaIkon;  // the error icon and the window's caption; otherwise a plain box
};

// The position of "Nem jár rá fenntartási jutalék" in the maintenance rhythm list.
inline constexpr int kNemJarFenntartasi = 1;

// The checks of a mode save, in order; the first that fails is returned. An empty MLM figure
// becomes "0" in `adat` when the anniversary check passes, whatever the later checks say.
// `foBiztTipus` is the main-insurer kind (tipus) of the insurer the mode belongs to.
std::optional<ModozatHiba> modozatEllenoriz(ModozatAdat& adat, const QVariant& foBiztTipus);

// Stores the mode in one transaction: a new one (key: the highest ModKod plus 1, 1 for the first)
// for insurer `biztKod`, or rewrites the mode `modKod` over the version it was listed at (with
// `alap`, its listed values of modozatOszlopok()). Returns the stored mode's key. Throws
// db::DbError (db::RowChanged when another workstation changed one of those columns since: nothing
// stored, nothing asked), and SzamMezoHiba before anything is written.
qint32 modozatMent(db::Connection& conn, const db::Versioned<ModozatAdat>& adat, bool uj, qint32 biztKod,
                   qint32 modKod, const db::LoadedValues& alap = {});
// The Modozat columns a change of a mode writes: what a refused change compares (a change of other
// columns since refuses nothing).
QStringList modozatOszlopok();

// The result sets of the mode editor's grids and lists.
// Insurers with a main insurer other than "-1" and a key other than 0, with the main-insurer
// kind (tipus), by name.
db::ResultSet modozatBiztositok(db::Connection& conn);
// The modes of an insurer, by name.
db::ResultSet biztositoModozatai(db::Connection& conn, qint32 biztKod);
// The main modes offered for a main-insurer kind: types 1 and 2 for kind 1, type 0 otherwise.
db::ResultSet fomodozatok(db::Connection& conn, const QVariant& foBiztTipus);
// The stationery types of the insurer's main insurer, by name.
db::ResultSet nyomtatvanyTipusok(db::Connection& conn, qint32 biztKod);
// Installation setting 11 is 1: the mode's own "usable when recording contracts" flag is shown.
bool modozatJelzoMutatando(db::Connection& conn);

}  // namespace kelvora::masterdata
