#pragma once

#include "db/resultset.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

class OfferTarget;

// A payment frequency of an in-force row ("éves", "4", ...) as the row of cmbFizUtem; anything
// else the quarterly row.
int allomanyFizetesiUtemSor(const QString& fizutem);
// A payment method of an in-force row as the row of cmbFizMod; anything else the cheque row.
int allomanyFizetesiModSor(const QString& fizmod);
// A list of codes each ended by ";" (UGYNOKKOD, BiztositoKod) holds this code whole.
bool kodListaTartalmaz(const QString& lista, const QString& kod);

// The insurer branches of an in-force row: those of the main insurer `fobiztkod` whose agent codes
// hold `uzletkoto` (all of them for an empty code).
db::ResultSet allomanyBiztositok(db::Connection& fo, const QVariant& fobiztkod, const QString& uzletkoto);
// The first mode of insurer `biztKod` open for recording whose insurer codes hold `modozatkod`;
// 0 when none.
qint32 allomanyModozat(db::Connection& fo, const QVariant& biztKod, const QString& modozatkod);

// The loader of an in-force row ("al" and the policy number) into the contract window.
void AllomanybolTolt(db::Connection& fo, OfferTarget& cel);

// The "al" loader and the columns of allomany it reads beyond those its owner declares.
void registerInForceRowLoader();

}  // namespace kelvora::contracts
