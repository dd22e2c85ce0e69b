// The holdings and client lists: codes 3, 8, 9, 12, 13 and 24.
#include "common/rules/legacy.h"
#include "db/clock.h"
#include "db/connection.h"
#include "reports/holdingsfilter.h"
#include "reports/reportcode.h"
#include "reports/reportcodes.h"
#include "reports/reportfilling.h"
#include "reports/sessionvalues.h"

namespace kelvora::reports {

namespace {

// The fields codes 3 and 12 share, as 12 is registered as a copy of 3. They cover every field that
// the file choice, the two fill functions and holdingsListArguments read, so a field newly read
// there belongs here too.
const QStringList kHoldingsFields = {QStringLiteral("ÜK1"),         QStringLiteral("ÁllListTul"),
                                     QStringLiteral("RDatra"),      QStringLiteral("Text1"),
                                     QStringLiteral("Text2"),       QStringLiteral("Törölt"),
                                     QStringLiteral("BiztositoCB"), QStringLiteral("ModozatCB")};

// One layout serves a chosen agent, the other both group lists (broker and dealer). The isSet test
// is the one the fill functions use for their owner argument, so layout and data agree; change
// them together.
QString holdingsFile(const ReportParameters& r) {
    return isSet(r, QStringLiteral("ÜK1")) ? QStringLiteral("Állománylista")
                                           : QStringLiteral("Állománylista2");
}

// The last six arguments of the holdings and anniversary lists.
QVariantList holdingsListArguments(const ReportParameters& r, const QVariant& owner, int option) {
    // The procedures take these by position. The owner is an agent's key or a group code (2
    // brokers, 1 dealers), and the date kind joins the chosen date option with the Törölt box.
    return {owner,
            r.text(QStringLiteral("Text1")),
            r.text(QStringLiteral("Text2")),
            dateKindValue(option, r.check(QStringLiteral("Törölt")) == 1),
            itemDataOrZero(r, QStringLiteral("BiztositoCB")),
            itemDataOrZero(r, QStringLiteral("ModozatCB"))};
}

// Owner argument and heading are settled in one branch so that they cannot disagree: a set ÜK1
// gives that agent, otherwise ÁllListTul 0 gives group 2 (brokers) and every other value group 1
// (dealers).
void holdingsList(db::Connection&, const ReportParameters& r, ReportCase& w) {
    QVariant p1;
    QString prefix;
    if (isSet(r, QStringLiteral("ÜK1"))) {
        p1 = r.value(QStringLiteral("ÜK1"));
        prefix = QStringLiteral("Állománylista: ");
    } else if (r.choice(QStringLiteral("ÁllListTul")) == 0) {
        p1 = 2;
        prefix = QStringLiteral("Alkuszi állománylista");
    } else {
        p1 = 1;
        prefix = QStringLiteral("Dealeri állománylista");
    }
    const int option = r.choice(QStringLiteral("RDatra"));
    static const char* labels[] = {"Szerződések kezdete: ", "Rögzítés dátuma: ", "Lízing lejárat dátuma: "};
    // The labels follow the option order of RDatra. A value outside 0 to 2 leaves the label empty,
    // and the heading then shows just the two dates: option 1 gives "Rögzítés dátuma: from-to",
    // option -1 gives "from-to".
    const QString label = option >= 0 && option <= 2 ? QString::fromUtf8(labels[option]) : QString();
    w.formula(QStringLiteral("{@Időszaktól}"), label + r.text(QStringLiteral("Text1")) + QStringLiteral("-") +
                                                   r.text(QStringLiteral("Text2")));
    w.formula(QStringLiteral("{@Időszakig}"), QString());
    w.formula(QStringLiteral("{@Fejléc}"), prefix + r.shownText(QStringLiteral("ÜK1")));
    w.call(QStringLiteral("Állománylista"), holdingsListArguments(r, p1, option));
}

// Chooses its owner as holdingsList does and passes the same six arguments, but to another
// procedure and with a period line that names the start alone.
void anniversaryList(db::Connection&, const ReportParameters& r, ReportCase& w) {
    QVariant p1;
    QString header;
    if (isSet(r, QStringLiteral("ÜK1"))) {
        p1 = r.value(QStringLiteral("ÜK1"));
        header = QStringLiteral("Évfordulós szerződések listája: ");
    } else if (r.choice(QStringLiteral("ÁllListTul")) == 0) {
        p1 = 2;
        header = QStringLiteral("Évfordulós szerződések listája (alkusz)");
    } else {
        p1 = 1;
        header = QStringLiteral("Évfordulós szerződések listája (dealer)");
    }
    // Has to stay the first formula set here: its text is filled in below through index 0 of the
    // table.
    w.formula(QStringLiteral("{@Időszaktól}"), QString());
    w.formula(QString(), QString());
    w.formula(QStringLiteral("{@Fejléc}"), header + r.shownText(QStringLiteral("ÜK1")));
    const int option = r.choice(QStringLiteral("RDatra"));
    static const char* labels[] = {"Szerződések kezdete: ", "Rögzítés dátuma: ", "Lízing lejárat dátuma: "};
    // Only Text1 is shown, though the call also gets Text2. With an option outside 0 to 2 the line
    // stays empty, where holdingsList would still print the dates.
    if (option >= 0 && option <= 2)
        w.formulaTable[0].second = QString::fromUtf8(labels[option]) + r.text(QStringLiteral("Text1"));
    w.call(QStringLiteral("D_Évfordulóslista"), holdingsListArguments(r, p1, option));
}

void clientList(db::Connection&, const ReportParameters& r, ReportCase& w) {
    const QString today = legacy::shortDateText(clock::today());
    QVariant p1;
    const QVariant agent = r.value(QStringLiteral("ÜK1"));
    // "-1" counts as no agent, as do a missing and an empty value; without that test it would be
    // passed on as an agent and collide with the broker code below.
    if (agent.isValid() && agent.toString() != QLatin1String("-1") && !agent.toString().isEmpty()) {
        p1 = agent;
        w.formula(QStringLiteral("{@Fejléc}"),
                  QStringLiteral("Ügyféllista: ") + r.shownText(QStringLiteral("ÜK1")));
    } else if (r.choice(QStringLiteral("ÁllListTul")) == 0) {
        // The group codes are negative here, -1 for brokers and -2 for dealers, unlike the 2 and 1
        // of the holdings lists; this procedure has its own coding.
        p1 = -1;
        w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Ügyféllista: alkuszok"));
    } else {
        p1 = -2;
        w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Ügyféllista: dealerek"));
    }
    // Without the recording date option the period runs from a fixed early day to today. The end
    // is then a date value, while both limits from the window are texts.
    QVariant p2 = QStringLiteral("1990.01.01"), p3 = clock::today();
    if (r.choice(QStringLiteral("RDatra")) == 1) {
        p2 = r.text(QStringLiteral("Text1"));
        p3 = r.text(QStringLiteral("Text2"));
    }
    // The type of p3 tells the default from a typed limit: a date converted by toString would come
    // out in ISO form, so the short text prepared above replaces it.
    w.formula(QStringLiteral("{@RogzTol}"), QStringLiteral("Rögzítés dátuma: ") + p2.toString() +
                                                QStringLiteral("-") +
                                                (p3.typeId() == QMetaType::QDate ? today : p3.toString()));
    w.call(QStringLiteral("d_UgyfelLista"), {p1, p2, p3});
}

// Lists contracts by age in days, counted back from today, and narrows them by the session's
// own-agent limits before the window's grouping is considered.
void withoutCommission(db::Connection&, const ReportParameters& r, ReportCase& w) {
    const double d1 = legacy::val(r.text(QStringLiteral("txtNapok1")));
    const double d2 = legacy::val(r.text(QStringLiteral("txtNapok2")));
    const int grouping = r.choice(QStringLiteral("cmbCsoportositas"));
    const QDate t = clock::today();
    w.formula(QStringLiteral("{@Fejléc}"), QStringLiteral("Jutalék nélküli szerződések"));
    // The larger day count gives the earlier date, so the second field opens the period and the
    // first closes it: 10 and 30 show the span from 30 days ago to 10 days ago.
    w.formula(QStringLiteral("{@Időszaktól}"), legacy::shortDateText(t.addDays(-qint64(d2))));
    w.formula(QStringLiteral("{@Időszakig}"), legacy::shortDateText(t.addDays(-qint64(d1))));
    QVariant p3, p4;
    const int own = int(legacy::val(r.text(kOwnAgentValue)));
    const int onlyOwn = int(legacy::val(r.text(kOnlyOwnDataValue)));
    // The limits come first: only a user with neither gets the grouping codes (2 stays 2, 3
    // becomes 1, the rest 0). Otherwise p3 is 4 or 3 and p4 carries the agent, the own agent
    // winning when both are set.
    if (own == 0 && onlyOwn == 0) {
        p3 = grouping == 2 ? 2 : grouping == 3 ? 1 : 0;
        p4 = 1;
    } else if (own != 0) {
        p3 = 4;
        p4 = own;
    } else {
        p3 = 3;
        p4 = onlyOwn;
    }
    w.call(QStringLiteral("d_JutNelkuliSzerzekUj"), {d1, d2, p3, p4});
}

// Here the heading carries the date label and the two period formulas carry the bare dates, unlike
// in holdingsList.
void clientHoldings(db::Connection& conn, const ReportParameters& r, ReportCase& w) {
    const int option = r.choice(QStringLiteral("RDatra"));
    static const char* labels[] = {"Szerződés kezdete:", "Rögzítés dátuma:", "Lízing lejárata:"};
    w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
    w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
    w.formula(QStringLiteral("{@Fejléc}"),
              option >= 0 && option <= 2 ? QString::fromUtf8(labels[option]) : QString());
    // The same six-argument order as holdingsListArguments, with the client's key in the owner's
    // place.
    w.call(
        QStringLiteral("D_UgyfelAllomany"),
        {r.value(QStringLiteral("Szerződő")), r.text(QStringLiteral("Text1")),
         r.text(QStringLiteral("Text2")), dateKindValue(option, r.check(QStringLiteral("Törölt")) == 1),
         itemDataOrZero(r, QStringLiteral("BiztositoCB")), itemDataOrZero(r, QStringLiteral("ModozatCB"))});
    // Comes last because it works on the call just placed in w.
    runOnce(conn, w);
}

void holdingsExport(db::Connection&, const ReportParameters& r, ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"), QString());
    w.formula(QString(), QString());
    w.formula(QStringLiteral("{@Fejléc}"), QString());
    w.call(QStringLiteral("D_Allomanylista_komplex"), holdingsArguments(r, true, false));
}

}  // namespace

// Where a code has a chooseFile, its files must name each layout that function can return.
void registerListReportCodes() {
    ReportCode holdings;
    holdings.code = 3;
    holdings.files = {QStringLiteral("Állománylista"), QStringLiteral("Állománylista2")};
    holdings.chooseFile = holdingsFile;
    holdings.parameters = kHoldingsFields;
    holdings.fill = holdingsList;
    registerReportCode(holdings);

    // Copied after code 3 is complete, so files, file choice and fields carry over; later changes
    // to those affect both codes.
    ReportCode anniversary = holdings;
    anniversary.code = 12;
    anniversary.fill = anniversaryList;
    registerReportCode(anniversary);

    registerReportCode(
        {.code = 8,
         .files = {QStringLiteral("UgyfListUzkotBont")},
         .parameters = {QStringLiteral("ÜK1"), QStringLiteral("ÁllListTul"), QStringLiteral("RDatra"),
                        QStringLiteral("Text1"), QStringLiteral("Text2")},
         .fill = clientList});
    registerReportCode(
        {.code = 9,
         .files = {QStringLiteral("JutalekNelkuliSzerzekBizt"), QStringLiteral("JutalekNelkuliSzerzekUzkot")},
         .chooseFile =
             [](const ReportParameters& r) {
                 // Grouping 0 alone takes the insurer layout. Grouping 1 takes the other one,
                 // although withoutCommission passes the same p3 of 0 for both to an unrestricted
                 // user.
                 return r.choice(QStringLiteral("cmbCsoportositas")) != 0
                            ? QStringLiteral("JutalekNelkuliSzerzekUzkot")
                            : QStringLiteral("JutalekNelkuliSzerzekBizt");
             },
         .parameters = {QStringLiteral("txtNapok1"), QStringLiteral("txtNapok2"),
                        QStringLiteral("cmbCsoportositas")},
         .values = {{kOwnAgentValue, QMetaType::QString}, {kOnlyOwnDataValue, QMetaType::QString}},
         .fill = withoutCommission});
    registerReportCode(
        {.code = 13,
         .files = {QStringLiteral("UgyfelAllomanylista")},
         .parameters = {QStringLiteral("Szerződő"), QStringLiteral("RDatra"), QStringLiteral("Text1"),
                        QStringLiteral("Text2"), QStringLiteral("Törölt"), QStringLiteral("BiztositoCB"),
                        QStringLiteral("ModozatCB")},
         .fill = clientHoldings});
    // The one code here that sets an output, a PDF export; its fields come from holdingsFields
    // rather than the list shared by 3 and 12.
    registerReportCode({.code = 24,
                        .files = {QStringLiteral("CRepRogzitett")},
                        .parameters = holdingsFields(false),
                        .fill = holdingsExport,
                        .output = ReportOutput::ExportPdf});
}

}  // namespace kelvora::reports
