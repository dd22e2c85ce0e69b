/*
 * Turns the fields read from one statement line or workbook row into commission items, or into the
 * issue of the field that stopped it. itemsOf reads the names, dates and codes, leaves the amounts
 * to the routine of the file's kind, settles the commission kind and then builds the items. The
 * helpers hand back an issue or nothing, and the first issue ends the line. In separated lines and
 * workbooks the base has to be settled before the percentage and both before the amount, because a
 * value the layout does not give is worked out of the ones before it.
 */
#include "commission/import/statementreader.h"

#include "commission/import/statementfields.h"
#include "imports/conversions.h"

namespace kelvora::commission::import {

using imports::FieldIssue;
using imports::FieldRow;
using imports::FileKind;
using imports::MaybeFieldIssue;
using imports::Row;
using namespace statementfield;

// The comparison is case-sensitive, so "Harmulek" leaves the rule off.
bool isHarmulekDatabase(const QString& databaseName) {
    return databaseName == QLatin1String("harmulek");
}

namespace {

// For bases and amounts that are worked out; percentages worked out keep two decimals through
// round2.
double round0(double v) {
    return imports::roundHalfEvenFast(v, 0);
}
double round2(double v) {
    return imports::roundHalfEvenFast(v, 2);
}

// An empty code stands for any filled cell and needs its own test, because contains() is true for
// an empty text and would match empty cells too. Other codes match anywhere in the cell, and
// letter case counts: nothing is converted here.
bool typeMatches(const PreparedLayout& l, const QString& cellUpper) {
    for (const QString& code : l.acquisitionCodes) {
        if (code.isEmpty() ? !cellUpper.isEmpty() : cellUpper.contains(code)) return true;
    }
    return false;
}

// A text of an amount field read as a number ("." the only decimal point); a number beyond every
// range is an error of that field.
MaybeFieldIssue pointValue(const QString& column, const QString& text, double& out) {
    const auto v = imports::pointNumber(text);
    // The message quotes at most 40 characters of the text, and out keeps its earlier value.
    if (!v) return FieldIssue{captionOf(column), QStringLiteral("a szám túl nagy: %1").arg(text.left(40))};
    out = *v;
    return std::nullopt;
}

const QString kAlap = QStringLiteral("JutAlap"), kSzaz = QStringLiteral("JutSzazal"),
              kOssz = QStringLiteral("JutOsszeg");

// Zero means both "not given" and a real zero: the routines below complete a zero value, and
// itemsOf makes no item of a zero amount.
struct Amounts {
    double base = 0, pct = 0, amount = 0;
    double second = 0;               // the second window's second amount
    double top = 0, continuing = 0;  // the "xla" workbooks' juttop and jutfoly
};

// Fixed-width lines: each amount where its position pair stands; a missing base is the amount, a
// missing percentage worked out.
MaybeFieldIssue fixedAmounts(const FieldRow& f, Amounts& a) {
    if (auto e = f.number(JutAlap, a.base)) return e;
    if (auto e = f.number(JutSzazal, a.pct)) return e;
    if (auto e = f.number(JutOsszeg, a.amount)) return e;
    // The base is completed before the percentage, which divides by it. An amount of 1500 alone
    // gives base 1500 and 100 percent; with a base of 20000 it gives 7.5 percent. A negative base
    // leaves the percentage at 0.
    if (a.base == 0) a.base = a.amount;
    if (a.pct == 0 && a.base > 0) a.pct = round2(a.amount / a.base * 100);
    return std::nullopt;
}

// Separated lines: a field number below 0 works the value out of the others; the second window
// reads decimal commas and may give two amounts.
MaybeFieldIssue separatedAmounts(const PreparedLayout& l, const FieldRow& f, Amounts& a) {
    const auto& R = l.refs;
    const bool comma = l.secondWindow;
    // The text comes by value, so changing the commas leaves the caller's copy as it was.
    auto num = [](const QString& column, QString text, bool commaToPoint, double& out) {
        if (commaToPoint) text.replace(QLatin1Char(','), QLatin1Char('.'));
        return pointValue(column, text, out);
    };
    // Base.
    auto derivedBase = [&](bool dropPercent) -> MaybeFieldIssue {
        // Base is amount / (percentage / 100): 1500 at 7.5 percent gives 20000. A percentage of 0
        // gives base 0 without reading the amount, which avoids the division by zero.
        QString pctField, amountField;
        if (auto e = f.text(JutSzazal, pctField)) return e;
        double p = 0;
        if (auto e = num(kSzaz, pctField, false, p)) return e;
        if (p == 0) {
            a.base = 0;
            return std::nullopt;
        }
        if (auto e = f.text(JutOsszeg, amountField)) return e;
        if (dropPercent) amountField.remove(QLatin1Char('%'));
        double x = 0;
        if (auto e = num(kOssz, amountField, false, x)) return e;
        a.base = round0(x / (p / 100));
        return std::nullopt;
    };
    if (R.jutalap.number < 0) {
        if (auto e = derivedBase(false)) return e;
    } else {
        QString baseField;
        if (auto e = f.text(JutAlap, baseField)) return e;
        // A base field that holds no number is not an error when the layout has a position for the
        // percentage: the base is then worked out, with any percent sign taken off the amount
        // first.
        if (!imports::isLocaleNumber(baseField) && R.jutszazal.number > -1) {
            if (auto e = derivedBase(true)) return e;
        } else if (auto e = num(kAlap, baseField, comma, a.base)) {
            return e;
        }
    }
    // Percentage.
    if (R.jutszazal.number < 0) {
        // A zero base cannot be divided by; the percentage becomes 0 and the amount field is not
        // read here.
        if (a.base == 0) {
            a.pct = 0;
        } else {
            QString amountField;
            if (auto e = f.text(JutOsszeg, amountField)) return e;
            double x = 0;
            if (auto e = num(kOssz, amountField, comma, x)) return e;
            a.pct = round2(x / a.base * 100);
        }
    } else {
        QString t;
        if (auto e = f.text(JutSzazal, t)) return e;
        // A text starting with a point is a fraction: ".075" is read as 0.075 and kept as 7.5
        // percent.
        if (t.startsWith(QLatin1Char('.'))) {
            if (auto e = num(kSzaz, QStringLiteral("0") + t, false, a.pct)) return e;
            a.pct *= 100;
        } else {
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            t.remove(QLatin1Char('%'));
            if (auto e = num(kSzaz, t, false, a.pct)) return e;
            // A value under 1 counts as a fraction too: "0,075" becomes 7.5, while "1" stays 1
            // percent.
            if (a.pct < 1) a.pct *= 100;
        }
    }
    // Amount: one amount field, or two in the second window's two-amount layouts.
    auto amountOf = [&](int field, double number, double& out) -> MaybeFieldIssue {
        // Relies on the base and percentage settled above: 20000 at 7.5 percent gives 1500.
        if (number < 0) {
            out = round0(a.base * a.pct / 100);
            return std::nullopt;
        }
        QString t;
        if (auto e = f.text(field, t)) return e;
        t.remove(QLatin1Char('%'));
        return num(kOssz, t, comma, out);
    };
    // The two entries are judged separately, so one amount can be read from its field while the
    // other, with a number below 0, is worked out. In other layouts a.second stays 0.
    if (l.secondWindow && R.jutosszeg.entries.size() >= 2) {
        if (auto e = amountOf(JutOsszegFirst, imports::layoutNumber(R.jutosszeg.entries.at(0)), a.amount))
            return e;
        if (auto e = amountOf(JutOsszegSecond, imports::layoutNumber(R.jutosszeg.entries.at(1)), a.second))
            return e;
    } else if (auto e = amountOf(JutOsszeg, R.jutosszeg.number, a.amount)) {
        return e;
    }
    return std::nullopt;
}

// Workbook rows: numeric cells count as they are; a base or percentage not given is worked out
// of the others.
MaybeFieldIssue sheetAmounts(const PreparedLayout& l, const FieldRow& f, Amounts& a) {
    const auto& R = l.refs;
    if (!R.jutalap.given(0)) {
        // With neither base nor percentage in the layout both stay 0, and the amount below is
        // taken alone.
        if (R.jutszazal.given(0)) {
            double x = 0, p = 0;
            if (auto e = f.number(JutSzazal, p)) return e;
            if (p != 0) {
                if (auto e = f.number(JutOsszeg, x)) return e;
                // 1500 at 5 percent gives a base of 30000; a percentage of 0 skips this and leaves
                // the base at 0.
                a.base = round0(x / (p / 100));
            }
        }
    } else if (auto e = f.number(JutAlap, a.base)) {
        return e;
    }
    if (!R.jutszazal.given(0)) {
        if (a.base != 0) {
            double x = 0;
            if (auto e = f.number(JutOsszeg, x)) return e;
            a.pct = round2(x / a.base * 100);
        }
    } else {
        QString t;
        if (auto e = f.text(JutSzazal, t)) return e;
        if (t.startsWith(QLatin1Char('.'))) {
            if (auto e = pointValue(kSzaz, QStringLiteral("0") + t, a.pct)) return e;
            a.pct *= 100;
        } else if (!t.isEmpty()) {
            // An empty cell leaves the percentage at 0. Values under 1 are not multiplied here as
            // they are in separated lines: "0,5" stays half a percent.
            t.remove(QLatin1Char('%'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            if (auto e = pointValue(kSzaz, t, a.pct)) return e;
        }
    }
    if (!R.jutosszeg.given(0)) {
        a.amount = round0(a.base * a.pct / 100);
    } else if (auto e = f.number(JutOsszeg, a.amount)) {
        return e;
    }
    // In other layouts both stay 0, which is how itemsOf knows there are no further items.
    if (l.extraAmounts) {
        if (auto e = f.number(Juttop, a.top)) return e;
        if (auto e = f.number(Jutfoly, a.continuing)) return e;
    }
    return std::nullopt;
}

MaybeFieldIssue textOf(const FieldRow& f, int field, QString& out) {
    // A null value becomes an empty text, not an issue.
    QVariant v;
    if (auto e = f.value(field, v)) return e;
    out = v.toString();
    return std::nullopt;
}
MaybeFieldIssue dateOf(const FieldRow& f, int field, std::optional<QDate>& out) {
    QVariant v;
    if (auto e = f.value(field, v)) return e;
    // A missing date is passed on as no date, not as an issue.
    out = v.isNull() ? std::nullopt : std::optional<QDate>(v.toDate());
    return std::nullopt;
}

}  // namespace

MaybeFieldIssue itemsOf(const PreparedLayout& l, FileKind kind, const FieldRow& f, const ReadContext& ctx,
                        QVector<StatementItem>& items) {
    // Cleared before anything can fail. No issue is returned once the first item is added below,
    // so a failed line leaves the list empty.
    items.clear();
    const auto& R = l.refs;
    const bool workbook = kind == FileKind::Workbook;
    StatementItem it;
    QString mode;
    if (auto e = textOf(f, Ktvszam, it.ktvszam)) return e;
    if (auto e = textOf(f, UgNev, it.ugnev)) return e;
    if (auto e = textOf(f, Modozat, mode)) return e;
    if (auto e = f.text(Rendszam, it.rendszam)) return e;

    Amounts a;
    if (auto e = workbook                       ? sheetAmounts(l, f, a)
                 : kind == FileKind::FixedWidth ? fixedAmounts(f, a)
                                                : separatedAmounts(l, f, a))
        return e;
    it.jutalap = a.base;
    it.jutszazal = a.pct;
    it.jutosszeg = a.amount;

    // The field is read when the layout names it, its text is not "N" and its number is not
    // negative; otherwise the item keeps its default.
    if (R.feluljutalek.present && R.feluljutalek.text != QLatin1String("N") && R.feluljutalek.number >= 0) {
        if (auto e = f.text(Feluljutalek, it.feluljutalek)) return e;
    }
    if (auto e = dateOf(f, ErvTol, it.ervtol)) return e;
    if (auto e = dateOf(f, ErvIg, it.ervig)) return e;
    if (auto e = textOf(f, UzletkotoKod, it.uzletkotokod)) return e;

    // Commission kind.
    it.juttipus = QStringLiteral("2");
    if (R.juttipus.given(1)) {
        QString cell;
        if (auto e = textOf(f, JutTipus, cell)) return e;
        if (typeMatches(l, cell)) it.juttipus = QStringLiteral("1");
    } else if (R.juttipus.present && R.juttipus.number == -2) {
        if (ctx.chosenName.contains(QStringLiteral("Szerzési"))) it.juttipus = QStringLiteral("1");
    } else if (l.everyItemAcquisition) {
        it.juttipus = QStringLiteral("1");
    }

    if (!workbook) {
        it.modozat = mode;
        // Amounts of 1500 and 800 give two items, 1500 and 0 give one. The kind settled above is
        // replaced in both.
        if (ctx.harmulek && l.secondWindow) {
            // The Harmulek installation's second window: an acquisition item of the first amount
            // and a maintenance item of the second.
            if (a.amount != 0) {
                StatementItem first = it;
                first.juttipus = QStringLiteral("1");
                items << first;
            }
            if (a.second != 0) {
                StatementItem second = it;
                second.juttipus = QStringLiteral("2");
                // The second item's base is its own amount; the percentage stays the one read for
                // the line.
                second.jutalap = a.second;
                second.jutosszeg = a.second;
                items << second;
            }
        } else if (a.amount != 0) {
            items << std::move(it);
        }
        return std::nullopt;
    }

    // A workbook row without a policy number or an amount gives nothing; the "xla" kind's two
    // further amounts are items of their own, with the names as the sheet gives them.
    if (it.ktvszam.isEmpty() || a.amount == 0) return std::nullopt;
    // The further items below are copied from it, not from main, so the changed name and the cut
    // to 50 characters stay with the main item. Amounts of 1000, 200 and 50 give three items with
    // the same policy number, base and percentage.
    StatementItem main = it;
    main.ugnev = apostrophesReplaced(it.ugnev);
    main.modozat = mode.left(50);
    items << main;
    if (l.extraAmounts && a.top != 0) {
        StatementItem top = it;
        top.modozat = mode;
        top.jutosszeg = a.top;
        items << top;
    }
    if (l.extraAmounts && a.continuing != 0) {
        StatementItem continuing = it;
        continuing.modozat = mode;
        continuing.jutosszeg = a.continuing;
        // Maintenance whatever the row's kind; the item before it keeps that kind.
        continuing.juttipus = QStringLiteral("2");
        items << continuing;
    }
    return std::nullopt;
}

MaybeFieldIssue readTextLine(const PreparedLayout& l, const Row& r, const ReadContext& ctx,
                             QVector<StatementItem>& items) {
    // The layout must have been prepared with its text reader, which is used here unchecked.
    return itemsOf(l, l.text.kind, l.textFields->read(r), ctx, items);
}

MaybeFieldIssue readWorkbookRow(const PreparedLayout& l, const Row& r, const ReadContext& ctx,
                                QVector<StatementItem>& items) {
    return itemsOf(l, FileKind::Workbook, l.workbookFields->read(r), ctx, items);
}

MaybeFieldIssue holdingsLineOf(const FieldRow& f, HoldingsLine& out) {
    using namespace holdingsfield;
    // Emptied first, so a line that fails does not keep the previous line's values in the fields
    // not reached.
    out = HoldingsLine{};
    if (auto e = textOf(f, Ktvszam2, out.ktvszam)) return e;
    if (auto e = textOf(f, Nev2, out.ugnev)) return e;
    return f.text(Rendszam2, out.rendszam);
}

MaybeFieldIssue readHoldingsLine(const PreparedLayout& l, const Row& r, HoldingsLine& out) {
    return holdingsLineOf(l.holdingsFields->read(r), out);
}

}  // namespace kelvora::commission::import
