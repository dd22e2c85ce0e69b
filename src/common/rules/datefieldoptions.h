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
    // The leave check of DatumEllenoriz: a wrong date shows its message and keeps the focus, a good
    // one is written back in the short date form.
    Rewrite,
    NormaliseRewrite,  // Normalise, then Rewrite when the date passed
};

struct DateFieldOptions {
    DateFill fillToday = DateFill::OnFocus;
    bool deleteClears = false;  // Delete empties the field (else Delete is swallowed, Shift+Delete empties)
    DateLeave onLeave = DateLeave::Normalise;
    // The typing aid (overtyping the digits, the points put in); off: the field takes keys as a
    // line edit does, and only its leaving is checked.
    bool typingAid = true;
    // While this returns true for the window's editor mode (BetoltesFolyamatban, as the window
    // hands it) the field is a plain line edit (no today, no keys, no leave check): a window whose
    // field holds another kind of text in one of its modes. nullptr: never.
    bool (*plainWhile)(int editorMode) = nullptr;
    // A date picker instead (QDateEdit with its calendar, "yyyy.mm.dd."): always a date, chosen on
    // its calendar or typed digit by digit; the options above do not apply to it.
    bool picker = false;
};

}  // namespace kelvora
