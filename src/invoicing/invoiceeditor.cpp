/*
 * Carries one invoice from creation or take-up through header and line edits to the hand-over for
 * printing. load() settles the mode in SzerkesztesiMod, and newInvoice() or creditNote() puts the
 * new key in SzamlaAzon, which the other commands work on. shownRow() takes rowVersion and the
 * header snapshot from one read, and the stores pass that version on, so it has to run before the
 * first edit. Printing goes in the order preparePrint(), printRequest(), afterPrint(), with the
 * mode raised by kPrintOffset in between unless a copy is printed.
 */
#include "invoicing/invoiceeditor.h"

#include "common/rules/legacy.h"
#include "common/rules/session.h"
#include "db/claim.h"
#include "db/clock.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"

#include <cmath>

namespace kelvora::invoicing {

std::optional<double> typedNumber(const QString& text) {
    const std::optional<double> v = legacy::numericValue(text);
    // Besides text that is no number, infinities, NaN and magnitudes above 1e12 count as not
    // typed; exactly 1e12 still passes.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e12) return std::nullopt;
    return v;
}

// The connection is held by reference and must outlive the editor. Nothing is read here: the mode
// stays -1 until load() runs.
InvoiceEditor::InvoiceEditor(db::Connection& conn, QString workstation)
    : conn_(conn), workstation_(std::move(workstation)) {}

// A plain read that leaves rowVersion and the snapshot alone. Checks such as datesStored() use it,
// because shownRow() there would take over another workstation's version without the user having
// seen that row.
db::ResultSet InvoiceEditor::row() const {
    return invoiceRow(conn_, SzamlaAzon);
}

db::ResultSet InvoiceEditor::shownRow() {
    db::ResultSet r = row();
    // Version and snapshot come from the same result, so they describe the same state of the row.
    // Without a row the version is -1.
    rowVersion = r.recordCount() ? db::rowVersionOf(r, 0) : -1;
    shownHeader_ = db::loadedValuesOf(r, 0, headerColumns());
    return r;
}

void InvoiceEditor::storeHeader(HeaderField field, const QVariant& value, const QVariant& second) {
    invoicing::storeHeader(conn_, SzamlaAzon, rowVersion, field, value, second, &shownHeader_);
}

const QStringList& InvoiceEditor::headerKeys() {
    static const QStringList k = {QStringLiteral("SZKELT"),   QStringLiteral("SZTELJ"),
                                  QStringLiteral("FIZHAT"),   QStringLiteral("FIZMOD"),
                                  QStringLiteral("BANKSZLA"), QStringLiteral("MEGJ"),
                                  QStringLiteral("PARTNER")};
    return k;
}

// Brings a stored or a chosen value to one form, so that the two can be compared. A FIZMOD of -1
// or 0 becomes null and 3 stays 3, while a PARTNER of -57 keeps its sign. An invalid date becomes
// null too.
QVariant InvoiceEditor::headerValue(const QString& column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (column == QLatin1String("SZKELT") || column == QLatin1String("SZTELJ") ||
        column == QLatin1String("FIZHAT")) {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (column == QLatin1String("MEGJ")) return value.toString();
    // a code's key: none is null (a list without a choice gives -1); a client's key is negative
    const int key = value.toInt();
    if (column == QLatin1String("PARTNER")) return key;
    return key > 0 ? QVariant(key) : QVariant();
}

// Column names are matched in any case but inserted in upper case, the form headerValue() compares
// with. Snapshot columns outside headerKeys() are left out.
EditValues InvoiceEditor::shownHeader() const {
    EditValues v;
    for (int i = 0; i < shownHeader_.columns.size(); ++i)
        if (headerKeys().contains(shownHeader_.columns[i], Qt::CaseInsensitive))
            v.insert(shownHeader_.columns[i].toUpper(),
                     headerValue(shownHeader_.columns[i].toUpper(), shownHeader_.values.value(i)));
    return v;
}

// Answers from the snapshot without a query, so it tells what the user sees; datesStored() asks
// the database instead. A number of blanks only, or a snapshot without the column, counts as not
// numbered.
bool InvoiceEditor::shownNumbered() const {
    for (int i = 0; i < shownHeader_.columns.size(); ++i)
        if (shownHeader_.columns[i].compare(QLatin1String("SZLASZAM"), Qt::CaseInsensitive) == 0)
            return !shownHeader_.values.value(i).toString().trimmed().isEmpty();
    return false;
}

void InvoiceEditor::storeRate(int valuta, double rate) {
    invoicing::storeRate(conn_, SzamlaAzon, rowVersion, valuta, rate);
}

db::ResultSet InvoiceEditor::lines() const {
    return invoiceLines(conn_, SzamlaAzon);
}

// The unfinished invoice is settled first, the caller's request after it. Yes without a handed
// invoice takes it up and returns, so the request is not carried out. Yes with a handed invoice
// leaves the unfinished one in place and goes on to the request. A request without its right ends
// in mode 0 with nothing created.
EditorCheck InvoiceEditor::load(int handed, int request, const std::function<bool()>& continueUnfinished,
                                const std::function<bool(const QString&)>& hasRight) {
    SzerkesztesiMod = -1;
    const db::ResultSet ceg = conn_.query(QStringLiteral("SELECT VALUTA, PNZ FROM CEG"));
    // A missing company row or a null currency gives 0, which is no valid currency key:
    // preparePrint() refuses keys up to 0.
    HazaiValuta = ceg.recordCount() && !ceg.at(0, 0).isNull() ? ceg.at(0, 0).toInt() : 0;
    HazaiPenznem = ceg.recordCount() ? ceg.at(0, 1).toString() : QString();
    if (const std::optional<int> waiting = unfinishedInvoice(conn_, workstation_)) {
        const bool yes = continueUnfinished();
        if (yes && handed <= 0) {
            SzamlaAzon = *waiting;
            SzerkesztesiMod = 1;
            // Called for its side effect: the stores that follow need this row's version and
            // header values.
            shownRow();
            return {};
        }
        if (!yes) deleteUnfinished(conn_, *waiting);
    }
    SzerkesztesiMod = 0;
    if (request == 1 && hasRight(QStringLiteral("280001"))) return newInvoice(clock::today());
    if (request == 3 && hasRight(QStringLiteral("280002"))) {
        // creditNote() takes the invoice to credit from SzamlaAzon and, on success, replaces it
        // with the credit note's own key.
        SzamlaAzon = handed;
        return creditNote(clock::today());
    }
    return {};
}

EditorCheck InvoiceEditor::newInvoice(const QDate& today) {
    try {
        // When createInvoice() throws, the assignment does not happen, so the key and the mode
        // stay as they were.
        SzamlaAzon = createInvoice(conn_, today, workstation_);
    } catch (const InvoiceRefusal& r) {
        return {r.text(), {}};
    }
    UjTetel = false;
    SzerkesztesiMod = 1;
    const QDate also = earliestIssueDate(conn_, 0);
    KeltAlsoHatar = also.isValid() ? also : kNoIssueDateLimit;
    // The date as stored becomes the base from which leaveIssueDate() counts the shift of the due
    // date.
    ElozoKelt = shownRow().value(QStringLiteral("SZKELT")).toDate();
    return {};
}

EditorCheck InvoiceEditor::creditNote(const QDate& today) {
    if (SzamlaAzon <= 0) return {QStringLiteral("Nincs számla a szerkesztőben!"), {}};
    try {
        SzamlaAzon = createCreditNote(conn_, SzamlaAzon, today, workstation_);
    } catch (const InvoiceRefusal& r) {
        return {r.text(), {}};
    }
    SzerkesztesiMod = 3;
    const QDate also = earliestIssueDate(conn_, 1);
    KeltAlsoHatar = also.isValid() ? also : kNoIssueDateLimit;
    ElozoKelt = shownRow().value(QStringLiteral("SZKELT")).toDate();
    return {};
}

InvoiceEditor::IssueDateOutcome InvoiceEditor::leaveIssueDate(const QDate& typed, const QDate& today) {
    IssueDateOutcome o{typed, 0, {}};
    const int mod = SzerkesztesiMod;
    // Modes from 100 up, a grid refill or a print hand-over, are not editing: the date is then
    // neither checked nor does it move the due date.
    const bool editing = mod > 0 && mod < kFillOffset;
    if (editing) {
        const db::ResultSet r = row();
        // Credit notes (SZLATIP 1) are checked against block 1, the rest against block 0, the same
        // blocks that creditNote() and newInvoice() ask for.
        const int tomb = r.recordCount() && r.value(QStringLiteral("SZLATIP")).toInt() == 1 ? 1 : 0;
        const QDate last = earliestIssueDate(conn_, tomb);
        if (last.isValid() && last > typed) {
            o.message = QStringLiteral("Utolsó számla kiállítási ideje későbbi számla kelténél!");
            KeltAlsoHatar = last;
            // With the last numbered invoice on the 10th, a typed 5th becomes today if today is
            // the 12th, but the 10th if today is the 8th. A typed 10th is accepted, since only
            // earlier dates are refused.
            o.kelt = last > today ? last : today;
        }
    }
    // From the 1st to the 4th gives 3, and back again gives -3. After a refusal the shift stays 0,
    // although the date itself was set anew.
    if (editing && o.message.isEmpty() && ElozoKelt.isValid()) o.dueShift = int(ElozoKelt.daysTo(o.kelt));
    ElozoKelt = o.kelt;
    // a numbered invoice's date is shown, not stored: leaving it changes nothing
    if (datesStored()) storeHeader(HeaderField::Kelt, o.kelt);
    return o;
}

// The checks run in a fixed order and the first failure returns with the field to focus, before
// anything is written. Quantity must be a number other than 0 and may be negative; a blank price
// counts as 0.
EditorCheck InvoiceEditor::storeLine(const LineInput& line, int currentLine, int valuta,
                                     const QString& rate) {
    if (line.megn.trimmed().isEmpty())
        return {QStringLiteral("Tételnév nincs megadva!"), QStringLiteral("TxtTétel")};
    if (line.me <= 0) return {QStringLiteral("Mennyiségi egység nincs megadva!"), QStringLiteral("CmbME")};
    const std::optional<double> menny = typedNumber(line.menny);
    if (!menny || *menny == 0)
        return {QStringLiteral("Mennyiség nincs megadva!"), QStringLiteral("TxtMenny")};
    if (line.afa <= 0) return {QStringLiteral("ÁFA kulcs nincs megadva!"), QStringLiteral("CmbÁFA")};
    const std::optional<double> ar =
        line.ar.trimmed().isEmpty() ? std::optional<double>(0) : typedNumber(line.ar);
    if (!ar) return {QStringLiteral("Egységár nem szám!"), QStringLiteral("TxtÁr")};
    // In the home currency the rate text is not read at all; the rate is 1.
    const double arfolyam = valuta == HazaiValuta ? 1.0 : typedNumber(rate).value_or(0.0);
    SzamlaTetelRekord t;
    t.MEGN = line.megn;
    t.ME = line.me;
    t.VTSZ = line.vtsz;
    t.AR = *ar;
    t.MENNY = *menny;
    t.AFA = line.afa;
    t.TETELSZAM = valuta;
    t.CIKKSZ = line.cikk;
    t.SZS_DIJELOLEG = -1;
    // A new line goes in with key 0, a changed one with the key of the line being edited.
    t.AZON = UjTetel ? 0 : currentLine;
    try {
        invoicing::storeLine(conn_, SzamlaAzon, rowVersion, valuta, arfolyam, t, UjTetel);
    } catch (const InvoiceRefusal& r) {
        return {r.text(), {}};
    }
    // Reached only after the store succeeded. A refusal returns earlier with UjTetel still set, so
    // a second OK again adds a new line.
    UjTetel = false;
    SzerkesztesiMod = 1;
    return {};
}

EditorCheck InvoiceEditor::deleteLine(int line) {
    try {
        invoicing::deleteLine(conn_, SzamlaAzon, rowVersion, line);
    } catch (const InvoiceRefusal& r) {
        return {r.text(), {}};
    }
    return {};
}

std::optional<BuyerRow> InvoiceEditor::chooseBuyer(int kod) {
    std::optional<BuyerRow> b = buyerRow(conn_, kod);
    // In other modes the buyer's row is only looked up and returned, and nothing is stored.
    if (b && SzerkesztesiMod == 1) {
        storeBuyer(conn_, SzamlaAzon, rowVersion, *b);
        // the buyer and its bank account are header fields: shown now as stored
        for (int i = 0; i < shownHeader_.columns.size(); ++i) {
            // storeBuyer() is not given the snapshot, so it is brought up to date here; otherwise
            // shownHeader() would go on giving the earlier buyer and account.
            if (shownHeader_.columns[i] == QStringLiteral("BANKSZLA")) shownHeader_.values[i] = b->bankSzla;
            if (shownHeader_.columns[i] == QStringLiteral("PARTNER")) shownHeader_.values[i] = b->kod;
        }
    }
    return b;
}

EditorCheck InvoiceEditor::preparePrint(const QDate& today, bool hasBuyer, int fizmodErtek, bool hasBank,
                                        int valuta, const QString& rate, const QString& mell, bool folyamatos,
                                        bool copy) {
    const db::ResultSet r = row();
    if (r.recordCount() == 0) return {QStringLiteral("Nincs számla a szerkesztőben!"), {}};
    const int tip = r.value(QStringLiteral("SZLATIP")).toInt();
    const int statusz = r.value(QStringLiteral("STATUSZ")).toInt();
    if (!copy) {
        const QVariant partner = r.value(QStringLiteral("PARTNER"));
        // A stored negative key, a client, is enough without a chosen buyer: -57 passes, while
        // null or 12 is refused.
        if (!hasBuyer && (partner.isNull() || partner.toInt() >= 0))
            return {QStringLiteral("Partner nincs megadva!"), QStringLiteral("cmbPartner")};
        if (fizmodErtek < 0)
            return {QStringLiteral("Fizetési mód nincs megadva!"), QStringLiteral("CmbFizmód")};
        // Payment value 0 is the one that needs a bank account; negative values mean that no mode
        // was chosen.
        if (fizmodErtek == 0 && !hasBank) return {QStringLiteral("Bankszámlaszám nincs megadva!"), {}};
        if (valuta <= 0) return {QStringLiteral("Pénznem nincs megadva!"), {}};
        const std::optional<double> arf = typedNumber(rate);
        if (valuta != HazaiValuta && (!arf || *arf == 0))
            return {QStringLiteral("Árfolyam nincs megadva!"), {}};
        // Rate and totals are stored together or not at all. The version is counted in a local
        // copy and taken over only after the commit, so a rollback leaves rowVersion matching the
        // row.
        db::JobTransaction t(conn_, kInvoiceEditingJob);
        qint64 verzio = rowVersion;
        invoicing::storeRate(conn_, SzamlaAzon, verzio, valuta, valuta == HazaiValuta ? 1.0 : *arf);
        storePrintTotals(conn_, SzamlaAzon, verzio, mell, folyamatos);
        t.commit();
        rowVersion = verzio;
    }
    InvoicePrintHandOver& h = printHandOver;
    // Cleared first, so that an ordinary invoice does not carry the credited number and key of an
    // earlier print.
    h = InvoicePrintHandOver();
    printKind = {};
    if (tip == 1) {
        // On a credit note STATUSZ holds the key of the invoice it cancels.
        h.creditedNumber =
            conn_.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {statusz}).toString();
        h.creditedInvoice = statusz;
        printKind.creditedNumber = h.creditedNumber;
        printKind.credited = statusz;
    }
    printKind.copy = copy;
    const QDate kelt = r.value(QStringLiteral("SZKELT")).toDate();
    // The year is that of the issue date: an invoice issued in December and printed in January
    // keeps the old year.
    printYear = QString::number((kelt.isValid() ? kelt : today).year());
    h.currency = r.value(QStringLiteral("VALUTA")).toInt();
    h.printMark = copy ? 330 : 11;
    h.copies = copy ? -1 : 0;
    // Mode 1 becomes 151 and mode 3 becomes 153, which makes close() refuse until afterPrint() has
    // run. A copy leaves the mode alone.
    if (!copy) SzerkesztesiMod += kPrintOffset;
    return {};
}

void InvoicePrintHandOver::writeTo(Munkamenet& session) const {
    session.SzamlaSzoveg2 = creditedNumber;
    session.SzamlaErtek2 = creditedInvoice;
    session.SzamlaUgyfelAzon = currency;
    session.SzamlaModJelzo = printMark;
    session.SzamlaPeldany = copies;
}

// Valid only after a successful preparePrint(), which sets the year and kind; the key is read from
// SzamlaAzon at the time of the call.
reports::ReportRequest InvoiceEditor::printRequest() const {
    return reports::invoiceRequest(SzamlaAzon, printYear, printKind);
}

void InvoiceEditor::afterPrint(bool reportShown) {
    if (SzerkesztesiMod >= kPrintOffset) {
        // printed or not, the handed-over invoice is shown read-only; a report window that never
        // opened gives the mode back as it was
        SzerkesztesiMod = reportShown ? 0 : SzerkesztesiMod - kPrintOffset;
    }
    KeltAlsoHatar = kNoIssueDateLimit;
}

bool InvoiceEditor::datesStored() const {
    if (SzamlaAzon <= 0) return false;
    const db::ResultSet r = row();
    return r.recordCount() > 0 && r.value(QStringLiteral("SZLASZAM")).toString().trimmed().isEmpty();
}

std::optional<QString> InvoiceEditor::tickNoteSentence(const QString& shownNote, MegjegyzesMondat melyik,
                                                       bool ticked) const {
    if (SzerkesztesiMod <= 0) return std::nullopt;
    QString megj = shownNote;
    // Breaks are first brought to a single form and then widened, since widening an existing
    // "\r\n" directly would double its "\r".
    megj.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return megjegyzesJelol(megj, melyik, ticked, NoteSentenceHeld::Keep)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

EditorCheck InvoiceEditor::close() {
    // Tested first, because the steps below would set the mode to 0 and afterPrint() could no
    // longer restore it.
    if (SzerkesztesiMod >= kPrintOffset)
        return {QStringLiteral("Számla nyomtatási feladat kiadása még folyamatban van!"), {}};
    // In mode 0 the invoice is only shown, so closing must not delete it.
    if (SzerkesztesiMod >= 1 && SzerkesztesiMod <= 4 && SzamlaAzon > 0) deleteUnfinished(conn_, SzamlaAzon);
    SzerkesztesiMod = 0;
    return {};
}

}  // namespace kelvora::invoicing
