#pragma once

// The statement layout of a main insurer: the row of D_BiztJutalek_Param, 28 text columns in the
// editor's fixed order, and the reads and writes of the layout editor.

#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

inline constexpr int kLayoutColumnCount = 28;
inline constexpr int kLayoutKeyIndex = 9;         // FoBiztKod
inline constexpr int kLayoutFetchedColumns = 27;  // a fetch from the central store: 0 to 26

struct LayoutColumn {
    QString column;   // as the schema spells it
    QString caption;  // the editor's caption
};
// The 28 columns in the editor's order (field i shows column i).
const std::array<LayoutColumn, kLayoutColumnCount>& layoutColumns();
int layoutIndex(const QString& column);  // -1 for a name that is no layout column (letter case ignored)

// A layout row: each column's value, a null QVariant for a null.
struct StatementLayout {
    std::array<QVariant, kLayoutColumnCount> values;

    bool isNull(int i) const { return values[i].isNull(); }
    QString text(int i) const { return values[i].toString(); }
    QVariant value(const QString& column) const;
};

// The row of the insurer with that code, with the version it was read at; nothing when it has none.
std::optional<db::Versioned<StatementLayout>> readLayout(db::Connection& conn, const QString& insurerCode);
// The editor's texts as display texts (a null gives the empty text).
std::array<QString, kLayoutColumnCount> layoutTexts(const StatementLayout& layout);
// Updates the insurer's row from the 28 texts as typed (the key from text 9, so a changed key moves
// the layout). Gives whether a row was updated; an insurer without a row gets none.
bool saveLayout(db::Connection& conn, const QString& insurerCode,
                const std::array<QString, kLayoutColumnCount>& texts);
// The layout editor's save: updates the insurer's row like saveLayout, or adds a row from the
// texts when the insurer has none; either way the main insurer whose code is in text 9 is marked as
// one whose statements are loaded from files, so it appears in the insurer box. One transaction.
// Gives whether a row was added. With `readVersion` the editor opened this insurer's layout at that
// version (kNoLayoutRead: it found none): the row is stored only over it, and a layout another
// workstation stored or added since refuses the save with db::RowChanged. `base` holds the
// columns' values as the editor read them (layoutBase): a version moved on without changing them
// refuses nothing.
inline constexpr qint64 kNoLayoutRead = -1;
bool saveOrAddLayout(db::Connection& conn, const QString& insurerCode,
                     const std::array<QString, kLayoutColumnCount>& texts,
                     std::optional<qint64> readVersion = std::nullopt, const db::LoadedValues& base = {});
// The 28 columns' values of a layout as read, the base of a save over its version.
db::LoadedValues layoutBase(const StatementLayout& layout);
// The insurer's layout as the row-version guard names it.
db::VersionedRow layoutVersionRow(const QString& insurerCode);
// The editor's texts for an insurer without a layout: every field empty but the key.
std::array<QString, kLayoutColumnCount> newLayoutTexts(const QString& insurerCode);
// The texts a save writes into the row of the insurer chosen at that moment. A key field that still
// shows the key the editor was opened with follows the chosen insurer, so fields shown while another
// insurer is chosen go into that insurer's row; a key the user typed stays (it moves the layout).
std::array<QString, kLayoutColumnCount> layoutTextsForSave(std::array<QString, kLayoutColumnCount> texts,
                                                           const QString& openedKey,
                                                           const QString& chosenKey);
// Reads columns 0 to 26 from the central store's row of the insurer.
std::optional<std::array<QString, kLayoutFetchedColumns>> fetchLayout(db::Connection& central,
                                                                      const QString& insurerCode);

// The installation setting (a workstation setting, written by the installation only) that holds the
// administrator code unlocking the upload of a layout to the central store.
inline const QString kLayoutUploadCodeSetting = QStringLiteral("ParameterFeltoltoKod");
// Whether the text typed into the window unlocks the upload: the installation has an upload code
// and the text, in capitals, is that code. Without a code the upload is never offered.
bool layoutUploadUnlocked(const QString& uploadCode, const QString& typed);

}  // namespace kelvora::commission::import
