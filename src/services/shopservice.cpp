/*
 * Talks to two SOAP services: one hands over an offer's data as a text, the other delivers
 * documents that are filed in the document store. Each public function runs its call and its later
 * steps through a single Operation and stops when a step is given up. The forms download takes
 * each document from reply to file before it turns to the next, using Base64Dekodol,
 * DokumentumUtvonalKepez and writeNewFile. Its result therefore lists just the files really
 * written, which may be fewer than the reply contained.
 */
#include "services/shopservice.h"

#include "common/rules/workstation.h"
#include "db/paths.h"
#include "services/documentfiles.h"
#include "services/serviceerror.h"
#include "services/servicesettings.h"
#include "services/soapcall.h"
#include "services/soapenvelope.h"
#include "services/xmlreply.h"

#include <QFileInfo>

namespace kelvora {

using namespace services;

namespace services {

// In "OK~~abc~~x" the marks stand at 2 and 7, so mid(4, 3) gives "abc". Marks with nothing between
// them give an empty payload without an error; a missing second mark throws.
QString handOverPayload(const QString& reply) {
    const int first = reply.indexOf(QStringLiteral("~~"));
    const int second = first < 0 ? -1 : reply.indexOf(QStringLiteral("~~"), first + 2);
    if (first < 0 || second < 0)
        throw ServiceError(QStringLiteral("A szolgáltatás válaszában nem található az átadott adat."));
    return reply.mid(first + 2, second - first - 2);
}

// The kind has to match to the letter; any other text gets the general code "007" instead of an
// error. The codes have three characters, so DokumentumUtvonalKepez later puts "2" in front.
QString formsKindCode(const QString& kind) {
    if (kind == QStringLiteral("megbízási szerződés")) return QStringLiteral("027");
    if (kind == QStringLiteral("ajánlat")) return QStringLiteral("026");
    if (kind == QStringLiteral("nyilatkozatok")) return QStringLiteral("017");
    return QStringLiteral("007");
}

}  // namespace services

// Of the arguments only the offer number is used; user, office code and password come from the
// installation settings.
QString DokumentumAtvetelKuld(const QString&, const QString&, const QString&, const QString& ajanlatszam,
                              const QString&) {
    Operation op({Workstation::value(settingKey::shopPassword)});
    const auto reply = op.send([&] {
        SoapRequest r;
        r.address = requiredSetting(settingKey::shopAddress);
        // The shop has its own address but shares the namespace setting of the data service.
        const QString ns = requiredSetting(settingKey::dataServiceNamespace);
        const QString params =
            stringParam(QStringLiteral("param0"), requiredSetting(settingKey::shopUser)) +
            stringParam(QStringLiteral("param1"), requiredSetting(settingKey::shopOfficeCode)) +
            stringParam(QStringLiteral("param2"), requiredSetting(settingKey::shopPassword)) +
            stringParam(QStringLiteral("param3"), QStringLiteral("7")) +
            stringParam(QStringLiteral("param4"), ajanlatszam);
        r.envelope = envelopeHead(ns) + QStringLiteral("<ns1:kelvoraAtvetel>") + params +
                     QStringLiteral("</ns1:kelvoraAtvetel>") + envelopeTail();
        r.soapAction = ns + QStringLiteral("#kelvoraAtvetel");
        r.yieldToWindows = true;
        return r;
    });
    if (!reply) return {};
    const QString text = reply->text();
    // No rejectSoapFault is passed to send here: a reply that mentions a fault ends quietly with
    // an empty text, before the search for the payload could report an error.
    if (text.contains(QStringLiteral("faultstring"), Qt::CaseInsensitive)) return {};
    QString result;
    if (!op.step([&] {
            try {
                // Works on the raw reply text, not on parsed XML, so entities in the payload stay
                // as they were sent.
                result = handOverPayload(text);
            } catch (const ServiceError& e) {
                throw ServiceError(withHttpStatus(e.description(), *reply));
            }
        }))
        return {};
    return result;
}

namespace {
// The node value of the first child of field `index` of a document element.
QString field(const QDomNode& document, int index) {
    // An empty field element has no child node and is reported as missing. The message counts from
    // one: index 2 is named as field 3.
    const auto node = childAtPath(document, {index, 0});
    if (!node)
        throw ServiceError(
            QStringLiteral("A szolgáltatás válaszában hiányos a dokumentum (%1. mező).").arg(index + 1));
    return node->nodeValue();
}
}  // namespace

// The first two arguments are not used. An empty list can mean a reply without documents as well
// as a call that was given up.
QStringList NyomtatvanyokLekerdez(const QString&, const QString&, const QString& ftlid,
                                  const QString& modozat, const QString& hiba, qint32 tulajdonosSzam) {
    Operation op({Workstation::value(settingKey::formsPassword)});
    const auto reply = op.send(
        [&] {
            SoapRequest r;
            r.address = requiredSetting(settingKey::formsAddress);
            const QString formsNs = requiredSetting(settingKey::formsNamespace);
            const QString content =
                stringParam(QStringLiteral("Hivo"), requiredSetting(settingKey::formsCaller)) +
                stringParam(QStringLiteral("Jelszo"), requiredSetting(settingKey::formsPassword)) +
                stringParam(QStringLiteral("Ftlid"), ftlid) +
                stringParam(QStringLiteral("Modozat"), modozat) + stringParam(QStringLiteral("Hiba"), hiba);
            // Two namespaces meet here: the envelope head takes the data service's, while the
            // Nyomtatvanyok element and its parameters are placed in the forms service's own.
            r.envelope = envelopeHead(requiredSetting(settingKey::dataServiceNamespace)) +
                         QStringLiteral("<Nyomtatvanyok xmlns=\"%1\">").arg(xmlEscape(formsNs)) + content +
                         QStringLiteral("</Nyomtatvanyok>") + envelopeTail();
            // No "#" is added, unlike for the other services, so any separator has to be part of
            // the namespace setting.
            r.soapAction = formsNs + QStringLiteral("Nyomtatvanyok");
            return r;
        },
        rejectSoapFault);
    if (!reply) return {};

    const QDomDocument doc = loadReplyDocument(reply->body);
    QDomNode list;
    if (!op.step([&] {
            // One level higher than in dataServiceResult: this is the element whose children are
            // the documents, not a text.
            const auto node = childAtPath(doc, {1, 0, 0, 0});
            if (!node)
                throw ServiceError(
                    withHttpStatus(QStringLiteral("A szolgáltatás válasza nem a várt szerkezetű."), *reply));
            list = *node;
        }))
        return {};

    QStringList written;
    const QDomNodeList documents = list.childNodes();
    const int count = documents.count();
    // Giving up any step returns the paths collected so far, and the files already written stay in
    // place. Kind, extension and content are all read before a name is sought, so a damaged
    // document leaves no file.
    for (int i = 0; i < count; ++i) {
        const QDomNode document = documents.at(i);
        QString code;
        QString extension;
        QString stem;
        QByteArray bytes;
        if (!op.step([&] { code = formsKindCode(field(document, 0)); })) return written;
        // The extension comes from the reply and becomes part of a file name, so it is cleaned
        // first.
        if (!op.step([&] { extension = safeFileName(field(document, 1)); })) return written;
        if (!op.step([&] {
                const auto decoded = Base64Dekodol(field(document, 2));
                if (!decoded) throw ServiceError(QStringLiteral("A letöltött dokumentum adatai hibásak."));
                bytes = *decoded;
            }))
            return written;
        if (!op.step([&] {
                // DokumentumUtvonalKepez writes into its first argument; the copy keeps `code` as
                // the reply gave it.
                QString typeCode = code;
                // The file of the previous round already exists by now, so two documents with the
                // same code and extension get different running numbers.
                stem = DokumentumUtvonalKepez(typeCode, tulajdonosSzam, extension);
            }))
            return written;
        QString path;
        if (!op.step([&] {
                // The stem is split again because writeNewFile takes folder and name apart. It may
                // add a suffix, so the path it returns is the one recorded.
                path = writeNewFile(QFileInfo(stem).absolutePath(),
                                    QFileInfo(stem).fileName() + QLatin1Char('.') + extension, bytes);
            }))
            return written;
        written << path;
    }
    return written;
}

}  // namespace kelvora
