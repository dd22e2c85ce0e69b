#pragma once

// The window's side of an editor's store (common/rules/recordeditor.h), the one place where a
// refused store is asked about:
//
//     storeKeepingTyping(editor_, form_, {
//         .store = [&] { saveThing(conn, editor_.over(entry)); },   // db::RowChanged when refused
//         .reload = [&] { return loadAgain(); },                     // calls editor_.load(...)
//     }, title(), this);
//
// The store runs. When another workstation stored the record since (db::RowChanged), nothing was
// stored: she is asked once whether to read it again (askReloadKeepingEdits); on Yes her values are
// taken, the record is read again, and of the fields the editor stores hers go back over it where
// only she changed them; where both changed a field to different values the choice dialog
// (keptvaluesdialog.h) names each by its caption and she picks; a field she did not change stays
// as stored, however it was shown. What she keeps is then stored at once (the store runs again,
// over the version read again); refused again, the same turn runs once more, and her No leaves her
// in her change with what she kept. No store function asks anything: it throws, and this turn asks.

#include "common/rules/keptedits.h"

#include <QString>
#include <functional>

class QWidget;

namespace kelvora {

class FieldForm;
class RecordEditor;

struct EditorTurn {
    // The store over the editor's version; throws db::RowChanged when another workstation stored
    // the record since. Every other failure goes on to the caller. It runs again after a refusal
    // read again: it takes the record from the window as it stands then (with her values put back).
    std::function<void()> store;
    // Reads the record again into the window (its load calls RecordEditor::load); false when
    // nothing was read (the record is gone): nothing of hers is put back, and the turn tells her that
    // the record is gone unless the reload told her itself why it read nothing (reloadTellsWhy).
    std::function<bool()> reload;
    // Runs before her values go back: the window starts its change of the record again.
    std::function<void()> resume = {};
    // Her values of the editor's fields; none: the form's values.
    std::function<EditValues()> values = {};
    // Puts values back into the window, in the order of the editor's keys; none: into the form.
    std::function<void(const EditValues&)> put = {};
    // The reload tells her itself why it read nothing (a record that can no longer be changed).
    bool reloadTellsWhy = false;
};

enum class StoreOutcome {
    Stored,  // the store ran to its end (at once, or with what she kept after a refusal)
    Left,    // refused; not read again (No: what she typed or kept stays in the window), or read
             // again with nothing of hers to put back (the record shows as stored)
};

StoreOutcome storeKeepingTyping(RecordEditor& editor, FieldForm* form, const EditorTurn& turn,
                                const QString& title, QWidget* parent = nullptr);

// Her values of the editor's fields as the form holds them.
EditValues editorValues(const RecordEditor& editor, const FieldForm& form);

}  // namespace kelvora
