#pragma once

// A long list shown in its grid before it is read to its end: the first screen of the query's
// rows at once, the rest once the grid has been painted (the viewer's first screen then stands
// while the rest is read and written).

#include <QStringList>
#include <functional>
#include <memory>

namespace kelvora {

namespace db {
class ResultSet;
class RowCursor;
}  // namespace db
class Racs;

// The rows a list shows before the rest of it is read: more than a grid shows on a 1280x800 screen.
inline constexpr int kRacsElsoKepernyo = 60;

// Fills the grid from the cursor's rows as RacsToltesRekordbol fills it from a result set of all
// of them, in two steps: the first kRacsElsoKepernyo rows now, the rest once the grid's first
// paint is over (at once when the grid is not shown), appended after them (RacsSorokHozzafuzese:
// the row the user chose and the rows marked meanwhile stay). `rows` gets each row as it is read
// (the list as the window keeps it, all of it once the last part is in; its current record stays
// as the window set it). `added` runs after each step with the grid rows it added, from and to
// (the first step: every data row the grid has then, as after RacsToltesRekordbol); the window
// marks and totals them there; it runs once only for a list of one step. A list of more than
// kRacsMaxRekord rows in all gives the refusal of RacsToltesRekordbol and leaves the grid empty. A
// fill of the grid (this or RacsToltesRekordbol) before the rest has come drops the rest, and so
// does emptying the grid (Racs::setRows down to its fixed rows): a window that writes the grid
// itself afterwards never gets an earlier list's rest over its rows. Failures
// of the first step are thrown; those of the rest are shown to the user, and the grid keeps its
// first rows. A list that shows every row it finds, however many (GridRowLimit::None), takes no
// kRacsMaxRekord refusal.
enum class GridRowLimit { Racs, None };
void RacsToltesReszenkent(int mod, Racs& racs, std::shared_ptr<db::RowCursor> sorok,
                          const QStringList& mezoNevek, std::shared_ptr<db::ResultSet> rows,
                          std::function<void(int elso, int utolso)> added,
                          GridRowLimit limit = GridRowLimit::Racs);

// The same for a grid whose cells the window writes in its own way (no fill mode, no row limit):
// `write(from)` writes the records of `rows` from `from` (0-based) on after the grid rows of the
// earlier steps (0: the first step, the grid filled anew), once for the first screen's records
// and once for the rest after the first paint.
void RacsToltesReszenkent(Racs& racs, std::shared_ptr<db::RowCursor> sorok,
                          std::shared_ptr<db::ResultSet> rows, std::function<void(int from)> write);

// Reads and writes at once what is still to come of the grid's fill (before a step that needs the
// whole list, as marking every row); nothing when the grid has no fill pending.
void RacsToltesBefejezese(Racs& racs);

// Forgets a pending rest of the grid's fill (a new fill of the grid begins).
void RacsToltesElhagyasa(Racs& racs);

// Tells the user that a list has more rows than a grid takes (kRacsMaxRekord).
void RacsTulSokSorUzenet();

}  // namespace kelvora
