#pragma once

// A reading profile of an insurer's file: what kind of file it is, how its lines are cut, which
// lines count, and where each target field stands. Each loader turns its own parameter row into
// one of these; the readers and the importer know nothing of the loaders' tables.

#include "imports/columnref.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvora::imports {

enum class FileKind { Delimited, FixedWidth, Workbook };

enum class QuoteHandling {
    RemoveAll,  // every double quote of a line is dropped before it is cut (a separator inside
                // quotes still separates)
    RemoveQuotesAndApostrophes,  // every double quote and then every apostrophe is dropped
    Keep                         // quotes are part of the fields
};

struct Profile {
    FileKind kind = FileKind::Delimited;
    QByteArray codePage = "windows-1250";  // text files; workbooks carry their own
    QString delimiter = QStringLiteral("\t");
    QuoteHandling quotes = QuoteHandling::RemoveAll;

    // A line (or row) is read only when its count, from 0, is greater than this; nothing: no line
    // is read at all.
    std::optional<double> lastSkippedLine = -1.0;
    // Text files: an empty line is skipped (it still counts for the first line).
    bool skipEmptyLines = false;
    // Lines holding one of these texts (in any letter case) are skipped.
    QStringList skipIfContains;
    // Skip rule: a line whose field `skipColumn` equals one of `skipValues` exactly is skipped.
    // -1: no skip rule. A line without that field is skipped, or fails when `skipMissingFails`.
    int skipColumn = -1;
    QStringList skipValues;
    bool skipMissingFails = false;

    // Workbooks: the sheet to read (empty: the loader chooses), and whether the first row of the
    // sheet is a header row that never counts as data.
    QString sheet;
    bool headerRow = true;

    // Target field -> where it stands.
    QMap<QString, ColumnRef> fields;
    ColumnRef field(const QString& name) const { return fields.value(name); }
};

}  // namespace kelvora::imports
