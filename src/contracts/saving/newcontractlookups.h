#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The look-ups of the new-contract checks and of the pending policy-transfer step, each one
// statement on the connection it is given. A failing statement throws (db::DbError): the save then
// stops, it never goes on past a look-up that did not answer.

// The tables this stage reads and the transfer rows it marks; the procedure D_ÖrökÁllMód.
void registerNewContractSchema();

// A contract already holds the policy number (szerzek.ktvszam).
bool kotvenyszamSzerzodesben(db::Connection& conn, const QString& kotvenyszam);
// A fleet line already holds it (d_gepj_szerz.b_ktvszam).
bool kotvenyszamFlottaban(db::Connection& conn, const QString& kotvenyszam);
bool ajanlatszamFoglalt(db::Connection& conn, const QString& ajanlatszam);
bool csekkFoglalt(db::Connection& conn, const QString& csekk);
// The policy number of the first contract holding the file identifier.
std::optional<QString> fajlAzonositoKotvenye(db::Connection& conn, const QString& fajlAzonosito);

// A live policy on a plate: the contract's policy number and, for a fleet line, the line's own.
struct LivePolicyOnPlate {
    QString k_ktvszam;
    QString b_ktvszam;
};
// The contracts not cancelled of main mode `modTipus` whose own plate is `rendszam`, then the
// fleet lines not cancelled (of such contracts) whose vehicle has that plate.
QVector<LivePolicyOnPlate> eloKotvenyekRendszamon(db::Connection& conn, int modTipus,
                                                  const QString& rendszam);

// The main insurer's short code of an insurer (Biztosit.Főbiztosító); empty when none.
QString fobiztositoKod(db::Connection& conn, const QVariant& biztkod);
// The main mode (ModTip) of the mode, when the mode's insurer has that main insurer.
std::optional<int> fomodozatKod(db::Connection& conn, const QVariant& modkod, const QString& fobiztosito);

// ---- pending policy transfers (Örökítések; Állapot 1 pending, 2 transferred) ----
inline constexpr int kOrokitesFuggo = 1;
inline constexpr int kOrokitesOrokitett = 2;

bool fuggoOrokitesKotvenyre(db::Connection& conn, const QString& kotvenyszam, const QString& fobiztosito);
struct PendingTransfer {
    QString ktvszam;
    QString rendszam;
};
// The first pending transfer of the client of the same main mode and main insurer.
std::optional<PendingTransfer> fuggoOrokitesUgyfelnek(db::Connection& conn, const QVariant& ugkod,
                                                      int fomodkod, const QString& fobiztosito);
// Marks the policy's pending transfer rows transferred.
void orokitettreAllit(db::Connection& conn, const QString& kotvenyszam, const QString& fobiztosito);
// D_ÖrökÁllMód: the client's pending transfers of the main mode and main insurer become transferred.
void orokitesAllapotModosit(db::Connection& conn, const QVariant& ugkod, int fomodkod,
                            const QString& fobiztosito);

}  // namespace kelvora::contracts
