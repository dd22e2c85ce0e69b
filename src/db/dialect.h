#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kelvora::db {

enum class Backend { SQLite, PostgreSQL };

// A column whose folded form, order key or sound code an index holds (IndexDef), named for a
// look-up that the index serves: on the embedded database it reads the column the program writes
// beside it (derivedcolumns.h), on PostgreSQL the expression the index is on. `alias` qualifies it.
struct IndexedColumn {
    QString column;
    QString alias = {};
};

// The few places where the two backends speak differently. Everything else (LIMIT, COALESCE,
// ||, CAST, RETURNING) is written the same for both; T-SQL habits are translated here, never by hand.
class Dialect {
  public:
    // `ownFunctions`: the database has the program's text functions (hu_fold, hu_order). A
    // database that is not Kelvora's own (an online-sales database of another system) has none:
    // the comparisons and orders below are then written with the backend's built-in functions.
    // The embedded backend registers them on every connection it opens.
    explicit Dialect(Backend b = Backend::SQLite, bool ownFunctions = true)
        : backend_(b), ownFunctions_(ownFunctions || b == Backend::SQLite) {}
    Backend backend() const { return backend_; }
    bool isPostgres() const { return backend_ == Backend::PostgreSQL; }
    bool ownFunctions() const { return ownFunctions_; }

    // Column type of a key the database numbers itself (identity).
    QString identityKey() const;
    // The database server's current date and time (local time), for GETDATE(); the program's
    // clock when a test stopped it (db/clocksql.h).
    QString now() const;
    // The server's current date without time (as now()).
    QString today() const;
    // Year / month of a date expression as a whole number.
    QString year(const QString& expr) const;
    QString month(const QString& expr) const;
    // A date expression moved by a number of days (the number may be a bound "?").
    QString addDays(const QString& expr, const QString& days) const;
    // The whole days from one date expression to another (to minus from).
    QString daysBetween(const QString& from, const QString& to) const;
    // The largest whole number not above a number expression, the expression worked out once.
    QString floor(const QString& expr) const;

    // Hungarian case-insensitive, accent-sensitive text comparison (Á = á, Á <> A).
    // The folded form of an expression: compare folded with folded.
    QString fold(const QString& expr) const;
    // "expr equals ?" by that comparison; bind the plain value.
    QString textEquals(const QString& expr) const;
    // "expr begins with ?": two placeholders; bind the values of prefixBounds().
    QString textPrefix(const QString& expr) const;
    static QVariantList prefixBounds(const QString& prefix);
    // DDL of an index on the folded form of a column (names as declared, unquoted), which the
    // comparisons of an IndexedColumn below use: on the embedded database an index on the folded
    // column the program writes beside it (derivedcolumns.h).
    QString foldIndex(const QString& indexName, const QString& table, const QString& column) const;
    // The terms of an ORDER BY that lists a text expression in Hungarian order (textLess()), the
    // same on both backends: nulls first (last when descending), equal keys by their characters.
    // The expression is one the SELECT can order by (not an alias of its own result columns).
    QString orderByText(const QString& expr, bool descending = false) const;
    // The keys of that ascending order, each an expression a SELECT can return as a column of its
    // own; orderByKeys() orders by such columns (their names as `keys`) as orderByText() orders by
    // the expression, so that a statement around a sorted one can name the order it keeps.
    QStringList orderKeys(const QString& expr) const;
    QString orderByKeys(const QStringList& keys) const;
    // The order of the folded index of an expression (fold()), for a search that stops at a limit
    // straight from that index; not an order to show: the rows kept are sorted with textLess().
    QString foldedOrder(const QString& expr) const { return fold(expr); }

    // The same for a column whose folded form an index holds: the look-up that index serves.
    QString fold(const IndexedColumn& c) const;
    QString textEquals(const IndexedColumn& c) const;
    QString textPrefix(const IndexedColumn& c) const;
    QString foldedOrder(const IndexedColumn& c) const { return fold(c); }
    // SQL Server's SOUNDEX of a column whose sound code an index holds ("soundex(C)" in IndexDef).
    QString soundex(const IndexedColumn& c) const;
    // The Hungarian order of a column whose order key an index holds ("hu_order(C)" in IndexDef).
    QString orderByText(const IndexedColumn& c, bool descending = false) const;
    // The keys of that ascending order, as orderKeys() of an expression (orderByKeys() orders by
    // them as orderByText() does).
    QStringList orderKeys(const IndexedColumn& c) const;
    // A derived column declared with Schema::addDerivedColumn(), as a statement reads it.
    QString derivedColumn(const QString& name, const QString& alias = {}) const;

    // The server's present date and time less a number of days, in the form stored dates and
    // times compare with (on SQLite the text Qt stores for a QDateTime, so an index serves).
    QString nowLessDays(int days) const;
    // An ascending order term that puts nulls first (the order the old server gave).
    QString ascNullsFirst(const QString& expr) const;
    // The clause that ends a SELECT (also one inside parentheses) after its first rows; a count
    // below one gives no clause, so every row is read.
    QString firstRows(int rows) const;
    // The clause that ends a SELECT whose rows the transaction decides from and then writes: on
    // PostgreSQL " FOR UPDATE" (the rows read stay this transaction's until it ends); on the embedded
    // database, whose every transaction holds the write lock from its begin, the same words as a
    // comment, so that the connection's check of the transaction's form (db/transactionform.h)
    // sees the read lock its rows on both backends.
    QString lockingRead() const;

    // Whether a driver error text means "no such column" / "no such table".
    bool isMissingColumn(const QString& error) const;

  private:
    QString orderKeyExpression(const QString& expr) const;

    Backend backend_;
    bool ownFunctions_ = true;
};

// The folding both backends apply: Unicode lower case, accents kept.
QString foldText(const QString& text);

// Hungarian order of texts: letter case ignored, each accented vowel a letter of its own right
// after its base vowel (a, á, b, …, o, ó, ö, ő, …, u, ú, ü, ű), no double letters (cs, sz… are
// two letters); texts equal so are ordered by their characters' codes. Other characters keep the
// order of their codes. The key is the folded text with each accented vowel written as its base
// letter and one to three marks (kOrderMark), which sort after every character that follows a
// letter in a name; keys compare by their characters' codes (hu_order() on both backends).
QString orderKey(const QString& text);
// a comes before b in that order (for sorting names shown to the user in memory).
bool textLess(const QString& a, const QString& b);

// The mark of the key: the last character below the surrogates, so that UTF-16 (in memory) and
// UTF-8 (the databases) put it in the same place among every other character.
inline constexpr char16_t kOrderMark = 0xD7FF;
// The accented letters of the key (lower case): the key writes each as its base letter and marks.
struct OrderLetter {
    char16_t letter;
    char16_t base;
    int marks;
};
const QList<OrderLetter>& orderLetters();

}  // namespace kelvora::db
