#pragma once

#include "db/connection.h"

#include <QString>
#include <functional>
#include <memory>

namespace kelvora::test {

// Database tests run once per backend: call addBackendRows() in initTestCase_data(). The
// "sqlite" row always runs; the "postgresql" row runs when KELVORA_TEST_PG holds a connection
// text to a server whose user may create databases (under CI it must, or the test fails).
void addBackendRows();
QString currentBackend();

// A fresh database of the current row's backend: an empty embedded file, or a cleared schema in
// this test program's own PostgreSQL database. With `withSchema`, every registered table and the
// starting rows (Schema::createNew). The connection text it was opened with is connectionText().
// On PostgreSQL the program's database is copied once per model and then set back in place to the
// model's state (testdb.cpp): the sessions still on it are ended first, and a test that changed its
// schema leaves the next one a real copy. Without the schema, the empty database is cleared in place
// (its schemas dropped and the public one made again), unless the test left what would outlive that.
// The empty database, the copy of the model and the copy of each prepared state are databases of
// their own, so that tests that take them by turns find each where they left it, set back.
std::unique_ptr<db::Connection> openFresh(bool withSchema = true);
// A fresh database of the current row's backend holding what `prepare` writes into a fresh one with
// the schema: `prepare` runs at the first call for `name` (under the same registrations), and each
// later call is given a copy of what it left, made as openFresh() copies the schema. For a costly
// starting state that several tests share while none sees another's changes. lastConnectionText()
// names the copy, as after openFresh().
std::unique_ptr<db::Connection> openPrepared(const QString& name,
                                             const std::function<void(db::Connection&)>& prepare);

// The connection text of the database that the last openFresh() prepared.
QString lastConnectionText();

// A fresh, empty database of the current row's backend that is not Kelvora's own, as an
// online-sales database of another system: no schema, and on PostgreSQL none of the program's
// SQL functions (cleared in place as an empty openFresh() is). Its connection text is not
// lastConnectionText().
std::unique_ptr<db::Connection> openOutside();

// The connection text of the model under the current registrations that openFresh() copies a
// database with the schema from: made by the first program of the run that needs it, and copied by
// the others. The next openFresh() after it is a real copy, which holds what the caller wrote there.
QString modelConnectionText();

// Drops the models of this run of the tests (named by KELVORA_TEST_RUN): the model databases on the
// server and the model files, which the run's test programs share. Run by the run's setup and
// cleanup (tests/CMakeLists.txt); a program run alone drops its own when it ends.
void dropSharedModels();

// A folder of the test's own, emptied at each call: used as KELVORA_DATA.
QString freshDataFolder();

// How the embedded database would run the statement with the values: the detail of each step of
// its EXPLAIN QUERY PLAN, one a line.
QString embeddedPlan(db::Connection& c, const QString& sql, const QVariantList& values);

}  // namespace kelvora::test
