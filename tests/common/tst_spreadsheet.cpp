// The spreadsheet reader: worksheet names of workbooks made here (an .xlsx is a zip of XML parts),
// and the refusal of files that are no workbook.
#include "common/rules/spreadsheet.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// The workbook part is found through the Target given here. workbookPartNamedByTheRelationships
// replaces that attribute by its exact text, so a change in its spelling here would leave that
// replacement without effect.
const QByteArray kRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

// Only the workbook part is written; the r:id values point to sheet parts that the archives do not
// contain, so the names must come from this XML alone.
QByteArray workbook(const QStringList& sheets) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<bookViews><workbookView/></bookViews><sheets>";
    int id = 1;
    for (const QString& s : sheets) {
        // Escaping keeps the XML well formed for names with & or <, and the reader has to turn the
        // entities back into the characters.
        QString name = s.toHtmlEscaped();
        xml +=
            QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(name).arg(id++).toUtf8();
    }
    // A defined name also has a name attribute, so a reader that collected that attribute from
    // every element would report _xlnm.Print_Area as a sheet.
    xml +=
        "</sheets><definedNames><definedName "
        "name=\"_xlnm.Print_Area\">x</definedName></definedNames></workbook>";
    return xml;
}

// A zip with the given parts.
bool makeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    for (const auto& [name, data] : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) return false;
        f.write(data);
        f.close();
        // Compressed data may be written out only when the entry is closed, so the error is asked
        // for after close(); the same holds for the archive, whose central directory is written by
        // zip.close().
        if (f.getZipError() != 0) return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

// ---- a small Excel 97-2003 workbook: BIFF8 records in the "Workbook" stream of a compound file ----

void le16(QByteArray& b, quint32 v) {
    // The low byte goes first, and bits above the lower 16 are dropped, which lets le32 pass a
    // plain shift for its upper half.
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void le32(QByteArray& b, quint32 v) {
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}
// A record is a four-byte header, type and body length, followed by the body. The length field has
// 16 bits, so a body must stay below 65536 bytes.
QByteArray record(quint16 type, const QByteArray& body) {
    QByteArray r;
    le16(r, type);
    le16(r, quint32(body.size()));
    return r + body;
}
// The body is always 16 bytes and the record 20, whatever the kind; the offsets in biffWorkbook
// depend on such fixed sizes. Kind 0x0005 opens the globals and 0x0010 a worksheet.
QByteArray bof(quint16 kind) {
    QByteArray b;
    for (quint32 v : {0x0600u, quint32(kind), 0x0DBBu, 0x07CCu}) le16(b, v);
    le32(b, 0);
    le32(b, 0x06);
    return record(0x0809, b);
}

QByteArray biffWorkbook(const QStringList& sheets) {
    // The globals with a sheet entry per sheet (offsets filled in once the globals' size is known).
    QList<QByteArray> entries;
    for (const QString& s : sheets) {
        // These four bytes hold the place of the sheet's offset. Filling them in later does not
        // change the length, so the globals can be measured first.
        QByteArray e(4, '\0');
        le16(e, 0);
        // The length is a single byte that counts UTF-16 units, so a sheet name may have at most
        // 255 of them.
        e.append(char(s.size())).append(char(1));  // UTF-16 characters
        for (QChar c : s) le16(e, c.unicode());
        entries << e;
    }
    QByteArray codepage;
    le16(codepage, 0x04B0);
    // This sum must cover the same records as are joined into the stream at the end, or every
    // offset is wrong. For Munka1, Díjak and Összesítő it is 30 + 24 + 22 + 30 = 106.
    qsizetype globalsSize = bof(0x0005).size() + record(0x0042, codepage).size() + record(0x000A, {}).size();
    for (const QByteArray& e : entries) globalsSize += record(0x0085, e).size();
    QByteArray sheetStreams;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // An offset counts from the start of the whole stream to the sheet's opening record. A
        // sheet takes 20 + 18 + 4 = 42 bytes, so the three names above give 106, 148 and 190.
        const quint32 at = quint32(globalsSize + sheetStreams.size());
        for (int k = 0; k < 4; ++k) entries[i][k] = char((at >> (8 * k)) & 0xFF);
        QByteArray dim;
        le32(dim, 0);
        le32(dim, 1);
        le16(dim, 0);
        le16(dim, 1);
        le16(dim, 0);
        sheetStreams += bof(0x0010) + record(0x0200, dim) + record(0x000A, {});
    }
    QByteArray stream = bof(0x0005) + record(0x0042, codepage);
    for (const QByteArray& e : entries) stream += record(0x0085, e);
    stream += record(0x000A, {}) + sheetStreams;
    return stream;
}

// A version 3 compound file (512-byte sectors) holding one stream, kept in ordinary sectors.
QByteArray compoundFile(const QByteArray& workbookStream) {
    QByteArray stream = workbookStream;
    // Streams shorter than the 4096 bytes named in the header belong in the mini stream, which
    // this file does not have. Zeros bring a short workbook up to that size; they follow its last
    // record.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 streamSectors = quint32((stream.size() + 511) / 512);
    stream.append(QByteArray(qsizetype(streamSectors) * 512 - stream.size(), '\0'));
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;

    QByteArray h("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.append(QByteArray(16, '\0'));
    for (quint32 v : {0x003Eu, 0x0003u, 0xFFFEu, 9u, 6u}) le16(h, v);
    h.append(QByteArray(6, '\0'));
    // The 4096 is the limit below which a stream would be a mini stream; the two kEnd values say
    // that there is no mini FAT and no further FAT sector list.
    for (quint32 v : {0u, 1u, 1u, 0u, 4096u, kEnd, 0u, kEnd, 0u})
        le32(h, v);  // the FAT in sector 0, directory in 1
    // The header has room for 109 FAT sector numbers: the first is sector 0, the rest are unused,
    // and the header ends at exactly 512 bytes.
    le32(h, 0);
    for (int i = 1; i < 109; ++i) le32(h, kFree);

    QByteArray fat;
    le32(fat, kFatSect);
    le32(fat, kEnd);
    // Each FAT entry names the sector after its own. The stream begins in sector 2, so entry 2 + i
    // holds 3 + i; with 8 sectors the chain runs from 2 to 9 and then ends. One FAT sector has 128
    // entries, which leaves 126 sectors for the stream.
    for (quint32 i = 0; i < streamSectors; ++i) le32(fat, i + 1 == streamSectors ? kEnd : 3 + i);
    while (fat.size() < 512) le32(fat, kFree);

    // An entry is exactly 128 bytes, so the four made below fill one sector. The name takes a
    // fixed 64 bytes, and its length is stored in bytes with the closing zero: "Workbook" gives (8
    // + 1) * 2 = 18. An unused entry has length 0.
    const auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name) le16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        le16(e, name.isEmpty() ? 0 : quint32((name.size() + 1) * 2));
        e.append(char(type)).append(char(1));
        le32(e, 0xFFFFFFFF);
        le32(e, 0xFFFFFFFF);
        le32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        le32(e, start);
        le32(e, size);
        le32(e, 0);
        return e;
    };
    // The root's child is 1, the index of the Workbook entry, whose data starts in sector 2. Its
    // size is that of the padded stream, in line with the FAT chain.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0) +
                     entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, quint32(stream.size())) +
                     entry(QString(), 0, 0xFFFFFFFF, 0, 0) + entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    return h + fat + dir + stream;
}

// QVERIFY returns from this helper alone: after a failed open the failure is recorded, but the
// calling test goes on. The file is closed on return, so the caller can read it at once.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

class TstSpreadsheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  private Q_SLOTS:
    void xlsxSheetNamesInOrder() {
        const QStringList sheets = {QStringLiteral("Munka1"), QStringLiteral("Díjak 2014"),
                                    QStringLiteral("Összesítő & <régi>")};
        QVERIFY(makeZip(path("a.xlsx"), {{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                                         {QStringLiteral("_rels/.rels"), kRels},
                                         {QStringLiteral("xl/workbook.xml"), workbook(sheets)}}));
        const Tablazat t(path("a.xlsx"));
        QCOMPARE(t.formatum(), Tablazat::Formatum::Xlsx);
        QCOMPARE(t.munkalapok(), sheets);
        QCOMPARE(t.munkalapLista(), QStringLiteral("Munka1;Díjak 2014;Összesítő & <régi>"));
        QCOMPARE(munkalapNevek(path("a.xlsx")), sheets);
    }

    void workbookPartNamedByTheRelationships() {
        QByteArray rels = kRels;
        // The leading slash makes the target count from the root of the archive. No
        // xl/workbook.xml exists in this file, so falling back to the usual name could not find
        // the sheet.
        rels.replace("Target=\"xl/workbook.xml\"", "Target=\"/xl/konyv.xml\"");
        QVERIFY(
            makeZip(path("b.xlsx"), {{QStringLiteral("_rels/.rels"), rels},
                                     {QStringLiteral("xl/konyv.xml"), workbook({QStringLiteral("Egy")})}}));
        QCOMPARE(munkalapNevek(path("b.xlsx")), QStringList{QStringLiteral("Egy")});
        // without relationships the usual part
        QVERIFY(
            makeZip(path("c.xlsx"), {{QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("K")})}}));
        QCOMPARE(munkalapNevek(path("c.xlsx")), QStringList{QStringLiteral("K")});
    }

    void contentDecidesNotTheExtension() {
        QVERIFY(makeZip(path("valojaban.xls"),
                        {{QStringLiteral("xl/workbook.xml"), workbook({QStringLiteral("A")})}}));
        QCOMPARE(Tablazat(path("valojaban.xls")).formatum(), Tablazat::Formatum::Xlsx);
    }

    void xlsSheetNames() {
        const QStringList sheets = {QStringLiteral("Munka1"), QStringLiteral("Díjak"),
                                    QStringLiteral("Összesítő")};
        writeFile(path("regi.xls"), compoundFile(biffWorkbook(sheets)));
        const Tablazat t(path("regi.xls"));
        QCOMPARE(t.formatum(), Tablazat::Formatum::Xls);
        QCOMPARE(t.munkalapok(), sheets);
    }

    // A workbook without sheets gives an empty list, whereas a file that is no workbook raises an
    // error, as refused() checks.
    void emptyWorkbookHasNoSheets() {
        QVERIFY(makeZip(path("d.xlsx"), {{QStringLiteral("xl/workbook.xml"), workbook({})}}));
        QVERIFY(munkalapNevek(path("d.xlsx")).isEmpty());
    }

    void refused_data() {
        QTest::addColumn<QString>("file");
        // This file is never created; refused() writes all the others anew for every row and then
        // opens only the one of its row.
        QTest::newRow("missing file") << "nincs.xlsx";
        QTest::newRow("plain text") << "szoveg.xlsx";
        QTest::newRow("zip without workbook") << "ures.xlsx";
        QTest::newRow("broken workbook xml") << "rossz.xlsx";
        QTest::newRow("truncated zip") << "csonka.xlsx";
        QTest::newRow("broken xls") << "rossz.xls";
    }
    void refused() {
        QFETCH(QString, file);
        writeFile(path("szoveg.xlsx"), "Név;Összeg\r\n");
        QVERIFY(makeZip(path("ures.xlsx"), {{QStringLiteral("docProps/app.xml"), "<Properties/>"}}));
        QVERIFY(makeZip(path("rossz.xlsx"),
                        {{QStringLiteral("xl/workbook.xml"), "<workbook><sheets><sheet name="}}));
        {
            QVERIFY(makeZip(path("egesz.xlsx"), {{QStringLiteral("xl/workbook.xml"), workbook({"A", "B"})}}));
            QFile f(path("egesz.xlsx"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The directory of a zip is at its end, so the first half of the file has lost it
            // although it still begins like a zip.
            writeFile(path("csonka.xlsx"), f.read(f.size() / 2));
        }
        // a compound document header followed by nothing that makes a workbook
        writeFile(path("rossz.xls"),
                  QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\0'));
        try {
            Tablazat t(dir_.filePath(file));
            // Reaching this line means that the constructor accepted the file. Only TablazatHiba
            // is caught, so an error of another type does not pass as a refusal.
            QFAIL("read without an error");
        } catch (const TablazatHiba& e) {
            QVERIFY(e.description().contains(QStringLiteral("táblázat")));
            QVERIFY(e.description().contains(file));
        }
    }
};

// The reader is tested without windows, so the core application object is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TstSpreadsheet)
#include "tst_spreadsheet.moc"
