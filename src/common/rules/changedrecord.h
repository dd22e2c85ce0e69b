#pragma once

#include "common/rules/prompt.h"
#include "db/rowversion.h"

#include <QString>
#include <functional>

namespace kelvora {

// The window's side of a store refused because another workstation changed the record since the
// window read it (db::RowChanged, db/rowversion.h): the user is told so, naming the record, and
// asked whether to read it again. Gives true for Yes.
bool askReloadChangedRecord(const db::RowChanged& refusal, const QString& title = programTitle());
bool askReloadChangedRecord(const db::RowChanged& refusal, Prompter& asker, const QString& title);

// The same for an editor that keeps what was typed when it reads the record again
// (common/rules/keptedits.h): the question says so.
QString reloadKeepingEditsQuestion(const QString& record);
bool askReloadKeepingEdits(const db::RowChanged& refusal, Prompter& asker, const QString& title);
// What she is told when the record she was refused over is read again and is gone: what she typed
// cannot be stored.
QString recordGoneText(const QString& record);

// Runs a window's store. When another workstation changed the record meanwhile, nothing was
// stored: the user is asked as above and Yes runs `reload` (the window reads the record again, its
// own unsaved values are dropped). Gives whether the store ran to its end; every other failure
// goes on to the caller's guard.
bool storeOrOfferReload(const std::function<void()>& store, const std::function<void()>& reload,
                        const QString& title = programTitle());

}  // namespace kelvora
