#pragma once

#include <functional>

namespace kelvora {

// The two update windows as the schema gate shows them (tests put recorders in their place;
// schemagatewindows.h makes the windows themselves).
struct SemaKapuAblakok {
    // Shows the script update window modally; false when that update has ended the program.
    std::function<bool()> szkriptFrissites;
    // Shows the row-based update window modally.
    std::function<void()> sorFrissites;
};

// The schema version gate of the login, on the main connection: compares alap.DBVER with the last
// script version and alap.dbver2 with the update level, offers the updates that are due, and
// refuses a database that belongs to a newer program. Gives true when the login goes on; false
// when the program must end, which endProgram() has then been asked to do (after the refusal or
// another message of the gate, or by a failed script update).
bool SemaVerzioKapu();
bool SemaVerzioKapu(const SemaKapuAblakok& ablakok);
// Whether the user answered No to "Lehet az adatbázist módosítani?" at the last gate: the login
// then leaves the database's schema as it is.
bool SemaModositasElutasitva();

}  // namespace kelvora
