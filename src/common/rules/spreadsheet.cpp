/*
 * Tells a workbook's form from its first bytes and collects its worksheet names, either from the
 * zipped XML or through the FreeXL library. The Tablazat constructor does all the work: it reads
 * the signature, closes the file, and hands the path to one of two readers, which open it again
 * themselves. Failures detected on the way are thrown as TablazatHiba, so no half-filled Tablazat
 * comes into being.
 */
#include "common/rules/spreadsheet.h"

#include <freexl.h>
#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace kelvora {

namespace {

// The most a workbook part may take unpacked: the list of worksheets is small, a part beyond this
// is not a workbook of ours (or a zip made to fill the memory).
constexpr qint64 kReszMax = 16 * 1024 * 1024;

const QByteArray kZipJel("PK\x03\x04", 4);
const QByteArray kOleJel("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

QString nev(const QString& fajl) {
    return QDir::toNativeSeparators(fajl);
}

[[noreturn]] void hiba(const QString& fajl, const QString& miert) {
    throw TablazatHiba(QStringLiteral("A táblázat nem olvasható: %1 (%2)").arg(nev(fajl), miert));
}

// A missing part is an error only when kell is true; otherwise it reads as empty, which
// munkafuzetResz relies on.
QByteArray reszOlvas(QuaZip& zip, const QString& fajl, const QString& resz, bool kell) {
    if (!zip.setCurrentFile(resz)) {
        if (kell) hiba(fajl, QStringLiteral("hiányzik a(z) %1 rész").arg(resz));
        return {};
    }
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly)) hiba(fajl, QStringLiteral("a(z) %1 rész nem bontható ki").arg(resz));
    // One byte more than the limit is asked for, so a part of exactly kReszMax bytes passes while
    // a larger one shows itself without being unpacked whole.
    const QByteArray adat = f.read(kReszMax + 1);
    f.close();
    if (adat.size() > kReszMax) hiba(fajl, QStringLiteral("a(z) %1 rész túl nagy").arg(resz));
    // Asked after close(), because the checksum of a fully read part is compared only when the
    // part is closed.
    if (f.getZipError() != UNZ_OK) hiba(fajl, QStringLiteral("a(z) %1 rész sérült").arg(resz));
    return adat;
}

// The workbook part named by the package's relationships; "xl/workbook.xml" when they name none.
QString munkafuzetResz(QuaZip& zip, const QString& fajl) {
    // A missing or malformed relationships part is no error here: the loop ends and the default
    // path is returned.
    const QByteArray rels = reszOlvas(zip, fajl, QStringLiteral("_rels/.rels"), false);
    QXmlStreamReader x(rels);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("Relationship"))
            continue;
        const auto a = x.attributes();
        // Only the end of the type is compared, since the strict and transitional forms of the
        // format use different prefixes.
        if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument"))) {
            // A target may be absolute, as "/xl/workbook.xml", while zip entry names carry no
            // leading slash.
            QString cel = a.value(QLatin1String("Target")).toString();
            while (cel.startsWith(QLatin1Char('/'))) cel.remove(0, 1);
            if (!cel.isEmpty()) return cel;
        }
    }
    return QStringLiteral("xl/workbook.xml");
}

QStringList xlsxMunkalapok(const QString& fajl) {
    QuaZip zip(fajl);
    if (!zip.open(QuaZip::mdUnzip)) hiba(fajl, QStringLiteral("a tömörített állomány nem nyitható meg"));
    const QByteArray munkafuzet = reszOlvas(zip, fajl, munkafuzetResz(zip, fajl), true);
    zip.close();

    QStringList nevek;
    QXmlStreamReader x(munkafuzet);
    bool lapok = false;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (x.name() == QLatin1String("sheets"))
                lapok = true;
            else if (lapok && x.name() == QLatin1String("sheet"))
                nevek << x.attributes().value(QLatin1String("name")).toString();
        } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("sheets")) {
            lapok = false;
        }
    }
    // The loop also ends on malformed XML, so without this test a broken workbook would pass with
    // a partial list.
    if (x.hasError()) hiba(fajl, QStringLiteral("a munkafüzet leírása hibás: %1").arg(x.errorString()));
    return nevek;
}

QStringList xlsMunkalapok(const QString& fajl) {
    const void* kezelo = nullptr;
    const int rc = freexl_open(QFile::encodeName(fajl).constData(), &kezelo);
    if (rc != FREEXL_OK) {
        // hiba throws and the handle is a plain pointer with no owner, so each failing path closes
        // it first.
        if (kezelo) freexl_close(kezelo);
        hiba(fajl, QStringLiteral("hibás Excel 97-2003 munkafüzet, kód %1").arg(rc));
    }
    QStringList nevek;
    unsigned int darab = 0;
    if (freexl_get_info(kezelo, FREEXL_BIFF_SHEET_COUNT, &darab) != FREEXL_OK) {
        freexl_close(kezelo);
        hiba(fajl, QStringLiteral("a munkalapok száma nem olvasható"));
    }
    // The library takes the index as an unsigned short; the upper bound keeps the cast from
    // wrapping round to earlier sheets.
    for (unsigned int i = 0; i < darab && i <= 0xFFFF; ++i) {
        const char* lap = nullptr;
        if (freexl_get_worksheet_name(kezelo, static_cast<unsigned short>(i), &lap) != FREEXL_OK || !lap) {
            freexl_close(kezelo);
            hiba(fajl, QStringLiteral("a(z) %1. munkalap neve nem olvasható").arg(i + 1));
        }
        // The name is copied into a QString while the handle that lent the pointer is still open.
        nevek << QString::fromUtf8(lap);
    }
    freexl_close(kezelo);
    return nevek;
}

}  // namespace

Tablazat::Tablazat(const QString& fajl) : fajl_(fajl) {
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly))
        throw TablazatHiba(
            QStringLiteral("A táblázat nem nyitható meg: %1 (%2)").arg(nev(fajl), f.errorString()));
    // A shorter file gives fewer bytes and an empty one none; neither can equal the eight-byte
    // signature.
    const QByteArray fej = f.read(8);
    f.close();
    if (fej.startsWith(kZipJel)) {
        formatum_ = Formatum::Xlsx;
        munkalapok_ = xlsxMunkalapok(fajl);
    } else if (fej == kOleJel) {
        formatum_ = Formatum::Xls;
        munkalapok_ = xlsMunkalapok(fajl);
    } else {
        hiba(fajl, QStringLiteral("nem Excel munkafüzet"));
    }
}

QStringList munkalapNevek(const QString& fajl) {
    return Tablazat(fajl).munkalapok();
}

}  // namespace kelvora
