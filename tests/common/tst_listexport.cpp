// The list export: the exact bytes of the list file and of the K&H premium-forward file, the file
// names with their running numbers, the output folder rule and the hand-over through the session.
#include "common/rules/listexport.h"
#include "common/rules/session.h"
#include "scriptedprompter.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvora;

namespace {

// The null still carries the string type, as a text column without a value would. An ordinary list
// writes it as an empty cell; a K&H line writes nothing at all in its place.
QVariant nullText() {
    return QVariant(QMetaType(QMetaType::QString));
}

// A file that can't be opened gives a marker instead of an empty array, so that an absent file
// never compares equal to an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// The fixed content lets a test show later that an existing file was left alone. QVERIFY returns
// from this helper only: a failed open marks the test as failed, but the calling test goes on.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("earlier");
}

// A K&H row: column i holds "c<i>" with the record's number.
QVector<QVariant> khRow(int record, int columns = 12) {
    // The values name their own column and record, so the expected lines show which columns are
    // written and in what order: khRow(2) has "c7r2" in column 7.
    QVector<QVariant> row;
    for (int i = 0; i < columns; ++i) row.append(QStringLiteral("c%1r%2").arg(i).arg(record));
    return row;
}

// The names matter only by their number, because the K&H file has no heading line. The count must
// match the one given to khRow.
QStringList khFields(int columns = 12) {
    QStringList f;
    for (int i = 0; i < columns; ++i) f << QStringLiteral("F%1").arg(i);
    return f;
}

}  // namespace

// Most tests build rows in memory, export them and compare the file read back byte by byte; the
// later ones go through the session, whose ExportFajlNev carries the base name in and the path
// out. The tests share the data folder, the session, the file opener and KELVORA_INSTALL, so none
// may count on what an earlier one left behind.
class TstListExport : public QObject {
    Q_OBJECT

    QString data_;

  private Q_SLOTS:
    // Runs before every test and every data row. The session, the opener and the environment
    // variable belong to the whole process, so they are reset here too: a test that fails halfway
    // never reaches its own clean-up.
    void init() {
        data_ = test::freshDataFolder();
        qunsetenv("KELVORA_INSTALL");
        resetMunkamenet();
        setListaFajlMegnyito(nullptr);
    }

    void exactBytesOfAList() {
        const QStringList fields = {QStringLiteral("ukNev"), QStringLiteral("Összeg"),
                                    QStringLiteral("SajatID"), QStringLiteral("Csekkazon"),
                                    QStringLiteral("Megjegyzés")};
        // Each value stands for one rule. SajatID holds 77 and 78 but is written as the running
        // number 1 and 2; Csekkazon gets a leading apostrophe even when it is null; 2.5 is written
        // with a decimal comma; CR LF becomes a single blank.
        db::ResultSet rs(fields, {{QStringLiteral("Kovács Ödön"), 1250, 77, QStringLiteral("12345678901234"),
                                   QStringLiteral("első\r\nmásodik")},
                                  {nullText(), 2.5, 78, nullText(), QStringLiteral("a\nb\tc\rd")}});
        const QString path = ListaExportIr(rs, QStringLiteral("Ugyfellista"));
        // A base name without a folder goes to the data folder, and numbering starts at 0.
        QCOMPARE(path, QDir(data_).absoluteFilePath(QStringLiteral("Ugyfellista0.xls")));
        // Windows-1250: Ü DC, ő F5, ö F6, Ö D6, é E9, á E1
        const QByteArray expected =
            "\xDCzletk\xF6t\xF5\t\xD6sszeg\tSajatID\tCsekkazon\tMegjegyz\xE9s\t\r\n"
            "Kov\xE1"
            "cs \xD6"
            "d\xF6n\t1250\t1\t'12345678901234\tels\xF5 m\xE1sodik\t\r\n"
            "\t2,5\t2\t'\ta b c d\t\r\n";
        // The literal above is broken after \xE1 and \xD6 because the next letters, c and d, are
        // hex digits and would be read as part of the escape.
        QCOMPARE(readAll(path), expected);
        QCOMPARE(rs.position(), 0);  // the caller's rows are read, not moved through
    }

    // A value's TABs and line breaks become blanks: every row keeps its cells and ends once, in the
    // plain, the apostrophe and the K&H columns alike.
    void valuesStayInTheirCells_data() {
        // "value" is what the row holds, "cell" what has to stand in the file. One break gives one
        // blank, and CR LF counts as one break.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::newRow("tab") << "a\tb"
                             << "a b";
        QTest::newRow("line feed") << "a\nb"
                                   << "a b";
        QTest::newRow("carriage return") << "a\rb"
                                         << "a b";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a b";
        // In this order the two characters are not a pair, so each becomes a blank of its own.
        QTest::newRow("LF CR") << "a\n\rb"
                               << "a  b";
        // Traced: the TAB gives one blank, the two CR LF pairs give two, the last LF gives one.
        // Blanks at the ends are not trimmed.
        QTest::newRow("two lines and a tab") << "\ta\r\n\r\nb\n"
                                             << " a  b ";
    }
    void valuesStayInTheirCells() {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(ListaCellaSzoveg(value), cell);
        QCOMPARE(tabSeparatedCell(value), cell);
        // The value stands once in the first column, once in the last and twice behind the
        // apostrophe, so a stray TAB or break would shift a neighbour or split a row.
        const QByteArray file = readAll(ListaExportIr(
            ListRows({QStringLiteral("A"), QStringLiteral("Csekkazon"), QStringLiteral("B")},
                     {{value, value, QStringLiteral("x")}, {QStringLiteral("y"), value, value}}),
            QStringLiteral("Cellak")));
        const QByteArray c = cell.toLatin1();
        QCOMPARE(file, "A\tCsekkazon\tB\t\r\n" + c + "\t'" + c + "\tx\t\r\ny\t'" + c + "\t" + c + "\t\r\n");
        QVector<QVariant> kh(12, QStringLiteral("k"));
        // Column 4 is one of those copied into the K&H line, so the value really reaches the file.
        // The base name KHfeladas is what selects that layout.
        kh[4] = value;
        const QByteArray khLine = readAll(
            ListaExportIr(ListRows(QStringList(12, QStringLiteral("F")), {kh}), QStringLiteral("KHfeladas")));
        // The one CR LF is the record's own end. Once it is cut off, the rest may hold no TAB or
        // break character.
        QCOMPARE(khLine.count("\r\n"), 1);
        const QByteArray khFields = khLine.chopped(2);
        QVERIFY(!khFields.contains('\t') && !khFields.contains('\r') && !khFields.contains('\n'));
    }

    // The same list written in pieces gives the same bytes, its running numbers going on across
    // the pieces; a writer dropped before its end leaves no file.
    void writtenInPieces() {
        const QStringList fields = {QStringLiteral("SajatID"), QStringLiteral("UKNEV"),
                                    QStringLiteral("Csekkazon")};
        QVector<QVector<QVariant>> rows;
        // SajatID holds 0 to 4 here while the file counts from 1. The cut comes after the second
        // row, so a count that started again would show in the third, which has to read 3.
        for (int i = 0; i < 5; ++i)
            rows.append({i, QStringLiteral("Ödön %1").arg(i), QStringLiteral("%1").arg(i)});
        const QByteArray whole = readAll(ListaExportIr(ListRows(fields, rows), QStringLiteral("Egyben")));
        // The writer picks its file name when it is made; finish() completes the file and returns
        // the path.
        ListaExportFolyam pieces(QStringLiteral("Darabokban"), fields);
        pieces.addRows(rows.mid(0, 2));
        pieces.addRows(rows.mid(2));
        const QString path = pieces.finish();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Darabokban0.xls"));
        QCOMPARE(readAll(path), whole);
        QString dropped;
        {
            // The inner block ends this writer's life without finish(), which is what discards its
            // file. The path has to be fetched before that, while the writer still exists.
            ListaExportFolyam unfinished(QStringLiteral("Darabokban"), fields);
            unfinished.addRows(rows);
            dropped = unfinished.path();
            // Number 0 belongs to the finished file above, so this writer gets 1.
            QCOMPARE(QFileInfo(dropped).fileName(), QStringLiteral("Darabokban1.xls"));
        }
        QVERIFY(!QFileInfo::exists(dropped));
    }

    // Rows from any source, not only a result set; a short row reads null in its missing cells.
    void plainRowsOfTheCaller() {
        // The second row has one value for two columns; its missing cell is written empty but
        // keeps its TAB.
        const ListRows rows({QStringLiteral("X"), QStringLiteral("Y")},
                            {{QStringLiteral("a"), 1}, {QStringLiteral("b")}});
        QCOMPARE(readAll(ListaExportIr(rows, QStringLiteral("P"))),
                 QByteArray("X\tY\t\r\na\t1\t\r\nb\t\t\r\n"));
        // Without rows no heading is written either, and the empty path tells the caller that
        // there is no file.
        QCOMPARE(ListaExportIr(ListRows({QStringLiteral("X")}, {}), QStringLiteral("P")), QString());
    }

    void oneColumnTwoRecordsGiveThreeLines() {
        db::ResultSet rs({QStringLiteral("X")}, {{QStringLiteral("a")}, {QStringLiteral("b")}});
        // Every cell is followed by a TAB, the last one of a row included, so even a single column
        // ends in TAB and CR LF.
        QCOMPARE(readAll(ListaExportIr(rs, QStringLiteral("L"))), QByteArray("X\t\r\na\t\r\nb\t\r\n"));
    }

    void valuesInTheirHungarianForm() {
        db::ResultSet rs(
            {QStringLiteral("d"), QStringLiteral("dt"), QStringLiteral("b"), QStringLiteral("n")},
            {{QDate(2014, 3, 5), QDateTime(QDate(2014, 3, 5), QTime(14, 7)), true, -1234.75}});
        const QByteArray lines = readAll(ListaExportIr(rs, QStringLiteral("V")));
        // Element 0 is the heading line, so 1 is the first row; splitting at LF leaves the CR at
        // its end. A time is written with its seconds, 14:07 as 14:07:00, and a number without a
        // thousands separator.
        QCOMPARE(lines.split('\n').at(1), QByteArray("2014.03.05\t2014.03.05 14:07:00\tIgaz\t-1234,75\t\r"));
    }

    // A column name is looked up without regard to letter case or line breaks, and the whole name
    // has to match. A name that is not found becomes its own heading.
    void headings_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("heading");
        QTest::newRow("known, other case") << "ukNev"
                                           << "Üzletkötő";
        QTest::newRow("unknown kept") << "Összeg"
                                      << "Összeg";
        QTest::newRow("accented key") << "ÜkKódRégi"
                                      << "Üzletkötő kódja";
        QTest::newRow("accented key, lower case") << "juttipusnév"
                                                  << "Jutaléktípus";
        QTest::newRow("accents dropped") << "FBNEV"
                                         << "Biztosító";
        // Without its breaks the name reads UgNev, which is known. In a heading breaks are
        // removed, while in a cell they turn into blanks.
        QTest::newRow("line breaks in a known name") << "Ug\r\nN\rev"
                                                     << "Szerződő";
        QTest::newRow("line breaks in an unknown name") << "Egy\nKettő\r\n"
                                                        << "EgyKettő";
        QTest::newRow("ID") << "id"
                            << "Azonosító";
        // The name only begins with the known ID, so it has to stay as it is.
        QTest::newRow("not a prefix match") << "IDX"
                                            << "IDX";
    }
    void headings() {
        QFETCH(QString, column);
        QFETCH(QString, heading);
        QCOMPARE(ListaOszlopCim(column), heading);
    }

    void runningNumberTakesTheFirstFreeName() {
        touch(data_ + QStringLiteral("/Ugyfellista0.xls"));
        touch(data_ + QStringLiteral("/Ugyfellista1.xls"));
        // With 0, 1 and 3 taken, the first export fills the gap at 2 and the second has to step
        // over 3 to 4. The number is the first free one, not the highest plus one.
        touch(data_ + QStringLiteral("/Ugyfellista3.xls"));
        db::ResultSet rs({QStringLiteral("a")}, {{1}});
        const QString path = ListaExportIr(rs, QStringLiteral("Ugyfellista"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Ugyfellista2.xls"));
        QCOMPARE(readAll(data_ + QStringLiteral("/Ugyfellista1.xls")), QByteArray("earlier"));
        rs.moveFirst();
        QCOMPARE(QFileInfo(ListaExportIr(rs, QStringLiteral("Ugyfellista"))).fileName(),
                 QStringLiteral("Ugyfellista4.xls"));
    }

    // The running number follows the base as it is given: a base ending in a blank (an agent's
    // name and an empty title) keeps the blank before the number.
    void baseEndingInABlankKeepsIt() {
        db::ResultSet rs({QStringLiteral("a")}, {{1}});
        // The folder is spelled out here and left to the rule in the next call. Both lead to the
        // data folder, so the second call finds number 0 taken and gets 1.
        QCOMPARE(QFileInfo(ListaExportIr(rs, data_ + QStringLiteral("/Kiss Anna "))).fileName(),
                 QStringLiteral("Kiss Anna 0.xls"));
        rs.moveFirst();
        QCOMPARE(QFileInfo(ListaExportIr(rs, QStringLiteral("Kiss Anna "))).fileName(),
                 QStringLiteral("Kiss Anna 1.xls"));
        rs.moveFirst();
        // Without the blank it is another base with a numbering of its own, so it starts at 0
        // again.
        QCOMPARE(QFileInfo(ListaExportIr(rs, QStringLiteral("Kiss Anna"))).fileName(),
                 QStringLiteral("Kiss Anna0.xls"));
    }

    void folderRule() {
        QTemporaryDir other;
        // a folder in the base name is used unchanged
        KimenetiHely h = KimenetiMappaSzabaly(other.path() + QStringLiteral("\\Modozatlista"));
        // Backslashes separate folders on every platform; the part after the last one is the base
        // name.
        QCOMPARE(h.mappa, QDir::cleanPath(other.path()));
        QCOMPARE(h.alapNev, QStringLiteral("Modozatlista"));
        db::ResultSet rs({QStringLiteral("a")}, {{1}});
        QCOMPARE(ListaExportIr(rs, other.path() + QStringLiteral("/Modozatlista")),
                 QDir(other.path()).absoluteFilePath(QStringLiteral("Modozatlista0.xls")));
        // a relative folder (a Windows drive dropped) lies under the data folder
        h = KimenetiMappaSzabaly(QStringLiteral("X:\\Listak\\Modozatlista"));
        QCOMPARE(h.mappa, QDir(data_).absoluteFilePath(QStringLiteral("Listak")));
        // no folder: the data folder; the program folder of the maker: its KelvoraVB folder
        QCOMPARE(KimenetiMappaSzabaly(QStringLiteral("Ugyfellista")).mappa, data_);
        // The rule looks at the path in KELVORA_INSTALL. The marked folder need not be the last
        // part: here "bin" still follows it.
        qputenv("KELVORA_INSTALL", (other.path() + QStringLiteral("/Rudorerudov/bin")).toUtf8());
        h = KimenetiMappaSzabaly(QStringLiteral("Ugyfellista"));
        QCOMPARE(h.mappa, QDir(data_).absoluteFilePath(QStringLiteral("KelvoraVB")));
        // Exporting into a missing folder throws, as the next test shows, so this one has to exist
        // by the time the rule names it.
        QVERIFY(QDir(h.mappa).exists());
        qunsetenv("KELVORA_INSTALL");
    }

    void namesFromOutsideStayInsideTheirFolder() {
        // Characters that a Windows file name can't hold become underscores; the blank stays.
        QCOMPARE(KimenetiMappaSzabaly(QStringLiteral("Lista: 2014*")).alapNev,
                 QStringLiteral("Lista_ 2014_"));
        const KimenetiHely h = KimenetiMappaSzabaly(QStringLiteral("..\\..\\etc\\lista"));
        // The slash after data_ is needed: without it a sibling folder whose name begins with the
        // same text would pass as well.
        QVERIFY(h.mappa.startsWith(data_ + QLatin1Char('/')));
        db::ResultSet rs({QStringLiteral("a")}, {{1}});
        // that folder does not exist: an error, and nothing is written anywhere
        QVERIFY_THROWS_EXCEPTION(ListaExportHiba, ListaExportIr(rs, QStringLiteral("..\\..\\etc\\lista")));
        // Folders are listed too, so this also shows that the failed export did not create the
        // missing one.
        QVERIFY(QDir(data_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void khFile() {
        // Numbers 0 to 6 are taken, so the file gets 7. The same number has to appear as 007 in
        // every line.
        for (int n = 0; n < 7; ++n) touch(data_ + QStringLiteral("/KHfeladas%1.xls").arg(n));
        QVector<QVector<QVariant>> rows;
        for (int r = 1; r <= 12; ++r) rows.append(khRow(r));
        // Column 4 of the second record is null: its line goes straight from c3r2 to c5r2, with no
        // filler between.
        rows[1][4] = nullText();
        db::ResultSet rs(khFields(), rows);
        const QString path = ListaExportIr(rs, QStringLiteral("KHfeladas"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("KHfeladas7.xls"));
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 13);  // twelve lines, each ended by CR LF, no heading
        // The line holds column 0, the row's running number in five digits between slashes, a 0,
        // columns 3 to 7, the file's number in three digits, then columns 8 to 11. The values of
        // columns 1 and 2 do not appear.
        QCOMPARE(lines.at(0), QByteArray("c0r1/00001/0c3r1c4r1c5r1c6r1c7r1007c8r1c9r1c10r1c11r1\r"));
        QCOMPARE(lines.at(1), QByteArray("c0r2/00002/0c3r2c5r2c6r2c7r2007c8r2c9r2c10r2c11r2\r"));
        // A two-digit row number is padded to the same five digits.
        QVERIFY(lines.at(11).startsWith("c0r12/00012/0"));
        QVERIFY(lines.at(11).contains("c7r12007c8r12"));
        QCOMPARE(lines.at(12), QByteArray());
    }

    void khFileNeedsTwelveColumns() {
        db::ResultSet rs(khFields(11), {khRow(1, 11)});
        QVERIFY_THROWS_EXCEPTION(ListaExportHiba, ListaExportIr(rs, QStringLiteral("KHfeladas")));
        // The column count is refused without leaving even an empty file behind, so number 0 stays
        // free.
        QVERIFY(!QFile::exists(data_ + QStringLiteral("/KHfeladas0.xls")));
    }

    void sessionHandOver() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        // the session's scratch result set plays no part
        m.MegosztottRekordhalmaz = db::ResultSet({QStringLiteral("Más")}, {{1}, {2}});
        const db::ResultSet rows({QStringLiteral("UgNev")}, {{QStringLiteral("Ügyfél")}});
        m.ExportFajlNev = QStringLiteral("Ugyfellista");
        // The second argument goes both ways: it brings the base name in and holds the full path
        // afterwards.
        ListaExcelbeMent(rows, m.ExportFajlNev);
        QCOMPARE(m.ExportFajlNev, QDir(data_).absoluteFilePath(QStringLiteral("Ugyfellista0.xls")));
        QVERIFY(prompter.requests().isEmpty());
        QCOMPARE(readAll(m.ExportFajlNev).count("\r\n"), 2);  // the heading and the one row
        // The scratch set keeps its two rows and its position. Had it been exported instead, the
        // file would have three lines, not two.
        QCOMPARE(m.MegosztottRekordhalmaz.recordCount(), 2);
        QCOMPARE(m.MegosztottRekordhalmaz.position(), 0);

        // the caller opens it; in tests nothing is launched
        QStringList opened;
        // The opener holds a reference to a local list, so it has to be replaced before this test
        // ends; the one set further down does that.
        setListaFajlMegnyito([&](const QString& p) { opened << p; });
        ListaFajlMegnyit(m.ExportFajlNev);
        // An empty path, as left by an export without rows, is passed over: no opener call and no
        // message.
        ListaFajlMegnyit(QString());
        QCOMPARE(opened, QStringList{m.ExportFajlNev});
        QVERIFY(prompter.requests().isEmpty());

        // nothing opens it: the user is told where it was written
        setListaFajlMegnyitoEredmennyel([](const QString&) { return false; });
        ListaFajlMegnyit(m.ExportFajlNev);
        QCOMPARE(prompter.texts(), QStringList{listaHelyeUzenet(m.ExportFajlNev)});
        QVERIFY(prompter.lastText().contains(QDir::toNativeSeparators(m.ExportFajlNev)));
        setListaFajlMegnyito(nullptr);
    }

    void emptyResultWritesNothing() {
        test::ScriptedPrompter prompter;
        Munkamenet& m = munkamenet();
        m.ExportFajlNev = QStringLiteral("Ugyfellista");
        // No rows is not an error here: the user gets one message, and the base name is cleared so
        // that the caller has nothing to open.
        ListaExcelbeMent(db::ResultSet({QStringLiteral("UgNev")}, {}), m.ExportFajlNev);
        QCOMPARE(m.ExportFajlNev, QString());
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Nincs átadandó adat!")});
        QCOMPARE(prompter.requests().at(0).title, programTitle());
        QVERIFY(QDir(data_).entryList(QDir::Files).isEmpty());
    }

    void failureEmptiesTheHandOver() {
        Munkamenet& m = munkamenet();
        // The folder "nincs" is not there, so the export throws. The name has to be emptied on
        // this way out as well, or the caller would take the base for a written file.
        m.ExportFajlNev = data_ + QStringLiteral("/nincs/Lista");
        QVERIFY_THROWS_EXCEPTION(
            ListaExportHiba, ListaExcelbeMent(db::ResultSet({QStringLiteral("a")}, {{1}}), m.ExportFajlNev));
        QCOMPARE(m.ExportFajlNev, QString());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TstListExport)
#include "tst_listexport.moc"
