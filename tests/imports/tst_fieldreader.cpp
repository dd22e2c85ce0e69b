// The row reader: one table of target fields read from a delimited, a fixed-width and a workbook
// file of the same content gives the same typed fields; a field that cannot be read carries its
// issue, naming file, line and field once the import raises it; the two bad-line policies; and the
// source factory's text fallback for a file expected as a workbook.
#include "imports/importer.h"
#include "imports/source.h"
#include "imports/targetfields.h"
#include "imports/workbook.h"
#include "workbookwriter.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvora;
using namespace kelvora::imports;

namespace {

// The positions of the fields in the table and in each row read by it. The order and the count
// must match table() below.
enum { Policy, Name, Amount, From };

// Policy number from two columns, a name, an amount and a date.
FieldTable table() {
    FieldTable t(4);
    // The first text is the key a profile uses to place the field; the second is the name that
    // issues show, such as "Kezdete".
    t[Policy] = {QStringLiteral("policy"), QStringLiteral("Kötvényszám")};
    // Two columns are joined with a blank: "AB" and "12" give "AB 12". The fixed-width file has
    // the same text in one span, "AB 12 ", which the trimming below brings to the same value.
    t[Policy].pick = Pick::Joined;
    t[Policy].conversion = [](const FieldValue& v, const ColumnRef&) {
        return Converted{v.text.trimmed(), QString()};
    };
    t[Name] = {QStringLiteral("name"), QStringLiteral("Ügyfél neve")};
    // Fixed-width names come padded, "Kiss Anna " for a span of 10, so the name needs the same
    // trimming.
    t[Name].conversion = t[Policy].conversion;
    // No conversion is set for the amount and the date, so they are read by their field type
    // alone.
    t[Amount] = {QStringLiteral("amount"), QStringLiteral("Jutalék összeg"), FieldType::Number};
    t[From] = {QStringLiteral("from"), QStringLiteral("Kezdete"), FieldType::Date};
    return t;
}

Profile delimitedProfile() {
    Profile p;
    p.delimiter = QStringLiteral(";");
    // Line positions count from 0 here, so 0 skips exactly the first line and -1 skips none.
    p.lastSkippedLine = 0;  // a heading line
    // Columns count from 0, and "0,1" names two of them. The keys must be those of table(), or a
    // field is left without a place.
    p.fields = {{QStringLiteral("policy"), ColumnRef::parse(QStringLiteral("0,1"))},
                {QStringLiteral("name"), ColumnRef::parse(QStringLiteral("2"))},
                {QStringLiteral("amount"), ColumnRef::parse(QStringLiteral("3"))},
                {QStringLiteral("from"), ColumnRef::parse(QStringLiteral("4"))}};
    return p;
}

Profile fixedWidthProfile() {
    Profile p;
    p.kind = FileKind::FixedWidth;
    p.lastSkippedLine = 0;
    // Here a pair is a start, counted from 1, and a length: "7,10" takes characters 7 to 16. The
    // four spans follow each other without a gap, so a shift in one moves the rest.
    p.fields = {{QStringLiteral("policy"), ColumnRef::parse(QStringLiteral("1,6"))},
                {QStringLiteral("name"), ColumnRef::parse(QStringLiteral("7,10"))},
                {QStringLiteral("amount"), ColumnRef::parse(QStringLiteral("17,6"))},
                {QStringLiteral("from"), ColumnRef::parse(QStringLiteral("23,10"))}};
    return p;
}

Profile workbook() {
    // The sheet has the same columns as the delimited file, so the column references are taken
    // over unchanged.
    Profile p = delimitedProfile();
    p.kind = FileKind::Workbook;
    p.lastSkippedLine = -1;  // the header row never counts
    return p;
}

// Each handled line as "policy|name|amount|date".
QStringList readAllRows(RecordSource& source, const Profile& profile, const FieldReader& reader) {
    QStringList out;
    const auto o =
        importFields(source, profile, reader, [&](const FieldRow& f, const Row&) -> MaybeFieldIssue {
            QVariant p, n, a, d;
            // Each getter returns an issue when the field cannot be given. Handing it back to the
            // import is what lets it add the file and the line.
            if (auto e = f.value(Policy, p)) return e;
            if (auto e = f.value(Name, n)) return e;
            if (auto e = f.value(Amount, a)) return e;
            if (auto e = f.value(From, d)) return e;
            // Number and date are written in one fixed form, so "2014-02-01", "20140201" and
            // "2014.02.01" compare equal once they are read as the same date.
            out << QStringList{p.toString(), n.toString(), QString::number(a.toDouble()),
                               d.toDate().toString(QStringLiteral("yyyy.MM.dd"))}
                       .join(QLatin1Char('|'));
            return std::nullopt;
        });
    // A failure becomes the last line of the result, so a comparison with the expected rows also
    // shows that nothing failed.
    if (o.failure) out << o.failure->text();
    return out;
}

const QStringList kExpected{QStringLiteral("AB 12|Kiss Anna|1500|2014.01.31"),
                            QStringLiteral("CD 7|Nagy Béla|-20.5|2014.02.01")};

// Every field of a row as its value's kind and text (a null text apart) or its issues.
QStringList described(const FieldRow& f) {
    QStringList out;
    for (int i = 0; i < f.size(); ++i) {
        const FieldValue& v = f[i];
        // An invalid QVariant has no type name, and a null pointer must not go into the text,
        // hence "none".
        QString d = QString::fromLatin1(v.value.metaType().name() ? v.value.metaType().name() : "none");
        // A null text and an empty one print differently, ":null" and ":", because a value taken
        // over from the row before could mix them up.
        d += v.value.toString().isNull() ? QStringLiteral(":null") : QLatin1Char(':') + v.value.toString();
        if (v.issue) d += QStringLiteral(" issue ") + v.issue->message;
        if (v.valueIssue) d += QStringLiteral(" value issue ") + v.valueIssue->message;
        out << d;
    }
    return out;
}

// Name, amount (a workbook's numeric cell as it is) and date.
FieldTable repeatedTable() {
    FieldTable t(3);
    t[0] = {QStringLiteral("name"), QStringLiteral("Ügyfél neve")};
    // The second name column is often empty in the rows used with this table, so this field has
    // another way of joining than the policy number.
    t[0].pick = Pick::JoinedNonEmpty;
    t[1] = {QStringLiteral("amount"), QStringLiteral("Jutalék összeg"), FieldType::Number};
    t[1].conversion = cellNumberValue;
    t[2] = {QStringLiteral("from"), QStringLiteral("Kezdete"), FieldType::Date};
    return t;
}

}  // namespace

class TstFieldReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Aborts with qFatal because QVERIFY returns without a value and so cannot stand in a function
    // that returns a path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString p = dir_.filePath(name);
        if (!test::writeFile(p, bytes)) qFatal("cannot write %s", qPrintable(p));
        return p;
    }

  private Q_SLOTS:
    void sameFieldsFromEveryKind() {
        const Profile d = delimitedProfile();
        // The bytes \xe9 are é in Windows-1250. The second row has its date with dashes, which
        // must give the same date as points.
        auto text = openSource(d, write(QStringLiteral("a.txt"),
                                        "fej\nAB;12;Kiss Anna;1500;2014.01.31\n"
                                        "CD;7;Nagy B\xe9la;-20.5;2014-02-01\n"));
        QCOMPARE(readAllRows(*text, d, FieldReader(table(), d)), kExpected);

        const Profile f = fixedWidthProfile();
        // The last span asks for 10 characters, but "20140201" has only 8 before the line ends;
        // the shorter rest is still read as a date.
        auto fixed = openSource(f, write(QStringLiteral("a.dat"),
                                         "fejlec\nAB 12 Kiss Anna   15002014.01.31\n"
                                         "CD 7  Nagy B\xe9la  -20.520140201\n"));
        QCOMPARE(readAllRows(*fixed, f, FieldReader(table(), f)), kExpected);

        const Profile w = workbook();
        const QString xlsx = dir_.filePath(QStringLiteral("a.xlsx"));
        // The policy's second part and the amounts are number cells here: 12 has to join as "12",
        // without decimals, to give "AB 12".
        QVERIFY(test::writeXlsx(
            xlsx,
            {{QStringLiteral("Lap"),
              {{QStringLiteral("K"), QStringLiteral("Sz"), QStringLiteral("N"), QStringLiteral("J"),
                QStringLiteral("T")},
               {QStringLiteral("AB"), 12, QStringLiteral("Kiss Anna"), 1500, QStringLiteral("2014.01.31")},
               {QStringLiteral("CD"), 7, QStringLiteral("Nagy Béla"), -20.5, QStringLiteral("20140201")}}}}));
        auto sheet = openSource(w, xlsx);
        QCOMPARE(readAllRows(*sheet, w, FieldReader(table(), w)), kExpected);
    }

    // A field that reads as the row before read it takes the value converted then; any other raw
    // value, a null text after an empty one, a number cell after the same text, and a value that
    // cannot be converted are converted again: every row's fields are those it gives read alone.
    void repeatedFieldsAsReadAlone_data() {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("text lines") << false;
        QTest::newRow("workbook rows") << true;
    }
    void repeatedFieldsAsReadAlone() {
        QFETCH(bool, sheet);
        Profile p = delimitedProfile();
        // These keys belong to repeatedTable(), so the whole field map is replaced and the policy
        // number has no place in it.
        p.fields = {{QStringLiteral("name"), ColumnRef::parse(QStringLiteral("0,1"))},
                    {QStringLiteral("amount"), ColumnRef::parse(QStringLiteral("2"))},
                    {QStringLiteral("from"), ColumnRef::parse(QStringLiteral("3"))}};
        std::unique_ptr<RecordSource> source;
        if (sheet) {
            p.kind = FileKind::Workbook;
            p.lastSkippedLine = -1;
            const QVariant none;
            const QString day = QStringLiteral("2014.01.31");
            // a number cell whose text is shorter than its number, and that text in a text cell
            const double fine = 0.1 + 0.2;
            // 0.1 + 0.2 is not exactly 0.3 as a double. If the value were reused by its text
            // alone, the text cell after the number cell would get the longer number.
            const QString shown = cellNumberText(fine);
            const QString path = dir_.filePath(QStringLiteral("ismetlodo.xlsx"));
            // The first row is the heading, and 11 rows of data follow. Equal rows come in pairs,
            // and between pairs a cell changes its kind, its content or only its way of writing.
            QVERIFY(test::writeXlsx(
                path, {{QStringLiteral("Lap"),
                        {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
                         {QStringLiteral("Kiss"), none, fine, day},
                         {QStringLiteral("Kiss"), none, fine, day},
                         {QStringLiteral("Kiss"), none, shown, day},
                         {QStringLiteral("Kiss"), none, shown, day},
                         {none, none, QStringLiteral("1.5"), none},
                         {none, none, QStringLiteral("1.5"), none},
                         {QStringLiteral("Kiss"), QStringLiteral("Anna"), 12, QStringLiteral("2014-01-31")},
                         {QStringLiteral("Kiss"), QStringLiteral("Anna"), QStringLiteral("12"), day},
                         {QStringLiteral("Kiss"), QStringLiteral("Anna"), QStringLiteral("x"), day},
                         {QStringLiteral("Kiss"), QStringLiteral("Anna"), QStringLiteral("x"), day},
                         {QStringLiteral("Kiss"), QStringLiteral("Anna"), 7, day}}}}));
            source = openSource(p, path);
        } else {
            // Also 11 rows after the heading. "Kiss " and "1500.0" are new raw texts for values
            // already seen, and "x" and "1e999" come twice, so unreadable input is repeated as
            // well.
            source = openSource(p, write(QStringLiteral("ismetlodo.txt"),
                                         "fej\nKiss;;1500;2014.01.31\nKiss;;1500;2014.01.31\n"
                                         "Kiss ;;1500.0;2014-01-31\nKiss;Anna;1500;2014.01.31\n"
                                         ";;1500;x\n;;1500;x\nKiss;;1e999;\nKiss;;1e999;\n"
                                         "Kiss;;1500;2014.01.31\nKiss;;;\nKiss;;;\n"));
        }
        // One reader serves the whole file, so values can be carried from row to row; that is what
        // the comparison below puts to the test.
        const FieldReader reader(repeatedTable(), p);
        QList<QStringList> read, alone;
        const auto o =
            importFields(*source, p, reader, [&](const FieldRow& f, const Row& r) -> MaybeFieldIssue {
                // The row as the import read it stands beside the same row read afresh. Issues are
                // listed and not returned, so a bad value does not end the run.
                read << described(f);
                alone << described(reader.read(r));
                return std::nullopt;
            });
        QVERIFY(!o.failure);
        // Without the count, two lists that are both empty or both cut short would pass as equal.
        QCOMPARE(read.size(), 11);
        QCOMPARE(read, alone);
    }

    // A field the row cannot give carries its issue; the import raises it with file and line.
    void issuesAreValues() {
        const Profile d = delimitedProfile();
        const FieldReader reader(table(), d);
        // The row is made by hand with four cells, while the date is looked for in column 4, the
        // fifth.
        Row row;
        row.line = 4;
        row.cells = {Cell{QStringLiteral("AB")}, Cell{QStringLiteral("1")}, Cell{QStringLiteral("Kis")},
                     Cell{QStringLiteral("1e999")}};
        const FieldRow f = reader.read(row);
        QVERIFY(!f[Policy].issue && !f[Name].issue);
        QCOMPARE(f[From].issue->field, QStringLiteral("Kezdete"));
        // Messages count fields from 1, so column 4 of the profile is the "5. mező".
        QCOMPARE(f[From].issue->message, QStringLiteral("a sorban nincs 5. mező (a sor 4 mezőből áll)"));
        QVERIFY(!f[Amount].issue);  // placed, but no number
        // 1e999 lies beyond the range of a double. The field has its place in the row, so only its
        // value carries the issue.
        QCOMPARE(f[Amount].valueIssue->message, QStringLiteral("a szám túl nagy: 1e999"));
        QString text;
        // The raw text of such a field can still be read, as only the conversion failed.
        QVERIFY(!f.text(Amount, text));
        QCOMPARE(text, QStringLiteral("1e999"));

        auto src = openSource(d, write(QStringLiteral("b.txt"), "fej\nAB;1;Kis;5;2014.01.01\nAB;1;Kis;5\n"));
        QCOMPARE(readAllRows(*src, d, reader),
                 (QStringList{QStringLiteral("AB 1|Kis|5|2014.01.01"),
                              QStringLiteral(
                                  "b.txt, 3. sor, Kezdete: a sorban nincs 5. mező (a sor 4 mezőből áll)")}));

        // A position pair without a length, and a workbook column the sheet has not.
        Profile f2 = fixedWidthProfile();
        f2.fields[QStringLiteral("name")] = ColumnRef::parse(QStringLiteral("7"));
        Row line;
        // Fixed-width fields are cut from the raw line, so no cells are needed.
        line.raw = QStringLiteral("AB 12 Kiss");
        QVERIFY(
            FieldReader(table(), f2)
                .read(line)[Name]
                .issue->message.startsWith(QStringLiteral("a fix szélességű leírásban hiányzik a hossz")));
        Row cells;
        cells.cells = {Cell{QStringLiteral("AB")}};
        // The sheet is one column wide and the amount is in column 3, which the message counts
        // from 1 as the fourth.
        cells.width = 1;
        QCOMPARE(FieldReader(table(), workbook()).read(cells)[Amount].issue->message,
                 QStringLiteral("a munkalapon nincs 4. oszlop"));
    }

    void badLinePolicies_data() {
        QTest::addColumn<int>("policy");  // 0: stop at the first, else collect up to this many
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<QList<qint64>>("rejectedLines");
        QTest::addColumn<qint64>("failureLine");  // 0: none
        QTest::newRow("stop at the first")
            << 0 << QStringList{QStringLiteral("a")} << QList<qint64>{} << qint64(2);
        QTest::newRow("collect all") << 5 << QStringList{QStringLiteral("a"), QStringLiteral("c")}
                                     << QList<qint64>{2, 4, 5} << qint64(0);
        QTest::newRow("beyond the limit")
            << 2 << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QList<qint64>{2, 4} << qint64(5);
    }
    void badLinePolicies() {
        QFETCH(int, policy);
        QFETCH(QStringList, handled);
        QFETCH(QList<qint64>, rejectedLines);
        QFETCH(qint64, failureLine);
        Profile p = delimitedProfile();
        // This file has no heading, so its first line must be handled too.
        p.lastSkippedLine = -1;
        const FieldReader reader(table(), p);
        auto src = openSource(p, write(QStringLiteral("c.txt"),
                                       "a;1;A;1;2014.01.01\nb;1;B;x\nc;1;C;2;2014.01.02\n"
                                       "d;1\ne;1;E;1e999;2014.01.03\n"));
        QStringList seen;
        const auto o = importFields(
            *src, p, reader,
            [&](const FieldRow& f, const Row& r) -> MaybeFieldIssue {
                double amount = 0;
                QVariant from;
                if (auto e = f.number(Amount, amount)) return e;
                if (auto e = f.value(From, from)) return e;
                // Reached only when both fields were read, so the list holds exactly the lines
                // handled in full.
                seen << r.cells[0].text;
                return std::nullopt;
            },
            {}, policy ? LinePolicy::collect(policy) : LinePolicy::stopAtFirst());
        QCOMPARE(seen, handled);
        QList<qint64> lines;
        for (const Issue& i : o.rejected) lines << i.line;
        QCOMPARE(lines, rejectedLines);
        // Lines count from 1, which leaves 0 free to mean that there was no failure.
        QCOMPARE(o.failure ? o.failure->line : 0, failureLine);
        if (!o.rejected.isEmpty())
            QCOMPARE(o.rejected.first().text(),
                     QStringLiteral("c.txt, 2. sor, Kezdete: a sorban nincs 5. mező (a sor 4 mezőből áll)"));
    }

    // A file expected as a workbook that is none reads by the text profile when one is named.
    void textFallbackOfTheFactory() {
        Profile w = workbook();
        const Profile d = delimitedProfile();
        // The name ends in .xls but the content is plain text, so the choice cannot rest on the
        // extension.
        const QString txt = write(QStringLiteral("d.xls"), "fej\nAB;12;Kiss Anna;1500;2014.01.31\n");
        const OpenedSource text = openSource(w, txt, &d);
        // The pointer is the one passed in, not one to a copy, so the profile must outlive the
        // opened source.
        QCOMPARE(text.profile, &d);
        QVERIFY(!text.workbook && !text.source->failure());
        // Reads with the returned profile: its skipped heading line fits the text, while the
        // workbook's profile would let "fej" through as data.
        QCOMPARE(readAllRows(*text.source, *text.profile, FieldReader(table(), *text.profile)),
                 QStringList{kExpected.first()});

        // Without a text profile there is nothing to fall back to, so the result is a workbook
        // whose source has failed.
        const OpenedSource none = openSource(w, txt, nullptr);
        QVERIFY(none.workbook && none.source->failure());

        const QString xlsx = dir_.filePath(QStringLiteral("d.xlsx"));
        // The first sheet has only a heading and the second also a row, so reading "X" shows which
        // sheet was opened.
        QVERIFY(test::writeXlsx(xlsx,
                                {{QStringLiteral("Egy"), {{QStringLiteral("K")}}},
                                 {QStringLiteral("Ketto"), {{QStringLiteral("K")}, {QStringLiteral("X")}}}}));
        const OpenedSource sheets = openSource(w, xlsx, &d);
        // A real workbook keeps its own profile even though a text profile was offered.
        QCOMPARE(sheets.profile, &w);
        QVERIFY(sheets.workbook);
        QCOMPARE(sheets.workbook->sheets(), (QStringList{QStringLiteral("Egy"), QStringLiteral("Ketto")}));
        w.sheet = QStringLiteral("Ketto");
        const OpenedSource named = openSource(w, xlsx, &d);
        Row row;
        // The heading row is passed over, so the first row handed out is already the data.
        QVERIFY(named.source->next(row));
        QCOMPARE(row.cells.value(0).text, QStringLiteral("X"));
    }
};

// Nothing here needs a window, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(TstFieldReader)
#include "tst_fieldreader.moc"
