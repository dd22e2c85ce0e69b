#pragma once

#include "contracts/onlineoffers/onlineload.h"

namespace kelvora::contracts {

// The web portal's casco data sheets ("cw"), through the installation's source procedure: the
// first request (action "4") for small numbers outside Pelmiro, and when it finds nothing usable
// the second (action "3", which also hands the sheet over).

// The request a number makes first at the installation `cegKulcs`: "4" or "3".
QString cascoElsoKeres(const QString& szam, const QString& cegKulcs);
// The second request's insurer table: the base table with "24" GAR and "25" AST.
QString portalCascoBiztosito(const QString& kod);
// The deductible amount in thousands: the leading number divided by 1000, as its shortest text.
QString ezerben(const QString& ertek);
OnlineBranch portalCascoAg(bool elso);

void CascoBetoltWP(db::Connection& fo, OfferTarget& cel);

}  // namespace kelvora::contracts
