#pragma once

// The article master d_cikk: the articles and services invoice lines are made from.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

struct Article {
    int azon = 0;  // 0 for a new article
    QString megn;
    int cikkcsop = -1;  // code-table kind 6, -1 for none
    int me = -1;        // code-table kind 2, -1 for none
    int afa = 0;        // code-table kind 1, required
    QString ar;         // the typed price
    QString szj;
    int tipus = 0;  // 0 "-", 1 premium, 2 commission, 3 handling fee
};

// The field that a refused article points the user to, with its message; empty when it is sound.
struct ArticleCheck {
    QString message;
    QString focus;
    bool ok() const { return message.isEmpty(); }
};

// Every article by name: AZON, MEGN, CIKKCSOP, ME, AFA, AR, SZJ, TIPUS, and the row version.
db::ResultSet articleList(db::Connection& conn);
db::ResultSet articleRow(db::Connection& conn, int azon);

// Checks and stores the article: a new one gets the highest number plus one under the key lock; the
// texts are bound, apostrophes replaced; an existing one is stored over the version listed
// (db::RowChanged when another workstation changed it since; with `alap`, the listed values of the
// columns the editor stores, only when it changed one of those). Gives the stored number in
// `stored`.
ArticleCheck saveArticle(db::Connection& conn, const db::Versioned<Article>& article, int& stored,
                         const db::LoadedValues& alap = {});

// The row of the reloaded list chosen after a save: the new article's row; after a modification the
// first row (the number the save looks for is one past the highest, which no article has).
int articleRowAfterSave(const db::ResultSet& list, bool wasNew, int stored);

// Deletes an article that no invoice line was made from.
ArticleCheck deleteArticle(db::Connection& conn, int azon);

}  // namespace kelvora::invoicing
