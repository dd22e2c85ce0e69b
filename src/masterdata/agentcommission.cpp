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
    // common part
    p.felirat.insert(QStringLiteral("Label9"), QStringLiteral("Casco:"));
    p.felirat.insert(QStringLiteral("Label10"), QStringLiteral("Kötelező:"));
    all({"Label8",          "ÁltJut",  "Label9",     "Label10",     "CascoJut",       "KgfbJut", "Label11",
         "Label12",         "Label13", "Label14",    "ÚjJut",       "ÚjCasco",        "ÚjKgfb",  "Visszairas",
         "chkBiztJutKulcs", "Label29", "txtFentJut", "chkDarabJut", "chkEletCsoport", "Label22", "Label33"},
        false);
    const Csoport cs = csoport(rendszer);
    auto ketSor = [&](const QString& sor1, const QString& sor2, const QString& oszlop1,
                      const QString& oszlop2) {
        all({"Label9", "Label10", "CascoJut", "KgfbJut", "Label13", "Label14", "ÚjCasco", "ÚjKgfb"}, true);
        if (!sor1.isEmpty()) p.felirat.insert(QStringLiteral("Label9"), sor1);
        if (!sor2.isEmpty()) p.felirat.insert(QStringLiteral("Label10"), sor2);
        p.felirat.insert(QStringLiteral("Label13"), oszlop1);
        p.felirat.insert(QStringLiteral("Label14"), oszlop2);
    };
    switch (cs) {
        case Csoport::Altalanos:
        case Csoport::BiztositonkentI:
            all({"Label8", "ÁltJut"}, true);
            all({"Label29", "txtFentJut"}, fentJut);
            if (cs == Csoport::BiztositonkentI) all({"chkBiztJutKulcs"}, true);
            all({"chkEletCsoport", "Label22"}, brisel && rendszer == 0);
            break;
        case Csoport::EletKulon:
            ketSor(QStringLiteral("Élet"), QStringLiteral("Nem élet"), QStringLiteral("Régi"),
                   QStringLiteral("Új"));
            all({"Label11", "ÚjJut"}, true);
            break;
        case Csoport::Klasszikus2:
            ketSor(QStringLiteral("Kötési"), QStringLiteral("Fenntartási"), QStringLiteral("Régi"),
                   QStringLiteral("Új"));
            all({"Label11", "ÚjJut"}, true);
            break;
        case Csoport::Alkusz:
            ketSor({}, {}, QStringLiteral("Kötési"), QStringLiteral("Fenntartási"));
            break;
        case Csoport::Marka:
            ketSor({}, {}, QStringLiteral("Régi"), QStringLiteral("Új"));
            all({"Label11", "Label12", "ÚjJut", "Visszairas"}, true);
            break;
        case Csoport::Nincs:
            break;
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
