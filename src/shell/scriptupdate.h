#pragma once

#include <QString>
#include <QTextStream>
#include <functional>
#include "db/error.h"

namespace kelvora {

namespace db {
class Connection;
}

// The file of the script update in the installation folder, in the Windows-1250 code page.
inline constexpr const char* kFrissitoSzkriptFajl = "Dbupdt.udt";

// A script that cannot be run as it stands (a start marker inside a block, a missing BEND, a
// file that ends before the last block was closed, a file that cannot be read).
class SzkriptHiba : public Error {
  public:
    using Error::Error;
};

// The script update: brings alap.DBVER up to the last script version by running the blocks of the
// update script, each version's block in one transaction of its own.
//
// The script is read line by line. A block starts with the line "&<version>" and ends with
// "&&<version>"; inside it every line is one statement or directive:
//   $MSS$...        the rest of the line is read as a line of its own;    $MSA$...   never run
//   EXIST name      drops the table of exactly that name when it exists
//   empty, '..., &  ignored                [caption]  shown in the label   *table*   current table
//   TABLE AC / TABLE DC / UPDATE / INSERT / DELETE / CREATE TABLE / DROP INDEX / IF EXISTS /
//   DROP TABLE      statements in which "[]" stands for the current table (with ADD, DROP COLUMN,
//                   SET, INTO, FROM where the statement needs it)
//   BBEGIN ... BEND one statement over several lines;   DROPALLINDEX   drops the user tables' indexes
//   anything else   run as it stands.
class SzkriptFrissito {
  public:
    enum class Eredmeny {
        NemKellett,  // the database is at the last script version already
        Sikeres,     // every block up to the last script version has run
        ProgramVege  // a failure was reported and endProgram() was called
    };

    explicit SzkriptFrissito(db::Connection& kapcsolat);

    // The label of the window (the script's captions and the closing text), and a repaint.
    std::function<void(const QString&)> feliratKiir;
    std::function<void()> ujrarajzol;

    // The whole run: reads the version, runs the script file of the installation folder, shows the
    // closing text. Every failure is reported in a box here and ends the program.
    Eredmeny SzkriptFrissitesFuttat();

    // Finds and runs the blocks from VartVerzio up to the last script version. A failing block is
    // rolled back before the failure is passed on (db::DbError or SzkriptHiba).
    void SzkriptBlokkokFuttat(QTextStream& fajl);
    // Interprets one line of a block (which it may change) and runs the statement it gives; a
    // "BBEGIN" line reads the following lines of the file.
    void SzkriptSorFeldolgoz(QString& sor, QTextStream& fajl);

    // Reads a script file in the Windows-1250 code page; throws SzkriptHiba when it cannot be read.
    static QString SzkriptFajlBeolvas(const QString& utvonal);

    int VartVerzio = 0;     // the version whose block is sought or running
    QString AktualisTabla;  // the current table of the script, kept across blocks
    QString Utasitas;       // the statement the current line gave

  private:
    void futtat(const QString& utasitas);
    void osszesIndexEldobasa();
    void felirat(const QString& szoveg);
    void rajzol();

    db::Connection& kapcsolat_;
};

}  // namespace kelvora
