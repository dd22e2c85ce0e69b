#pragma once

// Room for what a window's controls show, whatever the font: a caption keeps the accents of its
// capitals ("Ü", "Ő") inside its height, and a text field is never narrower than three digits or
// the value it holds.

class QComboBox;
class QLineEdit;
class QString;
class QWidget;

namespace kelvora {

// Applies both rules to the window's labels and line edits (a line edit keeps growing with the
// values it is given, and is never narrower than its sample; what is typed into it scrolls in it
// and widens nothing). Its drop-downs keep their width: the
// text of a drop-down scrolls in it rather than widening it, a multi-column drop-down without a
// width of its own has room for a long name, and a list drop-down keeps the width it opened with
// (keepOpeningWidth).
void giveTextsTheirRoom(QWidget* window);

// From its first showing the drop-down keeps room for the entries it showed then, whatever entries
// come or are chosen later; its dropped list is as wide as its widest entry.
void keepOpeningWidth(QComboBox* dropDown);

// The window's text fields and drop-downs that have a width limit open at that limit: a long value
// chosen or typed later widens no field, so the window is laid out once, when it opens, and no
// control moves under the user's next click. (A field without a limit grows with its value.)
void openFieldsAtTheirLimit(QWidget* window);

// What a field must have room for whatever it holds now: a date field a date, an amount field an
// amount. The date and amount fields give themselves their samples.
void setFieldSample(QLineEdit* field, const QString& sample);
QString fieldSample(const QLineEdit* field);
inline constexpr char kDateSample[] = "0000.00.00";
inline constexpr char kAmountSample[] = "00 000 000,00";

}  // namespace kelvora
