#pragma once

// What commission entry and the commission look-ups read of the contracts (szerzek, owned by the
// contract register), their fleet lines, agents' shares, clients and modes. Every value reaches the
// statements bound.

#include "db/resultset.h"

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission {

// The contract row of the commission entry: MODOZAT, kezdet, KtvSzam, edij, SZERZODO, BOSSZEG,
// FIZUTEM, UZKOTO1, BIZTOSIT, ELETEVFU, AJSZAM, Lejár. With a vehicle (a fleet contract's line
// chosen in the policy-number picker) the start, policy number and annual premium are that line's;
// without one they are the contract's own, a fleet contract's too.
db::ResultSet szerzodesSor(db::Connection& conn, const QVariant& szerzodes, const QVariant& jarmu);

// The contracts where the client is the policyholder or the insured, for the client path of the
// entry: "policy - plate - mode name" (the short name with installation setting 26 not 0), the
// contract's key, start and cancellation date.
db::ResultSet ugyfelSzerzodesLista(db::Connection& conn, const QVariant& ugyfel, int setErtek26);

// The contract row of the commission look-up, or no row when the contract does not exist or, for a
// user who sees only own data (`sajatUk` not 0), is none of that agent's.
db::ResultSet szerzodesTeljes(db::Connection& conn, const QVariant& szerzodes, int sajatUk);

// szerzodesTeljes's row with the names the commission look-up shows beside it, in one read: the
// policyholder's UGKOD (null when the client is missing), UGNEV, UGISZAM, UGVAROS, UGUTCA, the
// insurer's BiztNeve and the mode's MODNEVE.
db::ResultSet szerzodesTeljesNevekkel(db::Connection& conn, const QVariant& szerzodes, int sajatUk);

// What the commission entry shows beside its contract row, in one read (always one row): the
// policyholder (UGKOD, null when missing; UGNEV, UGVAROS, UGUTCA), the contract's received
// commission (JutFizIg: the latest period end, OsszJut: the sum, 0 without rows), the mode as
// modozatSor reads it (ModKodja, null when missing, then modozatSor's eight columns in its order),
// the agent `ukkod` (UkKodja, null when missing; UKNEV, ÜkKódRégi) and, with `legnagyobbReszesedes`,
// the agent with the largest share (NagyKod, null when none; NagyNev, NagyRegi).
db::ResultSet szerzodesKornyezete(db::Connection& conn, const QVariant& szerzodes, const QVariant& ugyfel,
                                  const QVariant& modozat, const QVariant& ukkod, bool legnagyobbReszesedes);
// The mode part of szerzodesKornyezete's row as modozatSor gives it (no row without a mode).
db::ResultSet kornyezetModozata(const db::ResultSet& kornyezet);

// The policyholder: UGNEV, UGVAROS, UGUTCA, UGISZAM.
db::ResultSet ugyfelSor(db::Connection& conn, const QVariant& ugyfel);
// The mode of the entry: ModNeve, ModJAlPri, MODJUTKPRI, MODFENPRI, ModTip, and the two rhythms
// ModKotUt, ModFentUt with their default (0 when ModJAlPri is above 3, else ModJAlPri), and the
// mode's version, which the rewrite of its key is stored over.
db::ResultSet modozatSor(db::Connection& conn, const QVariant& modozat);
// The names of a mode and an insurer (empty when unknown).
QString modozatNev(db::Connection& conn, const QVariant& modozat);
QString biztositoNev(db::Connection& conn, const QVariant& biztosito);
// An agent's UKNEV and ÜkKódRégi; with `legnagyobbReszesedes` the agent of the contract with the
// largest share in d_szerzuzkot instead of the agent key given.
db::ResultSet uzletkotoSor(db::Connection& conn, const QVariant& ukkod);
db::ResultSet legnagyobbReszesedesuUzletkoto(db::Connection& conn, const QVariant& szerzodes);

}  // namespace kelvora::commission
