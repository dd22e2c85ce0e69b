#pragma once

#include "db/resultset.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

// The procedures the list windows call by name: the two counts-and-premiums results of the annual
// report, the due-date list of one agent and the agent list.
void registerListsProcedures();

// The due-date lists of many agents from one reading of the contracts. The list of an agent
// (d_esedekessegilista(first day, last day, agent) gives the same rows) holds the instalments of
// its live contracts (first agent, not cancelled before the period) that fall due in the period,
// by contract number. Dates are the procedure's date values; a bad one throws DbError. Only the
// contracts of the agents asked for are read, each contract's columns straight into the lines of
// its instalments: a contract with none in the period keeps nothing.
class DueDateContracts {
  public:
    DueDateContracts(db::Connection& conn, const QVariant& from, const QVariant& to,
                     const QVariantList& agents);
    // The list of one of the agents asked for (columns Szerződéssorszám, KTVSZAM, UGNEV,
    // Esedékesség, Díjrészlet).
    db::ResultSet listOf(const QVariant& agent) const;
    // The list of one of the agents written into a list file under `baseName` as the list export
    // writes it (ListaExportIr), line by line; its path, or the empty text for an agent with nothing
    // due (no file).
    QString writeListOf(const QVariant& agent, const QString& baseName) const;

  private:
    // One instalment: the contract's number, policy number and client's name as read, the day it
    // falls due and its amount (none for a contract without an annual premium).
    struct Line {
        QVariant number, policy, client;
        QDate due;
        double amount = 0;
        bool noAmount = false;
        QVariant amountValue() const;
    };
    QDate from_, to_;
    QHash<qint64, QVector<Line>> byAgent_;  // by agent key, by contract number
    // the texts of the days and amounts written so far (an amount by its bits, the largest for none)
    mutable QHash<QDate, QString> dayTexts_;
    mutable QHash<quint64, QString> amountTexts_;
};

}  // namespace kelvora::lists
