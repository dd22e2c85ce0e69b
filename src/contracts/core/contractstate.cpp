#include "contracts/core/contractstate.h"

#include "common/rules/session.h"

namespace kelvora::contracts {

int SzerkesztoAllapot::mod() const {
    return munkamenet().BetoltesFolyamatban;
}

void SzerkesztoAllapot::setMod(int mode) {
    munkamenet().BetoltesFolyamatban = mode;
}

void SzerkesztoAllapot::alaphelyzet() {
    const qint32 napok = JutalekmentesNapok;
    *this = SzerkesztoAllapot();
    JutalekmentesNapok = napok;
    setMod(mod::Nyugalom);
}

RacsToltesOr::RacsToltesOr(SzerkesztoAllapot& allapot) : allapot_(allapot) {
    allapot_.setMod(allapot_.mod() - mod::RacsToltes);
}

RacsToltesOr::~RacsToltesOr() {
    allapot_.setMod(allapot_.mod() + mod::RacsToltes);
}

}  // namespace kelvora::contracts
