#pragma once

// The invoice editor's state and commands, without a screen: the window shows this state and
// forwards its buttons here. Every command either succeeds or leaves the state and the database as
// they were and gives the message (and the field to focus) the user sees.

#include "common/invoicing/companydata.h"
#include "common/rules/keptedits.h"
#include "invoicing/invoicestore.h"
#include "reports/invoicerequests.h"

#include <QDate>
#include <QString>
#include <functional>

namespace kelvora {
struct Munkamenet;
}

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// A refused command: the message and the field that gets the focus (empty for none).
struct EditorCheck {
    QString message;
    QString focus;
    bool ok() const { return message.isEmpty(); }
};

// The values a prepared print hands to the numbering and the invoice print through the session.
struct InvoicePrintHandOver {
    QString creditedNumber;   // SzamlaSzoveg2: a credit note's cancelled invoice number
    int creditedInvoice = 0;  // SzamlaErtek2: that invoice's key
    int currency = 0;         // SzamlaUgyfelAzon
    int printMark = 0;        // SzamlaModJelzo: 11 an original, 330 a copy
    int copies = 0;           // SzamlaPeldany: -1 a copy
    void writeTo(Munkamenet& session) const;
};

// What the user typed into the line fields.
struct LineInput {
    QString megn;
    int me = 0;  // unit key, 0 for none
    QString menny;
    int afa = 0;  // VAT-rate key, 0 for none
    QString ar;
    QString vtsz;
    int cikk = 0;
};

class InvoiceEditor {
  public:
    // The mode offsets: a print job being handed over, a grid being refilled.
    static constexpr int kPrintOffset = 150;
    static constexpr int kFillOffset = 100;

    InvoiceEditor(db::Connection& conn, QString workstation);

    int SzerkesztesiMod = -1;
    int SzamlaAzon = 0;
    QString printYear;                    // the year of the invoice the last preparePrint made ready
    reports::InvoicePrintKind printKind;  // a copy, the credited invoice: of the same print
    InvoicePrintHandOver printHandOver;   // what the last preparePrint made ready for the session
    // The version of the invoice's row as the editor last read or stored it (db/rowversion.h):
    // every store below goes over it, so that another workstation's change since is never stored
    // over (db::RowChanged, nothing written).
    qint64 rowVersion = -1;
    bool UjTetel = false;
    int HazaiValuta = 0;
    QString HazaiPenznem;
    // The issue date last handled, and the earliest the issue-date field takes.
    QDate ElozoKelt;
    QDate KeltAlsoHatar = kNoIssueDateLimit;
    static inline const QDate kNoIssueDateLimit{1999, 12, 28};

    // Loading: takes up this workstation's unfinished invoice when `continueUnfinished` says yes and
    // no caller request is handed over; otherwise deletes it only on No; then carries out the
    // caller's request (1 a new invoice, 3 a credit note of `handed`) when the user holds its right.
    EditorCheck load(int handed, int request, const std::function<bool()>& continueUnfinished,
                     const std::function<bool(const QString&)>& hasRight);

    EditorCheck newInvoice(const QDate& today);
    EditorCheck creditNote(const QDate& today);
    // One header field, and the rate with the home-currency values it gives.
    void storeHeader(HeaderField field, const QVariant& value, const QVariant& second = {});
    // The header as the editor showed or stored it last, keyed by its columns (headerKeys(): the
    // dates, the payment mode, the bank account, the note and the buyer), each value as the window
    // holds it: a date, a key (none: null; the buyer's key negated for a client), the note's text.
    // What she typed survives a refused header store over these (the window's header editor).
    static const QStringList& headerKeys();
    static QVariant headerValue(const QString& column, const QVariant& value);
    EditValues shownHeader() const;
    // The same as read from the row (headerColumns()): a header store's claim base.
    const db::LoadedValues& shownValues() const { return shownHeader_; }
    // Whether the invoice as shown has its number: then a header store writes nothing, and nothing
    // typed into the header can be stored.
    bool shownNumbered() const;
    void storeRate(int valuta, double rate);
    // Line "OK": checks the typed line, stores it with its home-currency values.
    EditorCheck storeLine(const LineInput& line, int currentLine, int valuta, const QString& rate);
    EditorCheck deleteLine(int line);
    // The header's buyer: stores it in mode 1 and gives its row (for the due date and defaults).
    std::optional<BuyerRow> chooseBuyer(int kod);
    // Before the print: checks and stores the totals; makes ready the copy and credit values the
    // numbering and print take from the session (printHandOver, which the window writes there),
    // the invoice and its year through printRequest. `copy` prints a copy without numbering.
    EditorCheck preparePrint(const QDate& today, bool hasBuyer, int fizmodErtek, bool hasBank, int valuta,
                             const QString& rate, const QString& mell, bool folyamatos, bool copy);
    // The invoice report's request for the invoice the last preparePrint made ready.
    reports::ReportRequest printRequest() const;
    // The issue date the user left. In an editing mode a date before the block's last numbered
    // invoice is refused: the message, the field limited to that invoice's date and the date set back
    // to today (or to that date when later). Otherwise the due date moves by as many days as the
    // issue date moved. Either way the date is stored, unless the invoice has its number: then it is
    // only shown, and leaving it stores nothing.
    struct IssueDateOutcome {
        QDate kelt;
        int dueShift = 0;
        QString message;
    };
    IssueDateOutcome leaveIssueDate(const QDate& typed, const QDate& today);
    // After the report window: the invoice handed to it is shown in mode 0, whether it was printed
    // (and numbered) or the window was closed without printing. `reportShown` false: the window did
    // not open, and the editor goes back to the mode it printed from.
    void afterPrint(bool reportShown = true);
    // The header's dates are stored only on an invoice without a number: a numbered invoice shows
    // them read-only.
    bool datesStored() const;
    // A legal-note box ticked or cleared: the note as the note box shows it (line breaks as "\n")
    // with the box's sentence put in front (unless the note holds it) or removed; nullopt in mode 0,
    // where the boxes change nothing. The caller stores the result with the note's "OK".
    std::optional<QString> tickNoteSentence(const QString& shownNote, MegjegyzesMondat melyik,
                                            bool ticked) const;
    // Closing: deletes the unfinished invoice in modes 1 to 4; refuses while a print is handed over.
    EditorCheck close();

    db::ResultSet row() const;
    // The row as the window shows it: the editor's stores go over its version from here on.
    db::ResultSet shownRow();
    db::ResultSet lines() const;

  private:
    db::Connection& conn_;
    QString workstation_;
    // The header's columns (headerColumns()) as the editor showed or stored them last: a header
    // store is refused only when one of its own changed since.
    db::LoadedValues shownHeader_;
};

// A typed number as the editor reads it: decimal comma or point, blanks around; nullopt when not a number.
std::optional<double> typedNumber(const QString& text);

}  // namespace kelvora::invoicing
