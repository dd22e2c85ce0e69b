#pragma once

// The list export: any list of the program handed to a spreadsheet program as a tab-separated text
// file in Windows-1250 (CR LF line ends, a TAB after every cell, Hungarian column headings), named
// with a running number: "Ugyfellista0.xls", "Ugyfellista1.xls", ... The same writer makes the K&H
// premium-forward file (base name "KHfeladas"): fixed fields without separators and without a
// heading line.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include "db/error.h"

namespace kelvora {

// The file could not be written (no folder, no permission, a full disk, too few columns for the
// K&H file). The text is the description for the caller's failure message.
class ListaExportHiba : public Error {
  public:
    using Error::Error;
};

// Where a file written for people goes, worked out from the base name a window gives.
struct KimenetiHely {
    QString mappa;    // absolute folder
    QString alapNev;  // the file's base name, made safe
};

// The output folder rule of every writer of files for people. A base name holding a folder
// ("\" or "/") keeps that folder: an absolute one as it is, a relative one under the data folder.
// Otherwise the folder is the data folder, or its folder "KelvoraVB" for an installation whose
// program folder path contains "Rudorerudov". The name part is always reduced to a safe file name;
// blanks at its end stay, since the running number and the extension follow it.
KimenetiHely KimenetiMappaSzabaly(const QString& alapNev);
// The folder of the files written for people: the data folder (its "KelvoraVB" subfolder for the
// installation whose program folder says so).
QString KimenetiMappa();

// The heading of a column in the list file: the Hungarian heading of a known field (looked up
// without line breaks, letter case or accents), otherwise the name without its line breaks.
QString ListaOszlopCim(const QString& oszlopNev);

// The text of a cell: null gives the empty text, a text stays as it is, numbers, dates and true or
// false in their Hungarian text form; its TABs and line breaks as for tabSeparatedCell.
QString ListaCellaSzoveg(const QVariant& ertek);

// A value kept to one cell of a tab-separated line: each TAB, CR LF pair, lone CR and lone LF
// becomes one blank, so that the value neither splits its cell nor ends its row.
QString tabSeparatedCell(const QString& value);

// The rows of a list as its caller hands them over: the column names and the rows' values in
// column order. A result set gives its rows as they are (its position is neither read nor moved).
struct ListRows {
    QStringList columns;
    QVector<QVector<QVariant>> rows;

    ListRows() = default;
    ListRows(QStringList columns, QVector<QVector<QVariant>> rows)
        : columns(std::move(columns)), rows(std::move(rows)) {}
    ListRows(const db::ResultSet& rs) : columns(rs.fields()), rows(rs.rows()) {}  // NOLINT: a plain view

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    // A cell; a row shorter than the columns reads null.
    QVariant cell(int row, int column) const { return rows.value(row).value(column); }
};

// Whether a base name gives the K&H premium-forward file (its name holds "KHfeladas"), which the
// list export writes in a form of its own.
bool isForwardFile(const QString& alapNev);

// Writes every row of `sorok` into a new file <folder>/<base><n>.xls, n the smallest number from
// 0 that is not taken, and returns its path. The file is the K&H premium-forward file when its
// name contains "KHfeladas". No rows write nothing and give the empty text. Throws
// ListaExportHiba; a file left half-written by a failure is removed.
QString ListaExportIr(const ListRows& sorok, const QString& alapNev);

// A list file written in pieces, for lists too large to hold at once: the file is made under the
// first free number as ListaExportIr names it (the K&H file is not written this way), the heading
// goes first, then the rows of each piece as they come; finish() closes it and gives its path. A
// failure, or a writer dropped before finish(), removes the half-written file. Throws
// ListaExportHiba.
class ListaExportFolyam {
  public:
    ListaExportFolyam(const QString& alapNev, const QStringList& columns);
    ~ListaExportFolyam();
    ListaExportFolyam(const ListaExportFolyam&) = delete;
    ListaExportFolyam& operator=(const ListaExportFolyam&) = delete;

    void addRows(const QVector<QVector<QVariant>>& rows);
    // One row given as the texts of its `count` cells in column order, each as ListaCellaSzoveg
    // gives it (a column the writer numbers or marks is written as for addRows).
    void addRow(const QString* texts, int count);
    QString finish();
    QString path() const;

  private:
    struct Adatok;
    std::unique_ptr<Adatok> d_;
};

// The rows written under the base name as ListaExportIr does; the written file's full path. No rows
// show "Nincs átadandó adat!" and give the empty text. Throws ListaExportHiba.
QString writeListFile(const ListRows& sorok, const QString& alapNev);

// The rows the caller hands over, written under the base name in `exportFajlNev` (the window's
// ExportFajlNev); the written file's full path goes into it. No rows show "Nincs átadandó adat!"
// and empty it; a failure empties it and throws ListaExportHiba to the caller's handler.
void ListaExcelbeMent(const ListRows& sorok, QString& exportFajlNev);

// What a list made for a window shares with the window's later steps, taken at the window: the
// record set the list's rows stay in (MegosztottRekordhalmaz) and the list file's name
// (ExportFajlNev: the base name going in, the written file's path coming out).
struct ListFileContext {
    db::ResultSet& sharedRows;
    QString& fileName;
    static ListFileContext munkamenetbol();
};

// Opens a written list in its associated application (QDesktopServices); when nothing opens it,
// says where the file was written (listaHelyeUzenet). Tests replace the opener (one that always
// opens, or one that tells whether it did); nullptr restores the default.
void ListaFajlMegnyit(const QString& utvonal);
QString listaHelyeUzenet(const QString& utvonal);
void setListaFajlMegnyito(std::function<void(const QString&)> megnyito);
void setListaFajlMegnyitoEredmennyel(std::function<bool(const QString&)> megnyito);
// The default opener, true when it opened the file; the windows layer installs QDesktopServices
// at start-up (installWidgetDefaults).
void setListaFajlAlapMegnyito(std::function<bool(const QString&)> megnyito);

}  // namespace kelvora
