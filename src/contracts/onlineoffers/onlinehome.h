#pragma once

#include "contracts/onlineoffers/onlineload.h"

namespace kelvora::contracts {

// Home offers of the online-sales databases ("la" the second database; "le" the third, at
// Pelmiro the second), found by the tariff calculation that names them.

// The home offer's query: shape A (second database) takes the policyholder's streets as stored,
// shape B builds them from their parts.
QString homeOfferQuery(bool alakB);
// The branch a typed number takes at the installation `cegKulcs`.
OnlineBranch onlineLakasAg(const QString& sorszam, const QString& cegKulcs);
// The offer and policy numbers of a home offer: "lajszam" as the insurer gave it (the offer number
// without "quorva"), or the offer's id and id + "L".
std::pair<QString, QString> lakasSzamok(const QString& lajszam, const QString& id, const QString& rovidNev);

void onlineLakasBetolt(db::Connection& fo, OfferTarget& cel);

}  // namespace kelvora::contracts
