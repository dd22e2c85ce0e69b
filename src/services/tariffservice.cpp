/*
 * Talks to the tariff service and turns its replies into documents, status texts or files on disk.
 * A call puts the credentials and its parameters into an envelope, posts it through an Operation
 * of its own, and judges the reply by its Status sentence or by a Status_code of "0". The document
 * list goes furthest: it finds or adds a catalogue number for the kind of a listed document, then
 * passes the name and the type code on to the single download, which decodes the data and writes
 * the file. Nothing is remembered between calls except what lands in the catalogue and in the
 * files.
 */
#include "services/tariffservice.h"

#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/transaction.h"
#include "services/documentfiles.h"
#include "services/serviceerror.h"
#include "services/servicesettings.h"
#include "services/soapcall.h"
#include "services/soapenvelope.h"
#include "services/xmlreply.h"

#include <QDir>
#include <QFileInfo>

namespace kelvora {

QString tarifaAjanlatKulcs(const QString& ajanlatszam) {
    const qsizetype per = ajanlatszam.indexOf(QLatin1Char('/'));
    // Only the first "/" counts: "k912/345" gives "345", "k912/34/5" gives "34/5", and "k912/"
    // gives an empty text.
    return per < 0 ? ajanlatszam : ajanlatszam.mid(per + 1);
}

QString tarifaModozatKod(const QString& elotag) {
    if (elotag == QLatin1String("k9")) return QStringLiteral("01");
    if (elotag == QLatin1String("c9")) return QStringLiteral("02");
    if (elotag == QLatin1String("l9")) return QStringLiteral("03");
    return QString();
}

namespace {

using namespace services;

// <ns1:method><Structure xsi:type="ns1:Structure"> content </Structure></ns1:method>
QString tariffEnvelope(const QString& method, const QString& structure, const QString& content) {
    // The content goes in as it stands, so its values must already be escaped, as stringParam
    // does. The structure is closed before the method, and the method before the Body.
    return envelopeHead(tariffServiceNamespace) + QStringLiteral("<ns1:") + method + QLatin1Char('>') +
           structOpen(structure) + content + closeTag(structure) + closeTag(QStringLiteral("ns1:") + method) +
           envelopeTail();
}

QString credentials(const QString& user, const QString& password) {
    // The password is written before the user although the arguments come the other way round.
    // Both are plain texts, so the compiler does not notice a swap.
    return stringParam(QStringLiteral("Company_password"), password) +
           stringParam(QStringLiteral("Company_user"), user);
}

// Steps 1 to 7 of a tariff operation: the reply document, or none when the user gave up.
std::optional<QDomDocument> callTariff(Operation& op, const QString& tarifaOldal, const QString& envelope,
                                       const std::function<void(const HttpReply&)>& check = {}) {
    // The address is worked out inside the build step, so a failure there asks the retry question
    // too. The envelope is made beforehand and stays the same for every attempt. The SOAPAction is
    // left empty, which sends no such header.
    const auto reply = op.send(
        [&] {
            SoapRequest r;
            r.address = tariffServiceAddress(tarifaOldal);
            r.envelope = envelope;
            return r;
        },
        check);
    if (!reply) return std::nullopt;
    return loadReplyDocument(reply->body);
}

QString text(const QDomNode& node, const QString& name) {
    // A missing element and an empty one both give an empty text; callers that compare with an
    // expected value treat both as a refusal.
    const QList<QDomElement> found = elementsNamed(node, name);
    return found.isEmpty() ? QString() : found.first().text();
}

// The extension of a document name: everything from its first point (without the point).
QString extensionOf(const QString& name) {
    // "kotveny.2024.pdf" gives "2024.pdf", not "pdf". A name without a point and a name ending in
    // its only point both give an empty text.
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

std::optional<QDomDocument> CsekkAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                           const QString& cegJelszo, const QString& modozat,
                                           const QString& csekkAzon) {
    // The password is registered as a secret, so it is blanked in the retry question and in the
    // status text shown below.
    Operation op({cegJelszo});
    const QString envelope = tariffEnvelope(
        QStringLiteral("getCsekk_Adat"), QStringLiteral("Download_csekk_data"),
        credentials(cegFelhasznalo, cegJelszo) + stringParam(QStringLiteral("Modozat"), modozat) +
            stringParam(QStringLiteral("Id"), csekkAzon));
    auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) return std::nullopt;
    const QString status = text(*doc, QStringLiteral("Status"));
    // The whole sentence must match, accents and exclamation mark included; any other wording is
    // handled as a refusal. The caller gets no document either way, but the message box appears
    // only for a refusal, not after the user has given up.
    if (status == QStringLiteral("Sikeres csekk adat lekérés!")) return doc;
    // A reply without a status (an error page, a fault) would leave an empty box.
    showMessage(status.isEmpty() ? QStringLiteral("A csekk adatainak lekérése nem sikerült.")
                                 : op.withoutSecrets(status));
    return std::nullopt;
}

namespace {
// Shared by the GFB and casco queries, which differ only in the method and structure names. Giving
// up, a refusal and a reply without a Status_code look the same to the caller: no document.
std::optional<QDomDocument> offerData(const QString& tarifaOldal, const QString& method,
                                      const QString& structure, const QString& user, const QString& password,
                                      const QString& offerId) {
    Operation op({password});
    const QString envelope = tariffEnvelope(
        method, structure, credentials(user, password) + stringParam(QStringLiteral("Id"), offerId));
    auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) return std::nullopt;
    if (text(*doc, QStringLiteral("Status_code")) != QLatin1String("0")) return std::nullopt;
    return doc;
}
}  // namespace

std::optional<QDomDocument> TarifaGfbAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                               const QString& cegJelszo, const QString& ajanlatAzon) {
    return offerData(tarifaOldal, QStringLiteral("getGFB_Adat"), QStringLiteral("Download_gfb_data"),
                     cegFelhasznalo, cegJelszo, ajanlatAzon);
}

std::optional<QDomDocument> TarifaCascoAdatLeker(const QString& tarifaOldal, const QString& cegFelhasznalo,
                                                 const QString& cegJelszo, const QString& ajanlatAzon) {
    return offerData(tarifaOldal, QStringLiteral("getCASCO_Adat"), QStringLiteral("Download_casco_data"),
                     cegFelhasznalo, cegJelszo, ajanlatAzon);
}

QString TarifaStatuszKuld(const QString& tarifaOldal, const QString& cegFelhasznalo, const QString& cegJelszo,
                          const QString& ajanlatAzon, const QString& statusz, const QString& modozat) {
    Operation op({cegJelszo});
    // Two nested lists with one item each: a status group holding the mode, the state and a list
    // with the single offer key. The closing tags mirror this from the inside out, so the first
    // "item" closes the key's entry and the second closes the group.
    const QString group =
        arrayOpen(QStringLiteral("Status_groups"), QStringLiteral("Status_group"), 1) +
        itemOpen(QStringLiteral("Status_group")) + stringParam(QStringLiteral("Modozat"), modozat) +
        stringParam(QStringLiteral("Status"), statusz) +
        arrayOpen(QStringLiteral("Tarifa_id"), QStringLiteral("Tarifa_id"), 1) +
        itemOpen(QStringLiteral("Tarifa_id")) + stringParam(QStringLiteral("Id"), ajanlatAzon) +
        closeTag(QStringLiteral("item")) + closeTag(QStringLiteral("Tarifa_id")) +
        closeTag(QStringLiteral("item")) + closeTag(QStringLiteral("Status_groups"));
    const QString envelope =
        tariffEnvelope(QStringLiteral("setKelvora_Status"), QStringLiteral("Kelvora_Set_Status"),
                       credentials(cegFelhasznalo, cegJelszo) + group);
    const auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) return {};
    // No success test is made: the caller has to interpret the text. It is empty when the reply
    // has no Status element, just as it is after giving up.
    return text(*doc, QStringLiteral("Status"));
}

namespace services {

QString typeCodeText(int tipusKod) {
    // 7 becomes "0007" and then "007"; 27 becomes "00027" and then "027". Codes are distinct for
    // numbers from 0 to 999 only, since just the last three characters are kept.
    return (QStringLiteral("000") + QString::number(tipusKod)).right(3);
}

int contractDocumentTypeNumber(db::Connection& conn, const QString& leiras) {
    // The same text serves both lookups, with the description bound first and the group second, in
    // the order of the conditions. If several rows match, ORDER BY ID makes the one with the
    // lowest ID win, so a kind keeps giving the same number.
    const QString find =
        QStringLiteral("SELECT TipusKod FROM D_DokumentumTipusok WHERE %1 AND Tipus = ? ORDER BY ID")
            .arg(conn.dialect().textEquals(QStringLiteral("Leiras")));
    // A known kind is answered here, without opening a transaction or locking the table.
    const db::ResultSet found = conn.query(find, {leiras, 2});
    if (found.recordCount() > 0) return found.at(0, 0).toInt();

    // A new kind: numbered inside one transaction that holds the catalogue's write lock, so two
    // workstations meeting the same new kind neither get the same number nor add it twice.
    db::Transaction t(conn);
    conn.lockTable(QStringLiteral("D_DokumentumTipusok"));
    // The lookup must be repeated after the lock is taken: another workstation may have added the
    // kind since the first query. Before the lock, the answer could already be out of date.
    const db::ResultSet again = conn.query(find, {leiras, 2});
    if (again.recordCount() > 0) {
        // Nothing was written on this path; the commit only ends the transaction before returning.
        t.commit();
        return again.at(0, 0).toInt();
    }
    // MAX over no rows is NULL, which COALESCE turns into 0, so the first kind gets 1; with a
    // highest number of 12 the next is 13. Only group 2 is counted, so other groups do not affect
    // the numbering, and gaps below the highest number stay unused.
    const int number =
        conn.scalar(QStringLiteral(
                        "SELECT COALESCE(MAX(TipusKod), 0) + 1 FROM D_DokumentumTipusok WHERE Tipus = ?"),
                    {2})
            .toInt();
    conn.execute(QStringLiteral("INSERT INTO D_DokumentumTipusok (TipusKod, Leiras, Tipus) VALUES (?, ?, ?)"),
                 {number, leiras, 2});
    t.commit();
    return number;
}

}  // namespace services

QString TarifaDokumentumListaLeker(db::Connection& fo, const QString& tarifaOldal,
                                   const QString& cegFelhasznalo, const QString& cegJelszo,
                                   qint32 szerzodesKulcs, const QString& tarifaAzon,
                                   const QString& ajanlatAzon) {
    Operation op({cegJelszo});
    const QString envelope = tariffEnvelope(
        QStringLiteral("getTarifaDocumentsList"), QStringLiteral("Download_documentList"),
        credentials(cegFelhasznalo, cegJelszo) + stringParam(QStringLiteral("Tarifa_id"), tarifaAzon) +
            stringParam(QStringLiteral("Id"), ajanlatAzon));
    const auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) return {};
    const QString status = text(*doc, QStringLiteral("Status"));
    if (status != QStringLiteral("Sikeres dokumentum lista lekérés!")) {
        showMessage(QStringLiteral("A dokumentumok lekérése nem sikerült.\nA visszakapott státuszkód: ") +
                    op.withoutSecrets(status));
        return {};
    }
    const QList<QDomElement> items = elementsNamed(*doc, QStringLiteral("item"));
    if (items.isEmpty()) return {};
    for (const QDomElement& item : items) {
        const QString kind = text(item, QStringLiteral("Type"));
        const QString name = text(item, QStringLiteral("Name"));
        int number = 0;
        // The catalogue access is a step as well, so a database error can be retried. If the user
        // declines, the whole list ends here with an empty text; files written for earlier items
        // stay.
        if (!op.step([&] { number = contractDocumentTypeNumber(fo, kind); })) return {};
        // The empty target path selects the document store, where the contract key serves as the
        // number. The download runs in its own Operation, so declining one document moves on to
        // the next.
        TarifaDokumentumLetolt(tarifaOldal, cegFelhasznalo, cegJelszo, szerzodesKulcs, tarifaAzon,
                               ajanlatAzon, name, typeCodeText(number), QString());
    }
    return QStringLiteral("sikeres letöltés");
}

QString TarifaDokumentumLetolt(const QString& tarifaOldal, const QString& cegFelhasznalo,
                               const QString& cegJelszo, qint32 szam, const QString& tarifaAzon,
                               const QString& ajanlatAzon, const QString& dokumentumNev,
                               const QString& tipusKod, const QString& celUtvonal) {
    // Three stages follow, each with its own retry: fetching and decoding, choosing the folder and
    // name, and writing. A failed write therefore does not download again, because the decoded
    // bytes are still held.
    Operation op({cegJelszo});
    const QString names =
        arrayOpen(QStringLiteral("Dwn_DocumentsName"), QStringLiteral("Dwn_Document_Name"), 2) +
        itemOpen(QStringLiteral("Dwn_Document_Name")) +
        stringParam(QStringLiteral("Doc_Name"), dokumentumNev) + closeTag(QStringLiteral("item")) +
        closeTag(QStringLiteral("Dwn_DocumentsName"));
    const QString envelope = tariffEnvelope(
        QStringLiteral("getTarifaDocuments"), QStringLiteral("Download_documents"),
        credentials(cegFelhasznalo, cegJelszo) + stringParam(QStringLiteral("Tarifa_id"), tarifaAzon) +
            stringParam(QStringLiteral("Id"), ajanlatAzon) + names);

    // The document must arrive whole: a fault, a reply without document data or data that does
    // not decode is a failed download, and Yes asks the service again.
    QByteArray bytes;
    // The tests run inside the posting step, so what they throw leads to a new request on Yes. The
    // content is handed out through bytes; the returned document only shows that the user did not
    // give up.
    const auto doc = callTariff(op, tarifaOldal, envelope, [&](const HttpReply& reply) {
        // Comes first because a fault would otherwise be reported as a reply without a document,
        // losing the service's own description.
        rejectSoapFault(reply);
        const QList<QDomElement> data =
            elementsNamed(loadReplyDocument(reply.body), QStringLiteral("Document_data"));
        if (data.isEmpty())
            throw ServiceError(
                withHttpStatus(QStringLiteral("A szolgáltatás válasza nem tartalmaz dokumentumot."), reply));
        const auto decoded = Base64Dekodol(data.first().text());
        // An empty optional means the text could not be decoded; decoded but empty data is told
        // apart in the next test and gets its own message.
        if (!decoded) throw ServiceError(QStringLiteral("A letöltött dokumentum adatai hibásak."));
        if (decoded->isEmpty()) throw ServiceError(QStringLiteral("A letöltött dokumentum üres."));
        // Set only after all the tests have passed, so a rejected reply leaves nothing in it.
        bytes = *decoded;
    });
    if (!doc) return {};

    QString folder;
    QString fileName;
    if (!op.step([&] {
            if (!celUtvonal.isEmpty()) {
                // The caller's folder, the file name made safe within it; a Windows-style
                // relative path lies under the data folder.
                QString target = QString(celUtvonal).remove(QLatin1Char('"'));
                // Must happen before the splitting below, which looks only for "/". For example
                // "letoltes\2024\a.pdf" becomes "letoltes/2024/a.pdf", with the folder
                // "letoltes/2024" and the file name "a.pdf".
                target.replace(QLatin1Char('\\'), QLatin1Char('/'));
                const int slash = target.lastIndexOf(QLatin1Char('/'));
                // Without a slash the index is -1, so mid(0) takes the whole text as the file name
                // and the folder part stays empty.
                fileName = target.mid(slash + 1);
                const QString dir = slash < 0 ? QString() : target.left(slash);
                // Whole path parts are compared: the folder "a/../b" is refused, while "a..b"
                // passes.
                if (dir.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                    throw ServiceError(QStringLiteral("A célútvonal érvénytelen: %1").arg(target));
                // For "/a.pdf" the part before the slash is empty, so the root has to be put back.
                // A relative target without a folder, such as "a.pdf", goes to dataPath of an
                // empty text.
                folder = QDir::isAbsolutePath(target) ? (dir.isEmpty() ? QStringLiteral("/") : dir)
                                                      : dataPath(dir);
                if (fileName.isEmpty()) throw ServiceError(QStringLiteral("A célfájl neve üres."));
                return;
            }
            const QString extension = safeFileName(extensionOf(dokumentumNev));
            // Tests the raw extension, so the verdict does not depend on what safeFileName makes
            // of an empty text.
            if (extensionOf(dokumentumNev).isEmpty())
                throw ServiceError(
                    QStringLiteral("A dokumentum nevéből hiányzik a kiterjesztés: %1").arg(dokumentumNev));
            QString code = tipusKod;
            const QString stem = DokumentumUtvonalKepez(code, szam, extension);
            // The built path has no extension yet, so it is split into folder and name and the
            // extension is added afterwards. fileName() keeps any points in the name, where
            // baseName() would cut at the first one.
            folder = QFileInfo(stem).absolutePath();
            fileName = QFileInfo(stem).fileName() + QLatin1Char('.') + extension;
        }))
        return {};

    QString written;
    // The path comes from writeNewFile and is not put together here, because the name really used
    // may carry a running number.
    if (!op.step([&] { written = writeNewFile(folder, fileName, bytes); })) return {};
    return written;
}

std::optional<QDomDocument> FeltoltottFajlListaLeker(const QString& tarifaOldal,
                                                     const QString& cegFelhasznalo, const QString& cegJelszo,
                                                     bool* gaveUp) {
    // Cleared before anything else, so a flag left over from an earlier call cannot pass for a
    // refusal to retry. It turns true only when the call itself was abandoned; a Status_code other
    // than "0" gives no document and leaves it false.
    if (gaveUp) *gaveUp = false;
    Operation op({cegJelszo});
    const QString envelope =
        tariffEnvelope(QStringLiteral("getUpload_File_List"), QStringLiteral("Upload_File_List"),
                       credentials(cegFelhasznalo, cegJelszo));
    auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) {
        if (gaveUp) *gaveUp = true;
        return std::nullopt;
    }
    if (text(*doc, QStringLiteral("Status_code")) != QLatin1String("0")) return std::nullopt;
    return doc;
}

QString LetoltottFajlJelol(const QString& tarifaOldal, const QString& cegFelhasznalo,
                           const QString& cegJelszo, const QString& fajlAzon) {
    Operation op({cegJelszo});
    const QString envelope = tariffEnvelope(
        QStringLiteral("setKelvora_Set_Downloaded_File"), QStringLiteral("Kelvora_Set_Downloaded_File"),
        credentials(cegFelhasznalo, cegJelszo) + stringParam(QStringLiteral("File_id"), fajlAzon));
    const auto doc = callTariff(op, tarifaOldal, envelope);
    if (!doc) return {};
    // A missing Status_code counts as a failure too. The fixed text replaces whatever Status the
    // service sent, so a caller can tell a refusal from giving up, which returns an empty text.
    if (text(*doc, QStringLiteral("Status_code")) != QLatin1String("0"))
        return QStringLiteral("Nem sikerült");
    // This can be empty as well, when the code is "0" but the reply has no Status element.
    return text(*doc, QStringLiteral("Status"));
}

}  // namespace kelvora
