#include "contracts/core/contractstate.h"

#include "common/rules/session.h"

namespace kelvora::contracts {

int EditorState::mod() const {
    return munkamenet().BetoltesFolyamatban;
}

void EditorState::setMod(int mode) {
    munkamenet().BetoltesFolyamatban = mode;
}

void EditorState::alaphelyzet() {
    const qint32 napok = JutalekmentesNapok;
    *this = EditorState();
    JutalekmentesNapok = napok;
    setMod(mod::Nyugalom);
}

GridFillGuard::GridFillGuard(EditorState& allapot) : allapot_(allapot) {
    allapot_.setMod(allapot_.mod() - mod::RacsToltes);
}

GridFillGuard::~GridFillGuard() {
    allapot_.setMod(allapot_.mod() + mod::RacsToltes);
}

}  // namespace kelvora::contracts
