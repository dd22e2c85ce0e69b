// The readers under damaged files: each kind of file (delimited, fixed-width, .xls, .xlsx) is
// mutated a bounded number of times with a fixed seed (bytes flipped, cut short, runs repeated or
// deleted) and read to the end. No crash, no endless read, and every failure carries a message.
#include "imports/importer.h"
#include "imports/source.h"
#include "imports/workbook.h"
#include "workbookwriter.h"

#include <quazip.h>
#include <quazipfile.h>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;
using namespace kelvora::imports;

namespace {

// Each of the five tests runs this many rounds, and a round over a text file reads it twice, so
// raising the number lengthens the whole run.
constexpr int kRounds = 150;

// Applies one randomly chosen kind of damage to a copy of the bytes. Every choice comes from g, so
// the same seed and the same input give the same result; adding or reordering a draw changes all
// the damage that follows it.
QByteArray mutate(QByteArray b, QRandomGenerator& g) {
    const int kind = g.bounded(5);
    // An earlier cut can leave nothing behind. The cases below index into the array, so an empty
    // input becomes a single random byte instead.
    if (b.isEmpty()) return QByteArray(1, char(g.bounded(256)));
    switch (kind) {
        case 0:  // flip some bytes
            // The count, 1 to 8, is drawn once in the initializer. Positions may repeat and a new
            // byte may equal the old one, so fewer bytes can change than were drawn.
            for (int i = 0, n = 1 + g.bounded(8); i < n; ++i)
                b[g.bounded(int(b.size()))] = char(g.bounded(256));
            break;
        case 1:  // cut short
            // The new length is 0 to size - 1, so at least one byte goes and the result may be
            // empty.
            b.truncate(g.bounded(int(b.size())));
            break;
        case 2: {  // repeat a run
            const int at = g.bounded(int(b.size()));
            // The run must end inside the array: with 100 bytes and at = 90 the bound is min(64,
            // 10) = 10, so len is 1 to 10. As at is below the size, the bound is never zero.
            const int len = 1 + g.bounded(std::min<int>(64, int(b.size()) - at));
            b.insert(at, b.mid(at, len).repeated(1 + g.bounded(4)));
            break;
        }
        case 3: {  // delete a run
            const int at = g.bounded(int(b.size()));
            b.remove(at, 1 + g.bounded(std::min<int>(64, int(b.size()) - at)));
            break;
        }
        default:  // overwrite a 32-bit word with an extreme value
            // Shorter inputs come back unchanged, as the word would not fit.
            if (b.size() >= 4) {
                const quint32 values[] = {0xFFFFFFFF, 0xFFFFFFFE, 0x7FFFFFFF, 0, 0x10000};
                const quint32 v = values[g.bounded(5)];
                // The last start that leaves room for four bytes is size - 4; an array of exactly
                // 4 bytes gives bounded(1), which is 0.
                const int at = g.bounded(int(b.size()) - 3);
                // The low byte goes first: 0x10000 is written as 00 00 01 00.
                for (int k = 0; k < 4; ++k) b[at + k] = char((v >> (8 * k)) & 0xFF);
            }
    }
    return b;
}

}  // namespace

// Each test builds an undamaged seed and a profile, then alternates between damaging a copy and
// passing it to readAll. The text, .xls and .xlsx tests share the loop in fuzz; xlsxParts has its
// own, because it damages one entry of the package and zips it again. All files live in dir_,
// which is removed with the test object.
class TstImportFuzz : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A few target fields over the first columns, in every way a reference can pick them.
    static FieldTable fuzzFields() {
        FieldTable t(4);
        t[0] = {QStringLiteral("a"), QStringLiteral("A")};
        t[0].pick = Pick::Joined;
        t[1] = {QStringLiteral("b"), QStringLiteral("B"), FieldType::Number};
        t[1].conversion = cellNumberValue;
        t[2] = {QStringLiteral("c"), QStringLiteral("C"), FieldType::Date};
        t[3] = {QStringLiteral("d"), QStringLiteral("D"), FieldType::Number};
        t[3].pick = Pick::First;
        t[3].minimum.reset();
        return t;
    }
    // Binds the fields of fuzzFields, by the same names a to d, to places in the file. The
    // references differ by kind, because a fixed-width file has no column numbers to point at. The
    // profile is taken by value, so the caller's own stays without fields.
    static Profile withFields(Profile p) {
        const bool fixed = p.kind == FileKind::FixedWidth;
        p.fields = {
            {QStringLiteral("a"), ColumnRef::parse(fixed ? QStringLiteral("1,5") : QStringLiteral("0,2"))},
            {QStringLiteral("b"), ColumnRef::parse(fixed ? QStringLiteral("6,8") : QStringLiteral("1"))},
            {QStringLiteral("c"), ColumnRef::parse(fixed ? QStringLiteral("14,10") : QStringLiteral("3"))},
            {QStringLiteral("d"), ColumnRef::parse(fixed ? QStringLiteral("2") : QStringLiteral("4,0"))}};
        return p;
    }

    // Reads the file to its end by the profile; every cell is touched, and every line is read into
    // target fields with its bad lines collected.
    void readAll(const Profile& profile, const QString& file) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<RecordSource> src;
        // A workbook is walked sheet by sheet directly on WorkbookSource, so that damage in any
        // sheet can be reached; the other kinds go through importRows and importFields.
        if (profile.kind == FileKind::Workbook) {
            auto w = std::make_unique<WorkbookSource>(file);
            if (!w->failure())
                for (const QString& s : w->sheets()) {
                    if (!w->selectSheet(s)) break;
                    Row r;
                    int rows = 0;
                    const Profile p = withFields(profile);
                    const FieldReader fields(fuzzFields(), p);
                    FieldRow values;
                    // The row limit is counted per sheet and ends the walk even if a damaged file
                    // keeps yielding rows.
                    while (w->next(r) && ++rows < 200000) {
                        for (const Cell& c : r.cells) (void)c.text.size();
                        fields.read(r, values);
                    }
                    if (w->failure()) break;
                }
            // Covers a failure on opening as well as one that ended the loop over the sheets.
            if (w->failure()) QVERIFY2(!w->failure()->message.isEmpty(), "a failure without a message");
        } else {
            src = openSource(profile, file);
            const auto o = importRows(*src, profile, [](const Row& r) -> MaybeFieldIssue {
                for (const Cell& c : r.cells) (void)c.text.size();
                // Lines longer than three characters but without a third cell are reported as bad,
                // so damage also exercises the path on which a caller's own check rejects a line.
                if (r.raw.size() > 3 && !r.cell(2))
                    return FieldIssue{QStringLiteral("mező"), QStringLiteral("hiányzik")};
                return std::nullopt;
            });
            if (o.failure) QVERIFY(!o.failure->text().isEmpty());
            const Profile p = withFields(profile);
            // The first pass has already consumed src, so the second pass opens the file afresh.
            auto again = openSource(p, file);
            const auto f = importFields(
                *again, p, FieldReader(fuzzFields(), p),
                [](const FieldRow& row, const Row&) -> MaybeFieldIssue {
                    for (int i = 0; i < row.size(); ++i) {
                        QVariant v;
                        // Fetching each value makes its conversion run; an error is returned as
                        // the line's issue and must then appear in f.rejected with a field and a
                        // message.
                        if (auto e = row.value(i, v)) return e;
                    }
                    return std::nullopt;
                },
                {}, LinePolicy::collect(50));
            for (const Issue& i : f.rejected) QVERIFY(!i.field.isEmpty() && !i.message.isEmpty());
        }
        // Measured once, after reading has ended, and for text files it spans both passes.
        QVERIFY2(t.elapsed() < 20000, "a damaged file took too long");
    }

    void fuzz(const QByteArray& seed, const Profile& profile, const QString& suffix, quint32 seedValue) {
        QRandomGenerator g(seedValue);
        const QString file = dir_.filePath(QStringLiteral("fuzz.") + suffix);
        for (int round = 0; round < kRounds; ++round) {
            QByteArray bytes = seed;
            // Damage starts from the intact seed in every round, with one to three mutations
            // stacked on it, so it does not build up from round to round. The generator does carry
            // on, so replaying round 7 means running rounds 0 to 6 first.
            for (int m = 0, n = 1 + g.bounded(3); m < n; ++m) bytes = mutate(bytes, g);
            QVERIFY(test::writeFile(file, bytes));
            readAll(profile, file);
            // A failed QVERIFY inside readAll returns from readAll alone. Without this check the
            // loop would go on and overwrite the file that caused the failure.
            if (QTest::currentTestFailed()) {
                qWarning("round %d", round);
                return;
            }
        }
    }

    // The seed of both text tests. It mixes quoted and bare cells, leading zeros, a decimal comma,
    // a number starting with a point and an empty cell, in a single-byte code page.
    QByteArray text() {
        QStringEncoder enc("windows-1250");
        return enc.encode(
            QStringLiteral("Kötvény;Ügyfél;Összeg\n\"000123\";\"Árvíztűrő "
                           "Tükörfúrógép\";1500,50\n12Y00345;Őszi Bálint;.15\nÖsszesen;;9\n"));
    }
    // The first column holds text in one row and a number in another, and the second sheet's rows
    // differ in length, so the undamaged workbook already varies in cell types and row widths.
    QList<test::Sheet> sheets() {
        return {{QStringLiteral("Szerzési jutalék"),
                 {{QStringLiteral("Kötvény"), QStringLiteral("Név"), QStringLiteral("Összeg")},
                  {QStringLiteral("AB'12"), QStringLiteral("Kovács Ágnes"), 1500.5},
                  {345, QStringLiteral("Őz"), -2}}},
                {QStringLiteral("Jutalék"), {{QStringLiteral("fej")}, {QStringLiteral("Űr"), 1}}}};
    }

    // The parts of a zip, and a zip made of parts: the workbook's XML is damaged inside an intact
    // package, so the XML readers are reached and not only the zip's checks.
    static QMap<QString, QByteArray> unzipAll(const QString& path) {
        QMap<QString, QByteArray> parts;
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdUnzip)) return parts;
        // The QuaZipFile is scoped to one turn of the loop, so its destructor closes the entry
        // before the archive moves on to the next.
        for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
            QuaZipFile f(&zip);
            if (f.open(QIODevice::ReadOnly)) parts.insert(zip.getCurrentFileName(), f.readAll());
        }
        return parts;
    }
    static bool zipAll(const QString& path, const QMap<QString, QByteArray>& parts) {
        QuaZip zip(path);
        if (!zip.open(QuaZip::mdCreate)) return false;
        // Each entry is closed at the end of its turn, before the next is opened and before
        // zip.close() finishes the archive. Checksums are computed from the damaged bytes, so they
        // match.
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            QuaZipFile f(&zip);
            if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()))) return false;
            f.write(it.value());
        }
        zip.close();
        return true;
    }

  private Q_SLOTS:
    void delimited() {
        Profile p;
        p.delimiter = QStringLiteral(";");
        p.skipColumn = 1;
        p.skipValues = {QStringLiteral("x")};
        fuzz(text(), p, QStringLiteral("txt"), 16001);
    }
    void fixedWidth() {
        Profile p;
        p.kind = FileKind::FixedWidth;
        fuzz(text(), p, QStringLiteral("txt"), 16002);
    }
    void xls() {
        Profile p;
        p.kind = FileKind::Workbook;
        fuzz(test::xlsBytes(sheets()), p, QStringLiteral("xls"), 16003);
    }
    void xlsx() {
        // The name differs from the fuzz.xlsx that the rounds overwrite.
        const QString seedFile = dir_.filePath(QStringLiteral("seed.xlsx"));
        QVERIFY(test::writeXlsx(seedFile, sheets()));
        QFile f(seedFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        Profile p;
        p.kind = FileKind::Workbook;
        fuzz(f.readAll(), p, QStringLiteral("xlsx"), 16004);
    }
    void xlsxParts() {
        const QString seedFile = dir_.filePath(QStringLiteral("parts.xlsx"));
        QVERIFY(test::writeXlsx(seedFile, sheets()));
        const auto parts = unzipAll(seedFile);
        // An archive that could not be opened yields an empty map; stopping here also keeps
        // names[...] below from indexing an empty list.
        QVERIFY(parts.size() >= 5);
        const QStringList names = parts.keys();
        QRandomGenerator g(16005);
        Profile p;
        p.kind = FileKind::Workbook;
        const QString file = dir_.filePath(QStringLiteral("fuzzparts.xlsx"));
        for (int round = 0; round < kRounds; ++round) {
            auto damaged = parts;
            const QString part = names[g.bounded(int(names.size()))];
            // All of a round's mutations hit the same entry, while the others stay as they were in
            // the seed.
            for (int m = 0, n = 1 + g.bounded(3); m < n; ++m) damaged[part] = mutate(damaged[part], g);
            QVERIFY(zipAll(file, damaged));
            readAll(p, file);
            if (QTest::currentTestFailed()) return;
        }
    }
};

QTEST_GUILESS_MAIN(TstImportFuzz)
#include "tst_importfuzz.moc"
