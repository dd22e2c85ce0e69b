/*
 * Keeps the window's editor mode either in the session or in the object itself, and shifts it
 * while a grid fills.
 */
#include "contracts/core/contractstate.h"

#include "common/rules/session.h"

namespace kelvora::contracts {

EditorState EditorState::munkamenetbol() {
    EditorState s;
    s.modHely_ = &munkamenet().BetoltesFolyamatban;
    return s;
}

int EditorState::mod() const {
    return modHely_ ? *modHely_ : sajatMod_;
}

void EditorState::setMod(int mode) {
    (modHely_ ? *modHely_ : sajatMod_) = mode;
}

void EditorState::alaphelyzet() {
    const qint32 napok = JutalekmentesNapok;
    int* const hely = modHely_;
    *this = EditorState();
    JutalekmentesNapok = napok;
    // The assignment above cleared this pointer too; without it setMod would reset the object's
    // own mode and leave the session's unchanged.
    modHely_ = hely;
    setMod(mod::Nyugalom);
}

GridFillGuard::GridFillGuard(EditorState& allapot) : allapot_(allapot) {
    // Mode 1 becomes -99 here and 1 again in the destructor.
    allapot_.setMod(allapot_.mod() - mod::RacsToltes);
}

GridFillGuard::~GridFillGuard() {
    allapot_.setMod(allapot_.mod() + mod::RacsToltes);
}

}  // namespace kelvora::contracts
