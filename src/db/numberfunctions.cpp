#include "db/numberfunctions.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

namespace kelvora::db {

namespace {

// CAST(x AS INTEGER) of a real value: toward zero, held at the ends of the whole numbers' range.
sqlite3_int64 towardZero(double x) {
    constexpr sqlite3_int64 lowest = std::numeric_limits<sqlite3_int64>::min();
    constexpr sqlite3_int64 highest = std::numeric_limits<sqlite3_int64>::max();
    if (x <= double(lowest)) return lowest;
    if (x >= double(highest)) return highest;
    return sqlite3_int64(x);
}

void floorFunc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_numeric_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return;
        case SQLITE_INTEGER:
            sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
            return;
        default:
            break;
    }
    const double x = sqlite3_value_double(argv[0]);
    const sqlite3_int64 whole = towardZero(x);
    if (!(x < double(whole))) {
        sqlite3_result_int64(ctx, whole);
        return;
    }
    // one less, as a real number where the whole numbers end (as SQLite's own subtraction gives it)
    if (whole == std::numeric_limits<sqlite3_int64>::min())
        sqlite3_result_double(ctx, double(whole) - 1.0);
    else
        sqlite3_result_int64(ctx, whole - 1);
}

}  // namespace

void registerSqliteNumberFunctions(const QVariant& nativeHandle) {
    if (!nativeHandle.isValid() || qstrcmp(nativeHandle.typeName(), "sqlite3*") != 0) return;
    sqlite3* h = *static_cast<sqlite3* const*>(nativeHandle.constData());
    if (!h) return;
    sqlite3_create_function_v2(h, "kelvora_floor", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, floorFunc,
                               nullptr, nullptr, nullptr);
}

}  // namespace kelvora::db
