/*
 * Holds the rules of the agents' commission systems as plain functions of the system number,
 * without touching a widget or the database. The system is first reduced to a layout group, and
 * both the panel layout and the list of value labels are chosen from that group, so the editing
 * and viewing sides share one classification. Results name controls by text or label number, and
 * the caller applies them.
 */
#include "masterdata/agentcommission.h"

namespace kelvora::masterdata {

// The position in the list is the system number, so the order must stay and the length must equal
// kJutRendszerekSzama, up to which the editor reads it.
const QStringList& jutRendszerFeliratok() {
    static const QStringList f{QStringLiteral("&Klasszikus"),
                               QStringLiteral("Klsszikus (élet külön)"),
                               QStringLiteral("Klasszikus&2"),
                               QStringLiteral("Alkuszcég"),
                               QStringLiteral("&Márkakereskedői"),
                               QStringLiteral("&Jutalékmentes"),
                               QStringLiteral("&Módozatonkénti 1"),
                               QStringLiteral("Mó&dozatonkénti 2"),
                               QStringLiteral("&Szerződésnél van megadva"),
                               QStringLiteral("Módozatonkénti 3"),
                               QStringLiteral("Lumbrex")};
    return f;
}

// Systems 6 and 7 mirror each other: 6 takes the rate of the product first and falls back to the
// agent's, 7 the other way round. In 8 only the contract's rate counts and the agent's is just
// offered as a start value.
QString jutRendszerMagyarazat(int rendszer) {
    switch (rendszer) {
        case 6:
            return QStringLiteral(
                "Ennél a jutalékrendszernél elsősorban a módozatnál berögzített %-kal számol. Ha az nincs "
                "megadva, akkor az itt megadott %-ot használja.");
        case 7:
            return QStringLiteral(
                "Ennél a jutalékrendszernél elsősorban az itt berögzített %-kal számol. Ha itt nincs "
                "megadva, "
                "akkor a módozatnál megadott %-ot használja.");
        case 8:
            return QStringLiteral(
                "Ennél a jutalékrendszernél csak a szerződésnél beírt %-ot kapja az üzletkötő. Alapban "
                "felajánlja a program az itt beállított értéket.");
        default:
            return {};
    }
}

namespace {
// The systems grouped by the controls they need, not by how they calculate: two systems of one
// group can still differ in their explanation.
enum class JutalekCsoport { Altalanos, EletKulon, Klasszikus2, Alkusz, Marka, BiztositonkentI, Nincs };

// System 5 has no case of its own and falls to Nincs together with numbers outside 0 to 10.
JutalekCsoport csoport(int r) {
    switch (r) {
        case 0:
        case 6:
        case 7:
        case 8:
        case 10:
            return JutalekCsoport::Altalanos;
        case 1:
            return JutalekCsoport::EletKulon;
        case 2:
            return JutalekCsoport::Klasszikus2;
        case 3:
            return JutalekCsoport::Alkusz;
        case 4:
            return JutalekCsoport::Marka;
        case 9:
            return JutalekCsoport::BiztositonkentI;
        default:
            return JutalekCsoport::Nincs;
    }
}
}  // namespace

// Works by overwriting: a later insert of the same name replaces the earlier one, so the common
// defaults must come first and the choices of the system after them. A name that is never inserted
// means that the control is left alone, which is not the same as false.
JutPanel jutRendszerPanel(int rendszer, bool fentJut, bool brisel) {
    JutPanel p;
    // The names are the object names of the editor's controls, some with accented letters, hence
    // UTF-8.
    auto all = [&p](std::initializer_list<const char*> nevek, bool v) {
        for (const char* n : nevek) p.lathato.insert(QString::fromUtf8(n), v);
    };
    // common part: the row captions come back, the maintenance share and the explanation go
    p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Casco:"));
    p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Kötelező:"));
    // Label33 is not turned on again below, while the maintenance share may be.
    all({"Label29", "txtFentJut", "Label33"}, false);

    const JutalekCsoport cs = csoport(rendszer);
    if (cs == JutalekCsoport::Nincs) return p;  // no system part: every rate control keeps its state

    // the rate rows (two rows of old and new, or of acquisition and maintenance) against the
    // general share
    const bool sorok = cs != JutalekCsoport::Altalanos && cs != JutalekCsoport::BiztositonkentI;
    // The two lines are opposites: system 2 shows the rate rows and hides the general share,
    // system 0 does the reverse.
    all({"Label9", "Label10", "CascoJut", "KgfbJut", "Label13", "Label14", "ÚjCasco", "ÚjKgfb"}, sorok);
    all({"Label8", "ÁltJut"}, !sorok);
    // Only groups with an old and a new rate need the date from which the new one counts; the two
    // columns of Alkusz mean something else.
    const bool datum =
        cs == JutalekCsoport::EletKulon || cs == JutalekCsoport::Klasszikus2 || cs == JutalekCsoport::Marka;
    all({"Label11", "ÚjJut"}, datum);
    all({"Label12", "Visszairas"}, cs == JutalekCsoport::Marka);
    // Written for every group that gets this far, so leaving system 0 also hides the box again.
    all({"chkEletCsoport", "Label22"}, cs == JutalekCsoport::Altalanos && brisel && rendszer == 0);
    // the per-insurer box: shown for system 9, hidden by the others but the dealer system
    if (cs != JutalekCsoport::Marka) all({"chkBiztJutKulcs"}, cs == JutalekCsoport::BiztositonkentI);
    // the piece commission box: hidden by the systems of the general share, kept by the others
    if (!sorok) all({"chkDarabJut"}, false);
    // Replaces the false set at the top; the systems with rate rows keep it hidden whatever
    // fentJut says.
    if (!sorok) all({"Label29", "txtFentJut"}, fentJut);

    switch (cs) {
        case JutalekCsoport::EletKulon:
            p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Élet"));
            p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Nem élet"));
            break;
        case JutalekCsoport::Klasszikus2:
            p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Kötési"));
            p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Fenntartási"));
            break;
        default:
            break;
    }
    // Alkusz has acquisition and maintenance as its columns and keeps Casco and Kötelező as rows;
    // Klasszikus2 has them as its rows, with old and new as columns.
    if (sorok) {
        const bool alkusz = cs == JutalekCsoport::Alkusz;
        p.felirat.insert(QStringLiteral("Label13"),
                         alkusz ? QStringLiteral("Kötési") : QStringLiteral("Régi"));
        p.felirat.insert(QStringLiteral("Label14"),
                         alkusz ? QStringLiteral("Fenntartási") : QStringLiteral("Új"));
    }
    return p;
}

// Covers each number that jutRendszerErtekCimkek can return; a number added there belongs here
// too.
const QList<int>& jutErtekCimkek() {
    static const QList<int> c{16, 17, 18, 19, 20, 22, 23};
    return c;
}

// The numbers are those the editor gives the value labels beside its rate fields, such as 18 for
// CascoJut and 17 for ÁltJut. The order within a list carries no meaning for the system.
QList<int> jutRendszerErtekCimkek(int rendszer, bool fentJut) {
    switch (csoport(rendszer)) {
        case JutalekCsoport::EletKulon:
        case JutalekCsoport::Klasszikus2:
        case JutalekCsoport::Marka:
            return {18, 22, 16, 19, 23};
        case JutalekCsoport::Alkusz:
            return {18, 22, 17, 16, 19, 23};
        case JutalekCsoport::Altalanos:
        case JutalekCsoport::BiztositonkentI:
            // Label 20 belongs to txtFentJut and follows the same setting as that field in
            // jutRendszerPanel.
            return fentJut ? QList<int>{17, 20} : QList<int>{17};
        case JutalekCsoport::Nincs:
            break;
    }
    return {};
}

}  // namespace kelvora::masterdata
