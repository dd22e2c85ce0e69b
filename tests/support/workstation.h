#pragma once

// Two workstations in one test program: each holds a session of its own (its own connection to the
// shared database, its own editor modes and hand-over slots), made the program's session while
// the test drives that workstation's windows. A window reads the session at every step, so two
// windows of one kind opened on two workstations act as two clerks' windows would.

#include "common/rules/session.h"
#include "db/connection.h"

#include <QString>
#include <memory>
#include <utility>

namespace kelvora::test {

class Workstation {
  public:
    // A workstation logged in as the current session's user, on a connection of its own to the
    // current session's database.
    Workstation() {
        const Munkamenet& m = munkamenet();
        own_.FoKapcsolat = std::make_unique<db::Connection>();
        own_.FoKapcsolat->open(m.FoKapcsolat->connectionText());
        own_.KapcsolatiSzoveg = m.KapcsolatiSzoveg;
        own_.FelhasznaloRekord = m.FelhasznaloRekord;
        own_.FelhasznaloKod = m.FelhasznaloKod;
        own_.FelhasznaloNev = m.FelhasznaloNev;
        own_.JogSzint = m.JogSzint;
        own_.JogLista = m.JogLista;
        own_.CegKulcs = m.CegKulcs;
        own_.SetErtek12 = m.SetErtek12;
        own_.SetErtek16 = m.SetErtek16;
        own_.SetErtek22 = m.SetErtek22;
        own_.SetErtek25 = m.SetErtek25;
        own_.SetErtek26 = m.SetErtek26;
        own_.SetErtek28 = m.SetErtek28;
        own_.SetErtek31 = m.SetErtek31;
        own_.SetErtek32 = m.SetErtek32;
        own_.Beallitas1 = m.Beallitas1;
        own_.Beallitas2 = m.Beallitas2;
        own_.Beallitas3 = m.Beallitas3;
        own_.Beallitas4 = m.Beallitas4;
        own_.FoAblakPeldany = m.FoAblakPeldany;
    }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    db::Connection& connection() { return active_ ? *munkamenet().FoKapcsolat : *own_.FoKapcsolat; }

    // Runs `steps` with this workstation's session as the program's (not nested).
    template <class Steps>
    void at(Steps&& steps) {
        const Turn turn(*this);
        std::forward<Steps>(steps)();
    }

  private:
    struct Turn {
        explicit Turn(Workstation& w) : w(w) {
            std::swap(munkamenet(), w.own_);
            w.active_ = true;
        }
        ~Turn() {
            std::swap(munkamenet(), w.own_);
            w.active_ = false;
        }
        Workstation& w;
    };
    Munkamenet own_;
    bool active_ = false;
};

}  // namespace kelvora::test
