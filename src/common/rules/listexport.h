#pragma once

// The list export: any list of the program handed to a spreadsheet program as a tab-separated text
// file in Windows-1250 (CR LF line ends, a TAB after every cell, Hungarian column headings), named
// with a running number: "Ugyfellista0.xls", "Ugyfellista1.xls", ... The same writer makes the K&H
// premium-forward file (base name "KHfeladas"): fixed fields without separators and without a
// heading line.

#include "db/resultset.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace kelvora {

// The file could not be written (no folder, no permission, a full disk, too few columns for the
// K&H file). The text is the description for the caller's failure message.
class ListaExportHiba : public std::runtime_error {
  public:
    explicit ListaExportHiba(const QString& leiras)
        : std::runtime_error(leiras.toStdString()), leiras_(leiras) {}
    const QString& description() const { return leiras_; }

  private:
    QString leiras_;
};

// Where a file written for people goes, worked out from the base name a window gives.
struct KimenetiHely {
    QString mappa;    // absolute folder
    QString alapNev;  // the file's base name, made safe
};

// The output folder rule of every writer of files for people. A base name holding a folder
// ("\" or "/") keeps that folder: an absolute one as it is, a relative one under the data folder.
// Otherwise the folder is the data folder, or its folder "KelvoraVB" for an installation whose
// program folder path contains "Rudorerudov". The name part is always reduced to a safe file name.
KimenetiHely KimenetiMappaSzabaly(const QString& alapNev);
// The folder of the files written for people: the data folder (its "KelvoraVB" subfolder for the
// installation whose program folder says so).
QString KimenetiMappa();

// The heading of a column in the list file: the Hungarian heading of a known field (looked up
// without line breaks, letter case or accents), otherwise the name without its line breaks.
QString ListaOszlopCim(const QString& oszlopNev);

// The text of a cell: null gives the empty text, a text stays as it is, numbers, dates and true or
// false in their Hungarian text form; every CR LF pair is removed.
QString ListaCellaSzoveg(const QVariant& ertek);

// Writes every row of `sorok`, from its first record to its end, into a new file
// <folder>/<base><n>.xls, n the smallest number from 0 that is not taken, and returns its path.
// The file is the K&H premium-forward file when its name contains "KHfeladas". An empty result
// writes nothing and gives the empty text. Throws ListaExportHiba; a file left half-written by a
// failure is removed. `sorok` is left after its last record.
QString ListaExportIr(db::ResultSet& sorok, const QString& alapNev);

// The session form: writes munkamenet().MegosztottRekordhalmaz under the base name in
// munkamenet().ExportFajlNev and puts the written file's full path into ExportFajlNev. An empty
// result shows "Nincs átadandó adat!" and empties ExportFajlNev; a failure empties ExportFajlNev
// and throws ListaExportHiba to the caller's handler.
void ListaExcelbeMent();

// Opens a written list in its associated application (QDesktopServices). Tests replace the
// opener; nullptr restores the default.
void ListaFajlMegnyit(const QString& utvonal);
void setListaFajlMegnyito(std::function<void(const QString&)> megnyito);
// The default opener; the windows layer installs QDesktopServices at start-up
// (installWidgetDefaults).
void setListaFajlAlapMegnyito(std::function<void(const QString&)> megnyito);

}  // namespace kelvora
