#include "insurerlists/inforceload.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/deferredindexes.h"
#include "db/derivedcolumns.h"
#include "db/rowbatch.h"
#include "db/servercopy.h"
#include "imports/importer.h"
#include "imports/profile.h"
#include "imports/readahead.h"
#include "imports/readinparts.h"
#include "imports/source.h"
#include "imports/workbook.h"
#include "insurerlists/inforceprofile.h"
#include "insurerlists/inforcevalues.h"
#include "insurerlists/insurerlistjobs.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace kelvora::insurerlists {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// What a new line writes: the insurer, the number and every column a field may
// fill.
const QStringList kInsertColumns{QStringLiteral("fobiztkod"),
                                 QStringLiteral("ktvszam"),
                                 QStringLiteral("ajanlatszam"),
                                 QStringLiteral("rendszam"),
                                 QStringLiteral("modozatkod"),
                                 QStringLiteral("modozatneve"),
                                 QStringLiteral("bm"),
                                 QStringLiteral("kockvishelye"),
                                 QStringLiteral("szerzodoneve"),
                                 QStringLiteral("szerzirszam"),
                                 QStringLiteral("szerzvaros"),
                                 QStringLiteral("szerzutca"),
                                 QStringLiteral("szerzodotelefonszama"),
                                 QStringLiteral("mobilszam"),
                                 QStringLiteral("levcirszam"),
                                 QStringLiteral("levcvaros"),
                                 QStringLiteral("levcutca"),
                                 QStringLiteral("szerzszuldat"),
                                 QStringLiteral("email"),
                                 QStringLiteral("evesdij"),
                                 QStringLiteral("fizutemszerintidij"),
                                 QStringLiteral("biztosszeg"),
                                 QStringLiteral("szerzkezdet"),
                                 QStringLiteral("dijrendezveig"),
                                 QStringLiteral("torlesdatum"),
                                 QStringLiteral("torlesoka"),
                                 QStringLiteral("lejar"),
                                 QStringLiteral("fizmod"),
                                 QStringLiteral("fizutem"),
                                 QStringLiteral("EvforduloDatum")};

// The kInsertColumns indices.
enum ColumnIndex {
    Fobiztkod,
    Ktvszam,
    Ajanlatszam,
    Rendszam,
    Modozatkod,
    Modozatneve,
    Bm,
    Kockvishelye,
    Szerzodoneve,
    Szerzirszam,
    Szerzvaros,
    Szerzutca,
    Szerzodotelefonszama,
    Mobilszam,
    Levcirszam,
    Levcvaros,
    Levcutca,
    Szerzszuldat,
    Email,
    Evesdij,
    Fizutemszerintidij,
    Biztosszeg,
    Szerzkezdet,
    Dijrendezveig,
    Torlesdatum,
    Torlesoka,
    Lejar,
    Fizmod,
    Fizutem,
    EvforduloDatum
};

// The system codes of the insurer's codes, read once for the load: (field,
// folded code) -> code.
class CodeTable {
  public:
    CodeTable(db::Connection& conn, int insurer) {
        const auto rs = conn.query(QStringLiteral("SELECT K.mezonev, K.kod, K.skod FROM "
                                                  "allomany_param_kod K JOIN \"főbiztosító\" F ON "
                                                  "F.\"RövidNév\" = K.fobiztkod WHERE F.ID = ?"),
                                   {insurer});
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString key =
                rs.at(i, 0).toString() + QLatin1Char('\x1f') + db::foldText(rs.at(i, 1).toString());
            if (!codes_.contains(key)) codes_.insert(key, rs.at(i, 2));
        }
    }
    // The code row's system code: nothing without a row; a null system code
    // raises.
    std::optional<QString> lookup(const QString& field, const QString& code) const {
        if (codes_.isEmpty()) return std::nullopt;  // an insurer without codes folds nothing
        const auto it = codes_.constFind(field + QLatin1Char('\x1f') + db::foldText(code));
        if (it == codes_.constEnd()) return std::nullopt;
        if (it->isNull())
            throw db::DbError(
                QStringLiteral("a kódtáblában a(z) \"%1\" kódnak nincs rendszerkódja").arg(code));
        return it->toString();
    }

  private:
    QHash<QString, QVariant> codes_;
};

struct Stop {};  // the user answered No: the load is rolled back

// The profile's entries, read once for the load: each line works by column
// index. A new line writes the insurer, the number and the columns the profile
// fills.
struct LoadColumns {
    // A column of the list: its profile entry (as a cell number when it is one)
    // and its place in the insert (-1: the profile does not fill it).
    struct Column {
        QString name;
        QString entry;
        bool isNumber = false;
        int number = 0;
        int at = -1;
    };

    explicit LoadColumns(const InForceProfile& profile) {
        zeros = zeroSwitchOn(profile.value(QStringLiteral("NemKellNulla_rsz")));
        statusEntry = profile.value(QStringLiteral("StornoAllOszlop"));
        statusList = profile.value(QStringLiteral("StornoAllapot"));
        for (int i = 0; i < kInsertColumns.size(); ++i) {
            Column c;
            c.name = kInsertColumns[i];
            c.entry = profile.value(c.name);
            c.number = c.entry.trimmed().toInt(&c.isNumber);
            if (insertColumns.size() < 2 || !c.entry.isEmpty()) {
                c.at = int(insertColumns.size());
                insertColumns << c.name;
            }
            columns.append(c);
        }
        status.name = QStringLiteral("StornoAllOszlop");
        status.entry = statusEntry;
        status.number = statusEntry.trimmed().toInt(&status.isNumber);
    }

    bool zeros = false;
    QVector<Column> columns;  // by kInsertColumns index
    Column status;            // the status cell of a cancellation
    QString statusEntry;
    QString statusList;
    QStringList insertColumns;
};

// What one line of the list gives: the questions its faults ask, in their
// order, then its policy number (empty: the line is left out) with the values
// its columns take.
struct LineValues {
    qint64 line = 0;
    qint64 count = 0;  // the line's count, from 0
    QStringList questions;
    QString number;
    QVector<QPair<int, QVariant>> pairs;  // by kInsertColumns index, in the order they were read
    // The row a new policy's line inserts: the insurer, the number, the values of the pairs and
    // the derived values after them; empty when a pair has no place in it.
    QVariantList row;
};

// Reads the lines of the list into their values by the profile. It touches
// neither the database nor the window, so the list can be read on a thread of
// its own while the lines are stored.
class LineReader {
  public:
    // `derived`: the derived columns the insert writes after the list's.
    LineReader(const LoadColumns& columns, const CodeTable& codes, const QDate& today, const QString& file,
               int insurer, const QVector<db::derived::WrittenColumn>& derived)
        : cols_(columns), codes_(codes), today_(today), file_(file), insurer_(insurer), derived_(derived) {}

    // The cells of the file's line (or sheet row) `line`, from 1.
    void read(const QStringList& cells, qint64 line, LineValues& out) {
        out_ = &out;
        cells_ = &cells;
        line_ = line;
        out.line = line;
        field_ = column(Ktvszam).name;
        value_.clear();
        const FieldText k = TranslateInsurerCode(field_, column(Ktvszam).entry, cells);
        if (k.issue) {
            ask(k.issue->message);
            return;  // Yes: a line without its policy number is left out
        }
        value_ = k.text;
        const QString number = normalisePolicyNumber(k.text, cols_.zeros);
        if (number.isEmpty()) {
            ask(QStringLiteral("a kötvényszám üres"));
            return;
        }
        fields();
        out.number = number;
        makeRow(out);
    }

  private:
    const LoadColumns::Column& column(int c) const { return cols_.columns[c]; }
    // The error question, with the file and the line under it; the store asks it
    // (No stops the load).
    void ask(const QString& description) {
        out_->questions << loadErrorQuestion(field_, value_, description) + kCrLf +
                               imports::fileLineText(file_, line_);
    }
    void add(int column, const QVariant& value) { out_->pairs.append({column, value}); }
    bool mapped(int c) const { return !column(c).entry.isEmpty(); }
    // A day of the list by the date rule; lists repeat their days, so each text
    // is read once.
    std::optional<QDate> day(const QString& cell) {
        const auto at = days_.constFind(cell);
        if (at != days_.constEnd()) return *at;
        if (days_.size() > 20000) days_.clear();
        return *days_.insert(cell, listDate(cell));
    }

    // The cell of a single position; nothing (asked) when the entry is no number
    // or the line is short.
    std::optional<QString> cell(int c, bool shortLineSkips = false) {
        return cellOf(column(c), shortLineSkips);
    }
    std::optional<QString> cellOf(const LoadColumns::Column& column, bool shortLineSkips = false) {
        field_ = column.name;
        value_.clear();
        const int n = column.number;
        if (!column.isNumber) {
            ask(QStringLiteral("a(z) \"%1\" nem oszlopszám").arg(column.entry));
            return std::nullopt;
        }
        if (n < 0 || n >= cells_->size()) {
            if (!shortLineSkips) ask(QStringLiteral("a sorban nincs %1. cella").arg(n));
            return std::nullopt;
        }
        value_ = cells_->at(n);
        return value_;
    }
    std::optional<QString> translated(int c) {
        const LoadColumns::Column& col = column(c);
        field_ = col.name;
        value_.clear();
        const FieldText t =
            TranslateInsurerCode(col.name, col.entry, *cells_,
                                 [this](const QString& f, const QString& c) { return codes_.lookup(f, c); });
        if (t.issue) {
            ask(t.issue->message);
            return std::nullopt;
        }
        value_ = t.text;
        return t.text;
    }
    std::optional<QString> runTogether(int c) {
        const LoadColumns::Column& col = column(c);
        field_ = col.name;
        value_.clear();
        const FieldText t = runTogetherCells(col.name, col.entry, *cells_);
        if (t.issue) {
            ask(t.issue->message);
            return std::nullopt;
        }
        value_ = t.text;
        return t.text;
    }
    static QVariant dateOrNull(const std::optional<QDate>& d) {
        return d ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
    }

    void fields() {
        auto text = [&](int c, auto read) {
            if (!mapped(c)) return;
            try {
                if (const auto v = read(c)) add(c, *v);
            } catch (const db::DbError& e) {
                ask(e.description());
            }
        };
        auto plain = [this](int c) { return cell(c); };
        auto tic = [this](int c) { return translated(c); };
        auto together = [this](int c) { return runTogether(c); };
        auto shortSkips = [this](int c) { return cell(c, true); };
        auto date = [&](int c) {
            if (!mapped(c)) return;
            if (const auto v = cell(c)) add(c, dateOrNull(day(*v)));
        };
        auto amount = [&](int c, bool whole) {
            if (!mapped(c)) return;
            if (const auto v = cell(c)) {
                const auto n = whole ? wholeAmount(*v) : plainAmount(*v);
                if (n) add(c, *n);
            }
        };

        text(Ajanlatszam, tic);
        text(Rendszam, shortSkips);
        text(Modozatkod, together);
        text(Bm, shortSkips);
        text(Kockvishelye, tic);
        text(Szerzodoneve, plain);
        text(Szerzirszam, plain);
        text(Szerzvaros, plain);
        text(Szerzutca, together);
        text(Szerzodotelefonszama, plain);
        text(Mobilszam, plain);
        text(Levcirszam, plain);
        text(Levcvaros, tic);
        text(Levcutca, tic);
        date(Szerzszuldat);
        text(Email, plain);
        amount(Evesdij, true);
        amount(Fizutemszerintidij, true);
        amount(Biztosszeg, false);
        date(Szerzkezdet);
        date(Dijrendezveig);
        cancellation();
        text(Torlesoka, plain);
        if (mapped(Lejar))
            if (const auto v = cell(Lejar))
                if (const auto d = day(*v)) add(Lejar, *d);
        text(Fizmod, tic);
        text(Fizutem, tic);
        if (mapped(EvforduloDatum))
            if (const auto v = translated(EvforduloDatum))
                if (const auto d = anniversaryDate(*v, today_)) add(EvforduloDatum, *d);
    }

    // The insert's row of the line, made here so that the storing thread only hands it on.
    void makeRow(LineValues& out) const {
        const int given = int(cols_.insertColumns.size());
        QVariantList row(given + derived_.size());
        row[0] = insurer_;
        row[1] = out.number;
        for (const auto& [c, v] : out.pairs) {
            const int at = cols_.columns[c].at;
            if (at < 0) return;  // the storing thread names the column
            // a null text goes as a null value, as a single statement binds it
            if (v.metaType().id() == QMetaType::QString &&
                static_cast<const QString*>(v.constData())->isNull())
                row[at] = QVariant();
            else
                row[at] = v;
        }
        for (qsizetype d = 0; d < derived_.size(); ++d)
            row[given + d] = db::derived::valueOf(derived_[d].function, row[derived_[d].source]);
        out.row = std::move(row);
    }

    void cancellation() {
        const int col = Torlesdatum;
        if (!mapped(col)) return;
        const auto v = cell(col);
        if (!v) return;
        const QString& status = cols_.statusEntry;
        if (status.isEmpty() || status == QLatin1String("--")) {
            add(col, dateOrNull(day(*v)));
            return;
        }
        if (*v == QLatin1String("0")) {
            add(col, dateOrNull(std::nullopt));
            return;
        }
        const QString& list = cols_.statusList;
        // without a status list the status cell is not read: every date is loaded
        const auto probe = list.isEmpty() ? std::optional<QString>(QString()) : cellOf(cols_.status);
        field_ = column(col).name;
        value_ = *v;
        if (!probe) return;
        const CancellationValue c = cancellationValue(TorlesDatumFormaz(*v, list, *probe));
        if (!c.error.isEmpty()) {
            ask(c.error);
            return;
        }
        add(col, c.value);
    }

    const LoadColumns& cols_;
    const CodeTable& codes_;
    QDate today_;
    QString file_;
    QHash<QString, std::optional<QDate>> days_;
    LineValues* out_ = nullptr;
    const QStringList* cells_ = nullptr;
    int insurer_;
    QVector<db::derived::WrittenColumn> derived_;
    QString field_;
    QString value_;
    qint64 line_ = 0;
};

// What the storing thread is done with (values read on the other threads),
// let go on a thread of its own, so that freeing it does not hold the storing
// up. A few hand-overs wait at most; the thread ends with the object.
class Leftovers {
  public:
    Leftovers()
        : thread_([this] {
              while (queue_.pop()) {
              }
          }) {}
    ~Leftovers() {
        queue_.finish();
        thread_.join();
    }
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;

    template <typename T>
    void drop(T&& values) {
        queue_.push([held = std::make_shared<std::decay_t<T>>(std::forward<T>(values))] {});
    }

  private:
    imports::BatchQueue<std::function<void()>> queue_{8};
    std::thread thread_;
};

// Stores the lines' values: a new policy as a new row, a known one's values
// over its row.
class LineWriter {
  public:
    // `expectedLines`: about how many lines the list holds (0: not known).
    LineWriter(db::Connection& conn, const InForceLoadRequest& request, const LoadColumns& columns,
               InForceLoadUi& ui, const QString& file, qint64 expectedLines)
        : conn_(conn), request_(request), ui_(ui), cols_(columns), file_(file) {
        const auto rs =
            conn.query(QStringLiteral("SELECT ktvszam FROM allomany WHERE fobiztkod = ?"), {request.insurer});
        // room for the list's numbers too, so that the set is not made again as they come
        held_.reserve(qsizetype(rs.recordCount()) + std::max<qint64>(expectedLines, 0));
        for (int i = 0; i < rs.recordCount(); ++i) held_.insert(rs.at(i, 0).toString());
        // a list much longer than the table makes the table's ordinary indexes again at its end
        if (conn.backend() == db::Backend::SQLite &&
            db::DeferredIndexes::worthDeferring(
                expectedLines, conn.scalar(QStringLiteral("SELECT COUNT(*) FROM allomany")).toLongLong()))
            deferred_.emplace(conn, QStringLiteral("allomany"));
        newBatch();
    }

    // Writes the new lines still held back and makes the indexes left for the end; call before
    // the load commits.
    void finish() {
        endSegment();
        // the numbers are not looked up again: they go while the indexes are made
        leftovers_.drop(std::move(held_));
        held_.clear();
        if (deferred_) deferred_->restore();
    }

    qint64 stored() const { return stored_; }
    // Values done with, freed on another thread.
    template <typename T>
    void drop(T&& values) {
        leftovers_.drop(std::forward<T>(values));
    }
    // The derived columns a new line's row carries after the list's columns.
    const QVector<db::derived::WrittenColumn>& derivedColumns() const { return batch_->derivedColumns(); }

    // The line's questions first (No stops the load), then its values (a new line's row as the
    // reader made it).
    void write(LineValues& v) {
        line_ = v.line;
        for (const QString& q : v.questions)
            if (!ui_.askYesNo(q, false)) throw Stop{};
        if (v.number.isEmpty()) return;
        run(v);
    }

  private:
    // The error question, with the file and the line under it; No stops the load.
    void ask(const QString& description) {
        if (!ui_.askYesNo(
                loadErrorQuestion(field_, value_, description) + kCrLf + imports::fileLineText(file_, line_),
                false))
            throw Stop{};
    }

    void run(LineValues& v) {
        const QString& number = v.number;
        const QVector<QPair<int, QVariant>>& pairs = v.pairs;
        // one look-up for both: the number is held from here on whatever the line gives
        const qsizetype heldBefore = held_.size();
        held_.insert(number);
        if (held_.size() != heldBefore) {
            if (v.row.isEmpty())
                for (const auto& [c, value] : pairs)
                    if (cols_.columns[c].at < 0)
                        throw db::DbError(QStringLiteral("Ismeretlen oszlop: ") + cols_.columns[c].name);
            pending_.append({number, v.row, line_});
            batch_->addWhole(v.row);
            ++stored_;
            if (batch_->size() >= kBatchLines) sendBatch();
            if (pending_.size() >= kSegmentLines) endSegment();
            return;
        }
        if (pairs.isEmpty()) return;
        endSegment();  // the row may be one of the lines held back
        QStringList set;
        QVariantList params;
        for (const auto& [c, value] : pairs) {
            set << cols_.columns[c].name + QStringLiteral(" = ?");
            params << value;
        }
        params << request_.insurer << number;
        const QString sql = QStringLiteral("UPDATE allomany SET %1 WHERE fobiztkod = ? AND ktvszam = ?")
                                .arg(set.join(QStringLiteral(", ")));
        if (writeOne(sql, params)) ++stored_;
    }
    struct Held {
        QString number;
        QVariantList row;  // the list's columns, then the derived ones
        qint64 line = 0;
    };

    // New lines go many to a statement, under a savepoint. On PostgreSQL the
    // statements of a segment of lines are one COPY kept open while the lines
    // are read (the row batch's stream), its answer read at the segment's end.
    // When the database refuses a line, the segment is rolled back to the
    // savepoint: the lines before the refused one are written again, the refused
    // one alone is asked about (Yes leaves it out), and the lines after it go on
    // the same way. Without the line's number, every line of the segment goes
    // one by one.
    static constexpr int kBatchLines = 2000;
    static constexpr int kSegmentLines = 20000;

    void newBatch() {
        batch_.emplace(conn_, QStringLiteral("allomany"), cols_.insertColumns);
        batch_->streamServerCopy();
    }

    // The batch's lines to the database; a segment whose lines went by
    // statements of their own (no stream open after them) ends with them.
    void sendBatch() {
        if (batch_->size() == 0) return;
        if (!segmentOpen_) {
            conn_.execute(QStringLiteral("SAVEPOINT inforce_batch"));
            segmentOpen_ = true;
        }
        try {
            batch_->flush();
        } catch (const db::CopyRefused& e) {
            refusedSegment(e.line);
            return;
        } catch (const db::DbError&) {
            refusedSegment(0);
            return;
        }
        if (!batch_->streamOpen()) closeSegment();
    }

    void endSegment() {
        sendBatch();
        if (!segmentOpen_) return;
        try {
            batch_->finishStream();
        } catch (const db::CopyRefused& e) {
            refusedSegment(e.line);
            return;
        }
        closeSegment();
    }

    void closeSegment() {
        conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_batch"));
        segmentOpen_ = false;
        leftovers_.drop(std::move(pending_));
        pending_.clear();
    }

    // The segment refused at its line `refused` (from 1; 0: not known).
    void refusedSegment(qint64 refused) {
        conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT inforce_batch"));
        conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_batch"));
        segmentOpen_ = false;
        newBatch();
        auto lines = std::move(pending_);
        pending_.clear();
        const qint64 current = line_;
        writeAgain(lines, refused);
        line_ = current;
    }

    // Writes lines that are not in the database, the line `refused` of them
    // (from 1) refused once already.
    void writeAgain(QVector<Held>& lines, qint64 refused) {
        qsizetype from = 0;
        while (from < lines.size()) {
            if (refused < 1 || from + refused > lines.size()) {
                for (qsizetype i = from; i < lines.size(); ++i) writeSingle(lines[i]);
                return;
            }
            const qsizetype bad = from + refused - 1;
            if (bad > from) {
                refused = writeTogether(lines, from, bad);
                if (refused != -1) continue;  // refused again among them: `from` stays
            }
            writeSingle(lines[bad]);
            from = bad + 1;
            refused = from < lines.size() ? writeTogether(lines, from, lines.size()) : -1;
            if (refused == -1) return;
        }
    }

    // Lines from..to-1 by one statement under a savepoint: -1 when written,
    // else the refused line among them (from 1; 0: not known), nothing kept.
    qint64 writeTogether(const QVector<Held>& lines, qsizetype from, qsizetype to) {
        conn_.execute(QStringLiteral("SAVEPOINT inforce_batch"));
        try {
            for (qsizetype i = from; i < to; ++i) batch_->addWhole(lines[i].row);
            batch_->flush();
            batch_->finishStream();
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_batch"));
            return -1;
        } catch (const db::CopyRefused& e) {
            conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT inforce_batch"));
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_batch"));
            newBatch();
            return e.line;
        } catch (const db::DbError&) {
            conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT inforce_batch"));
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_batch"));
            newBatch();
            return 0;
        }
    }

    // One line alone; a refusal is asked about, Yes leaving it out.
    void writeSingle(const Held& held) {
        QStringList marks;
        for (int i = 0; i < cols_.insertColumns.size(); ++i) marks << QStringLiteral("?");
        const QString sql =
            QStringLiteral("INSERT INTO allomany (%1) VALUES (%2)")
                .arg(cols_.insertColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        line_ = held.line;
        if (writeOne(sql, held.row.mid(0, cols_.insertColumns.size()))) return;
        held_.remove(held.number);
        --stored_;
    }

    // One statement under its own savepoint; a refusal is asked about (No stops
    // the load).
    bool writeOne(const QString& sql, const QVariantList& params) {
        field_ = QStringLiteral("execSQL");
        value_ = sql;
        try {
            conn_.execute(QStringLiteral("SAVEPOINT inforce_line"));
            conn_.execute(sql, params);
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_line"));
            return true;
        } catch (const db::DbError& e) {
            conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT inforce_line"));
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT inforce_line"));
            ask(e.description());
            return false;
        }
    }

    Leftovers leftovers_;  // made first, so that its thread ends last
    db::Connection& conn_;
    const InForceLoadRequest& request_;
    InForceLoadUi& ui_;
    const LoadColumns& cols_;
    QSet<QString> held_;
    std::optional<db::RowBatch> batch_;
    std::optional<db::DeferredIndexes> deferred_;
    QVector<Held> pending_;     // the new lines of the open segment
    bool segmentOpen_ = false;  // the segment's savepoint is taken
    QString field_;
    QString value_;
    QString file_;
    qint64 line_ = 0;
    qint64 stored_ = 0;
};

// The lines a reading thread hands over at a time: each line read (its count,
// for the progress) with the values of the lines that count.
struct ReadBatch {
    static constexpr int kLines = 1024;
    struct Mark {
        qint64 count = 0;
        int firstLine = 0;  // the line's values, when it counts, are the first from here
    };
    QVector<Mark> marks;
    std::vector<LineValues> lines;
};

// About how many lines a text file holds, by the lines of its first 64 KiB.
qint64 estimatedLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(64 * 1024);
    if (head.isEmpty()) return 0;
    return f.size() * std::max<qint64>(head.count('\n'), 1) / head.size();
}

int firstRowSetting(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

QString loadErrorQuestion(const QString& field, const QString& value, const QString& description) {
    return QStringLiteral("Hiba történt a lista betöltése közben!") + kCrLf +
           QStringLiteral("A hibás mező: ") + field + QStringLiteral(", a hibás érték: ") + value + kCrLf +
           QStringLiteral("Folytatja a betöltést?") + kCrLf + description;
}

QString fileFilterFor(const QString& fileType, const QString& separator) {
    if (fileType == QLatin1String("xls")) return QStringLiteral("Excel 97-2003 (*.xls *.xlsx)");
    if (fileType == QLatin1String("txt") || fileType == QLatin1String("csv"))
        return QStringLiteral("Szövegfájlok, elválasztó karakter: %1 (*.txt *.csv)").arg(separator);
    return QString();
}

InForceLoadOutcome loadInForceList(db::Connection& conn, const InForceLoadRequest& request,
                                   InForceLoadUi& ui) {
    InForceLoadOutcome out;
    if (request.typeShown && request.typeName.isEmpty()) {
        ui.message(QStringLiteral("Először ki kell választani a listából, hogy "
                                  "melyik típust akarod betölteni!"),
                   false);
        out.result = InForceLoadOutcome::NoType;
        return out;
    }
    std::optional<InForceProfile> profile;
    if (request.insurer >= 0)
        profile =
            readInForceProfile(conn, request.insurer,
                               request.typeShown ? std::optional<QString>(request.typeName) : std::nullopt);
    if (!profile || profile->value(QStringLiteral("ktvszam")).isEmpty()) {
        ui.message(QStringLiteral("A kötvényszám mező nincs megadva, így a "
                                  "betöltés nem folytatható!"),
                   false);
        out.result = InForceLoadOutcome::NoPolicyField;
        return out;
    }
    const QString fileType = profile->value(QStringLiteral("FajlTipus_rsz"));
    const QString separator = profile->value(QStringLiteral("Elvalaszto_rsz"));
    const auto file =
        ui.chooseFile(QStringLiteral("Állomány kiválasztása"), fileFilterFor(fileType, separator));
    if (!file || file->isEmpty()) {
        ui.message(QStringLiteral("A mégsem lehetőséget választotta."), false);
        out.result = InForceLoadOutcome::Cancelled;
        return out;
    }

    imports::Profile p;
    const bool workbook = fileType.contains(QLatin1String("xls"));
    const int firstRows = firstRowSetting(profile->value(QStringLiteral("elsosor_rsz")));
    p.kind = workbook ? imports::FileKind::Workbook : imports::FileKind::Delimited;
    p.delimiter =
        separator.compare(QLatin1String("tab"), Qt::CaseInsensitive) == 0 ? QStringLiteral("\t") : separator;
    p.quotes = imports::QuoteHandling::RemoveQuotesAndApostrophes;
    // Text lines count from 1, workbook rows below the heading row from 0.
    p.lastSkippedLine = workbook ? firstRows : firstRows - 1;

    // One load of an insurer's list at a time: a second workstation waits here, then loads the list
    // over the rows the first one stored (they are held now, so it updates them and adds the new).
    db::JobTransaction t(conn, inforceLoadJob(request.insurer));
    const int held =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM allomany WHERE fobiztkod = ?"), {request.insurer})
            .toInt();
    if (held > 0 &&
        ui.askYesNo(QStringLiteral("Kitöröljem a biztosítóhoz már bedolgozott tételeket?") + kCrLf +
                        QStringLiteral("(Ha nem törli, akkor a betöltött "
                                       "szerződések aktualizálva lesznek.)"),
                    true)) {
        conn.execute(QStringLiteral("DELETE FROM allomany WHERE fobiztkod = ?"), {request.insurer});
        ui.log(kCrLf + request.insurerName + QStringLiteral(" törlése állomány táblából") + kCrLf);
    }
    ui.log(kCrLf + *file + QStringLiteral(" betöltése."));

    imports::OpenedSource opened = imports::openSource(p, *file, nullptr);
    // A file that cannot be read (a damaged workbook among them) is said so,
    // naming the file.
    if (opened.source->failure() && opened.source->failure()->line == 0) {
        const imports::Issue& why = *opened.source->failure();
        ui.askYesNo(loadErrorQuestion(QString(), QString(), imports::unreadableFileText(why.message)) +
                        kCrLf + why.place(),
                    false);
        out.result = InForceLoadOutcome::Stopped;
        return out;
    }
    if (opened.workbook) {
        const QStringList sheets = opened.workbook->sheets();
        const QString sheet = sheets.size() > 1 ? ui.chooseSheet(sheets) : sheets.value(0);
        if (sheet.isEmpty()) {
            out.result = InForceLoadOutcome::SheetCancelled;
            return out;
        }
        opened.workbook->selectSheet(sheet);
    }
    const LoadColumns columns(*profile);
    const CodeTable codes(conn, request.insurer);
    LineWriter writer(conn, request, columns, ui, *file, workbook ? 0 : estimatedLines(*file));
    ui.setProgressVisible(true);
    try {
        if (const auto& failure = opened.source->failure()) {
            ui.askYesNo(loadErrorQuestion(QString(), QString(), failure->message) + kCrLf + failure->place(),
                        false);
            out.result = InForceLoadOutcome::Stopped;
            return out;
        }
        // The list is read on threads of its own (a text file in parts, several at once) while
        // this one asks the lines' questions and stores them, line by line in the file's order.
        const imports::ImportOutcome read = imports::readInParts<ReadBatch>(
            *opened.source, p,
            [&](imports::RecordSource& source, const std::function<bool(ReadBatch &&)>& handOver) {
                LineReader reader(columns, codes, request.today, *file, request.insurer,
                                  writer.derivedColumns());
                QStringList cells;
                ReadBatch batch;
                bool stopped = false;
                const imports::ImportOutcome part = imports::importRows(
                    source, p,
                    [&](const imports::Row& row) -> imports::MaybeFieldIssue {
                        if (stopped) return imports::FieldIssue{};
                        cells.clear();
                        for (const imports::Cell& c : row.cells) cells << c.text;
                        LineValues& v = batch.lines.emplace_back();
                        v.count = row.count;
                        reader.read(cells, row.line, v);
                        return std::nullopt;
                    },
                    [&](qint64 count) {
                        if (batch.marks.size() >= ReadBatch::kLines && !stopped) {
                            stopped = !handOver(std::move(batch));
                            batch = ReadBatch{};
                        }
                        batch.marks.append({count, int(batch.lines.size())});
                    });
                if (!stopped) handOver(std::move(batch));
                return part;
            },
            [&](ReadBatch& batch) {
                for (int m = 0; m < batch.marks.size(); ++m) {
                    if (!workbook) ui.progress(batch.marks[m].count + 1);
                    const int end =
                        m + 1 < batch.marks.size() ? batch.marks[m + 1].firstLine : int(batch.lines.size());
                    for (int i = batch.marks[m].firstLine; i < end; ++i) {
                        if (workbook) ui.progress(batch.lines[i].count + 1);
                        writer.write(batch.lines[i]);
                    }
                }
                writer.drop(std::move(batch));
            });
        writer.finish();
        out.lines = read.linesRead;
        if (read.failure) {
            if (!ui.askYesNo(loadErrorQuestion(QString(), QString(), read.failure->message) + kCrLf +
                                 read.failure->place(),
                             false)) {
                out.result = InForceLoadOutcome::Stopped;
                return out;
            }
        }
    } catch (const Stop&) {
        out.result = InForceLoadOutcome::Stopped;
        return out;
    }
    out.stored = writer.stored();
    t.commit();
    ui.log(kCrLf + QStringLiteral("  Betöltve %1 record").arg(workbook ? out.stored : out.lines) + kCrLf +
           QStringLiteral("  OK") + kCrLf);
    ui.message(QStringLiteral("Betöltés vége!"), true);
    ui.setProgressVisible(false);
    out.result = InForceLoadOutcome::Loaded;
    return out;
}

}  // namespace kelvora::insurerlists
