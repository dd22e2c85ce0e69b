/*
 * Turns a party of an online offer into a client of the register and sets the window's payment
 * lists from the offer's texts. ajanlatFelLepes first asks for an existing client and only without
 * one calls UgyfelRogzitesAjanlatbol, which builds the procedure's values with offerClientValues
 * and stores them in one transaction. The number keszlet travels through all these steps and
 * selects both the column names and the rules for dates and e-mail.
 */
#include "contracts/offers/offerclient.h"

#include "clients/clientkey.h"
#include "clients/clientload.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "contracts/core/contractstate.h"
#include "contracts/offers/offerloading.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/error.h"
#include "db/procedures.h"
#include "db/transaction.h"

#include <QDate>

namespace kelvora::contracts {

const OfferColumnSet* offerColumnSet(int keszlet) {
    // The row index is keszlet and the names follow the order of the struct's members, so a member
    // added in the middle shifts every row. An empty name stands for a field the offer kind does
    // not carry; the single nullptr, the e-mail of set 0, keeps that position unsent.
    static const OfferColumnSet t[] = {
        {"SzerzNev", "SzerzCimIrszam", "SzerzCimVaros", "SzerzCimUtca", "SzerzSzulIdo", "telszam", "szerznem",
         "AzonOkmHat", "", "SzerzAnyjaNeve", "", "", "szerzszulHely", "", "", "", nullptr, "", ""},
        {"cszerznev", "cszerzirsz", "cszerzvaros", "cszerzutca", "cszerzszulido", "telszam", "cszerznem",
         "AzonOkmHat", "cszerzleanykneve", "cszerzanyjaneve", "", "", "cszerzszulhely", "cszerzlevcirsz",
         "cszerzlevcvaros", "cszerzlevcutca", "kszerzemail", "cszerzadosz", "cszerzadosz"},
        {"SzerzNev", "SzerzIrsz", "SzerzVaros", "SzerzUtca", "SzerzSzulIdo", "telszam", "szerznem",
         "AzonOkmHat", "SzerzLeanykNeve", "SzerzAnyjaNeve", "SzerzFoTevKor", "KepvJogAdatok", "szerzszulHely",
         "SzerzLevcIrsz", "SzerzLevcVaros", "SzerzLevcUtca", "kszerzemail", "Adoszam", ""},
        {"Kszerznev", "Kszerzirsz", "Kszerzvaros", "Kszerzutca", "kszerzszulido", "telszam", "kszerznem",
         "AzonOkmHat", "Kszerzleanykneve", "Kszerzanyjaneve", "", "", "Kszerzszulhely", "Kszerzlevcirsz",
         "Kszerzlevcvaros", "Kszerzlevcutca", "kszerzemail", "Kszerzadosz", "Kszerzadosz"},
        {"SzerzNev", "SzerzcimIrsz", "SzerzcimVaros", "SzerzcimUtca", "szerzszulido", "telszam", "szerznem",
         "", "szerzleanykneve", "szerzanyjaneve", "", "", "szerzszulHely", "szerzlevcimirsz",
         "szerzlevcimvaros", "szerzlevcimutca", "szerzemail", "szerzadoszam", "szerzadoszam"},
        {"biztnev", "biztcimIrsz", "biztcimVaros", "biztcimUtca", "biztszulido", "btelszam", "biztnem", "",
         "biztleanykneve", "biztanyjaneve", "", "", "biztszulHely", "biztlevcimirsz", "biztlevcimvaros",
         "biztlevcimutca", "biztemail", "biztadoszam", "biztadoszam"},
    };
    // The upper bound is written out, so a set added to the table stays unreachable until this 5
    // is raised.
    if (keszlet < 0 || keszlet > 5) return nullptr;
    return &t[keszlet];
}

QString ajanlatSzoveg(const db::ResultSet& rs, const QString& oszlop) {
    if (rs.recordCount() == 0 || !rs.hasField(oszlop)) return {};
    const QVariant v = rs.at(0, oszlop);
    return v.isNull() ? QString() : v.toString();
}

namespace {

// A column the client needs: an offer row without it is a fault of its source.
QString clientColumn(const db::ResultSet& rs, const char* oszlop) {
    // An empty name is a declared gap and gives the empty text, while a named column that the row
    // lacks throws. This is stricter than ajanlatSzoveg, which returns the empty text for both.
    const QString nev = QString::fromUtf8(oszlop);
    if (nev.isEmpty()) return {};
    if (!rs.hasField(nev))
        throw db::DbError(QStringLiteral("Az ajánlatból hiányzik a(z) %1 oszlop.").arg(nev));
    return ajanlatSzoveg(rs, nev);
}

QDate clientDate(const QString& szoveg) {
    const auto d = legacy::parseDate(szoveg);
    if (!d) throw db::DbError(QStringLiteral("Nem dátum: %1").arg(szoveg));
    return *d;
}

// Placeholder dates become null instead of being stored. Set 3 may hold only dots, which is tested
// before parsing, and sets 1 and 3 drop everything up to and including 1 January 1900; in the
// other sets that same day is kept as a birth date. Other text that is no date throws.
QVariant birthDate(const QString& szoveg, int keszlet) {
    if (szoveg.isEmpty()) return {};
    if (keszlet == 3 && QString(szoveg).remove(QLatin1Char('.')).isEmpty()) return {};
    const QDate d = clientDate(szoveg);
    if ((keszlet == 1 || keszlet == 3) && d <= QDate(1900, 1, 1)) return {};
    return d;
}

}  // namespace

// Starts with a null for each declared parameter, so a position that is not assigned stays null.
// Position p is always stored at index p - 1.
QVariantList offerClientValues(const db::ResultSet& rs, int keszlet, qint32 ukKod, int kod, int megbizas,
                               int parameterSzam, const QVariant& felhasznalo) {
    const OfferColumnSet* k = offerColumnSet(keszlet);
    QVariantList v(parameterSzam);
    auto set = [&](int pozicio, const QVariant& ertek) {
        // Guards the list's end: a procedure with too few parameters gives a readable error
        // instead of a write past the last element.
        if (pozicio > parameterSzam)
            throw db::DbError(
                QStringLiteral("Az UgyfelRogzites eljárásnak nincs %1. paramétere.").arg(pozicio));
        v[pozicio - 1] = ertek;
    };
    auto col = [&](const char* oszlop) { return clientColumn(rs, oszlop); };
    set(1, kod);
    // Without a column set the name, address and birth date stay null, and the set's fields in the
    // loop below become the empty text.
    if (k) {
        set(2, col(k->nev));
        set(3, col(k->irsz));
        set(4, col(k->varos));
        set(5, col(k->utca));
        set(6, birthDate(col(k->szulIdo), keszlet));
    }
    // Set 0 has no e-mail name; going through col() would send the empty text, whereas skipping it
    // leaves position 54 null.
    if (k && keszlet >= 1) set(54, col(k->email));
    set(7, clientDate(col("megbszkezd").left(10)));
    set(8, ukKod);
    set(9, 1);
    const QString ures;
    // positions 10 to the last the procedure declares, in ascending order
    for (int p = 10; p <= parameterSzam; ++p) {
        switch (p) {
            case 10:
            case 11:
            case 12:
            case 14:
            case 15:
            case 20:
            case 27:
            case 29:
            case 31:
            case 32:
            case 41:
            case 43:
            case 57:
                v[p - 1] = ures;
                break;
            case 13:
                v[p - 1] = k ? col(k->telefon) : ures;
                break;
            case 18:
                v[p - 1] = felhasznalo;
                break;
            case 19:
                v[p - 1] = clock::today();
                break;
            case 21:
                // This name and those at 30 and 35 are the same for all sets, so an offer row
                // without such a column throws once the procedure declares the position.
                v[p - 1] = col("szlaszam");
                break;
            case 26:
            case 34:
            case 59:
            case 60:
                v[p - 1] = 0;
                break;
            case 30:
                v[p - 1] = col("penzintezet");
                break;
            case 33:
                // Exactly "Cég" gives "0"; any other text, or no column set, gives "1". Both are
                // sent as text, not as numbers.
                v[p - 1] =
                    k && col(k->ceg) == QStringLiteral("Cég") ? QStringLiteral("0") : QStringLiteral("1");
                break;
            case 35:
                v[p - 1] = col("szerzazonokmszam");
                break;
            case 36:
                v[p - 1] = k ? col(k->okmanyHatosag) : ures;
                break;
            case 37:
                v[p - 1] = k ? col(k->leanyNev) : ures;
                break;
            case 38:
                v[p - 1] = k ? col(k->anyjaNeve) : ures;
                break;
            case 39:
                v[p - 1] = QStringLiteral("magyar");
                break;
            case 40:
                v[p - 1] = k ? col(k->foTevekenyseg) : ures;
                break;
            case 42:
                v[p - 1] = k ? col(k->kepviselok) : ures;
                break;
            case 44:
                v[p - 1] = k ? col(k->szulHely) : ures;
                break;
            case 45:
                v[p - 1] = k ? col(k->levIrsz) : ures;
                break;
            case 46:
                v[p - 1] = k ? col(k->levVaros) : ures;
                break;
            case 47:
                v[p - 1] = k ? col(k->levUtca) : ures;
                break;
            case 48:
                v[p - 1] = megbizas;
                break;
            case 49:
            case 58:
                v[p - 1] = 100;
                break;
            case 55:
                v[p - 1] = k ? col(k->adoszam) : ures;
                break;
            case 56:
                v[p - 1] = k ? col(k->adoazonosito) : ures;
                break;
            default:
                break;  // 16, 17, 22-25, 28, 50-53, 54 when not sent, 61 on: null
        }
    }
    // the home offer's insured needs the tax positions the procedure may lack
    if (keszlet == 5 && parameterSzam < 56)
        throw db::DbError(QStringLiteral("Az UgyfelRogzites eljárásnak nincs 56. paramétere."));
    return v;
}

qint32 UgyfelRogzitesAjanlatbol(db::Connection& fo, const db::ResultSet& rs, int keszlet, qint32 ukKod,
                                const QVariant& felhasznalo, const QString& cim) {
    const QString eljaras = QStringLiteral("UgyfelRogzites");
    qint32 uj = 0;
    guardAction(
        [&] {
            // The declared parameter count sets the length of the value list, so the call matches
            // the procedure as declared.
            const int parameterSzam = int(db::Procedures::parameters(eljaras).size());
            db::Transaction tx(fo);
            // Client code and mandate number are drawn inside the transaction that stores the
            // client, so they belong to the same unit of work as the record that uses them.
            const int kod = clients::ujUgyfelKod(fo);
            const int megbizas = clients::kovetkezoMegbizasiSorszam(fo);
            QVariantList ertekek =
                offerClientValues(rs, keszlet, ukKod, kod, megbizas, parameterSzam, felhasznalo);
            db::Procedures::call(fo, eljaras, ertekek);
            tx.commit();
            // Assigned only after the commit; a failure at any earlier step leaves the 0 that
            // callers read as "no client".
            uj = kod;
        },
        [](std::exception_ptr hiba) {
            return QList<FailureMessage>{
                {QStringLiteral("Az ügyfél rögzítése közben a következő hiba lépett fel: ") +
                     describeFailure(hiba) + QStringLiteral("\nAz ügyfelet kézzel kell berögzíteni!"),
                 Icon::Warning}};
        },
        cim);
    return uj;
}

// Any code below 1 from letezoUgyfel means that no existing client was taken, and a new one is
// recorded. ugyfkod is written even when that fails and is then 0, but the party's field is set
// only for a real code.
qint32 ajanlatFelLepes(db::Connection& fo, OfferTarget& cel, const db::ResultSet& rs, int keszlet,
                       const QString& nevOszlop, qint32 ukKod, const QString& valaszto) {
    qint32 kod = cel.letezoUgyfel(ajanlatSzoveg(rs, nevOszlop));
    if (kod < 1)
        kod = UgyfelRogzitesAjanlatbol(fo, rs, keszlet, ukKod, cel.munkamenetErtekek().felhasznaloKod,
                                       cel.cim());
    cel.allapot().ugyfkod = kod;
    if (kod > 0) cel.setFel(valaszto, kod);
    return kod;
}

// Looks only at the first letter, in either case: "Átutalás" gives 1, a text starting with "b"
// gives 2, and anything else, including an empty text, gives 0.
int ajanlatFizModSor(const QString& fizmod) {
    const QString c = fizmod.left(1).toLower();
    if (c == QStringLiteral("á")) return 1;
    if (c == QLatin1String("b")) return 2;
    return 0;
}

// The first letter is enough to tell the texts apart: "negyedéves" gives 1, "féléves" 2 and "éves"
// 3. Everything else gives row 0, unlike allomanyFizetesiUtemSor, which falls back to row 1.
int ajanlatFizUtemSor(const QString& fizutem) {
    const QString c = fizutem.left(1).toLower();
    if (c == QLatin1String("n")) return 1;
    if (c == QLatin1String("f")) return 2;
    if (c == QStringLiteral("é")) return 3;
    return 0;
}

// Both lists always receive a row, because the two functions above fall back to 0 and never return
// -1.
void FizModUtemBeallit(OfferTarget& cel, const QString& fizmod, const QString& fizutem) {
    cel.setListaSor(QStringLiteral("cmbFizMod"), ajanlatFizModSor(fizmod));
    cel.setListaSor(QStringLiteral("cmbFizUtem"), ajanlatFizUtemSor(fizutem));
}

}  // namespace kelvora::contracts
