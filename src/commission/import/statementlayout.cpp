/*
 * Keeps a main insurer's layout as one ordered row, where a column's index ties together its name,
 * its text in the editor and its place in the SQL. The editor's path reads a layout with its
 * version, turns it into texts, and hands the edited texts back with that version and the values
 * as read, so that a save can refuse a row changed meanwhile. The plain save and the fetch from
 * the central store work without a version. In a save the insurer code passed in picks the row to
 * replace, while text 9 gives the key the row has afterwards.
 */
#include "commission/import/statementlayout.h"

#include "db/connection.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::commission::import {

// The order is a contract: texts, SQL lists and values match by position, FoBiztKod must stay at
// kLayoutKeyIndex (9), and NemKellNulla stays last, outside the 27 fetched columns. One entry too
// few still compiles and leaves an empty column name in the SQL.
const std::array<LayoutColumn, kLayoutColumnCount>& layoutColumns() {
    static const std::array<LayoutColumn, kLayoutColumnCount> cols{{
        {QStringLiteral("Ktvszam"), QStringLiteral("Kötvényszám:")},
        {QStringLiteral("UgNev"), QStringLiteral("Ügyfél neve:")},
        {QStringLiteral("JutAlap"), QStringLiteral("Jutalék alap:")},
        {QStringLiteral("JutSzazal"), QStringLiteral("Jutalék %:")},
        {QStringLiteral("JutOsszeg"), QStringLiteral("Jutalék összeg:")},
        {QStringLiteral("ErvTol"), QStringLiteral("Érvényes -tól:")},
        {QStringLiteral("ErvIg"), QStringLiteral("Érvényes -ig:")},
        {QStringLiteral("JutTipus"), QStringLiteral("Jutaléktípus")},
        {QStringLiteral("Feluljutalek"), QStringLiteral("Felüljutalék:")},
        {QStringLiteral("FoBiztKod"), QStringLiteral("Főbiztosító kód:")},
        {QStringLiteral("UzletkotoKod"), QStringLiteral("Üzletkötőkód:")},
        {QStringLiteral("FajlTipus"), QStringLiteral("Fájltípus:")},
        {QStringLiteral("KotesiKodok"), QStringLiteral("Kötési kódok:")},
        {QStringLiteral("MunkalapNev"), QStringLiteral("Munkalapnév:")},
        {QStringLiteral("Elvalaszto"), QStringLiteral("Elválasztó:")},
        {QStringLiteral("Elsosor"), QStringLiteral("Elsősor:")},
        {QStringLiteral("juttop"), QStringLiteral("JutTop:")},
        {QStringLiteral("jutfoly"), QStringLiteral("JutFoly:")},
        {QStringLiteral("KihagyOszlop"), QStringLiteral("Kihagy oszlop:")},
        {QStringLiteral("KihagyErtek"), QStringLiteral("Kihagy érték:")},
        {QStringLiteral("Rendszam"), QStringLiteral("Rendszám:")},
        {QStringLiteral("ktvszam2"), QStringLiteral("Kötvényszám2:")},
        {QStringLiteral("nev2"), QStringLiteral("Név2:")},
        {QStringLiteral("rendszam2"), QStringLiteral("Rendszám2:")},
        {QStringLiteral("allomany"), QStringLiteral("Állomány:")},
        {QStringLiteral("Modozat"), QStringLiteral("Módozat:")},
        {QStringLiteral("Modozat2"), QStringLiteral("Módozat2:")},
        {QStringLiteral("NemKellNulla"), QStringLiteral("Nullák levétele")},
    }};
    return cols;
}

int layoutIndex(const QString& column) {
    const auto& cols = layoutColumns();
    for (int i = 0; i < kLayoutColumnCount; ++i)
        if (cols[i].column.compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An unknown name gives the same null as a column without a value, so a misspelt name looks like
// an unset field. "ELSOSOR" finds column 15, since letter case is ignored.
QVariant StatementLayout::value(const QString& column) const {
    const int i = layoutIndex(column);
    return i < 0 ? QVariant() : values[i];
}

namespace {
QString columnList(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << layoutColumns()[i].column;
    return names.join(QStringLiteral(", "));
}
}  // namespace

// The version is selected behind the 28 columns, so result columns 0 to 27 are the layout's own
// indexes.
std::optional<db::Versioned<StatementLayout>> readLayout(db::Connection& conn, const QString& insurerCode) {
    auto rs = conn.query(QStringLiteral("SELECT %1, %2 FROM D_BiztJutalek_Param WHERE FoBiztKod = ?")
                             .arg(columnList(kLayoutColumnCount), db::rowVersionSelected()),
                         {insurerCode});
    if (rs.recordCount() == 0) return std::nullopt;
    StatementLayout l;
    for (int i = 0; i < kLayoutColumnCount; ++i) {
        const QVariant v = rs.at(0, i);
        // Each value is kept as text whatever type the query gives, but a null stays a null, so
        // that layoutBase can hand it on as it was read.
        l.values[i] = v.isNull() ? QVariant() : QVariant(v.toString());
    }
    return db::Versioned<StatementLayout>(l, db::rowVersionOf(rs, 0));
}

std::array<QString, kLayoutColumnCount> layoutTexts(const StatementLayout& layout) {
    std::array<QString, kLayoutColumnCount> t;
    for (int i = 0; i < kLayoutColumnCount; ++i)
        t[i] = layout.values[i].isNull() ? QString() : layout.text(i);
    return t;
}

namespace {
// One mark per column in table order; layoutValues has to supply the values in the same order.
QString layoutAssignments() {
    QStringList sets;
    for (int i = 0; i < kLayoutColumnCount; ++i) sets << layoutColumns()[i].column + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

// Null strings become empty texts, so a column read as null is stored as "" by the next save, even
// when nobody edited it.
QVariantList layoutValues(const std::array<QString, kLayoutColumnCount>& texts) {
    QVariantList params;
    for (int i = 0; i < kLayoutColumnCount; ++i)
        params << (texts[i].isNull() ? QStringLiteral("") : texts[i]);
    return params;
}

// Without a version read (the upload into the central store, a save of the insurer chosen after the
// editor opened another one's layout): the row is written and its version moved on, so an editor that
// read it before is refused. A database of an older program, without the version column, is written
// as it stands.
int updateLayoutRow(db::Connection& conn, const QString& insurerCode,
                    const std::array<QString, kLayoutColumnCount>& texts) {
    const bool versioned = conn.hasColumn(QStringLiteral("D_BiztJutalek_Param"), db::rowVersionColumn());
    // The texts fill the SET marks and the insurer's code comes last, for the WHERE. With code "A"
    // and "B" in text 9, row A is found and its key becomes B.
    return conn.execute(
        QStringLiteral("UPDATE D_BiztJutalek_Param SET %1%2 WHERE FoBiztKod = ?")
            .arg(layoutAssignments(), versioned ? QStringLiteral(", ") + db::rowVersionBump() : QString()),
        layoutValues(texts) << insurerCode);
}

// Takes no insurer code: the new row's key is whatever text 9 holds.
void insertLayoutRow(db::Connection& conn, const std::array<QString, kLayoutColumnCount>& texts) {
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < kLayoutColumnCount; ++i) {
        marks << QStringLiteral("?");
        params << (texts[i].isNull() ? QStringLiteral("") : texts[i]);
    }
    conn.execute(QStringLiteral("INSERT INTO D_BiztJutalek_Param (%1) VALUES (%2)")
                     .arg(columnList(kLayoutColumnCount), marks.join(QStringLiteral(", "))),
                 params);
}
}  // namespace

// Checks no version and leaves FloppyLista alone, unlike saveOrAddLayout. When no row matches, it
// still commits and gives false.
bool saveLayout(db::Connection& conn, const QString& insurerCode,
                const std::array<QString, kLayoutColumnCount>& texts) {
    db::Transaction tx(conn);
    const int n = updateLayoutRow(conn, insurerCode, texts);
    tx.commit();
    return n > 0;
}

db::VersionedRow layoutVersionRow(const QString& insurerCode) {
    return {QStringLiteral("D_BiztJutalek_Param"),
            {QStringLiteral("FoBiztKod")},
            {insurerCode},
            QStringLiteral("„%1” jutalékfájl-leírás").arg(insurerCode)};
}

// `readVersion` chooses the path: none updates or inserts unchecked, kNoLayoutRead only inserts, a
// version only updates. The FloppyLista condition names NULL separately because in SQL `NULL <> 1`
// is not true, and an unset flag would be passed over.
bool saveOrAddLayout(db::Connection& conn, const QString& insurerCode,
                     const std::array<QString, kLayoutColumnCount>& texts, std::optional<qint64> readVersion,
                     const db::LoadedValues& base) {
    // a layout looked for and then added: run again when another workstation added it meanwhile
    return db::repeatable(conn, [&] {
        // Declared inside the block so that a repeated run starts from false and decides afresh
        // whether a row is needed.
        bool added = false;
        if (!readVersion) {
            // No row updated means the insurer has none, so the texts are inserted below.
            added = updateLayoutRow(conn, insurerCode, texts) == 0;
        } else if (*readVersion == kNoLayoutRead) {
            // opened without a layout: one added meanwhile is another workstation's
            if (db::readRowVersion(conn, layoutVersionRow(insurerCode)) >= 0)
                throw db::RowChanged(layoutVersionRow(insurerCode).record);
            // Reached only when the check found no row; otherwise the exception leaves before
            // anything is written.
            added = true;
        } else {
            // `added` stays false here: a save over a read version never falls back to an insert.
            db::updateOverVersion(conn, layoutVersionRow(insurerCode), layoutAssignments(),
                                  layoutValues(texts), *readVersion, base);
        }
        if (added) insertLayoutRow(conn, texts);
        // The insurer the layout now belongs to has its statements loaded from files.
        conn.execute(QStringLiteral("UPDATE \"főbiztosító\" SET FloppyLista = 1 WHERE \"RövidNév\" = ? "
                                    "AND (FloppyLista IS NULL OR FloppyLista <> 1)"),
                     {texts[kLayoutKeyIndex]});
        return added;
    });
}

// Names and values are paired by index. Build it from the layout as read, not from edited texts,
// or the guard would compare the row with values it never had.
db::LoadedValues layoutBase(const StatementLayout& layout) {
    db::LoadedValues base;
    for (int i = 0; i < kLayoutColumnCount; ++i) {
        base.columns << layoutColumns()[i].column;
        base.values << layout.values[i];
    }
    return base;
}

// The other texts stay null strings, which a save stores as empty texts.
std::array<QString, kLayoutColumnCount> newLayoutTexts(const QString& insurerCode) {
    std::array<QString, kLayoutColumnCount> t;
    t[kLayoutKeyIndex] = insurerCode;
    return t;
}

// Selects 27 columns, so NemKellNulla (index 27) is not fetched and its text has to come from
// elsewhere. A null arrives as an empty text; an insurer without a row gives nothing, which
// differs from a row of empty texts.
std::optional<std::array<QString, kLayoutFetchedColumns>> fetchLayout(db::Connection& central,
                                                                      const QString& insurerCode) {
    auto rs = central.query(QStringLiteral("SELECT %1 FROM D_BiztJutalek_Param WHERE FoBiztKod = ?")
                                .arg(columnList(kLayoutFetchedColumns)),
                            {insurerCode});
    if (rs.recordCount() == 0) return std::nullopt;
    std::array<QString, kLayoutFetchedColumns> t;
    for (int i = 0; i < kLayoutFetchedColumns; ++i) {
        const QVariant v = rs.at(0, i);
        t[i] = v.isNull() ? QString() : v.toString();
    }
    return t;
}

// Opened with "A" and "C" chosen, a key text still "A" becomes "C", while a typed "B" stays. With
// no insurer chosen the key stays as well. `texts` is a copy, so the caller's array is not
// changed.
std::array<QString, kLayoutColumnCount> layoutTextsForSave(std::array<QString, kLayoutColumnCount> texts,
                                                           const QString& openedKey,
                                                           const QString& chosenKey) {
    QString& key = texts[kLayoutKeyIndex];
    if (!chosenKey.isEmpty() && key == openedKey) key = chosenKey;
    return texts;
}

// The setting's outer blanks are dropped but those of the typed text count: for the setting " ab1
// ", "Ab1" unlocks and "ab1 " does not.
bool layoutUploadUnlocked(const QString& uploadCode, const QString& typed) {
    const QString code = uploadCode.trimmed();
    // The emptiness test has to stay: without it a blank setting would match an empty input and
    // unlock the upload.
    return !code.isEmpty() && typed.toUpper() == code.toUpper();
}

}  // namespace kelvora::commission::import
