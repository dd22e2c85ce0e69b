#pragma once

#include "contracts/onlineoffers/onlineload.h"

namespace kelvora::contracts {

// The GFB fill of an online offer: the offer and policy numbers, the first-premium cheque
// identifier and the fields. Path A is the first shop's L_FORG row; path B the l_forg2 projection,
// which the web portal's and the handed-over offers share (`ugyintezesiDij`: the web portal's
// handling fee too).
bool gfbKitoltes(OnlineLoad& l, bool utvonalA, bool ugyintezesiDij);
void gfbSzamok(OnlineLoad& l, bool utvonalA);
void gfbCsekk(OnlineLoad& l, bool utvonalA);
void gfbMezok(OnlineLoad& l, bool utvonalA, bool ugyintezesiDij);
// The row of cmbNyiltkozat for the entrant's declaration text.
int nyilatkozatSor(const QString& beleponyil);
// Installation setting 30: generated first-premium cheque identifiers.
bool elsoDijCsekkKapcsolo(db::Connection& fo);
// The values path B's branches share: messages, agent, insurer table, fill, policyholder.
void gfbUtvonalB(OnlineBranch& ag);

}  // namespace kelvora::contracts
