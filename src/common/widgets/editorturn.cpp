#include "common/widgets/editorturn.h"

#include "common/rules/changedrecord.h"
#include "common/rules/recordeditor.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/keptvaluesdialog.h"

namespace kelvora {

EditValues editorValues(const RecordEditor& editor, const FieldForm& form) {
    EditValues v;
    for (const QString& k : editor.keys()) v.insert(k, form.value(k));
    return v;
}

namespace {

// The rows of the choice: each field by its caption, both values as the window shows them.
QVector<KeptValueRow> keptChoiceRows(const RecordEditor& editor, const FieldForm* form,
                                     const KeptEdits& edits) {
    QVector<KeptValueRow> rows;
    for (const EditClash& c : edits.clashes) {
        const FieldSpec* f = findField(editor.table(), c.key);
        const QString name = f ? fieldName(*f) : c.key;
        if (form)
            rows.append({name, form->valueText(c.key, c.mine), form->valueText(c.key, c.stored)});
        else
            rows.append({name, c.mine.toString(), c.stored.toString()});
    }
    return rows;
}

}  // namespace

StoreOutcome storeKeepingTyping(RecordEditor& editor, FieldForm* form, const EditorTurn& turn,
                                const QString& title, QWidget* parent) {
    const auto values = [&] {
        return turn.values ? turn.values() : form ? editorValues(editor, *form) : EditValues();
    };
    // each refusal asked again, until a store goes through, she says No or nothing of hers is left
    for (;;) {
        QString record;
        try {
            turn.store();
            return StoreOutcome::Stored;
        } catch (const db::RowChanged& refusal) {
            if (!askReloadKeepingEdits(refusal, prompter(), title)) return StoreOutcome::Left;
            record = refusal.record();
        }
        // her values and the base of her typing as they stand now: the reload loads the editor anew
        const EditValues mine = values(), base = editor.typedBase();
        if (!turn.reload) return StoreOutcome::Left;
        if (!turn.reload()) {
            if (!turn.reloadTellsWhy) showMessage(recordGoneText(record), title, Icon::Warning);
            return StoreOutcome::Left;
        }
        const KeptEdits edits = editor.keep(base, mine, values());
        if (edits.isEmpty()) return StoreOutcome::Left;
        if (turn.resume) turn.resume();
        const EditValues kept =
            valuesToKeep(edits, chooseKeptValues(keptChoiceRows(editor, form, edits), title, parent));
        if (turn.put)
            turn.put(kept);
        else if (form)
            putTypedEdits(*form, editor.keys(), kept);
    }
}

}  // namespace kelvora
