#pragma once

// A statement of the embedded database prepared once on the connection's own handle and run many
// times with new values (the rows of a RowBatch). Each value is bound as the Qt driver binds it
// (a null as NULL, a whole number as an integer, a fraction as a real, a text as its text, a day
// as its ISO text, any other kind as the text of its value), without the driver's bookkeeping of
// every bound value; a kind the driver binds in a way of its own (bytes, a time) is not taken here
// (bindable()). Failures come as the driver's would: the Hungarian text of the result code, with
// the code.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvora::db {

class EmbeddedStatement {
  public:
    // `nativeHandle` is the driver's handle of the connection (QSqlDriver::handle()).
    EmbeddedStatement(const QVariant& nativeHandle, const QString& sql);
    ~EmbeddedStatement();
    EmbeddedStatement(const EmbeddedStatement&) = delete;
    EmbeddedStatement& operator=(const EmbeddedStatement&) = delete;

    // Whether a value can be bound here as the driver binds it.
    static bool bindable(const QVariant& v);

    // Binds `count` values and runs the statement to its end; the first column of each row it
    // gives (RETURNING) is added to `firstColumn` when one is given.
    void run(const QVariant* values, int count, QVariantList* firstColumn);

  private:
    [[noreturn]] void fail(int code);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    // the texts of a run in UTF-8, bound in place; their room is kept from run to run
    std::vector<std::string> texts_;
};

}  // namespace kelvora::db
