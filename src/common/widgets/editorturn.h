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
// as stored, however it was shown. She stores what she keeps by her next store (the dialog says
// so). No store function asks anything: it throws, and this turn asks.

#include "common/rules/keptedits.h"

#include <QString>
#include <functional>

class QWidget;

namespace kelvora {

class FieldForm;
class RecordEditor;

struct EditorTurn {
    // The store over the editor's version; throws db::RowChanged when another workstation stored
    // the record since. Every other failure goes on to the caller.
    std::function<void()> store;
    // Reads the record again into the window (its load calls RecordEditor::load); false when
    // nothing was read (the record is gone): nothing of hers is put back.
    std::function<bool()> reload;
    // Runs before her values go back: the window starts its change of the record again.
    std::function<void()> resume = {};
    // Her values of the editor's fields; none: the form's values.
    std::function<EditValues()> values = {};
    // Puts values back into the window, in the order of the editor's keys; none: into the form.
    std::function<void(const EditValues&)> put = {};
};

enum class StoreOutcome {
    Stored,  // the store ran to its end
    Kept,    // refused; read again, with her changes put back (she stores them next)
    Left,    // refused; not read again (No), or read again with nothing of hers to put back
};

StoreOutcome storeKeepingTyping(RecordEditor& editor, FieldForm* form, const EditorTurn& turn,
                                const QString& title, QWidget* parent = nullptr);

// Her values of the editor's fields as the form holds them.
EditValues editorValues(const RecordEditor& editor, const FieldForm& form);

}  // namespace kelvora
