#pragma once

// The holdings file of a text statement, read before the statement: the last name and the last
// plate its lines give each policy number, an empty value never overwriting what the statement
// or an earlier line gave. A failure of the file is kept aside, so that the load tells the
// statement's own failure first: the file that cannot be read or its first bad line, or, before
// that line, the first line whose name or plate the database would refuse for an item of the
// statement (a text longer than its column), as the items' update by those lines did.

#include "commission/import/statementitem.h"
#include "db/dialect.h"
#include "imports/issue.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace kelvora::commission::import {

struct PreparedLayout;

class HoldingsFile {
  public:
    // Reads the file by the layout's holdings profile; `progress` is told each line's count.
    HoldingsFile(const PreparedLayout& layout, const QString& path, db::Backend backend,
                 const std::function<void(qint64)>& progress);

    // The item with the name and plate the file gives its policy number.
    void complete(StatementItem& item);
    // What the load tells of the file after the items completed so far; nothing when it is sound.
    std::optional<imports::Issue> failure() const;

  private:
    struct Holding {
        QString ugnev;
        QString rendszam;
        qint64 refusedLine = 0;  // the first line giving a value the database refuses; 0: none
    };
    QHash<QString, Holding> held_;
    QString file_;
    std::optional<imports::Issue> readFailure_;
    qint64 refusedLine_ = 0;  // the first refused line among the completed items' policies
    QString refusal_;         // what the database says of it
};

}  // namespace kelvora::commission::import
