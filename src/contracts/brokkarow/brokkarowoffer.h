#pragma once

#include "contracts/tariffimport/offersteps.h"

namespace kelvora::contracts {

// The two kinds of contract a Brokka row gives: what each reads of the row.
struct BrokkaKind {
    const char* elotag;     // "bk", "bc"
    const char* kulcs;      // the offer-number column
    const char* biztosito;  // the Brokka insurer code column
    int modTipus;           // the main mode type of the kind
    const char* kezdet;     // the start of cover
    const char* utem;       // payment frequency code
    const char* mod;        // payment method code
    const char* eves;       // annual premium
    const char* reszlet;    // instalment premium
    bool szuletesiDatum;    // the policyholder's date of birth is read
    bool marketing;         // the marketing consent is read
    bool elozoMelleklet;    // the previous policy number goes into the note (else: the policy number)
    bool biztositottElobb;  // Biztosított is filled before Szerződő
};
const BrokkaKind& brokkaGfb();
const BrokkaKind& brokkaCasco();

// A payment frequency or method code of a Brokka row as the list's position.
int brokkaFizetesiUtemSor(const QString& kod);
int brokkaFizetesiModSor(const QString& kod);
// The registration number as the editor takes it: the first three and the last three characters.
QString brokkaRendszam(const QString& jfrsz);
// A yyyymmdd date of birth as "yyyy-mm-dd"; nothing for an empty or zero value.
std::optional<QString> brokkaSzuletesiDatum(const QString& szuldat);

// The loader of a Brokka row ("bk" GFB, "bc" casco) into the contract window.
void BrokkaAllomanybolTolt(db::Connection& fo, OfferTarget& cel);
void BrokkaAllomanybolToltCasco(db::Connection& fo, OfferTarget& cel);

void registerBrokkaRowLoaders();

}  // namespace kelvora::contracts
