/*
 * Turns registered rights codes into catalogue entries and finds where each entry hangs in the
 * rights tree, from its type, the shape of its code and its HELY. treeParents asks parentByCode
 * for the parent's code and knows only the entries it has already passed, so its input must list
 * parents first. The control entries and the codes granted along with the window are fixed lists.
 */
#include "admin/rightscatalogue.h"

#include <QHash>

namespace kelvora::admin {

namespace {
constexpr int kShortCodeLength = 5;

QString shapeType(const QString& code) {
    if (code.size() <= kShortCodeLength) return QStringLiteral("M");
    return code.endsWith(QLatin1String("0000")) ? QStringLiteral("R") : QStringLiteral("T");
}
}  // namespace

QList<CatalogueEntry> catalogueFromRegistered(const QList<JogBejegyzes>& registered) {
    QList<CatalogueEntry> out;
    QHash<QString, qsizetype> at;
    for (const JogBejegyzes& r : registered) {
        const QString code = r.kod.trimmed();
        if (code.isEmpty()) continue;
        const QString tipus = r.tipus.trimmed().isEmpty() ? shapeType(code) : r.tipus.trimmed().toUpper();
        const CatalogueEntry e{code, tipus, r.hely.trimmed(),
                               r.felirat.trimmed().isEmpty() ? code : r.felirat};
        // A repeated code keeps the place of its first registration; a labelled one that replaces
        // a bare one brings its own type and HELY along.
        const auto it = at.constFind(code);
        if (it == at.constEnd()) {
            at.insert(code, out.size());
            out << e;
        } else if (out[*it].nyelv1 == code && !r.felirat.trimmed().isEmpty()) {
            out[*it] = e;  // a bare registration first, its label later
        }
    }
    return out;
}

// "410101" gives "410100", "410100" gives "410000", and "410000" gives nothing. Whether such an
// entry exists is for the caller to check.
QString parentByCode(const QString& code) {
    if (code.size() <= kShortCodeLength) return {};
    if (!code.endsWith(QLatin1String("00"))) return code.left(4) + QStringLiteral("00");
    if (code.mid(2, 2) != QLatin1String("00") && !code.endsWith(QLatin1String("0000")))
        return code.left(2) + QStringLiteral("0000");
    return {};
}

QVector<int> treeParents(const QList<CatalogueEntry>& entries) {
    QVector<int> parents;
    parents.reserve(entries.size());
    QHash<QString, int> placed;
    for (int i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries.at(i);
        // A repeat still gets a value, so the result stays index for index with the entries.
        if (placed.contains(e.azon)) {
            parents << kLeftOut;
            continue;
        }
        // Just one step up is tried by code: "410101" looks for "410100", not for "410000", and if
        // that is missing its HELY "55" decides. A parent that comes later in the list is not
        // found, and the entry lands at the top.
        int parent = -1;
        if (e.tipus != QLatin1String("A")) {
            const QString byCode = parentByCode(e.azon);
            if (!byCode.isEmpty() && placed.contains(byCode))
                parent = placed.value(byCode);
            else if (!e.hely.isEmpty() && placed.contains(e.hely))
                parent = placed.value(e.hely);
        }
        parents << parent;
        placed.insert(e.azon, i);
    }
    return parents;
}

int treePicture(const QString& tipus, bool ticked) {
    int pair = 2;  // "M"
    if (tipus == QLatin1String("A"))
        pair = 1;
    else if (tipus == QLatin1String("T"))
        pair = 3;
    else if (tipus == QLatin1String("R"))
        pair = 4;
    // "M" is pair 2, so 3 when ticked and 4 when not; "R" is pair 4, so 7 and 8.
    return ticked ? 2 * pair - 1 : 2 * pair;
}

int newGroupNumber(const QVariant& lowestLevel) {
    bool ok = false;
    // A null leaves ok false and so ends at -1, as an unreadable value does. A lowest of -3 gives
    // -4, and 0 gives -1.
    const int lowest = lowestLevel.isNull() ? 0 : lowestLevel.toInt(&ok);
    if (!ok || lowest > 0) return -1;
    return lowest - 1;
}

QList<JogBejegyzes> controlCatalogueEntries() {
    // The type stays empty, so catalogueFromRegistered derives it from the code: "220001" becomes
    // "T".
    const auto e = [](const char* code, const char* label, const char* hely) {
        return JogBejegyzes{QString::fromUtf8(code), QString::fromUtf8(label), QString::fromUtf8(hely), {}};
    };
    return {
        e("220001", "Üzletkötő: Új", "22"),
        e("220002", "Rögzítés (jutalékok rögzítése, csoportok beállítása)", "23"),
        e("220003", "Üzletkötő: Módosít", "22"),
        e("280001", "Számlázás: Új számla", "59"),
        e("280002", "Számlázás: Jóváírás", "59"),
        e("280003", "Számlázás: Másolat", "59"),
        e(kNewGroupCode, "Jog: Új csoport", kRightsWindowCode),
        e(kNewSubgroupCode, "Jog: Új alcsoport", kRightsWindowCode),
        e(kChangeGroupCode, "Jog: Csoport módosítása", kRightsWindowCode),
        e(kDeleteGroupCode, "Jog: Csoport törlése", kRightsWindowCode),
        e(kNewPasswordCode, "Jog: Új jelszó", kRightsWindowCode),
        e(kNewUserCode, "Jog: Új felhasználó", kRightsWindowCode),
        e(kChangeUserCode, "Jog: Felhasználó módosítása", kRightsWindowCode),
        e("640001", "Állomány beolvasás", "64"),
    };
}

QStringList codesGrantedWithRightsWindow() {
    return {QString::fromLatin1(kNewUserCode), QString::fromLatin1(kChangeGroupCode)};
}

}  // namespace kelvora::admin
