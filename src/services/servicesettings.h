#pragma once

#include "db/connection.h"

#include <QString>
#include <optional>

namespace kelvora::services {

// The installation settings (Workstation) of the outside services. Nothing of these is built
// into the program: a missing address, namespace or credential makes the call fail with a clear
// description.
namespace settingKey {
inline const QString dataServiceAddress =
    QStringLiteral("AdatSzolgaltatasCim");  // .../ws_adat/HelloServer.php
// The address of the hand-over check; when empty the data service address is used.
inline const QString dataServiceCheckAddress = QStringLiteral("AdatSzolgaltatasEllenorzoCim");
inline const QString dataServiceNamespace = QStringLiteral("AdatSzolgaltatasNevter");
inline const QString dataServiceAccessWord = QStringLiteral("AdatSzolgaltatasJelszo");
inline const QString shopAddress =
    QStringLiteral("WebshopSzolgaltatasCim");  // .../ws_adat/fenroviaweb_kelvora_ws.php
inline const QString shopUser = QStringLiteral("WebshopFelhasznalo");
inline const QString shopOfficeCode = QStringLiteral("WebshopIrodaKod");
inline const QString shopPassword = QStringLiteral("WebshopJelszo");
inline const QString formsAddress =
    QStringLiteral("NyomtatvanySzolgaltatasCim");  // .../backoffice/service.asmx
inline const QString formsNamespace = QStringLiteral("NyomtatvanySzolgaltatasNevter");
inline const QString formsCaller = QStringLiteral("NyomtatvanyHivo");
inline const QString formsPassword = QStringLiteral("NyomtatvanyJelszo");
inline const QString timeoutSeconds = QStringLiteral("SzolgaltatasIdokorlat");
inline const QString serviceUserName = QStringLiteral("SzervizFelhasznaloNev");
// The insurance-terms catalogue: its endpoint (scheme and host, "bf_api.php?cmd=..." follows) and
// the base address of the terms documents (ends with a slash).
inline const QString termsCatalogueAddress = QStringLiteral("FeltetelKatalogusCim");
inline const QString termsDocumentBase = QStringLiteral("FeltetelDokumentumCim");
}  // namespace settingKey

// The value of an installation setting; throws ServiceError naming the key when it is empty.
QString requiredSetting(const QString& key);

// The tariff and document service's endpoint: the tariff site's address (the session's
// TarifaOldalUrl, handed in by the caller) followed by "r=qVTarifa_Doc_Download/doc_download&ws=1".
// Throws ServiceError when the base is not set.
QString tariffServiceAddress(const QString& tarifaOldalUrl);
inline const QString tariffServiceNamespace = QStringLiteral("urn:QVTarifa_Doc_DownloadControllerwsdl");

}  // namespace kelvora::services

namespace kelvora {

// The company user and password of the maker's services: `nev` of the first szotar row whose
// `kod` is 'BETOLT' / 'JELSZO'. No row gives no value; an empty name is sent as it is.
std::optional<QString> CegFelhasznalo(db::Connection& conn);
std::optional<QString> CegJelszo(db::Connection& conn);

}  // namespace kelvora
