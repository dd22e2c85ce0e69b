/*
 * Turns a stored statement layout into the settings a load works from: the kind of reader, the
 * delimiter, the acquisition codes, and one profile each for text statements, workbooks and the
 * holdings file. The columns that a load splits are checked first, and a null one ends the
 * preparation with a message carrying its caption. After that the column references are parsed
 * once into a shared map, which the text and workbook profiles copy, while the holdings profile
 * gets its own three. The field readers are built last, from the filled profiles.
 */
#include "commission/import/layoutprofile.h"

#include "commission/import/statementfields.h"

namespace kelvora::commission::import {

using imports::ColumnRef;
using imports::FileKind;
using imports::Profile;

// A column the layout does not know comes back under its own name, so the message in prepareLayout
// always has something to show. One closing colon is dropped, so "X:" gives "X".
QString captionOf(const QString& column) {
    const int i = layoutIndex(column);
    if (i < 0) return column;
    QString c = layoutColumns()[i].caption;
    if (c.endsWith(QLatin1Char(':'))) c.chop(1);
    return c;
}

namespace {

// Only a null cell makes the reference absent; an empty text still goes to the parser.
ColumnRef refOf(const StatementLayout& l, const QString& column, QChar separator = QLatin1Char(',')) {
    const QVariant v = l.value(column);
    if (v.isNull()) return ColumnRef::absent();
    return ColumnRef::parse(v.toString(), separator);
}

// A null setting gives no value instead of a number, so the two stay distinct in the profile.
std::optional<double> lastSkipped(const StatementLayout& l) {
    const QVariant v = l.value(QStringLiteral("Elsosor"));
    if (v.isNull()) return std::nullopt;
    return imports::layoutNumber(v.toString());
}

// Text statements and holdings files read no line at all when the first-line setting is empty
// (blanks only included), as when it is null.
std::optional<double> lastSkippedOfText(const StatementLayout& l) {
    // A null value turns into an empty text here, so this one test covers null, empty and blanks
    // before any number is read.
    if (l.value(QStringLiteral("Elsosor")).toString().trimmed().isEmpty()) return std::nullopt;
    return lastSkipped(l);
}

}  // namespace

// Success gives the prepared layout with an empty message, failure no layout with the message. The
// first null column in the order of the list is the one reported; an empty text passes.
PrepareResult prepareLayout(const StatementLayout& layout, bool secondWindow) {
    // List columns that the load splits: a null one fails the load as the layout is read.
    static const char* const lists[] = {"KotesiKodok", "UgNev",        "Ktvszam",   "JutAlap",
                                        "JutSzazal",   "JutOsszeg",    "ErvTol",    "ErvIg",
                                        "JutTipus",    "UzletkotoKod", "Rendszam",  "Modozat",
                                        "ktvszam2",    "nev2",         "rendszam2", "Modozat2"};
    for (const char* c : lists) {
        const QString name = QString::fromLatin1(c);
        if (layout.value(name).isNull())
            return {std::nullopt,
                    QStringLiteral("A jutalékfájl leírásában üres a(z) \"%1\" mező.").arg(captionOf(name))};
    }

    PreparedLayout p;
    p.row = layout;
    p.secondWindow = secondWindow;
    p.fileType = layout.value(QStringLiteral("FajlTipus")).toString();
    if (p.fileType == QLatin1String("txt"))
        p.reader = ReaderKind::Text;
    else if (p.fileType == QLatin1String("txt;xls"))
        p.reader = ReaderKind::WorkbookOrText;
    else
        p.reader = ReaderKind::Workbook;
    // An "xla" layout also falls to the workbook reader above; this flag is what sets it apart.
    p.extraAmounts = p.fileType == QLatin1String("xla");

    const QString codes = layout.value(QStringLiteral("KotesiKodok")).toString();
    // Compares the whole setting as stored: "K" alone sets the flag, while "k" or "K,V" only fill
    // the code list below.
    p.everyItemAcquisition = codes == QLatin1String("K");
    // Splitting an empty text would give one empty code, hence the test. "a, b" gives "A" and "B".
    if (!codes.isEmpty())
        for (const QString& c : codes.split(QLatin1Char(','))) p.acquisitionCodes << c.toUpper().trimmed();
    p.stripZeros = layout.value(QStringLiteral("NemKellNulla")).toString() == QLatin1String("I");
    p.holdingsFile = layout.value(QStringLiteral("allomany")).toString() == QLatin1String("I");

    const QVariant sep = layout.value(QStringLiteral("Elvalaszto"));
    // Taken before the conversion to text, after which null and empty look the same.
    p.delimiterMissing = sep.isNull();
    const QString sepText = sep.toString();
    p.fixedWidth = sepText == QLatin1String("fix");
    p.delimiter =
        sepText.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\t") : sepText;

    const QVariant skipCol = layout.value(QStringLiteral("KihagyOszlop"));
    const QString skipValues = layout.value(QStringLiteral("KihagyErtek")).toString();
    // Unlike the acquisition codes, these values are not trimmed: "a, b" gives "a" and " b".
    const QStringList skipList = skipValues.isEmpty() ? QStringList() : skipValues.split(QLatin1Char(','));

    static const char* const refs[] = {"Ktvszam", "UgNev",    "JutAlap",      "JutSzazal",    "ErvTol",
                                       "ErvIg",   "JutTipus", "Feluljutalek", "UzletkotoKod", "Rendszam",
                                       "Modozat", "juttop",   "jutfoly"};
    QMap<QString, ColumnRef> fields;
    for (const char* c : refs) fields.insert(QString::fromLatin1(c), refOf(layout, QString::fromLatin1(c)));
    // The one reference whose separator depends on the window, so it is kept out of the list
    // above.
    fields.insert(QStringLiteral("JutOsszeg"), refOf(layout, QStringLiteral("JutOsszeg"),
                                                     secondWindow ? QLatin1Char(';') : QLatin1Char(',')));

    // Text statements.
    Profile& t = p.text;
    t.kind = p.fixedWidth ? FileKind::FixedWidth : FileKind::Delimited;
    t.delimiter = p.delimiter;
    t.quotes = imports::QuoteHandling::RemoveAll;
    t.lastSkippedLine = lastSkippedOfText(layout);
    t.skipIfContains = {QStringLiteral("Összesen")};
    // Column 0 skips nothing in a text file, whereas the workbook test below accepts it.
    if (!p.fixedWidth && !skipCol.isNull() && imports::layoutNumber(skipCol.toString()) > 0) {
        t.skipColumn = imports::wholeLayoutNumber(skipCol.toString());
        t.skipValues = skipList;
    }
    t.fields = fields;

    // Workbooks.
    Profile& w = p.workbook;
    w.kind = FileKind::Workbook;
    // Uses the plain form, so a setting that is empty but not null is still read as a number here,
    // unlike for text.
    w.lastSkippedLine = lastSkipped(layout);
    w.headerRow = true;
    if (!skipCol.isNull() && imports::layoutNumber(skipCol.toString()) >= 0) {
        // The cast drops a fraction, so 2.7 gives column 2.
        w.skipColumn = static_cast<int>(imports::layoutNumber(skipCol.toString()));
        w.skipValues = skipList;
    }
    w.fields = fields;

    // The holdings file: "tab" exactly splits at tabs, anything else at ";"; quotes are kept; a
    // line without the skip field fails.
    Profile& h = p.holdings;
    h.kind = p.fixedWidth ? FileKind::FixedWidth : FileKind::Delimited;
    // Compared with case, unlike the text delimiter: "TAB" splits a text statement at tabs but a
    // holdings file at ";".
    h.delimiter = sepText == QLatin1String("tab") ? QStringLiteral("\t") : QStringLiteral(";");
    h.quotes = imports::QuoteHandling::Keep;
    // Takes over the text profile's value, so that profile has to be filled before this one.
    h.lastSkippedLine = t.lastSkippedLine;
    h.skipIfContains = {QStringLiteral("Összesen")};
    if (!p.fixedWidth && !skipCol.isNull() && imports::layoutNumber(skipCol.toString()) > 0) {
        h.skipColumn = imports::wholeLayoutNumber(skipCol.toString());
        h.skipValues = skipList;
        h.skipMissingFails = true;
    }
    h.fields.insert(QStringLiteral("ktvszam2"), refOf(layout, QStringLiteral("ktvszam2")));
    h.fields.insert(QStringLiteral("nev2"), refOf(layout, QStringLiteral("nev2")));
    h.fields.insert(QStringLiteral("rendszam2"), refOf(layout, QStringLiteral("rendszam2")));
    // A key not in the map would give a default reference without any error, so the names here
    // must match those inserted above.
    auto& r = p.refs;
    r.ktvszam = fields.value(QStringLiteral("Ktvszam"));
    r.ugnev = fields.value(QStringLiteral("UgNev"));
    r.jutalap = fields.value(QStringLiteral("JutAlap"));
    r.jutszazal = fields.value(QStringLiteral("JutSzazal"));
    r.jutosszeg = fields.value(QStringLiteral("JutOsszeg"));
    r.ervtol = fields.value(QStringLiteral("ErvTol"));
    r.ervig = fields.value(QStringLiteral("ErvIg"));
    r.juttipus = fields.value(QStringLiteral("JutTipus"));
    r.feluljutalek = fields.value(QStringLiteral("Feluljutalek"));
    r.uzletkotokod = fields.value(QStringLiteral("UzletkotoKod"));
    r.rendszam = fields.value(QStringLiteral("Rendszam"));
    r.modozat = fields.value(QStringLiteral("Modozat"));
    r.juttop = fields.value(QStringLiteral("juttop"));
    r.jutfoly = fields.value(QStringLiteral("jutfoly"));
    r.ktvszam2 = h.field(QStringLiteral("ktvszam2"));
    r.nev2 = h.field(QStringLiteral("nev2"));
    r.rendszam2 = h.field(QStringLiteral("rendszam2"));
    // Held by shared pointers, so copies of the prepared layout, such as the one returned, use the
    // same readers.
    p.textFields = std::make_shared<imports::FieldReader>(statementFields(t.kind, p.stripZeros), t);
    p.workbookFields =
        std::make_shared<imports::FieldReader>(statementFields(FileKind::Workbook, p.stripZeros), w);
    p.holdingsFields = std::make_shared<imports::FieldReader>(holdingsFields(), h);
    return {p, QString()};
}

}  // namespace kelvora::commission::import
