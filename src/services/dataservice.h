#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The maker's data service (installation settings AdatSzolgaltatasCim, AdatSzolgaltatasNevter;
// the hand-over check may have its own address, AdatSzolgaltatasEllenorzoCim). Each operation
// posts its parameters as param0, param1, ... and returns the text of the reply's return
// element, read by position, exactly as the service sent it. A SOAP fault or a reply of another
// shape asks the retry question; No gives an empty text.
QString GfbAdatLetolt(const QString& param0, const QString& param1, const QString& param2,
                      const QString& param3, const QString& param4);
QString LakasAdatLetolt(const QString& param0, const QString& param1, const QString& param2,
                        const QString& param3, const QString& param4);
QString FeladasBeallit(const QString& param0, const QString& param1, const QString& param2,
                       const QString& param3, const QString& param4, const QString& param5);
QString FeladasEllenoriz(const QString& param0, const QString& param1, const QString& param2,
                         const QString& param3, const QString& param4, const QString& param5);

// The parameters every caller sends for an offer number ("k9"/"l9", tariff id, "/", offer id):
// the company user, the access word (installation setting AdatSzolgaltatasJelszo), "user", the
// tariff id, the offer id, and with `kgfb` a sixth, "kgfb".
QStringList AdatSzolgaltatasParameterek(const QString& cegFelhasznalo, const QString& ajanlatszam, bool kgfb);

namespace services {
// The text at the data service reply's fixed position: document child 1, then 0, 0, 0, 0.
// Throws ServiceError when a node is missing.
QString dataServiceResult(const QByteArray& replyBody);
}  // namespace services

}  // namespace kelvora
