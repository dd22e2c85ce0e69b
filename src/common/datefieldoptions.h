#pragma once

// How a date field behaves: one date widget, configured per field.

namespace kelvora {

// When an empty date field gets today's date.
enum class DateFill {
    OnFocus,  // when it gets the focus
    OnKey,    // when a key is pressed in it (moving through the window leaves it empty)
    Never,
};

// What the date field does when the focus leaves it.
enum class DateLeave {
    Normalise,  // six or eight digits get their points; a wrong date keeps the focus
    Check,      // a wrong date keeps the focus; the text is left as typed
    Nothing,
};

struct DateFieldOptions {
    DateFill fillToday = DateFill::OnFocus;
    bool deleteClears = false;  // Delete empties the field (else Delete is swallowed, Shift+Delete empties)
    DateLeave onLeave = DateLeave::Normalise;
};

}  // namespace kelvora
