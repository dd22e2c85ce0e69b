#include "masterdata/agentcommission.h"

namespace kelvora::masterdata {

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
enum class Csoport { Altalanos, EletKulon, Klasszikus2, Alkusz, Marka, BiztositonkentI, Nincs };

Csoport csoport(int r) {
    switch (r) {
        case 0:
        case 6:
        case 7:
        case 8:
        case 10:
            return Csoport::Altalanos;
        case 1:
            return Csoport::EletKulon;
        case 2:
            return Csoport::Klasszikus2;
        case 3:
            return Csoport::Alkusz;
        case 4:
            return Csoport::Marka;
        case 9:
            return Csoport::BiztositonkentI;
        default:
            return Csoport::Nincs;
    }
}
}  // namespace

JutPanel jutRendszerPanel(int rendszer, bool fentJut, bool brisel) {
    JutPanel p;
    auto all = [&p](std::initializer_list<const char*> nevek, bool v) {
        for (const char* n : nevek) p.lathato.insert(QString::fromUtf8(n), v);
    };
    // common part: the row captions come back, the maintenance share and the explanation go
    p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Casco:"));
    p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Kötelező:"));
    all({"Label29", "txtFentJut", "Label33"}, false);

    const Csoport cs = csoport(rendszer);
    if (cs == Csoport::Nincs) return p;  // no system part: every rate control keeps its state

    // the rate rows (two rows of old and new, or of acquisition and maintenance) against the
    // general share
    const bool sorok = cs != Csoport::Altalanos && cs != Csoport::BiztositonkentI;
    all({"Label9", "Label10", "CascoJut", "KgfbJut", "Label13", "Label14", "ÚjCasco", "ÚjKgfb"}, sorok);
    all({"Label8", "ÁltJut"}, !sorok);
    const bool datum = cs == Csoport::EletKulon || cs == Csoport::Klasszikus2 || cs == Csoport::Marka;
    all({"Label11", "ÚjJut"}, datum);
    all({"Label12", "Visszairas"}, cs == Csoport::Marka);
    all({"chkEletCsoport", "Label22"}, cs == Csoport::Altalanos && brisel && rendszer == 0);
    // the per-insurer box: shown for system 9, hidden by the others but the dealer system
    if (cs != Csoport::Marka) all({"chkBiztJutKulcs"}, cs == Csoport::BiztositonkentI);
    // the piece commission box: hidden by the systems of the general share, kept by the others
    if (!sorok) all({"chkDarabJut"}, false);
    if (!sorok) all({"Label29", "txtFentJut"}, fentJut);

    switch (cs) {
        case Csoport::EletKulon:
            p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Élet"));
            p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Nem élet"));
            break;
        case Csoport::Klasszikus2:
            p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Kötési"));
            p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Fenntartási"));
            break;
        default:
            break;
    }
    if (sorok) {
        const bool alkusz = cs == Csoport::Alkusz;
        p.felirat.insert(QStringLiteral("Label13"),
                         alkusz ? QStringLiteral("Kötési") : QStringLiteral("Régi"));
        p.felirat.insert(QStringLiteral("Label14"),
                         alkusz ? QStringLiteral("Fenntartási") : QStringLiteral("Új"));
    }
    return p;
}

const QList<int>& jutErtekCimkek() {
    static const QList<int> c{16, 17, 18, 19, 20, 22, 23};
    return c;
}

QList<int> jutRendszerErtekCimkek(int rendszer, bool fentJut) {
    switch (csoport(rendszer)) {
        case Csoport::EletKulon:
        case Csoport::Klasszikus2:
        case Csoport::Marka:
            return {18, 22, 16, 19, 23};
        case Csoport::Alkusz:
            return {18, 22, 17, 16, 19, 23};
        case Csoport::Altalanos:
        case Csoport::BiztositonkentI:
            return fentJut ? QList<int>{17, 20} : QList<int>{17};
        case Csoport::Nincs:
            break;
    }
    return {};
}

}  // namespace kelvora::masterdata
