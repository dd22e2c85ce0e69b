#pragma once

// The embedded database's locks, kept by the program whatever else in the process opens its files.
//
// The library locks the database file and its shared-memory file with the system's record locks.
// Those belong to the process, and the system drops every one the process holds on a file as soon
// as the process closes ANY descriptor of it: a file dialog that looks into the data folder, a type
// sniffed from the file's first bytes, a copy of the file, a list of the folder's files would each
// silently release the program's locks. The next program that opens the database (the sqlite3
// tool, the setup program, another workstation) then takes itself for the only one, copies the log
// into the file and deletes it on its way out, and what the program writes afterwards goes into a
// deleted log that no other process ever reads (and is lost at a crash).
//
// So the library's lock calls are taken over: each lock, test or release of a record lock is made
// as a lock of an open file description (Linux), on one descriptor per file that is the program's
// own and that nothing else in the process knows of, which only the library's last close of that
// file closes. Other processes see these locks exactly as the library's own (they conflict with
// the record locks of the sqlite3 tool and of other workstations both ways); inside the process
// all connections keep sharing one set of locks per file, as the library's bookkeeping expects (it
// may release through one connection's descriptor what it took through another's). Every other
// call of the library passes through unchanged; where the system has no such locks, the library's
// own ones stay in use.

namespace kelvora::db {

// Takes over the embedded library's lock calls, once; called before the library opens its first
// file. Whether they were taken over (false on a system without locks of open file descriptions,
// or when the library does not let its calls be changed; a kernel that refuses such a lock leaves
// that call to the library's own kind).
bool keepEmbeddedLocks();

}  // namespace kelvora::db
