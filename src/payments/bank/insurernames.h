#pragma once

// The clean-up of the insurer names of the payer list: every spelling and digit code of one
// insurer is rewritten to the insurer's one full name, so that the lists group a payer's insurer
// once.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// One insurer of the clean-up: the full name written, the name fragments that a spelling contains
// (compared without regard to case) and the digit codes it may stand as; `since`, when given,
// limits the rewrite to rows filled in after that date.
struct InsurerSpelling {
    QString fullName;
    QStringList fragments;
    QStringList codes;
    QString since;  // "yyyy-MM-dd"; empty: every row
};

// The fourteen insurers, in the order they are rewritten.
const QVector<InsurerSpelling>& insurerSpellings();

// Rewrites the insurer names of D_BefizetokOsszevontLista, one statement per insurer, all in one
// transaction (a failure leaves every name as it was). `step` is told after each insurer how many
// are done. Gives the number of rows rewritten.
int unifyInsurerNames(db::Connection& conn, const std::function<void(int done)>& step = {});

}  // namespace kelvora::payments
