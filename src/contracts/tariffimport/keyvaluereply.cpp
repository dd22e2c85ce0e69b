/*
 * Cuts a key-value reply into records: first at the terminators, then each piece at its first
 * separator. A text that ends with a terminator leaves an empty last piece, which both walks drop,
 * each in its own way.
 */
#include "contracts/tariffimport/keyvaluereply.h"

#include "db/error.h"

#include <QStringList>

namespace kelvora::contracts {

QVector<KeyValueRecord> kulcsErtekRekordok(const QString& valasz, KeyValueWalk mod) {
    static const QString lezaro = QStringLiteral("$@$");
    static const QString elvalaszto = QStringLiteral("$#$");
    const QStringList darabok = valasz.split(lezaro);
    const qsizetype db = mod == KeyValueWalk::AllButLast ? darabok.size() - 1 : darabok.size();
    QVector<KeyValueRecord> rekordok;
    for (qsizetype i = 0; i < db; ++i) {
        const QString& d = darabok.at(i);
        if (mod == KeyValueWalk::EveryPiece && d.isEmpty()) continue;
        // Checked before the append, so exactly kMaxKeyValueRecords records still pass and the
        // next one raises the error; skipped empty pieces do not count.
        if (rekordok.size() >= kMaxKeyValueRecords)
            throw Error(QStringLiteral("Az ajánlat válasza túl sok adatot tartalmaz (legfeljebb %1 tétel).")
                            .arg(kMaxKeyValueRecords));
        KeyValueRecord r;
        const qsizetype hol = d.indexOf(elvalaszto);
        if (hol < 0) {
            r.kulcs = d;
            r.vanErtek = false;
        } else {
            r.kulcs = d.left(hol);
            // In "k$#$a$#$b" the separators stand at 1 and 5, so the value starts at 4, is 5 - 1 -
            // 3 = 1 long, and becomes "a".
            const qsizetype tovabb = d.indexOf(elvalaszto, hol + elvalaszto.size());
            r.ertek = tovabb < 0 ? d.mid(hol + elvalaszto.size())
                                 : d.mid(hol + elvalaszto.size(), tovabb - hol - elvalaszto.size());
        }
        rekordok.append(r);
    }
    return rekordok;
}

}  // namespace kelvora::contracts
