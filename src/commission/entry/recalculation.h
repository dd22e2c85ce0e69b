#pragma once

// The arithmetic of the commission entry: reading the numeric fields, the base × key recalculation
// and its way back, the payment-frequency proposal and the period proposal of a looked-up contract.
// Plain functions over texts and values, so that they run without a window.

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::commission {

// A field's number: a decimal comma counts as a point, the longest numeric prefix after leading
// blanks, 0 for an empty text or one that does not begin with a number.
double mezoSzam(const QString& szoveg);

// Money rounding of the entry: whole forints, a half upwards (floor(x + 0.5): -2.5 gives -2), written
// as plain digits without grouping or decimals.
QString kerekitettSzoveg(double ertek);

// The amount for a base and a key: base × key / 100, rounded; the empty text when either is empty.
QString osszegAlapbol(const QString& alap, const QString& kulcs);

// The base for a typed amount and the key: amount / key × 100, rounded. Nothing when either is
// empty; `kulcsNulla` is set (and nothing given) when the key reads as 0.
std::optional<QString> alapOsszegbol(const QString& osszeg, const QString& kulcs, bool* kulcsNulla);

// A date moved by whole calendar months, a day the target month lacks becoming its last day.
QDate honapokkal(const QDate& datum, int honapok);

// The payment-frequency options: 0 "Havi", 1 "Negyedéves", 2 "Féléves", 3 "Éves".
struct FizetesiUtemJavaslat {
    QString alap;  // the new base text
    QDate vege;    // the new period end
};
// Nothing when `tol` is not a date (the option changes nothing then) or the index is unknown.
std::optional<FizetesiUtemJavaslat> fizetesiUtemJavaslat(int index, const QString& evesDij,
                                                         const QString& tol);

// The payment frequency in words: 1 "éves", 2 "féléves", 4 "negyedéves", 12 "havi", else
// "egyszeri vagy ismeretlen".
QString fizetesiUtemSzoveg(const QVariant& fizutem);

// What the look-up of a contract proposes, from the contract's and its mode's commission settings
// and the latest period end recorded.
struct IdoszakBemenet {
    QDate kezdet;         // the contract's (or fleet line's) start
    QDate legutobbiVege;  // the greatest TERHVEGE of the contract; invalid when none
    QVariant edij;        // annual premium
    QVariant bosszeg;     // BOSSZEG
    QVariant fizutem;     // payments per year
    QVariant modJAlPri;   // commission base kind
    QVariant modKotUt;    // binding rhythm (already defaulted by the mode query)
    QVariant modFentUt;   // maintenance rhythm (already defaulted)
};
struct IdoszakJavaslat {
    bool kotesi = true;              // binding (ticked) or maintenance commission
    QDate tol;                       // period start
    QString alap;                    // commission base text
    QDate vege;                      // period end (the day before the next period); invalid: none proposed
    bool nemJarFenntartasi = false;  // "Erre a módozatra nem jár speratív jutalék."
};
IdoszakJavaslat idoszakJavaslat(const IdoszakBemenet& be);

}  // namespace kelvora::commission
