// Catalogue cases of codes 12 to 14, 16, 17, 21 and 23 to 25.
#include "common/rules/legacy.h"
#include "db/connection.h"
#include "reports/holdingsfilter.h"
#include "reports/reportcases.h"

namespace kelvora::reports::cases {

namespace {

bool isSet(const ReportRequest& r, const QString& field) {
    return legacy::val(r.text(field)) != 0;
}
QVariant itemDataOrZero(const ReportRequest& r, const QString& field) {
    const int v = r.choice(field);
    return v < 0 ? 0 : v;
}

// Sets the three header formulas explicitly to empty text for the reports that print no period or
// title.
void emptyFormulas(ReportCase& w) {
    w.formula(QStringLiteral("{@Időszaktól}"), QString());
    w.formula(QStringLiteral("{@Időszakig}"), QString());
    w.formula(QStringLiteral("{@Fejléc}"), QString());
}

// Stricter than the company line of codes 7 and 22: a null in any of the four columns is refused,
// not just an empty row, though an empty string still passes. Callers invoke it first, so the
// error comes before any procedure runs.
void companyFormulas(db::Connection& conn, ReportCase& w) {
    const auto c = companyRow(conn);
    auto f = [&](const char* n) { return c.value(QString::fromLatin1(n)); };
    if (c.isEmpty() || f("NEV").isNull() || f("IRSZ").isNull() || f("VAROS").isNull() || f("CIM").isNull())
        throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    w.formula(QStringLiteral("{@SCég}"), f("NEV").toString());
    w.formula(QStringLiteral("{@SCégVáros}"),
              f("IRSZ").toString() + QStringLiteral(", ") + f("VAROS").toString());
    w.formula(QStringLiteral("{@SCégUtca}"), f("CIM").toString());
}

}  // namespace

// Codes 13, 14, 16, 17, 21 and 23 run their procedure here through runOnce. Codes 12, 24 and 25
// only prepare the formulas and the call, leaving w.main unassigned.
void listsAndPaperwork(db::Connection& conn, const ReportRequest& r, ReportCase& w) {
    switch (w.code) {
        case 12: {
            QVariant p1;
            QString header;
            // A set ÜK1 selects by that value; otherwise the group code is 2 for brokers and 1 for
            // dealers, as in the holdings list of code 3.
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
            // This has to remain the first formula added, because the label is later written into
            // entry 0 of the table by position.
            w.formula(QStringLiteral("{@Időszaktól}"), QString());
            w.formula(QString(), QString());
            w.formula(QStringLiteral("{@Fejléc}"), header + r.shownText(QStringLiteral("ÜK1")));
            const int option = r.choice(QStringLiteral("RDatra"));
            static const char* labels[] = {
                "Szerződések kezdete: ", "Rögzítés dátuma: ", "Lízing lejárat dátuma: "};
            // Replaces the blank text of the first formula with the label and the start date. An
            // option outside 0 to 2 leaves it blank and also makes the date kind below an invalid
            // QVariant.
            if (option >= 0 && option <= 2)
                w.formulaTable[0].second =
                    QString::fromUtf8(labels[option]) + r.text(QStringLiteral("Text1"));
            w.call(QStringLiteral("D_Évfordulóslista"),
                   {p1, r.text(QStringLiteral("Text1")), r.text(QStringLiteral("Text2")),
                    dateKindValue(option, r.check(QStringLiteral("Törölt")) == 1),
                    itemDataOrZero(r, QStringLiteral("BiztositoCB")),
                    itemDataOrZero(r, QStringLiteral("ModozatCB"))});
            break;
        }
        case 13: {
            const int option = r.choice(QStringLiteral("RDatra"));
            static const char* labels[] = {"Szerződés kezdete:", "Rögzítés dátuma:", "Lízing lejárata:"};
            w.formula(QStringLiteral("{@Időszaktól}"), r.text(QStringLiteral("Text1")));
            w.formula(QStringLiteral("{@Időszakig}"), r.text(QStringLiteral("Text2")));
            // Here the date label becomes the header, and the two dates stay in formulas of their
            // own, unlike code 12 where label and start date share one.
            w.formula(QStringLiteral("{@Fejléc}"),
                      option >= 0 && option <= 2 ? QString::fromUtf8(labels[option]) : QString());
            w.call(QStringLiteral("D_UgyfelAllomany"),
                   {r.value(QStringLiteral("Szerződő")), r.text(QStringLiteral("Text1")),
                    r.text(QStringLiteral("Text2")),
                    dateKindValue(option, r.check(QStringLiteral("Törölt")) == 1),
                    itemDataOrZero(r, QStringLiteral("BiztositoCB")),
                    itemDataOrZero(r, QStringLiteral("ModozatCB"))});
            runOnce(conn, w);
            break;
        }
        case 14: {
            emptyFormulas(w);
            const int state = r.choice(QStringLiteral("Állapotok"));
            // The state is shifted by one so that 0 can stand for no selection: -1 sends 0, the
            // first entry sends 1 and the third sends 3. An unset ÜK1 is likewise sent as 0.
            w.call(QStringLiteral("D_NyomtLista"),
                   {isSet(r, QStringLiteral("ÜK1")) ? r.value(QStringLiteral("ÜK1")) : QVariant(0),
                    state < 0 ? 0 : state + 1});
            runOnce(conn, w);
            break;
        }
        case 16:
            emptyFormulas(w);
            // The number range comes from members of the request itself, not from named form
            // fields.
            w.call(QStringLiteral("D_CsekkKiadas"), {r.NyomtSzamaTol, r.NyomtSzamaIg});
            runOnce(conn, w);
            break;
        case 17:
            emptyFormulas(w);
            w.call(QStringLiteral("D_BriselElsoLevel"), {r.value(QStringLiteral("Keresendő"))});
            runOnce(conn, w);
            break;
        case 21:
            // Must precede the call, so that incomplete company data ends the case before the
            // database procedure starts.
            companyFormulas(conn, w);
            w.call(QStringLiteral("D_InterLista"), {0, -1});
            runOnce(conn, w);
            break;
        case 23:
            companyFormulas(conn, w);
            // Only the lower number is used; the upper end of the range plays no part in this
            // report.
            w.call(QStringLiteral("D_Dijutalas_lista"), {r.NyomtSzamaTol});
            runOnce(conn, w);
            break;
        case 24:
            w.formula(QStringLiteral("{@Időszaktól}"), QString());
            w.formula(QString(), QString());
            w.formula(QStringLiteral("{@Fejléc}"), QString());
            // The argument list is built entirely by holdingsArguments, so its order and length
            // must match what this procedure expects.
            w.call(QStringLiteral("D_Allomanylista_komplex"), holdingsArguments(r, true, false));
            break;
        case 25:
            w.formula(QString(), QString());
            w.formula(QString(), QString());
            w.formula(QString(), QString());
            // Takes no arguments, so nothing on the form narrows this report.
            w.call(QStringLiteral("D_JutReklamacio_SP"), {});
            break;
        default:
            break;
    }
}

}  // namespace kelvora::reports::cases
