#pragma once

// The shared drop-down fillers. A drop-down here is a QComboBox, whose item data is the items'
// Qt::UserRole data (0 for an item without it), or a TobboszlopKombo, whose rows carry their own
// item data and whose column 0 takes the text. Any other widget raises legacy::RuntimeError.
//
// A selection set here is signalled as a user's choice would be (QComboBox::currentIndexChanged,
// TobboszlopKombo::listIndexChanged); while a list is being refilled no change is signalled
// except clearing the old selection and choosing the new one.

#include "db/resultset.h"

#include <QString>
#include <QVariantList>

class QWidget;

namespace kelvora {

// The leading rows a fill may put at the top of the list, each with item data 0.
enum KomboElsoSor : qint16 {
    ElsoSorNincs = 0,     // no leading row
    ElsoSorSemmi = 1,     // "(Nincs)"
    ElsoSorMind = 2,      // "(Mind)"
    ElsoSorAktualis = 3,  // "(Aktuális)"
};

// Fills the drop-down from every row of `rs` (moved to its end): the text from `szovegMezo`
// ("???" for a null), followed by " (", `szovegMezo2` and ")" when a second field is given (never
// on installation "XQJ"); the item data from `itemDataMezo` (none when empty; a null gives 0).
// The leading row of `elsoSor` goes on top. The item that was selected is selected again by its
// item data when an item-data field is given and an item still carries it; otherwise nothing is
// selected. A failure part-way leaves the list partly filled with nothing selected.
void KomboToltesRekordbol(db::ResultSet& rs, QWidget* kombo, const QString& itemDataMezo, qint16 elsoSor,
                          const QString& szovegMezo, const QString& szovegMezo2 = QString());

// Fills the drop-down with one kind (`tipus`, the TKOD text) of the code table, ordered by `rendezes`
// ("NEV" or "KOD"): item data AZON, text KOD for kind "5" and NEV for the others. `feltetel` is an
// extra condition written by the program (never typed text), with its values as bound parameters,
// e.g. "AZON IN (?, ?, ?)" with {32, 38, 45}. Returns the rows, positioned after the last.
db::ResultSet KomboToltesSzotarbol(QWidget* kombo, const QString& tipus, const QString& rendezes,
                                   qint16 elsoSor, const QString& feltetel = QString(),
                                   const QVariantList& feltetelParameterek = QVariantList());
// The form the windows call, with two values between the kind and the order that change nothing.
db::ResultSet KomboToltesSzotarbol(QWidget* kombo, const QString& tipus, int, bool, const QString& rendezes,
                                   qint16 elsoSor, const QString& feltetel = QString());

// Fills the drop-down with the modes of insurer `biztKod` (item data ModKod), ordered by name. The
// text is the full name with the short name in brackets, or the short name first when installation
// setting 26 is 1 (the name alone on installation "XQJ"). Unless `osszesModozat`, installation
// setting 11 at 1 leaves out the modes not offered for recording (MODJKP2 not null and not 1).
// `fomodozatSzuro`, when not empty, is the main-mode code (decimal text) the modes must have; any
// other text raises legacy::RuntimeError before anything is read. Then index 0 is selected when
// `elsotValaszt` and the list is not empty, and the mode `modKod` when it is not 0 (nothing when no
// item carries it). An unknown insurer leaves only the leading row. `csakModKod`, when not 0, lists
// that one mode alone.
void ModozatKomboTolt(qint32 biztKod, QWidget* kombo, qint16 elsoSor, bool elsotValaszt, qint32 modKod,
                      bool osszesModozat, const QString& fomodozatSzuro, qint32 csakModKod = 0);

// Selects the first item whose item data is `ertek`; nothing when no item carries it.
void KomboItemDataKivalaszt(QWidget* kombo, qint32 ertek);
// The selected item's item data; -1 when nothing is selected.
qint32 KomboItemDataOlvas(QWidget* kombo);

}  // namespace kelvora
