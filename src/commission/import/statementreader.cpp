#include "commission/import/statementreader.h"

#include "common/rules/legacy.h"
#include "imports/conversions.h"

#include <cmath>

namespace kelvora::commission::import {

using imports::Cell;
using imports::ColumnRef;
using imports::FieldIssue;
using imports::MaybeFieldIssue;
using imports::Row;

bool isHarmulekDatabase(const QString& databaseName) {
    return databaseName == QLatin1String("harmulek");
}

namespace {

double round0(double v) {
    return imports::roundHalfEvenFast(v, 0);
}
double round2(double v) {
    return imports::roundHalfEvenFast(v, 2);
}

FieldIssue issue(const QString& column, const QString& message) {
    return FieldIssue{captionOf(column), message};
}

// A number of a statement value; a number beyond every range is an error of that field.
struct Num {
    std::optional<double> value;
};

QString apostrophesRemoved(QString t) {
    t.remove(QLatin1Char('\''));
    return t;
}
QString apostrophesReplaced(QString t) {
    t.replace(QLatin1Char('\''), QChar(0x00B4));
    return t;
}

bool typeMatches(const PreparedLayout& l, const QString& cellUpper) {
    for (const QString& code : l.acquisitionCodes) {
        if (code.isEmpty() ? !cellUpper.isEmpty() : cellUpper.contains(code)) return true;
    }
    return false;
}

// ---- text and fixed-width lines -----------------------------------------------------------------

class TextLine {
  public:
    TextLine(const PreparedLayout& l, const Row& r) : l_(l), r_(r) {}

    // Field n of the split line.
    MaybeFieldIssue field(const QString& column, int n, QString& out) const {
        const Cell* c = r_.cell(n);
        if (!c)
            return issue(column, QStringLiteral("a sorban nincs %1. mező (a sor %2 mezőből áll)")
                                     .arg(n + 1)
                                     .arg(r_.cells.size()));
        out = c->text;
        return std::nullopt;
    }
    MaybeFieldIssue fieldOfNumber(const QString& column, double number, QString& out) const {
        if (std::fabs(number) > 1e9) return issue(column, QStringLiteral("hibás mezőszám a leírásban"));
        return field(column, static_cast<int>(imports::roundHalfEvenFast(number, 0)), out);
    }
    // Fixed width: the range of a column; `given` false when its start is not above 0.
    MaybeFieldIssue range(const QString& column, const ColumnRef& ref, bool& given, QString& out) const {
        given = ref.present && imports::wholeLayoutNumber(ref.text) > 0;
        if (!given) return std::nullopt;
        const auto span = ref.span();
        if (!span)
            return issue(
                column, QStringLiteral("a fix szélességű leírásban hiányzik a hossz vagy hibás a kezdet (%1)")
                            .arg(ref.text));
        out = r_.slice(*span);
        return std::nullopt;
    }
    MaybeFieldIssue number(const QString& column, const QString& text, double& out) const {
        const auto v = imports::pointNumber(text);
        if (!v) return issue(column, QStringLiteral("a szám túl nagy: %1").arg(text.left(40)));
        out = *v;
        return std::nullopt;
    }
    // A joined list of fields; a list entry that is no whole number is a fault of the layout.
    MaybeFieldIssue joined(const QString& column, const ColumnRef& ref, bool transform, QString& out) const {
        const auto cols = ref.columns();
        if (!cols) return issue(column, QStringLiteral("a leírás oszlopszámai hibásak (%1)").arg(ref.text));
        for (int n : *cols) {
            QString f;
            if (auto e = field(column, n, f)) return e;
            if (transform) {
                f.remove(QStringLiteral("AHB"));
                f.remove(QLatin1Char(' '));
            }
            out += QLatin1Char(' ') + f;
        }
        return std::nullopt;
    }

    const PreparedLayout& l_;
    const Row& r_;
};

}  // namespace

MaybeFieldIssue readTextLine(const PreparedLayout& l, const Row& r, const ReadContext& ctx,
                             QVector<StatementItem>& items) {
    items.clear();
    const TextLine line(l, r);
    const bool fixed = l.fixedWidth;
    StatementItem it;
    const QString kKtv = QStringLiteral("Ktvszam"), kNev = QStringLiteral("UgNev"),
                  kMod = QStringLiteral("Modozat"), kRsz = QStringLiteral("Rendszam"),
                  kAlap = QStringLiteral("JutAlap"), kSzaz = QStringLiteral("JutSzazal"),
                  kOssz = QStringLiteral("JutOsszeg"), kTol = QStringLiteral("ErvTol"),
                  kIg = QStringLiteral("ErvIg"), kUk = QStringLiteral("UzletkotoKod"),
                  kFel = QStringLiteral("Feluljutalek"), kTip = QStringLiteral("JutTipus");
    const auto& R = l.refs;
    const ColumnRef &ktv = R.ktvszam, &nev = R.ugnev, &mod = R.modozat, &rsz = R.rendszam, &alap = R.jutalap,
                    &szaz = R.jutszazal, &ossz = R.jutosszeg, &tol = R.ervtol, &ig = R.ervig,
                    &uk = R.uzletkotokod, &fel = R.feluljutalek, &tip = R.juttipus;
    bool given = false;
    QString piece;

    // Policy number.
    QString policy;
    if (fixed) {
        if (auto e = line.range(kKtv, ktv, given, piece)) return e;
        if (given) policy = QLatin1Char(' ') + piece;
    } else if (ktv.given(0)) {
        if (auto e = line.joined(kKtv, ktv, true, policy)) return e;
    }
    if (l.stripZeros) policy = imports::stripPolicyZeros(policy);
    it.ktvszam = apostrophesRemoved(policy.trimmed());

    // Client name and product.
    auto nameLike = [&](const QString& column, const ColumnRef& ref, QString& out) -> MaybeFieldIssue {
        QString t;
        if (fixed) {
            if (auto e = line.range(column, ref, given, piece)) return e;
            if (given) t = piece;
        } else if (ref.given(1)) {
            if (auto e = line.joined(column, ref, false, t)) return e;
        }
        out = apostrophesReplaced(t.trimmed());
        return std::nullopt;
    };
    if (auto e = nameLike(kNev, nev, it.ugnev)) return e;
    if (auto e = nameLike(kMod, mod, it.modozat)) return e;
    it.modozat = it.modozat.left(50);

    // Plate.
    if (fixed) {
        if (auto e = line.range(kRsz, rsz, given, piece)) return e;
        if (given) it.rendszam = piece;
    } else if (rsz.given(1)) {
        const auto cols = rsz.columns();
        if (!cols || cols->empty())
            return issue(kRsz, QStringLiteral("a leírás oszlopszáma hibás (%1)").arg(rsz.text));
        if (auto e = line.field(kRsz, cols->front(), it.rendszam)) return e;
    }

    // Base, percentage, amount.
    double base = 0, pct = 0, amount = 0, second = 0;
    if (fixed) {
        auto rangeNumber = [&](const QString& column, const ColumnRef& ref, double& out) -> MaybeFieldIssue {
            out = 0;
            if (auto e = line.range(column, ref, given, piece)) return e;
            if (given) return line.number(column, piece, out);
            return std::nullopt;
        };
        if (auto e = rangeNumber(kAlap, alap, base)) return e;
        if (auto e = rangeNumber(kSzaz, szaz, pct)) return e;
        if (auto e = rangeNumber(kOssz, ossz, amount)) return e;
        if (base == 0) base = amount;
        if (pct == 0 && base > 0) pct = round2(amount / base * 100);
    } else {
        const bool comma = l.secondWindow;
        auto readField = [&](const QString& column, double number, QString& out) {
            return line.fieldOfNumber(column, number, out);
        };
        auto num = [&](const QString& column, QString text, bool commaToPoint, double& out) {
            if (commaToPoint) text.replace(QLatin1Char(','), QLatin1Char('.'));
            return line.number(column, text, out);
        };
        // Base.
        auto derivedBase = [&](bool dropPercent) -> MaybeFieldIssue {
            QString pctField, amountField;
            if (auto e = readField(kSzaz, szaz.number, pctField)) return e;
            double p = 0;
            if (auto e = num(kSzaz, pctField, false, p)) return e;
            if (p == 0) {
                base = 0;
                return std::nullopt;
            }
            if (auto e = readField(kOssz, ossz.number, amountField)) return e;
            if (dropPercent) amountField.remove(QLatin1Char('%'));
            double a = 0;
            if (auto e = num(kOssz, amountField, false, a)) return e;
            base = round0(a / (p / 100));
            return std::nullopt;
        };
        if (alap.number < 0) {
            if (auto e = derivedBase(false)) return e;
        } else {
            QString baseField;
            if (auto e = readField(kAlap, alap.number, baseField)) return e;
            if (!imports::isLocaleNumber(baseField) && szaz.number > -1) {
                if (auto e = derivedBase(true)) return e;
            } else if (auto e = num(kAlap, baseField, comma, base)) {
                return e;
            }
        }
        // Percentage.
        if (szaz.number < 0) {
            if (base == 0) {
                pct = 0;
            } else {
                QString amountField;
                if (auto e = readField(kOssz, ossz.number, amountField)) return e;
                double a = 0;
                if (auto e = num(kOssz, amountField, comma, a)) return e;
                pct = round2(a / base * 100);
            }
        } else {
            QString f;
            if (auto e = readField(kSzaz, szaz.number, f)) return e;
            if (f.startsWith(QLatin1Char('.'))) {
                if (auto e = num(kSzaz, QStringLiteral("0") + f, false, pct)) return e;
                pct *= 100;
            } else {
                f.replace(QLatin1Char(','), QLatin1Char('.'));
                f.remove(QLatin1Char('%'));
                if (auto e = num(kSzaz, f, false, pct)) return e;
                if (pct < 1) pct *= 100;
            }
        }
        // Amount: one amount field, or two in the second window's two-amount layouts.
        auto amountOf = [&](double number, double& out) -> MaybeFieldIssue {
            if (number < 0) {
                out = round0(base * pct / 100);
                return std::nullopt;
            }
            QString f;
            if (auto e = readField(kOssz, number, f)) return e;
            f.remove(QLatin1Char('%'));
            return num(kOssz, f, comma, out);
        };
        if (l.secondWindow && ossz.entries.size() >= 2) {
            if (auto e = amountOf(imports::layoutNumber(ossz.entries.at(0)), amount)) return e;
            if (auto e = amountOf(imports::layoutNumber(ossz.entries.at(1)), second)) return e;
        } else if (auto e = amountOf(ossz.number, amount)) {
            return e;
        }
    }
    it.jutalap = base;
    it.jutszazal = pct;
    it.jutosszeg = amount;

    // Override mark, taken from the split fields in both modes.
    if (fel.present && fel.text != QLatin1String("N") && fel.number >= 0) {
        if (auto e = line.fieldOfNumber(kFel, fel.number, it.feluljutalek)) return e;
    }

    // Period.
    auto period = [&](const QString& column, const ColumnRef& ref,
                      std::optional<QDate>& out) -> MaybeFieldIssue {
        QString t;
        if (fixed) {
            if (auto e = line.range(column, ref, given, piece)) return e;
            if (given) t = piece;
        } else if (ref.given(0)) {
            if (auto e = line.fieldOfNumber(column, ref.number, t)) return e;
        }
        t.replace(QLatin1Char('-'), QLatin1Char('.'));
        out = imports::insurerDate(t);
        return std::nullopt;
    };
    if (auto e = period(kTol, tol, it.ervtol)) return e;
    if (auto e = period(kIg, ig, it.ervig)) return e;

    // Agent code.
    if (fixed) {
        if (auto e = line.range(kUk, uk, given, piece)) return e;
        if (given) it.uzletkotokod = apostrophesRemoved(piece);
    } else if (uk.given(0)) {
        if (auto e = line.fieldOfNumber(kUk, uk.number, piece)) return e;
        it.uzletkotokod = apostrophesRemoved(piece);
    }

    // Commission kind.
    it.juttipus = QStringLiteral("2");
    if (tip.given(1)) {
        QString cell;
        if (auto e = line.fieldOfNumber(kTip, tip.number, cell)) return e;
        if (typeMatches(l, cell.trimmed().toUpper())) it.juttipus = QStringLiteral("1");
    } else if (tip.present && tip.number == -2) {
        if (ctx.chosenName.contains(QStringLiteral("Szerzési"))) it.juttipus = QStringLiteral("1");
    } else if (l.everyItemAcquisition) {
        it.juttipus = QStringLiteral("1");
    }

    if (ctx.harmulek && l.secondWindow) {
        if (amount != 0) {
            StatementItem a = it;
            a.juttipus = QStringLiteral("1");
            items << a;
        }
        if (second != 0) {
            StatementItem b = it;
            b.juttipus = QStringLiteral("2");
            b.jutalap = second;
            b.jutosszeg = second;
            items << b;
        }
    } else if (amount != 0) {
        items << std::move(it);
    }
    return std::nullopt;
}

// ---- workbook rows --------------------------------------------------------------------------------

namespace {

class SheetRow {
  public:
    SheetRow(const PreparedLayout& l, const Row& r) : l_(l), r_(r) {}

    MaybeFieldIssue cell(const QString& column, double number, const Cell*& out) const {
        const int n = std::fabs(number) > 1e9 ? -1 : static_cast<int>(std::floor(number));
        if (!r_.hasColumn(n))
            return issue(column, QStringLiteral("a munkalapon nincs %1. oszlop").arg(n + 1));
        static const Cell kNull{QString(), true, std::nullopt};
        out = r_.cell(n) ? r_.cell(n) : &kNull;
        return std::nullopt;
    }
    MaybeFieldIssue text(const QString& column, double number, QString& out) const {
        const Cell* c = nullptr;
        if (auto e = cell(column, number, c)) return e;
        out = c->null ? QString() : c->text;
        return std::nullopt;
    }
    // A cell's value as a number: a numeric cell as it is, a text by the workstation's number
    // settings; 0 for an empty cell; a text that is no number is an error.
    MaybeFieldIssue value(const QString& column, double number, double& out) const {
        const Cell* c = nullptr;
        if (auto e = cell(column, number, c)) return e;
        out = 0;
        if (c->null || (c->text.isEmpty() && !c->number)) return std::nullopt;
        if (c->number) {
            out = *c->number;
            return std::nullopt;
        }
        const auto v = imports::groupedLocaleNumber(c->text);
        if (!v) return issue(column, QStringLiteral("a cella nem szám: %1").arg(c->text.left(40)));
        out = *v;
        return std::nullopt;
    }
    MaybeFieldIssue pointValue(const QString& column, const QString& text, double& out) const {
        const auto v = imports::pointNumber(text);
        if (!v) return issue(column, QStringLiteral("a szám túl nagy: %1").arg(text.left(40)));
        out = *v;
        return std::nullopt;
    }

  private:
    const PreparedLayout& l_;
    const Row& r_;
};

}  // namespace

MaybeFieldIssue readWorkbookRow(const PreparedLayout& l, const Row& r, const ReadContext& ctx,
                                QVector<StatementItem>& items) {
    items.clear();
    const SheetRow row(l, r);
    StatementItem it;
    const QString kKtv = QStringLiteral("Ktvszam"), kNev = QStringLiteral("UgNev"),
                  kMod = QStringLiteral("Modozat"), kRsz = QStringLiteral("Rendszam"),
                  kAlap = QStringLiteral("JutAlap"), kSzaz = QStringLiteral("JutSzazal"),
                  kOssz = QStringLiteral("JutOsszeg"), kTol = QStringLiteral("ErvTol"),
                  kIg = QStringLiteral("ErvIg"), kUk = QStringLiteral("UzletkotoKod"),
                  kFel = QStringLiteral("Feluljutalek"), kTip = QStringLiteral("JutTipus"),
                  kTop = QStringLiteral("juttop"), kFoly = QStringLiteral("jutfoly");
    const auto& R = l.refs;
    const ColumnRef &ktv = R.ktvszam, &nev = R.ugnev, &mod = R.modozat, &rsz = R.rendszam, &alap = R.jutalap,
                    &szaz = R.jutszazal, &ossz = R.jutosszeg, &tol = R.ervtol, &ig = R.ervig,
                    &uk = R.uzletkotokod, &fel = R.feluljutalek, &tip = R.juttipus, &top = R.juttop,
                    &foly = R.jutfoly;
    QString t;

    // Policy number: every listed cell, an empty one adding only its blank.
    if (ktv.given(0)) {
        QString policy;
        for (const QString& e : ktv.entries) {
            if (auto err = row.text(kKtv, imports::layoutNumber(e), t)) return err;
            policy += QLatin1Char(' ') + t;
        }
        it.ktvszam = apostrophesRemoved(policy).trimmed();
    }
    auto joinedNonEmpty = [&](const QString& column, const ColumnRef& ref, QString& out) -> MaybeFieldIssue {
        if (!ref.given(1)) return std::nullopt;
        QString joined;
        for (const QString& e : ref.entries) {
            if (auto err = row.text(column, imports::layoutNumber(e), t)) return err;
            if (!t.isEmpty()) joined += QLatin1Char(' ') + t;
        }
        out = joined.trimmed();
        return std::nullopt;
    };
    if (auto e = joinedNonEmpty(kNev, nev, it.ugnev)) return e;
    QString mode;
    if (auto e = joinedNonEmpty(kMod, mod, mode)) return e;
    if (rsz.given(0) && !rsz.entries.isEmpty()) {
        if (auto e = row.text(kRsz, imports::layoutNumber(rsz.entries.front()), it.rendszam)) return e;
    }

    // Base, percent, amount.
    double base = 0, pct = 0, amount = 0;
    if (!alap.given(0)) {
        if (szaz.given(0)) {
            double a = 0, p = 0;
            if (auto e = row.value(kSzaz, szaz.number, p)) return e;
            if (p != 0) {
                if (auto e = row.value(kOssz, ossz.number, a)) return e;
                base = round0(a / (p / 100));
            }
        }
    } else {
        if (auto e = row.text(kAlap, alap.number, t)) return e;
        if (!t.isEmpty())
            if (auto e = row.pointValue(kAlap, t, base)) return e;
    }
    if (!szaz.given(0)) {
        if (base != 0) {
            double a = 0;
            if (auto e = row.value(kOssz, ossz.number, a)) return e;
            pct = round2(a / base * 100);
        }
    } else {
        if (auto e = row.text(kSzaz, szaz.number, t)) return e;
        if (t.startsWith(QLatin1Char('.'))) {
            if (auto e = row.pointValue(kSzaz, QStringLiteral("0") + t, pct)) return e;
            pct *= 100;
        } else if (!t.isEmpty()) {
            t.remove(QLatin1Char('%'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            if (auto e = row.pointValue(kSzaz, t, pct)) return e;
        }
    }
    if (!ossz.given(0)) {
        amount = round0(base * pct / 100);
    } else if (auto e = row.value(kOssz, ossz.number, amount)) {
        return e;
    }
    double topAmount = 0, folyAmount = 0;
    if (l.extraAmounts) {
        if (auto e = row.value(kTop, top.number, topAmount)) return e;
        if (auto e = row.value(kFoly, foly.number, folyAmount)) return e;
    }
    it.jutalap = base;
    it.jutszazal = pct;
    it.jutosszeg = amount;

    if (fel.present && fel.given(0) && fel.text != QLatin1String("N")) {
        if (auto e = row.text(kFel, fel.number, it.feluljutalek)) return e;
    }
    auto period = [&](const QString& column, const ColumnRef& ref,
                      std::optional<QDate>& out) -> MaybeFieldIssue {
        if (!ref.given(0)) return std::nullopt;
        QString cellText;
        if (auto e = row.text(column, ref.number, cellText)) return e;
        if (cellText.isEmpty()) return std::nullopt;
        if (const auto sub = ref.substring())
            cellText = cellText.mid(std::max(sub->start, 1) - 1, std::max(sub->length, 0));
        cellText.replace(QLatin1Char('-'), QLatin1Char('.'));
        out = imports::insurerDate(cellText);
        return std::nullopt;
    };
    if (auto e = period(kTol, tol, it.ervtol)) return e;
    if (auto e = period(kIg, ig, it.ervig)) return e;
    if (uk.given(0)) {
        if (auto e = row.text(kUk, uk.number, t)) return e;
        it.uzletkotokod = apostrophesRemoved(t);
    }
    it.juttipus = QStringLiteral("2");
    if (tip.given(1)) {
        if (auto e = row.text(kTip, tip.number, t)) return e;
        if (!t.isEmpty() && typeMatches(l, t.toUpper())) it.juttipus = QStringLiteral("1");
    } else if (tip.present && tip.number == -2) {
        if (ctx.chosenName.contains(QStringLiteral("Szerzési"))) it.juttipus = QStringLiteral("1");
    } else if (l.everyItemAcquisition) {
        it.juttipus = QStringLiteral("1");
    }

    if (it.ktvszam.isEmpty() || amount == 0) return std::nullopt;
    StatementItem main = it;
    main.ugnev = apostrophesReplaced(it.ugnev);
    main.modozat = mode.left(50);
    items << main;
    if (l.extraAmounts && topAmount != 0) {
        StatementItem a = it;
        a.modozat = mode;
        a.jutosszeg = topAmount;
        items << a;
    }
    if (l.extraAmounts && folyAmount != 0) {
        StatementItem b = it;
        b.modozat = mode;
        b.jutosszeg = folyAmount;
        b.juttipus = QStringLiteral("2");
        items << b;
    }
    return std::nullopt;
}

MaybeFieldIssue readHoldingsLine(const PreparedLayout& l, const Row& r, HoldingsLine& out) {
    out = HoldingsLine{};
    const TextLine line(l, r);
    const bool fixed = l.fixedWidth;
    const QString kKtv = QStringLiteral("ktvszam2"), kNev = QStringLiteral("nev2"),
                  kRsz = QStringLiteral("rendszam2");
    const ColumnRef &ktv = l.refs.ktvszam2, &nev = l.refs.nev2, &rsz = l.refs.rendszam2;
    bool given = false;
    QString piece;
    if (fixed) {
        if (auto e = line.range(kKtv, ktv, given, piece)) return e;
        if (given) out.ktvszam = piece.trimmed();
        if (auto e = line.range(kNev, nev, given, piece)) return e;
        if (given) out.ugnev = apostrophesReplaced(piece.trimmed());
        if (auto e = line.range(kRsz, rsz, given, piece)) return e;
        if (given) out.rendszam = piece;
        return std::nullopt;
    }
    if (ktv.given(1)) {
        if (auto e = line.fieldOfNumber(kKtv, ktv.number, piece)) return e;
        out.ktvszam = piece.trimmed();
    }
    if (nev.given(1)) {
        QString joined;
        if (auto e = line.joined(kNev, nev, false, joined)) return e;
        out.ugnev = apostrophesReplaced(joined.trimmed());
    }
    if (rsz.given(1)) {
        const auto cols = rsz.columns();
        if (!cols || cols->empty())
            return issue(kRsz, QStringLiteral("a leírás oszlopszáma hibás (%1)").arg(rsz.text));
        if (auto e = line.field(kRsz, cols->front(), out.rendszam)) return e;
    }
    return std::nullopt;
}

}  // namespace kelvora::commission::import
