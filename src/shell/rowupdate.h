#pragma once

#include <QString>
#include <functional>

namespace kelvora {

namespace db {
class Connection;
}

// The row-based update: runs on the main database the statements of the dbupdt rows (kept in the
// shared database of the first online-sales connection) whose number lies above alap.dbver2 and at
// most the program's update level, then records that level. The rows run in one transaction, so a
// failing row leaves the database as it was and the next run starts from the same level again.
class SorFrissito {
  public:
    enum class Eredmeny {
        SzintFelett,  // the stored level is above the program's: nothing is done
        NincsSor,     // no row to run: nothing changes, the level stays as it was
        Sikeres,      // every row has run, the level is the program's
        Hiba          // a failure was reported; nothing of the rows stays
    };

    // `masodlagosSzoveg`: the connection text of the first online-sales database.
    SorFrissito(db::Connection& fo, QString masodlagosSzoveg);

    // The progress bar: its range (the starting level and one above the update level), the number
    // of the row last run, and a repaint.
    std::function<void(int minimum, int maximum)> tartomanyBeallit;
    std::function<void(int)> ertekBeallit;
    std::function<void()> ujrarajzol;

    // The whole update; reports its failures in plain boxes.
    Eredmeny FrissitoSorokFuttat();

    // The statement of a row: sql, sql2 and sql3 joined without separator (a null piece is empty).
    static QString SorUtasitas(const QVariant& sql, const QVariant& sql2, const QVariant& sql3);

  private:
    db::Connection& fo_;
    QString masodlagosSzoveg_;
};

}  // namespace kelvora
