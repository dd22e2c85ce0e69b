/*
 * Turns the records of a result set into text, alignment and colour for grid cells, in one go or
 * as rows added to an earlier fill. Both entry points resolve the field names to indexes first,
 * then open a bulk update, size the grid and let sorokIrasa write the cells row by row. The scheme
 * object picks a colour kind per record, and the shared colour table turns that kind and the grid
 * row's parity into a background. That table holds zeros until RacsSzinekBeallit has run, so rows
 * filled earlier get the default background. RacsToltesReszenkent uses the full fill for its first
 * rows and the appending one for the rest.
 */
#include "common/widgets/gridfill.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/valuetext.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridparts.h"
#include "db/clock.h"
#include "db/dberror.h"
#include "db/resultset.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <stdexcept>

namespace kelvora {

namespace {

// The table is a function-local static, zeroed on first use. Callers outside get it through
// RacsSzinTabla as a const reference to the same object, so a refilled table shows in references
// already held.
RacsSzinTablaTipus& szinTabla() {
    static RacsSzinTablaTipus tabla{};
    return tabla;
}

const QColor kPirosBetu(255, 0, 0);

// The value of a field in a comparison with a number: numbers, Booleans and numeric texts; a null
// or anything else fails the comparison.
std::optional<double> szam(const QVariant& v) {
    if (isNullValue(v)) return std::nullopt;
    switch (v.metaType().id()) {
        case QMetaType::QString:
            return legacy::numericValue(v.toString());
        case QMetaType::QDate:
        case QMetaType::QDateTime:
        case QMetaType::QTime:
        case QMetaType::QByteArray:
            return std::nullopt;
        case QMetaType::Bool:
            // True counts as -1, so a true Boolean is below 0 and does not equal 1 in the tests
            // built on this function.
            return v.toBool() ? -1.0 : 0.0;
        default: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            return ok ? std::optional<double>(d) : std::nullopt;
        }
    }
}

bool egyenlo(const QVariant& v, double ertek) {
    const auto d = szam(v);
    // The comparison is exact, with no tolerance. An empty optional makes this test and the two
    // after it false, so a null is neither equal to, above nor below a number.
    return d && *d == ertek;
}
bool nagyobb(const QVariant& v, double ertek) {
    const auto d = szam(v);
    return d && *d > ertek;
}
bool kisebb(const QVariant& v, double ertek) {
    const auto d = szam(v);
    return d && *d < ertek;
}

bool maNalKorabbi(const QVariant& v) {
    const QDate ma = clock::today();
    if (isNullValue(v)) return false;
    if (v.metaType().id() == QMetaType::QDate) return v.toDate() < ma;
    // A date with time is compared with today's midnight, so today at 00:00 is not earlier but
    // yesterday at 23:59 is. A date held as text gives false.
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime() < QDateTime(ma, QTime(0, 0));
    return false;
}

// |a - b| > hatar; a null operand gives false.
bool elter(const QVariant& a, const QVariant& b, double hatar) {
    const auto x = szam(a), y = szam(b);
    // The limit itself still passes as equal: with hatar 10, 100 against 110 gives false and 100
    // against 111 gives true.
    return x && y && std::abs(*x - *y) > hatar;
}

bool numerikusTipus(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return true;
        default:
            return false;
    }
}

// A quick first look for the numeric test: a number starts, after blanks, with a digit, a sign or
// a decimal separator. Most texts of a list fail here already.
bool szamKezdet(const QString& s) {
    for (const QChar c : s) {
        // The first character that is not a blank decides; an empty or all-blank text falls
        // through to false.
        if (c.isSpace()) continue;
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    }
    return false;
}

// Digits only: numeric by the old test, without the full reading (most numeric texts of a list,
// such as policy numbers, are of this kind).
bool csakSzamjegy(const QString& s) {
    // An empty text is not a number. One of more than 300 characters is not refused as a number
    // here; RacsCellaFormaz goes on to the full reading for it.
    if (s.isEmpty() || s.size() > 300) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// The colour scheme of a mode, its fields found once for the whole fill.
class Sema {
  public:
    // The order of the names in each list matters: fajta and jutalekBetuk address the fields by
    // their place in it, so a new name belongs at the end. A mode without a list looks up no
    // field, and a missing field throws out of the constructor.
    Sema(int mod, const db::ResultSet& rs) : mod_(mod) {
        switch (mod) {
            case 7:
                mezok(rs, {QStringLiteral("STATUSZ"), QStringLiteral("TELJ"), QStringLiteral("FIZHAT")});
                break;
            case 8:
                mezok(rs, {QStringLiteral("de_storno")});
                break;
            case 10:
                mezok(rs, {QStringLiteral("BETOLTVE"), QStringLiteral("OSSZEG"), QStringLiteral("ERTEK")});
                break;
            case 11:
                mezok(rs, {QStringLiteral("EGYENLEG")});
                break;
            case 12:
                mezok(rs, {QStringLiteral("Megjegyzés")});
                break;
            case 14:
                mezok(rs, {QStringLiteral("ttt"), QStringLiteral("juttipus"), QStringLiteral("jutalap"),
                           QStringLiteral("JutAlapKalk"), QStringLiteral("jutszazal"),
                           QStringLiteral("JutSzazalKalk"), QStringLiteral("jutosszeg"),
                           QStringLiteral("JutOsszegKalk")});
                break;
            default:
                break;
        }
    }

    // The colour kind of a record; nothing for the modes that leave the default colour.
    std::optional<int> fajta(const QVector<QVariant>& sor) const {
        // The number is a place in the mode's own name list, not a column of the record; mezok_
        // turns it into the record's column.
        auto f = [&](int i) { return sor.value(mezok_[i]); };
        switch (mod_) {
            case 3:
                return Kek;
            case 4:
                return Feher;
            case 5:
                return Sarga;
            case 7:
                // The first test that holds wins, so a record with STATUSZ above 0 stays blue even
                // if TELJ is 1 or FIZHAT has passed.
                if (nagyobb(f(0), 0)) return Kek;
                if (egyenlo(f(1), 1)) return Zold;
                if (maNalKorabbi(f(2))) return Piros;
                return Feher;
            case 8:
                return egyenlo(f(0), 1) ? Kek : Feher;
            case 10:
                if (egyenlo(f(0), 1)) return Zold;
                // Both conditions are needed for yellow, and a BETOLTVE of 1 has already given
                // green before this line.
                if (kisebb(f(1), 0) && egyenlo(f(2), 1)) return Sarga;
                return Feher;
            case 11:
                if (nagyobb(f(0), 0)) return Zold;
                if (kisebb(f(0), 0)) return Piros;
                return Feher;
            case 12: {
                const QVariant v = f(0);
                if (isNullValue(v)) return Feher;
                const QString s = v.toString();
                if (s == QStringLiteral("Felüljutalék")) return Zold;
                if (s == QStringLiteral("Sztornótartalék")) return Piros;
                if (s == QStringLiteral("Kifizethető jutalék") || s == QStringLiteral("Negatív jutalék"))
                    return Kek;
                return Feher;
            }
            case 14:
                // Two fields give four colours: ttt null with juttipus 1 is red, null with another
                // value gold, filled with 1 white, filled with another value slate. A null
                // juttipus counts as another value.
                if (isNullValue(f(0))) return egyenlo(f(1), 1) ? Piros : Arany;
                return egyenlo(f(1), 1) ? Feher : Pala;
            default:
                return std::nullopt;
        }
    }

    // Mode 14: the text colours of cells 5, 6 and 7.
    std::array<QColor, 3> jutalekBetuk(const QVector<QVariant>& sor) const {
        auto f = [&](int i) { return sor.value(mezok_[i]); };
        // The colours start as invalid QColor values, and a cell whose pair agrees or has a null
        // keeps that value.
        std::array<QColor, 3> out;
        if (elter(f(2), f(3), 10)) out[0] = kPirosBetu;
        const auto szazal = szam(f(4)), szazalKalk = szam(f(5));
        // Unlike the other two pairs, which tolerate a difference of 10 and 5, this one turns red
        // on any difference between two readable numbers.
        if (szazal && szazalKalk && *szazal != *szazalKalk) out[1] = kPirosBetu;
        if (elter(f(6), f(7), 5)) out[2] = kPirosBetu;
        return out;
    }

  private:
    void mezok(const db::ResultSet& rs, const QStringList& nevek) {
        for (const QString& nev : nevek) mezok_.append(mezoIndex(rs, nev));
    }

  public:
    static int mezoIndex(const db::ResultSet& rs, const QString& nev) {
        const int i = rs.fieldIndex(nev);
        // The exception stops a negative index from reaching mezok_ or oszlopMezok, where it would
        // be used to read a record.
        if (i < 0) throw db::DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(nev));
        return i;
    }

  private:
    int mod_;
    QVector<int> mezok_;
};

}  // namespace

const RacsSzinTablaTipus& RacsSzinTabla() {
    return szinTabla();
}

quint32 szinErtek(int red, int green, int blue) {
    // Each part is cut to its low 8 bits, so 256 becomes 0. For example 224, 240, 255 gives 224 +
    // 61440 + 16711680 = 16773344.
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}

QColor szinErtekbol(quint32 value) {
    // Pure black packs to 0 as well, so it cannot be used as a row colour in the table.
    if (value == 0) return {};
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

void RacsSzinekBeallit() {
    RacsSzinTablaTipus& t = szinTabla();
    // The first value of each pair is for even grid rows, the second for odd ones. Kinds 5 to 7
    // are not set here and stay 0.
    t[Kek] = {szinErtek(224, 240, 255), szinErtek(192, 240, 255)};
    t[Feher] = {szinErtek(255, 255, 255), szinErtek(236, 236, 236)};
    t[Piros] = {szinErtek(255, 224, 224), szinErtek(255, 192, 192)};
    t[Zold] = {szinErtek(224, 255, 224), szinErtek(192, 255, 192)};
    t[Sarga] = {szinErtek(255, 255, 224), szinErtek(255, 255, 192)};
    t[Arany] = {szinErtek(255, 255, 201), szinErtek(243, 218, 141)};
    t[Pala] = {szinErtek(153, 181, 195), szinErtek(189, 225, 243)};
}

RacsCella RacsCellaFormaz(const QVariant& ertek) {
    if (isNullValue(ertek)) return {};
    const int tipus = ertek.metaType().id();
    if (tipus == QMetaType::QDate) return {legacy::dateText(ertek.toDate()), std::nullopt};
    if (tipus == QMetaType::QDateTime) {
        const QDateTime dt = ertek.toDateTime();
        // Seconds do not count: 00:00:30 is written as a date alone, while 00:01 brings the time
        // with it.
        if (dt.time().hour() != 0 || dt.time().minute() != 0) return {legacy::dateTimeText(dt), std::nullopt};
        return {legacy::dateText(dt.date()), std::nullopt};
    }
    if (numerikusTipus(ertek)) return {numberOrTruthText(ertek), Qt::AlignRight | Qt::AlignVCenter};
    const QString szoveg = ertek.toString();
    // The cheap tests come first to spare the full reading: "00123" passes on its digits, "abc"
    // fails on its first letter, and "-5" goes on to legacy::isNumeric. The text is shown
    // unchanged, leading zeros included.
    if (tipus == QMetaType::QString &&
        (csakSzamjegy(szoveg) || (szamKezdet(szoveg) && legacy::isNumeric(szoveg))))
        return {szoveg, Qt::AlignRight | Qt::AlignVCenter};
    return {szoveg, Qt::AlignLeft | Qt::AlignVCenter};
}

namespace {

// The fields a fill reads, looked up before the grid is touched, so that a wrong field name or a
// grid too narrow leaves the grid as it was.
struct Kitoltes {
    // The place in this list is the grid column, the value the field's index in the record.
    QVector<int> oszlopMezok;
    std::optional<Sema> sema;
};

Kitoltes kitoltesElokeszit(int mod, const Racs& racs, const db::ResultSet& rekordhalmaz,
                           const QStringList& mezoNevek) {
    Kitoltes k;
    // Mode 14 needs eight columns even for a shorter name list, because it colours the text of
    // cells 5 to 7 by fixed position.
    if (mezoNevek.size() > racs.cols() || (mod == 14 && racs.cols() < 8))
        throw std::out_of_range(
            QStringLiteral("A táblázatnak kevesebb oszlopa van, mint amennyit a betöltés kitöltene.")
                .toStdString());
    for (const QString& nev : mezoNevek) k.oszlopMezok.append(Sema::mezoIndex(rekordhalmaz, nev));
    k.sema.emplace(mod, rekordhalmaz);
    return k;
}

// Writes the records from `elso` on into the grid rows from `r` on, coloured by the mode.
void sorokIrasa(int mod, Racs& racs, db::ResultSet& rekordhalmaz, const Kitoltes& k, int elso, int r) {
    const RacsSzinTablaTipus& szinek = szinTabla();
    const QVector<QVector<QVariant>>& sorok = rekordhalmaz.rows();
    const int darab = rekordhalmaz.recordCount();
    const int utolsoOszlop = int(k.oszlopMezok.size()) - 1;
    // Record and grid row advance together but start apart: with one heading row and 60 rows
    // already filled, record 60 goes to grid row 61.
    for (int rekord = elso; rekord < darab; ++rekord, ++r) {
        rekordhalmaz.moveTo(rekord);
        const QVector<QVariant>& ertekek = sorok[rekord];
        const std::optional<int> fajta = k.sema->fajta(ertekek);
        // Parity comes from the grid row and not from the record, so the banding runs on unbroken
        // across appended rows.
        const QColor hatter = fajta ? szinErtekbol(szinek[*fajta][r % 2]) : QColor();
        for (int j = 0; j <= utolsoOszlop; ++j) {
            const RacsCella cella = RacsCellaFormaz(ertekek.value(k.oszlopMezok[j]));
            racs.setCell(r, j, cella.szoveg, cella.igazitas, hatter);
        }
        if (mod == 14) {
            const auto betuk = k.sema->jutalekBetuk(ertekek);
            for (int c = 0; c < 3; ++c) racs.setCellForeColor(r, 5 + c, betuk[c]);
        }
    }
}

}  // namespace

bool RacsToltesRekordbol(int mod, Racs& racs, db::ResultSet& rekordhalmaz, const QStringList& mezoNevek) {
    // a fill of the grid takes the place of what was still to come of an earlier one
    RacsToltesElhagyasa(racs);
    const int darab = rekordhalmaz.recordCount();
    // Exactly kRacsMaxRekord records still load. The test comes before any change to the grid's
    // rows, though a pending rest of an earlier fill is already dropped by then.
    if (darab > kRacsMaxRekord) {
        RacsTulSokSorUzenet();
        return false;
    }
    const int utolsoOszlop = int(mezoNevek.size()) - 1;
    Kitoltes kitoltes;
    // An empty result set skips the checks, so a wrong field name or a narrow grid raises nothing
    // in that case.
    if (darab > 0) kitoltes = kitoltesElokeszit(mod, racs, rekordhalmaz, mezoNevek);

    // Hidden while it fills; shown again however the fill ends.
    struct Lathatosag {
        Racs& racs;
        // The destructor runs on an exception too, so a failed fill cannot leave the grid hidden.
        ~Lathatosag() { racs.setVisible(true); }
    } lathatosag{racs};
    racs.setVisible(false);

    // Declared after the visibility guard, so it is destroyed first: the bulk update ends before
    // the grid is shown again.
    Racs::BulkUpdate tomeges(racs);
    // The start row must be read before setRows changes the count. With one fixed row and 60
    // records, the grid gets 61 rows and writing starts at row 1; in mode 104, 5 more records make
    // 66 and start at row 61.
    const int r = mod == 104 ? racs.rows() : racs.fixedRows();
    racs.setRows(r + darab);
    // A negative position, meaning no current record, is taken as the first record.
    if (darab > 0) sorokIrasa(mod, racs, rekordhalmaz, kitoltes, std::max(rekordhalmaz.position(), 0), r);

    if (darab == 0) {
        racs.setSelectionMode(Racs::SzabadKijeloles);
        racs.setFocusRect(Racs::VekonyFokuszKeret);
        // With no data row to select, the column selection shrinks to the current column.
        racs.setColSel(racs.col());
    } else {
        rekordhalmaz.moveFirst();
        racs.setRow(racs.fixedRows());
        racs.setRowSel(racs.fixedRows());
        racs.setSelectionMode(Racs::SoronkentiKijeloles);
        racs.setFocusRect(Racs::NincsFokuszKeret);
        racs.setCol(0);
        // Together with column 0 this spans the filled columns. An empty name list would give -1,
        // hence the lower bound of 0.
        racs.setColSel(std::max(utolsoOszlop, 0));
    }
    return true;
}

void RacsTulSokSorUzenet() {
    showMessage(QStringLiteral("Túl sok adatot válogatott le, nem sikerült betölteni a táblázatba!"),
                programTitle());
}

bool RacsSorokHozzafuzese(int mod, Racs& racs, db::ResultSet& rekordhalmaz, const QStringList& mezoNevek,
                          int elso) {
    const int darab = rekordhalmaz.recordCount();
    // Nothing to add counts as success, and the fields are not checked then. The record limit is
    // not tested here; PendingRows::finish does that before it calls.
    if (elso >= darab) return true;
    const Kitoltes kitoltes = kitoltesElokeszit(mod, racs, rekordhalmaz, mezoNevek);
    Racs::BulkUpdate tomeges(racs);
    const int r = racs.rows();
    // With 61 grid rows, 150 records and elso 60, the grid grows to 151 rows and the 90 new ones
    // start at row 61.
    racs.setRows(r + darab - elso);
    sorokIrasa(mod, racs, rekordhalmaz, kitoltes, elso, r);
    // sorokIrasa leaves the result set on its last record. A caller that needs its own current
    // record must save and restore it around this call, as PendingRows::finish does.
    rekordhalmaz.moveFirst();
    return true;
}

}  // namespace kelvora
