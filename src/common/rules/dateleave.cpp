#include "common/rules/dateleave.h"

#include "common/rules/dateinput.h"
#include "common/rules/legacy.h"

namespace kelvora {

namespace {

// "yymmdd" or "yyyymmdd" as "yyyy.mm.dd"; the empty text for anything else.
QString compactDateText(const QString& text) {
    if (text.size() != 6 && text.size() != 8) return QString();
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
    const auto d = legacy::parseDate(text, legacy::DateForms::AllowCompact);
    return d ? legacy::dateText(*d) : QString();
}

}  // namespace

bool dateFieldLeave(TextFieldState& field, const DateFieldOptions& options, int editorMode) {
    if (options.onLeave == DateLeave::Nothing || dateFieldPlain(options, editorMode)) return true;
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
        // six or eight digits read as the same date as in every other date field
        if (const QString compact = compactDateText(field.text); !compact.isEmpty()) field.setText(compact);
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
