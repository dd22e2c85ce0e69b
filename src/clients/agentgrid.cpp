/*
 * Holds a client's agents and their commission shares in memory and keeps the running total in
 * step with them. The add, change and remove operations find the row through keres, check the new
 * total against 100 and only then touch the row and OsszSzazalek together. Shares are kept as
 * text, so a row's old share is read again with szam whenever it has to leave the total.
 */
#include "clients/agentgrid.h"

#include "common/rules/legacy.h"
#include "common/rules/prompt.h"

namespace kelvora::clients {

namespace {
const QString kTulNagyHozzaadas = QStringLiteral("A jutalék %-ok összesenje nem lehet 100-nál nagyobb!");
const QString kTulNagyModositas = QStringLiteral("A jutalék %-ok összesenje nem lehet nagyobb mint 100!");

// A text on which legacy::val raises a RuntimeError counts as 0 instead of stopping the operation.
double szam(const QString& szoveg) {
    try {
        return legacy::val(szoveg);
    } catch (const legacy::RuntimeError&) {
        return 0;
    }
}
}  // namespace

QStringList UzletkotoRacs::fejlecek() {
    return {QStringLiteral("Üzletkötő neve"), QStringLiteral("Jutalék mértéke %"),
            QStringLiteral("Állapot"),        QStringLiteral("Ügyfél azonosító"),
            QStringLiteral("Sorszám"),        QStringLiteral("Üzletkötőkód")};
}

QVector<int> UzletkotoRacs::szelessegekTwips() {
    return {2500, 1600, 1500, 1500, 1000, 0};
}

void UzletkotoRacs::betoltott(const QString& nev, const QString& kod, double resz) {
    UzletkotoSor s;
    s.nev = nev;
    // Up to 15 significant digits without padding zeros: 12.5 becomes "12.5", not "12.500000".
    s.resz = QString::number(resz, 'g', 15);
    s.allapot = kElo;
    s.kod = kod;
    sorok_.append(s);
    OsszSzazalek += resz;
}

int UzletkotoRacs::keres(const QString& nev, const QString& kod) const {
    const QString k = kod.trimmed();
    const QString n = nev.trimmed();
    for (int i = 0; i < sorok_.size(); ++i) {
        // With a code given the name is not consulted, even when no row has that code. Removed
        // rows are found too, so hozzaad refuses such an agent and modosit can restore it.
        if (!k.isEmpty()) {
            if (sorok_[i].kod.trimmed() == k) return i;
        } else if (!n.isEmpty() && sorok_[i].nev.trimmed() == n) {
            return i;
        }
    }
    return -1;
}

QString UzletkotoRacs::elsoUzletkotoKod() const {
    for (const UzletkotoSor& s : sorok_)
        if (s.allapot != kTorolt) return s.kod;
    return {};
}

void UzletkotoRacs::hozzaad(const QString& nev, const QString& kod, const QString& reszSzoveg) {
    // A row without an agent code could never be stored, nor a second row for the same agent.
    if (kod.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Először ki kell választani az üzletkötőt!"));
        return;
    }
    if (keres(nev, kod) >= 0) {
        showMessage(QStringLiteral("Ez az üzletkötő már szerepel a listában!"));
        return;
    }
    const double s = szam(reszSzoveg);
    // Exactly 100 is allowed: 80 + 20 passes, 80 + 21 is refused.
    if (OsszSzazalek + s > 100) {
        showMessage(kTulNagyHozzaadas);
        return;
    }
    UzletkotoSor sor;
    sor.nev = nev;
    sor.resz = reszSzoveg;
    sor.allapot = kUj;
    sor.kod = kod;
    sorok_.append(sor);
    OsszSzazalek += s;
}

void UzletkotoRacs::modosit(const QString& nev, const QString& kod, const QString& reszSzoveg) {
    const int r = keres(nev, kod);
    if (r < 0) return;
    UzletkotoSor& sor = sorok_[r];
    const double s = szam(reszSzoveg);
    if (sor.allapot == kTorolt) {
        if (!askYesNo(QStringLiteral("Visszaállítja élőre ezt a tételt?"), programTitle(), Icon::None))
            return;
        if (OsszSzazalek + s > 100) {
            showMessage(kTulNagyModositas);
            return;
        }
        // The removed row's share left the total in torol, so the new one is added whole.
        OsszSzazalek += s;
        sor.allapot = kModositva;
    } else {
        const double p = szam(sor.resz);
        // The old share is taken out first: with a total of 90, changing 30 to 40 gives 90 - 30 +
        // 40 = 100 and passes.
        if (OsszSzazalek - p + s > 100) {
            showMessage(kTulNagyModositas);
            return;
        }
        OsszSzazalek = OsszSzazalek - p + s;
        // A row in state kUj keeps it, because torol tells by it which rows can simply be dropped.
        if (sor.allapot == kElo) sor.allapot = kModositva;
    }
    sor.nev = nev;
    sor.resz = reszSzoveg;
    if (!kod.trimmed().isEmpty()) sor.kod = kod;
}

void UzletkotoRacs::torol(const QString& nev, const QString& kod) {
    const int r = keres(nev, kod);
    if (r < 0 || sorok_[r].allapot == kTorolt) return;
    // Must come before the row is removed, since its share text is needed here.
    OsszSzazalek -= szam(sorok_[r].resz);
    if (sorok_[r].allapot == kUj)
        sorok_.removeAt(r);
    else
        sorok_[r].allapot = kTorolt;
}

}  // namespace kelvora::clients
