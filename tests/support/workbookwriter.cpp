/*
 * Turns lists of sheets into workbooks by two separate routes that treat cells alike: an invalid
 * cell is left out, a QString is stored as an index into a table of distinct texts, and anything
 * else becomes a double. For .xls, workbookStream() lays out the records and xlsBytes() wraps them
 * in sectors and returns the bytes, which writeFile() can put on disk. writeXlsx() writes XML
 * parts straight into a zip at the given path. No state outlives a call.
 */
#include "workbookwriter.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <QMap>
#include <cstring>

namespace kelvora::test {

namespace {

// Low byte first, and bits above the lowest sixteen are dropped: 0x0809 becomes the bytes 09 08.
void u16(QByteArray& b, quint32 v) {
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void u32(QByteArray& b, quint32 v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
// Copies the double as memory holds it, so a little-endian host gives the byte order BIFF expects.
void f64(QByteArray& b, double d) {
    char raw[8];
    std::memcpy(raw, &d, 8);
    b.append(raw, 8);
}
// Appends code units with no length and no terminator. A character outside the BMP takes two
// units, which QString::size() counts as well, so lengths taken from size() agree with what is
// written here.
void utf16(QByteArray& b, const QString& s) {
    for (QChar c : s) u16(b, c.unicode());
}
// A BIFF record is its type, its body length and the body. The length leaves out the four header
// bytes, which is why offsets into a body must add 4.
void record(QByteArray& stream, quint16 type, const QByteArray& body) {
    u16(stream, type);
    u16(stream, quint32(body.size()));
    stream.append(body);
}
QByteArray bof(quint16 kind) {
    QByteArray b;
    u16(b, 0x0600);
    u16(b, kind);
    u16(b, 0x0DBB);
    u16(b, 0x07CC);
    u32(b, 0);
    u32(b, 6);
    return b;
}

// Builds the globals records first and then one block of records per sheet. The texts are
// collected before anything is written, because the shared string table stands in the globals,
// ahead of the cells that refer to it.
QByteArray workbookStream(const QList<Sheet>& sheets) {
    QStringList strings;
    QMap<QString, int> index;
    int total = 0;
    for (const auto& s : sheets)
        for (const auto& r : s.rows)
            for (const auto& c : r)
                if (c.typeId() == QMetaType::QString) {
                    // Counts every text cell, repeats included, while strings keeps each text
                    // once. Cells "A", "B", "A" give a total of 3 and two strings, and the third
                    // cell will store index 0.
                    ++total;
                    if (!index.contains(c.toString())) {
                        index.insert(c.toString(), int(strings.size()));
                        strings << c.toString();
                    }
                }
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray cp;
        u16(cp, 1200);
        record(globals, 0x0042, cp);
    }
    // XF records: 16 cell formats of the general number format, as every workbook carries.
    for (int i = 0; i < 16; ++i) {
        QByteArray xf(20, '\0');
        // The last of the sixteen records differs from the other fifteen; it is index 15, the one
        // every cell below names as its format.
        xf[4] = i < 15 ? char(0xF5) : char(0x01);
        xf[5] = i < 15 ? char(0xFF) : char(0x00);
        record(globals, 0x00E0, xf);
    }
    QList<int> boundsheetAt;
    for (const auto& s : sheets) {
        // Remembers where this sheet's offset field will lie: past the four-byte record header, at
        // the start of the body. The zero written there is replaced once the sheet's position is
        // known.
        boundsheetAt << int(globals.size()) + 4;
        QByteArray bs;
        u32(bs, 0);
        bs.append(char(0));
        bs.append(char(0));
        bs.append(char(s.name.size()));
        // The flag 1 says that the characters are stored as two bytes each, matching utf16().
        bs.append(char(1));
        utf16(bs, s.name);
        record(globals, 0x0085, bs);
    }
    QByteArray sst;
    u32(sst, quint32(total));
    u32(sst, quint32(strings.size()));
    for (const auto& s : strings) {
        u16(sst, quint32(s.size()));
        sst.append(char(1));
        utf16(sst, s);
    }
    // A BIFF8 record body holds at most 8224 bytes, and a longer table would have to go on in
    // CONTINUE records, which are not written here. This limits how much distinct text a test
    // workbook can carry.
    Q_ASSERT(sst.size() <= 8224);
    record(globals, 0x00FC, sst);
    record(globals, 0x000A, {});

    // The stream starts with the globals, so the positions in boundsheetAt hold for it unchanged.
    QByteArray stream = globals;
    for (int si = 0; si < sheets.size(); ++si) {
        const quint32 at = quint32(stream.size());
        // Patches the sheet's start into its globals entry, low byte first, before the sheet's
        // opening record is appended at that very position.
        for (int k = 0; k < 4; ++k) stream[boundsheetAt[si] + k] = char((at >> (8 * k)) & 0xFF);
        const auto& rows = sheets[si].rows;
        int cols = 0;
        for (const auto& r : rows) cols = std::max(cols, int(r.size()));
        record(stream, 0x0809, bof(0x0010));
        QByteArray dim;
        u32(dim, 0);
        // The row and column ends are one past the last used index, so the plain counts fit. Rows
        // may differ in length; the widest one sets the columns.
        u32(dim, quint32(rows.size()));
        u16(dim, 0);
        u16(dim, quint32(cols));
        u16(dim, 0);
        record(stream, 0x0200, dim);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                // An empty cell gets no record. The cells after it keep their places, since each
                // record carries its own row and column.
                if (!v.isValid()) continue;
                QByteArray cell;
                u16(cell, quint32(r));
                u16(cell, quint32(c));
                u16(cell, 15);
                if (v.typeId() == QMetaType::QString) {
                    u32(cell, quint32(index.value(v.toString())));
                    record(stream, 0x00FD, cell);
                } else {
                    f64(cell, v.toDouble());
                    record(stream, 0x0203, cell);
                }
            }
        }
        record(stream, 0x000A, {});
    }
    // Streams below 4096 bytes would live in the mini stream; keep to the plain sectors.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

}  // namespace

// Lays the file out as a 512-byte header, the FAT sectors, one directory sector and the workbook
// stream. Sectors are numbered from 0 after the header, so with one FAT sector the directory is
// sector 1 and the stream starts at sector 2.
QByteArray xlsBytes(const QList<Sheet>& sheets) {
    const QByteArray stream = workbookStream(sheets);
    const quint32 streamSectors = quint32((stream.size() + 511) / 512);
    // A FAT sector holds 128 entries and must cover the FAT itself, the directory and the stream.
    // One is enough for 126 stream sectors; with 127 the sum is 129, so a second is added.
    quint32 fatSectors = 1;
    while (fatSectors * 128 < fatSectors + 1 + streamSectors) ++fatSectors;
    // The header has room for 109 FAT sector numbers, and no further list of them is written.
    Q_ASSERT(fatSectors <= 109);
    const quint32 dirSector = fatSectors;
    const quint32 firstStream = fatSectors + 1;
    const quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD, kNone = 0xFFFFFFFF;

    QByteArray h;
    h.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.append(QByteArray(16, '\0'));
    u16(h, 0x003E);
    u16(h, 0x0003);
    u16(h, 0xFFFE);
    u16(h, 0x0009);
    u16(h, 0x0006);
    h.append(QByteArray(6, '\0'));
    u32(h, 0);
    u32(h, fatSectors);
    u32(h, dirSector);
    u32(h, 0);
    u32(h, 4096);
    // There is no mini FAT and no extra FAT sector list, so both chains are ended at once and
    // their counts are 0.
    u32(h, kEnd);
    u32(h, 0);
    u32(h, kEnd);
    u32(h, 0);
    for (quint32 i = 0; i < 109; ++i) u32(h, i < fatSectors ? i : kFree);
    Q_ASSERT(h.size() == 512);

    QByteArray fat;
    for (quint32 i = 0; i < fatSectors; ++i) u32(fat, kFat);
    u32(fat, kEnd);
    // Each stream sector's entry names the next sector and the last one ends the chain. With one
    // FAT sector and an 8-sector stream, entries 2 to 8 hold 3 to 9, and entry 9 holds the end
    // mark.
    for (quint32 i = 0; i < streamSectors; ++i) u32(fat, i + 1 < streamSectors ? firstStream + i + 1 : kEnd);
    while (fat.size() < int(fatSectors * 512)) u32(fat, kFree);

    // Makes one 128-byte directory entry, so the four below fill exactly one sector. The name is
    // padded to 64 bytes, and its stored length is in bytes with the terminator: "Workbook" gives
    // 18. An empty name with type 0 marks an unused entry.
    auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        utf16(e, name);
        if (!name.isEmpty()) u16(e, 0);
        e.append(QByteArray(64 - e.size(), '\0'));
        u16(e, name.isEmpty() ? 0 : quint32((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(type ? 1 : 0));
        u32(e, kNone);
        u32(e, kNone);
        u32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        u32(e, start);
        u32(e, size);
        u32(e, 0);
        return e;
    };
    QByteArray dir;
    // The root's child is entry 1, the workbook stream, which has no siblings. The root's own
    // start and size describe the mini stream, and there is none.
    dir += entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    dir += entry(QStringLiteral("Workbook"), 2, kNone, firstStream, quint32(stream.size()));
    dir += entry(QString(), 0, kNone, 0, 0);
    dir += entry(QString(), 0, kNone, 0, 0);

    QByteArray file = h + fat + dir + stream;
    // Fills up the last sector, since the FAT counted it as a whole one.
    if (file.size() % 512) file.append(QByteArray(512 - file.size() % 512, '\0'));
    return file;
}

namespace {
QString esc(QString s) {
    // The ampersand must go first, or the ones brought in by the later replacements would be
    // escaped again and "<" would end as "&amp;lt;".
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
}
// Takes a zero-based column. The letters have no zero digit, hence the step down by one at each
// turn: 25 gives Z, 26 gives AA, and 27 becomes 28, yields B, then 1 yields A, so AB.
QString columnName(int c) {
    QString n;
    ++c;
    while (c > 0) {
        const int r = (c - 1) % 26;
        n.prepend(QChar('A' + r));
        c = (c - 1) / 26;
    }
    return n;
}
}  // namespace

bool writeXlsx(const QString& path, const QList<Sheet>& sheets) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate)) return false;
    auto put = [&zip](const QString& name, const QString& text) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name))) return false;
        f.write(text.toUtf8());
        f.close();
        return f.getZipError() == 0;
    };
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    QString rels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>");
    QString wb = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>");
    QString wbRels = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    QStringList shared;
    QMap<QString, int> index;
    // Once a part fails, ok stays false and the short-circuit keeps later parts from being tried.
    bool ok = put(QStringLiteral("[Content_Types].xml"), types) && put(QStringLiteral("_rels/.rels"), rels);
    for (int i = 0; i < sheets.size(); ++i) {
        wb += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                  .arg(esc(sheets[i].name))
                  .arg(i + 1);
        // The same number ties the relationship id, the sheet entry in the workbook and the part's
        // file name together.
        wbRels +=
            QStringLiteral(
                "<Relationship Id=\"rId%1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet%1.xml\"/>")
                .arg(i + 1);
        QString x = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>");
        for (int r = 0; r < sheets[i].rows.size(); ++r) {
            x += QStringLiteral("<row r=\"%1\">").arg(r + 1);
            const auto& row = sheets[i].rows[r];
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                if (!v.isValid()) continue;
                const QString ref = columnName(c) + QString::number(r + 1);
                if (v.typeId() == QMetaType::QString) {
                    if (!index.contains(v.toString())) {
                        index.insert(v.toString(), int(shared.size()));
                        shared << v.toString();
                    }
                    x += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>")
                             .arg(ref)
                             .arg(index.value(v.toString()));
                } else {
                    // Seventeen significant digits are enough for a double to read back as the
                    // same value.
                    x += QStringLiteral("<c r=\"%1\"><v>%2</v></c>")
                             .arg(ref, QString::number(v.toDouble(), 'g', 17));
                }
            }
            x += QStringLiteral("</row>");
        }
        x += QStringLiteral("</sheetData></worksheet>");
        ok = ok && put(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), x);
    }
    wb += QStringLiteral("</sheets></workbook>");
    // The id rIdS cannot meet a sheet's id, as those end in numbers.
    wbRels += QStringLiteral(
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>");
    // Written after the sheets because their cells fill the table; the order of the entries is the
    // index the cells hold.
    QString sst = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    for (const auto& s : shared)
        sst += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(esc(s));
    sst += QStringLiteral("</sst>");
    ok = ok && put(QStringLiteral("xl/workbook.xml"), wb) &&
         put(QStringLiteral("xl/_rels/workbook.xml.rels"), wbRels) &&
         put(QStringLiteral("xl/sharedStrings.xml"), sst);
    // Closing writes the zip's central directory, so the error is read only afterwards.
    zip.close();
    return ok && zip.getZipError() == 0;
}

// Replaces whatever the file held. The result is false when it cannot be opened or when write()
// takes fewer bytes than given.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

}  // namespace kelvora::test
