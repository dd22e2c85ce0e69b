#include "common/rules/dateleave.h"

#include "common/rules/dateinput.h"

namespace kelvora {

bool dateFieldLeave(TextFieldState& field, const DateFieldOptions& options) {
    if (options.onLeave == DateLeave::Nothing || dateFieldPlain(options)) return true;
    if (options.onLeave != DateLeave::Rewrite) {
        TextFieldState state = field;
        bool cancel = false;
        DatumMezoErvenyesit(state, cancel);
        state.focusRequested = false;
        // a check only: a good date stays as it was typed
        if (cancel || options.onLeave != DateLeave::Check) field = state;
        if (cancel) return false;
    }
    if (options.onLeave == DateLeave::Rewrite || options.onLeave == DateLeave::NormaliseRewrite) {
        const QString checked = DatumEllenorizSzoveg(DatumEllenoriz(field.text));
        if (checked == QLatin1String("0")) {
            field.caret = 0;
            field.selectionLength = int(field.text.size());
            return false;
        }
        if (checked != field.text) field.setText(checked);
    }
    return true;
}

}  // namespace kelvora
