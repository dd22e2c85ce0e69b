#pragma once

// The due instalments of the contracts whose premium the brokerage collects: what the proposal view
// gives for a contract, and the batch selection's periods and amounts up to a cut-off day.

#include "db/resultset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// Months per instalment of a payment frequency: 2 half-yearly 6, 4 quarterly 3, 12 monthly 1, any
// other value yearly 12.
int periodMonths(int fizutem);

// How far a due date lies from the cut-off day in whole instalments. `months` counts the calendar
// month boundaries from `cutoff` to `due` (negative when the due date is earlier), one more when the
// due date's day of month is not smaller than the cut-off's; `whole` is that divided by the period
// length truncated toward zero, `rest` the remainder with the sign of the months.
struct PeriodDistance {
    int months = 0;
    int whole = 0;
    int rest = 0;
};
PeriodDistance periodDistance(const QDate& cutoff, const QDate& due, int periodLength);

// One row of the proposal view, with what is worked out from it: the next due date `deKovdat`
// (the open period's start plus one instalment's months, the day of month kept or the month's last
// day), `dKovdat` the same date as the month distance reads it, and `dij` one instalment's share of
// the annual premium (edij × months / 12).
struct DueProposal {
    QString ktvszam;
    int contract = 0;
    QDate kezdes;
    QDate deKovdat;
    QDate dKovdat;
    QVariant dij;   // null when the annual premium is empty
    QVariant edij;  // the annual premium
    int fizutem = 0;
    QString ugnev;
    QString modrovnev;
    int client = 0;
};

// The view's row of the contract with this policy number; nothing when the view has none.
std::optional<DueProposal> proposalFor(db::Connection& conn, const QString& ktvszam);

// The batch selection's criteria: the cut-off day, the insurer (0 every insurer), the mode (0 every
// mode of the insurer; read only with an insurer) and the contracts' payment method (0 cheque,
// 1 transfer).
struct DueCriteria {
    QDate cutoff;
    int insurer = 0;
    int mode = 0;
    int payMethod = 0;
};

// One proposed notice: the view's row, the distance of its due date, the instalments due and the
// new period end. `amount` is the computed instalments rounded half up to whole units; `notice`
// that plus the view's dij rounded the same way (the amount the notice is proposed with).
struct DueRow {
    DueProposal view;
    PeriodDistance distance;
    int periods = 0;
    qint64 amount = 0;
    qint64 notice = 0;
    QDate newEnd;
    QVariant evesdij;  // the annual premium rounded to 2 decimals
};

// Works the row out from the view's proposal and the cut-off day: n = |whole| when whole is
// negative, plus one when rest is below 1; the new end is the due date plus n instalments; the
// amount n × the instalment rounded half up. A row without a due date or annual premium proposes
// nothing: n 0, the due date as its end, amount 0.
DueRow dueRow(const DueProposal& view, const QDate& cutoff);

// The insurers the batch selection offers, by name: BiztKod, BiztNeve.
db::ResultSet noticeInsurers(db::Connection& conn);

// Every live contract with a policy number and the payment method whose open period starts on or
// before the cut-off day, restricted by insurer or mode, in policy-number order.
QList<DueRow> selectDueInstalments(db::Connection& conn, const DueCriteria& criteria);

}  // namespace kelvora::invoicing::notices
