#pragma once

#include <QDomDocument>
#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {

// The maker's tariff and document service: SOAP envelopes posted to the tariff site's address
// (`tarifaOldal`, the session's TarifaOldalUrl that the window hands in, followed by
// "r=qVTarifa_Doc_Download/doc_download&ws=1"), no SOAPAction, replies read by element name. The company user
// and password travel in each envelope. A failed step asks the retry question; No gives the operation's empty
// result (an empty text or no document).

// The offer key of a tariff-service offer number (prefix, tariff id, "/", key): the text after its
// first "/", the whole text without one. Every sender of an offer's key uses this one rule.
QString tarifaAjanlatKulcs(const QString& ajanlatszam);
// The mode code of a tariff-service prefix: "k9" "01", "c9" "02", "l9" "03"; empty for any other
// (letter case counts).
QString tarifaModozatKod(const QString& elotag);

// Cheque data. The reply when its Status is "Sikeres csekk adat lekérés!"; otherwise the status
// text is shown (OK box) and there is no document.
std::optional<QDomDocument> CsekkAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                           const QString& cegJelszo, const QString& modozat,
                                           const QString& csekkAzon);
// A GFB or casco offer: the reply when its Status_code is "0", else no document (no message).
std::optional<QDomDocument> TarifaGfbAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                               const QString& cegJelszo, const QString& ajanlatAzon);
std::optional<QDomDocument> TarifaCascoAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                                 const QString& cegJelszo, const QString& ajanlatAzon);
// Reports the state of one offer; returns the reply's Status text, whatever Status_code says.
QString TarifaStatuszKuld(const QString& tarifaOldal, const QString& cegFelhasznalo, const QString& cegJelszo,
                          const QString& ajanlatAzon, const QString& statusz, const QString& modozat);

// Lists the documents of an offer and downloads each into the document store under the contract
// key, adding unseen document kinds to D_DokumentumTipusok (kind 2). "sikeres letöltés" when the
// list was handled; an empty text when the service reported another status (shown), the list was
// empty, or the user gave up.
QString TarifaDokumentumListaLeker(db::Connection& fo, const QString& tarifaOldal,
                                   const QString& cegFelhasznalo, const QString& cegJelszo,
                                   qint32 szerzodesKulcs, const QString& tarifaAzon,
                                   const QString& ajanlatAzon);

// Downloads one document. With a target path, the file goes into that path's folder under that
// path's file name (double quotes removed, made safe; a name already taken gets a running number,
// nothing is replaced); with an empty target path, into the document store under the name that
// DokumentumUtvonalKepez builds from the type code and the number, plus the document name's
// extension (everything from its first point). A reply that is a fault, holds no document data,
// or whose data does not decode writes nothing. Returns the path written, empty when nothing was.
QString TarifaDokumentumLetolt(const QString& tarifaOldal, const QString& cegFelhasznalo,
                               const QString& cegJelszo, qint32 szam, const QString& tarifaAzon,
                               const QString& ajanlatAzon, const QString& dokumentumNev,
                               const QString& tipusKod, const QString& celUtvonal);

// The files uploaded for the company and not yet marked: the reply when Status_code is "0".
// `gaveUp`, when given, tells whether there is no list because the user declined to retry a
// failed call (rather than because the service refused).
std::optional<QDomDocument> FeltoltottFajlListaLeker(const QString& tarifaOldal,
                                                     const QString& cegFelhasznalo, const QString& cegJelszo,
                                                     bool* gaveUp = nullptr);

// Marks an uploaded file as fetched: the reply's Status on Status_code "0", else "Nem sikerült";
// an empty text when the user gave up.
QString LetoltottFajlJelol(const QString& tarifaOldal, const QString& cegFelhasznalo,
                           const QString& cegJelszo, const QString& fajlAzon);

namespace services {
// The three-digit type code of a document type number ("000" followed by it, last three).
QString typeCodeText(int tipusKod);
// The document kind's number within kind group 2: the row whose Leiras equals `leiras` (by the
// database's text comparison), else a new row numbered the highest plus one (1 for the first).
int contractDocumentTypeNumber(db::Connection& conn, const QString& leiras);
}  // namespace services

}  // namespace kelvora
