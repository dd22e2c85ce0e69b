/*
 * Describes the fields to read from a statement or a holdings file and how each raw text becomes a
 * stored value. Both public functions return a table indexed by the enumerators of statementfield
 * or holdingsfield, so each entry must stand at its own index. The small builders set name,
 * caption, type and pick, and the table functions then add conversions that differ between
 * workbooks, fixed-width files and other texts. The conversions are kept in the table and run
 * later, so they capture what they need by value.
 */
#include "commission/import/statementfields.h"

#include "commission/import/layoutprofile.h"
#include "imports/conversions.h"

namespace kelvora::commission::import {

using imports::ColumnRef;
using imports::Converted;
using imports::FieldType;
using imports::FieldValue;
using imports::FileKind;
using imports::Pick;
using imports::TargetField;

QString apostrophesRemoved(QString text) {
    text.remove(QLatin1Char('\''));
    return text;
}
// Puts an acute accent in place of each apostrophe, so the text keeps its length: A'B becomes A´B.
QString apostrophesReplaced(QString text) {
    text.replace(QLatin1Char('\''), QChar(0x00B4));
    return text;
}

namespace {

using Convert = std::function<QString(const FieldValue&)>;

TargetField field(const char* name, FieldType type, Pick pick, std::optional<double> minimum) {
    TargetField f;
    f.name = QString::fromLatin1(name);
    f.caption = captionOf(f.name);
    f.type = type;
    f.pick = pick;
    f.minimum = minimum;
    return f;
}
TargetField text(const char* name, Pick pick, std::optional<double> minimum, Convert convert = {}) {
    TargetField f = field(name, FieldType::Text, pick, minimum);
    // Calling an empty std::function throws, so a field without a converter gets no conversion at
    // all.
    if (convert)
        f.conversion = [convert](const FieldValue& v, const ColumnRef&) {
            return Converted{convert(v), QString()};
        };
    return f;
}
// An amount field read wherever the layout's number points, whether or not it is given: the
// amount rules decide from the layout when it counts.
TargetField amount(const char* name, bool workbook) {
    TargetField f = field(name, FieldType::Number, Pick::Single, std::nullopt);
    // In text files the conversion stays unset here, and the field is marked only as a number.
    if (workbook) f.conversion = imports::cellNumberValue;
    return f;
}

}  // namespace

imports::FieldTable statementFields(FileKind kind, bool stripZeros) {
    using namespace statementfield;
    const bool workbook = kind == FileKind::Workbook;
    const bool fixed = kind == FileKind::FixedWidth;
    imports::FieldTable t(Count);

    if (workbook) {
        // Apostrophes go before trimming, so blanks that stood behind a leading one are removed
        // too: "' 123" becomes "123".
        t[Ktvszam] = text("Ktvszam", Pick::Joined, 0,
                          [](const FieldValue& v) { return apostrophesRemoved(v.text).trimmed(); });
        t[UgNev] =
            text("UgNev", Pick::JoinedNonEmpty, 1, [](const FieldValue& v) { return v.text.trimmed(); });
        t[Modozat] =
            text("Modozat", Pick::JoinedNonEmpty, 1, [](const FieldValue& v) { return v.text.trimmed(); });
        t[Rendszam] = text("Rendszam", Pick::First, 0);
    } else {
        // In a fixed-width file a given number gets a leading blank, which is there when
        // stripPolicyZeros sees it and is trimmed off afterwards. A number not given stays empty.
        t[Ktvszam] = text("Ktvszam", Pick::Joined, 0, [fixed, stripZeros](const FieldValue& v) {
            QString policy = fixed ? (v.given ? QLatin1Char(' ') + v.text : QString()) : v.text;
            if (stripZeros) policy = imports::stripPolicyZeros(policy);
            return apostrophesRemoved(policy.trimmed());
        });
        // Cleans a piece of the policy number: "AHB 12 34" becomes "1234". The letters are matched
        // in upper case and before the blanks go, so "A HB1" becomes "AHB1" and keeps them.
        t[Ktvszam].piece = [](QString& piece) {
            piece.remove(QStringLiteral("AHB"));
            piece.remove(QLatin1Char(' '));
        };
        t[UgNev] = text("UgNev", Pick::Joined, 1,
                        [](const FieldValue& v) { return apostrophesReplaced(v.text.trimmed()); });
        // The cut to 50 characters comes after trimming, so outer blanks use up none of them.
        t[Modozat] = text("Modozat", Pick::Joined, 1,
                          [](const FieldValue& v) { return apostrophesReplaced(v.text.trimmed()).left(50); });
        t[Rendszam] = text("Rendszam", Pick::First, 1);
    }

    // Created without the workbook conversion, because a workbook's base gets its own one below.
    t[JutAlap] = amount("JutAlap", false);
    if (workbook)  // an empty cell is no base; any other text is read as a number
        t[JutAlap].conversion = [](const FieldValue& v, const ColumnRef& c) {
            return v.text.isEmpty() ? Converted{0.0, QString()} : imports::pointNumberValue(v, c);
        };
    t[JutSzazal] = amount("JutSzazal", workbook);
    t[JutOsszeg] = amount("JutOsszeg", workbook);
    // This field and the next both read column JutOsszeg, one its entry 0 and the other its entry
    // 1. The second is a copy that keeps type, conversion, column and caption, so only its name
    // and entry are set anew.
    t[JutOsszegFirst] = amount("JutOsszegFirst", workbook);
    t[JutOsszegFirst].column = QStringLiteral("JutOsszeg");
    t[JutOsszegFirst].caption = captionOf(QStringLiteral("JutOsszeg"));
    t[JutOsszegFirst].entry = 0;
    t[JutOsszegSecond] = t[JutOsszegFirst];
    t[JutOsszegSecond].name = QStringLiteral("JutOsszegSecond");
    t[JutOsszegSecond].entry = 1;
    t[Juttop] = amount("juttop", workbook);
    t[Jutfoly] = amount("jutfoly", workbook);

    // The override mark and the commission kind stand in a field of the line in fixed-width
    // statements too.
    t[Feluljutalek] = text("Feluljutalek", Pick::Single, 0);
    t[Feluljutalek].byFieldNumber = true;
    for (int f : {ErvTol, ErvIg}) {
        t[f] = field(f == ErvTol ? "ErvTol" : "ErvIg", FieldType::Date, Pick::Single, 0);
        // plainInsurerDate answers in two levels: an outer value means the text was dealt with,
        // and an empty inner one then gives no date. Only texts it doesn't settle go on to the
        // general reading below, while workbook cells always do.
        t[f].conversion = [workbook](const FieldValue& v, const ColumnRef& c) {
            // the usual dates of a text line read where they stand
            if (!workbook)
                if (const auto plain = imports::plainInsurerDate(v.text))
                    return Converted{*plain ? QVariant(**plain) : QVariant(), QString()};
            QString s = v.text;
            if (workbook && s.isEmpty()) return Converted{};
            // The start counts from 1 and a smaller one is taken as 1. With start 3 and length 5,
            // "AB12-03" gives "12-03", which the next step turns into "12.03". A negative length
            // becomes 0, since QString::mid would take -1 as the whole rest.
            if (workbook)
                if (const auto sub = c.substring())
                    s = s.mid(std::max(sub->start, 1) - 1, std::max(sub->length, 0));
            s.replace(QLatin1Char('-'), QLatin1Char('.'));
            // A text that yields no date gives an empty value, not an error.
            const auto d = imports::insurerDate(s);
            return Converted{d ? QVariant(*d) : QVariant(), QString()};
        };
    }
    // Only apostrophes are taken out; blanks around the code stay part of it.
    t[UzletkotoKod] =
        text("UzletkotoKod", Pick::Single, 0, [](const FieldValue& v) { return apostrophesRemoved(v.text); });
    // Upper-cased like the layout's acquisition codes, so the case used in the file makes no
    // difference.
    t[JutTipus] = text("JutTipus", Pick::Single, 1, [workbook](const FieldValue& v) {
        return (workbook ? v.text : v.text.trimmed()).toUpper();
    });
    t[JutTipus].byFieldNumber = true;
    return t;
}

// Takes no file kind, so every holdings file gets the same conversions. The policy number is only
// trimmed here: apostrophes and inner blanks stay, unlike in a statement's policy number.
imports::FieldTable holdingsFields() {
    using namespace holdingsfield;
    imports::FieldTable t(Count);
    t[Ktvszam2] = text("ktvszam2", Pick::Single, 1, [](const FieldValue& v) { return v.text.trimmed(); });
    t[Nev2] = text("nev2", Pick::Joined, 1,
                   [](const FieldValue& v) { return apostrophesReplaced(v.text.trimmed()); });
    t[Rendszam2] = text("rendszam2", Pick::First, 1);
    return t;
}

}  // namespace kelvora::commission::import
