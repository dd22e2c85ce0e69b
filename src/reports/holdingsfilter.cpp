/*
 * Turns the filter fields of the holdings list window into the positional argument list of the
 * holdings procedures. One table of field name triples drives both the arguments and the list of
 * field names, so the two stay in step. A single template builds the 29 values from a
 * ReportRequest or from ReportParameters, as both answer the same choice, check and text calls.
 */
#include "reports/holdingsfilter.h"

#include "reports/sqlfilter.h"

namespace kelvora::reports {

// The index carries meaning: argumentsOf puts ranges 0 to 5 at positions 4 to 21, range 6 at 23 to
// 25 and range 7 at 27 to 29, and the window treats 1 and 7 specially. Inserting a range in the
// middle would shift the arguments.
const QList<HoldingsRange>& holdingsRanges() {
    static const QList<HoldingsRange> ranges = {
        {"chkSzerzLejar", "txtSzerzLejarTol", "txtSzerzLejarIg"},
        {"chkTorlesDatuma", "txtTorlesDatumaTol", "txtTorlesDatumaIg"},
        {"chkRogzitesDatuma", "txtRogzDatTol", "txtRogzDatIg"},
        {"chkLizingKezdete", "txtLizingKezdeteTol", "txtLizingKezdeteIg"},
        {"chkLizingLejar", "txtLizingLejarTol", "txtLizingLejarIg"},
        {"chkJutalekRendezve", "txtJutalekRendezveTol", "txtJutalekRendezveIg"},
        {"chkSzerzKezd", "txtSzerzKezdTol", "txtSzerzKezdIg"},
        {"chkEvfordulo", "txtEvforduloTol", "txtEvforduloIg"},
    };
    return ranges;
}

namespace {

template <typename Fields>
QVariantList argumentsOf(const Fields& w, bool dateTexts, bool withAnniversary, const QDate& today) {
    QVariantList a;
    auto picked = [&](const char* field) {
        const int v = w.choice(QString::fromUtf8(field));
        return v < 0 ? QVariant(-1) : QVariant(v);
    };
    a << picked("ÜK1") << picked("BiztositoCB") << picked("ModozatCB");
    auto range = [&](const HoldingsRange& r) {
        // A half-ticked box has the value 2 in the window's request and so counts as off here.
        if (w.check(QString::fromUtf8(r.check)) == 1) {
            const QString from = w.text(QString::fromUtf8(r.from)), to = w.text(QString::fromUtf8(r.to));
            if (dateTexts)
                a << from << to;
            else
                a << dateArg(from) << dateArg(to);
            a << 1;
        } else {
            a << today << today << 0;
        }
    };
    const auto& ranges = holdingsRanges();
    for (int i = 0; i < 6; ++i) range(ranges[i]);
    const int single = w.choice(QStringLiteral("optEgyszerid"));
    // Position 22, between the sixth and seventh range; a value outside 0 to 2 is passed as unset.
    a << (single >= 0 && single <= 2 ? QVariant(single) : QVariant());
    range(ranges[6]);
    a << w.check(QStringLiteral("chkCsakElo"));
    if (withAnniversary)
        range(ranges[7]);
    else
        a << QVariant() << QVariant() << QVariant();  // positions 27 to 29 unset: no anniversary range
    return a;
}

}  // namespace

QVariantList holdingsArguments(const ReportRequest& window, bool dateTexts, bool withAnniversary,
                               const QDate& today) {
    return argumentsOf(window, dateTexts, withAnniversary, today);
}

QVariantList holdingsArguments(const ReportParameters& fields, bool dateTexts, bool withAnniversary,
                               const QDate& today) {
    return argumentsOf(fields, dateTexts, withAnniversary, today);
}

QStringList holdingsFields(bool withAnniversary) {
    QStringList out = {QStringLiteral("ÜK1"), QStringLiteral("BiztositoCB"), QStringLiteral("ModozatCB"),
                       QStringLiteral("optEgyszerid"), QStringLiteral("chkCsakElo")};
    const auto& ranges = holdingsRanges();
    // Index 7 is the anniversary range; without it the list has 5 + 7 * 3 = 26 names, with it 29.
    // The names are not in the order of the positions.
    for (int i = 0; i < ranges.size(); ++i)
        if (withAnniversary || i < 7)
            out << QString::fromUtf8(ranges[i].check) << QString::fromUtf8(ranges[i].from)
                << QString::fromUtf8(ranges[i].to);
    return out;
}

}  // namespace kelvora::reports
