#pragma once

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// "Dokumentumok letöltése tarifálóból" (cmdWPdokuletolt): the documents outside services hold for
// the contract on screen, chosen by the prefix of its offer number (the caption of Label46 after
// "Tarifa sorszám: "): the back-office forms of a "kw" or "cw" offer, the tariff service's
// documents of a "k9", "c9" or "l9" offer (both filed as documents of the contract), and for any
// other contract the files uploaded for the company, into "letöltések" under the fax folder
// (`faxMappa`, the session's FaxMappa as the window read it), each
// marked as downloaded once it is written, the folder chosen on the documents tab (`valasztottMappa`)
// made first when it is missing. Every outcome is a message; one download of uploaded files runs
// at a time. The tariff service is called at `tarifaOldal` (the session's TarifaOldalUrl as the
// window read it). Returns whether the documents tab should be refreshed.
bool ajanlatDokumentumok(db::Connection& fo, const QString& tarifaOldal, const QString& label46,
                         const QVariant& szerzodesKulcs, const QString& faxMappa,
                         const QString& valasztottMappa = {});

}  // namespace kelvora::contracts
