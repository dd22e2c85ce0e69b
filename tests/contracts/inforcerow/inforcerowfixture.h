#pragma once

// The in-force rows' master data: branches whose agent codes and modes whose insurer codes the
// loader matches whole, and the contract window stand-in with the list of cancellation reasons.

#include "../contractfixture.h"
#include "../tariffimport/offerrecorder.h"

namespace kelvora::test {

inline const QStringList kReasons{QStringLiteral("nem ismert"), QStringLiteral("érdekmúlás"),
                                  QStringLiteral("évfordulóra történő felmondás"),
                                  QStringLiteral("díjnemfizetés")};

// Branch 1 lists agent code 112, branch 2 codes 5 and 12; branch 2's modes carry the insurer's
// codes "C3;B2" (the last without its ";") and "A1;B2;".
inline void inForceMasterData(db::Connection& c) {
    c.execute(QStringLiteral("UPDATE Biztosit SET UGYNOKKOD = '112;' WHERE BiztKod = 1"));
    c.execute(QStringLiteral("UPDATE Biztosit SET UGYNOKKOD = '5;12;' WHERE BiztKod = 2"));
    const QString md = QStringLiteral(
        "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, BiztositoKod) VALUES "
        "(?, ?, ?, 2, 22, ?)");
    c.execute(md, {504, QStringLiteral("Béta Első"), QStringLiteral("BE"), QStringLiteral("C3;B2")});
    c.execute(md, {505, QStringLiteral("Béta GFB"), QStringLiteral("BG"), QStringLiteral("A1;B2;")});
}

inline OfferRecorder recorder(const QString& number) {
    OfferRecorder r;
    r.number = number;
    r.listTexts.insert(QStringLiteral("cmbTorlesOka"), kReasons);
    return r;
}

}  // namespace kelvora::test
