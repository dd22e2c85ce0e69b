#pragma once

#include <QString>
#include <QStringList>

namespace kelvora {

// The online shop's hand-over of a GFB offer (installation settings WebshopSzolgaltatasCim,
// AdatSzolgaltatasNevter and the shop's user, office code and password). Only the offer number
// (the fourth text) is used. Returns the text between the first two "~~" of the reply; an empty
// text for a fault (the reply holds "faultstring" in any letter case) or when the user gave up.
QString DokumentumAtvetelKuld(const QString& nemHasznalt1, const QString& nemHasznalt2,
                              const QString& nemHasznalt3, const QString& ajanlatszam,
                              const QString& nemHasznalt4);

// The outside back-office forms of an online offer (installation settings
// NyomtatvanySzolgaltatasCim, NyomtatvanySzolgaltatasNevter, NyomtatvanyHivo, NyomtatvanyJelszo;
// the caller's Hivo and Jelszo are not sent). Every document of the reply is written into the
// document store under the owner number, with the code of its kind. Returns the files written.
QStringList NyomtatvanyokLekerdez(const QString& hivo, const QString& jelszo, const QString& ftlid,
                                  const QString& modozat, const QString& hiba, qint32 tulajdonosSzam);

namespace services {
// The text between the first "~~" and the next one; throws ServiceError without two markers.
QString handOverPayload(const QString& reply);
// The document code of a forms kind: "027", "026", "017", else "007".
QString formsKindCode(const QString& kind);
}  // namespace services

}  // namespace kelvora
