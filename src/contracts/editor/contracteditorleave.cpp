// Leaving a contract in work: the values the work started from, the question about edits not
// stored, and the stored contract shown again after a change is left without its save.
#include "common/rules/prompt.h"
#include "contracts/editor/contracteditor.h"
#include "contracts/opening/contractopenwindow.h"

namespace kelvora::contracts {

namespace {

bool azonosUzletkotok(const AgentList& a, const AgentList& b) {
    if (a.sorok.size() != b.sorok.size()) return false;
    for (int i = 0; i < a.sorok.size(); ++i) {
        const AgentRow &x = a.sorok[i], &y = b.sorok[i];
        if (x.nev != y.nev || x.resz != y.resz || x.allapot != y.allapot || x.ukKod != y.ukKod) return false;
    }
    return true;
}

}  // namespace

QString frmSzerzModosito::rogzitetlenKerdes() {
    return QStringLiteral("A szerződésen végzett változtatások nincsenek rögzítve. Kilép rögzítés nélkül?");
}

void frmSzerzModosito::munkaKezdetRogzit() {
    munkaKezdet_ = rekord();
    munkaKezdetUzletkotok_ = uzletkotoLista;
}

bool frmSzerzModosito::vanRogzitetlenValtozas() const {
    // a contract's own entry or change; the fleet lines and invoices have their own cancel
    if (allapot.mod() != mod::Biztositas && allapot.mod() != mod::Hitel) return false;
    return !(rekord() == munkaKezdet_) || !azonosUzletkotok(uzletkotoLista, munkaKezdetUzletkotok_);
}

bool frmSzerzModosito::elhagyhato() {
    return !vanRogzitetlenValtozas() || askYesNo(rogzitetlenKerdes(), caption());
}

void frmSzerzModosito::KilepGomb() {
    if (!elhagyhato()) return;
    const bool valtozas = allapot.mod() > 0 && !allapot.UjSzerzodes;
    const QVariant kulcs = allapot.szerzodesKulcs;
    Kilép_Click();
    // a change left without its save: the window shows the contract it changed as it is stored
    // (the search picker may hold another search since the contract was opened)
    if (valtozas && opener_ && !kulcs.isNull()) opener_->openContract(kulcs);
}

}  // namespace kelvora::contracts
