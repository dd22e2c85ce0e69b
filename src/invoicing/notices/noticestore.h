#pragma once

// Premium notices (d_dijeloiras): entering and changing one, its cancel mark, issuing a client's
// unissued notices on one cheque or one invoice, cancelling a cheque, and freeing the notices of a
// credited invoice. Every change that writes more than one statement is one transaction; issuing
// and cancelling run as the one job "premium-notices", so two workstations never issue one notice
// twice or free the notices of a newer cheque.

#include "db/clock.h"
#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// The contracts whose premium the brokerage collects and that have a policy number, by policy
// number: the contract key, KTVSZAM, MODROVNEV, UGNEV.
db::ResultSet collectedContracts(db::Connection& conn);
// Whether any contract has its premium collected by the brokerage ("Saját díjszedés" ticked); a
// list of notices can hold nothing without one.
bool anyCollectedContract(db::Connection& conn);
// What an empty list says when no contract has "Saját díjszedés" ticked.
QString noCollectedContractText();

// The notices of one contract, newest start first: DE_KEZD, DE_VEG, DIJELOIR (the amount rounded to
// 2 decimals), BEF (the cheque's payment id or the invoice's number), EDIJ, the contract, its
// BIZTOSIT, MODOZAT, RENDSZAM, SZERZODO, FIZMOD, and DE_ID, DE_SZLA, DE_CSEKK, DE_TIPUS, de_storno,
// the row version, and DE_OSSZEG as stored (what a change of the notice is stored over).
db::ResultSet contractNotices(db::Connection& conn, int contract);

// A notice as the one-contract window's "OK" hands it over: a new notice of `contract` (deId 0)
// or a change of the unissued notice deId, with the texts of its boxes.
struct NoticeEntry {
    int deId = 0;
    int contract = 0;
    QString start;
    QString end;
    QString amount;
};

// What a refused entry or job says, and the box to go back to (empty: none).
struct Refusal {
    QString message;
    QString focus;
};

// Both dates must be dates ("yyyy.mm.dd"), the end not before the start, the amount a number.
std::optional<Refusal> checkNoticeEntry(const NoticeEntry& entry);

// The notice's row as a store over its version names it: "„12” díjelőírás".
db::VersionedRow noticeRow(int deId);

// Checks the entry, then inserts the notice (the next DE_ID under a table lock) or changes the
// given one while it is unissued, over the version the window listed it at: db::RowChanged when
// another workstation changed it since (with `alap`, the listed values of DE_KEZD, DE_VEG and
// DE_OSSZEG, only when it changed one of those). `stored` receives the notice's DE_ID.
std::optional<Refusal> saveNotice(db::Connection& conn, const db::Versioned<NoticeEntry>& entry, int& stored,
                                  const db::LoadedValues& alap = {});

// Sets the cancel mark (de_storno 1) for good.
void cancelNotice(db::Connection& conn, int deId);

// What to issue: the unissued, not cancelled notices of the client's contracts. Without `only`,
// every such notice of the contracts paid by `payMethod` (0 cheque, 1 transfer) on a document of
// that kind; with it, the listed notices whatever their contracts' method, on the kind
// `payMethod` names. `deadline`: the payment deadline; when invalid, the earliest start of the
// notices, today when that is past. `fulfilledAtStart`: an invoice's fulfilment date is the
// earliest start (else the latest end). `number`: the invoice is numbered at once (in this year).
struct IssueRequest {
    int client = 0;
    int payMethod = 0;
    QList<int> only;
    QDate deadline;
    bool fulfilledAtStart = false;
    bool number = false;
    QDate today = clock::today();
};

// What was issued: the cheque header or invoice (0 for none), the cheque's last line, the year the
// invoice is numbered in, the number of notices; or the refusal, with nothing written.
struct IssueResult {
    int document = 0;
    int lastLine = 0;
    QString year;
    int notices = 0;
    std::optional<Refusal> refusal;
    bool issued() const { return document > 0; }
};

// Issues the request's notices on one new cheque (header by D_DIJELOIR_BEIR_FEJ, its payment id,
// one line per notice by D_DIJELOIR_BEIR_TETEL, the deadline) or one new invoice (header of the
// client as buyer with the company's defaults, one line per notice of the premium-notice article,
// the totals; numbered when asked), all in one transaction. Nothing to issue gives document 0 and
// no refusal; missing company data, no premium-notice article and a cheque header beyond the
// payment id's 8 digits are refusals.
IssueResult issueNotices(db::Connection& conn, const IssueRequest& request);

// The text refusing an issue with nothing left to issue (another workstation issued it).
QString nothingToIssueText();

// Cancels the cheque that holds cheque line `chequeLine` and frees the notices that still stand on
// one of its lines; a notice issued again on a newer cheque stays there. A cheque already cancelled
// (a stale window) is refused and nothing changes. `freed` receives how many notices were freed.
std::optional<Refusal> cancelCheque(db::Connection& conn, int chequeLine, int& freed);

// Frees the notices issued on the lines of `invoice` (DE_TIPUS and DE_SZLA back to NULL): for an
// invoice that was credited. Runs in the caller's transaction; gives how many it freed.
int freeNoticesOfInvoice(db::Connection& conn, int invoice);

// The cheque line a notice's reprint prints: the line it stands on, else its latest; 0 when none.
int chequeLineOfNotice(db::Connection& conn, int deId);
// The invoice of an invoice line, 0 when the line no longer exists.
int invoiceOfLine(db::Connection& conn, int line);

}  // namespace kelvora::invoicing::notices
