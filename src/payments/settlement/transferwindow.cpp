/*
 * Runs the window that passes received payments on to a partner. Marking a payee kind loads the
 * partners, choosing a partner lists its unprocessed payments, a double click takes a payment in
 * or out, and recording hands the list to recordTransfer and opens the report of the new transfer.
 * The handlers share kind_, rows_ and total_: rows_[i] belongs to grid row i + 1, and total_
 * follows the selected flags of the rows. The typed payee and the partner list mirror each other's
 * text under a flag that stops the echo.
 */
#include "payments/settlement/transferwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/pickers.h"
#include "common/widgets/windowregistry.h"
#include "db/connection.h"
#include "db/paths.h"
#include "payments/settlement/transferpartners.h"
#include "payments/settlement/transferwindowfields.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::payments {

void registerTransferWindow() {
    WindowRegistry::registerForm(TransferWindow::formName(), [] { return new TransferWindow; });
}

namespace {

// Gives up to 15 significant digits without trailing zeros, so 1234.50 becomes "1234.5" and the
// noise of a binary sum such as 0.1 + 0.2 shows as "0.3".
QString number(double v) {
    return QString::number(v, 'g', 15);
}

// "### ### ### ##0 Ft": whole forints, a blank between the groups of three.
QString forints(double v) {
    // Halves are rounded away from zero, and the sign is set aside so that the grouping counts
    // digits only. For 1234567.5 the digits are "1234568"; blanks go in at 4 and then at 1, giving
    // "1 234 568 Ft". Stopping at i > 0 keeps a blank from leading a number of exactly three
    // digits.
    const qlonglong whole = qlonglong(std::llround(v));
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(' '));
    return (whole < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" Ft");
}

// An invalid date gives an empty text, so a payment without a period leaves its cells blank.
QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

const char* const kHeadings[] = {"",          "Ügyfél neve",   "Kötvényszám", "Utalandó Ft", "Jutalék alap",
                                 "Jutalék %", "Jutalék összeg"};
// There is one width for each of the 13 columns. Columns 7 to 12 have width 0: they carry the
// selection mark, the payment's id, its period and the two kind codes.
const int kWidths[] = {500, 3000, 1500, 1500, 1500, 1500, 1500, 0, 0, 0, 0, 0, 0};

}  // namespace

TransferWindow::TransferWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(formName());
    setWindowTitle(caption());
    // The form has to be built first, since the control pointers below are looked up in it by
    // name.
    mezok_ = std::make_unique<FieldForm>(this, transferWindowFields());
    const FieldForm& m = *mezok_;
    const auto mezo = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    txtUtalasDatum_ = mezo("txtUtalasDatum");
    wireDateField(txtUtalasDatum_);
    cmbPartner_ = m.as<TobboszlopKombo>(QStringLiteral("cmbPartner"));
    cmbPartner_->setMatchEntry(TobboszlopKombo::MatchEntryComplete);
    text1_ = mezo("Text1");
    txtOsszeg_ = mezo("txtOsszeg");
    txtOsszeg_->setReadOnly(true);
    txtOsszeg_->setAlignment(Qt::AlignRight);
    txtAzon_ = mezo("txtAzon");
    grid_ = m.as<Racs>(QStringLiteral("grdBefizetesek"));
    cmdRogzit_ = m.as<QPushButton>(QStringLiteral("cmdRogzit"));
    // the payee's kind is marked after the date, before the payee is chosen
    const char* options[] = {"Biztosító", "Bank", "Ügyfél"};
    auto* kinds = new QHBoxLayout;
    QWidget* previous = txtUtalasDatum_;
    // The index is the meaning of a button: 0 insurer, 1 bank, 2 client, as loadPartners reads it.
    // Each button is also linked into the tab order behind the one before it.
    for (int i = 0; i < 3; ++i) {
        option_[i] = new QRadioButton(QString::fromUtf8(options[i]), this);
        option_[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kinds->addWidget(option_[i]);
        // The clicked signal is not sent by setChecked, so Option1_Click can check the button
        // itself without being called again.
        connect(option_[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        setTabOrder(previous, option_[i]);
        previous = option_[i];
    }
    setTabOrder(previous, cmbPartner_);
    kinds->addStretch();

    auto* head = nevvel(new QGroupBox(QStringLiteral("Az utalás azonosító adatai:"), this), "fraUtalasFej");
    auto* form = new QGridLayout(head);
    form->addWidget(m.caption(QStringLiteral("txtUtalasDatum")), 0, 0);
    form->addWidget(txtUtalasDatum_, 0, 1);
    auto* partner = new QVBoxLayout;
    partner->addLayout(kinds);
    partner->addWidget(text1_);
    partner->addWidget(cmbPartner_);
    form->addWidget(m.caption(QStringLiteral("Text1")), 1, 0, Qt::AlignTop);
    form->addLayout(partner, 1, 1);
    form->addWidget(m.caption(QStringLiteral("txtOsszeg")), 2, 0);
    form->addWidget(txtOsszeg_, 2, 1);
    form->addWidget(m.caption(QStringLiteral("txtAzon")), 3, 0);
    form->addWidget(txtAzon_, 3, 1);
    form->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(head);
    l->addWidget(grid_, 1);
    l->addWidget(cmdRogzit_, 0, Qt::AlignRight);

    // Typing here is carried into the partner list, except when the text has just come from there.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (PartnerSzovegAtvitel_) return;
        cmbPartner_->setText(t);
    });
    ctrlEnterKeresesJelol(*cmbPartner_);
    // The key search applies only once the client kind has been marked. Key and shift arrive as
    // references, and UgyfelValasztoTolt gets the same variables.
    connect(cmbPartner_, &TobboszlopKombo::keyDown, this, [this](qint16& key, qint16& shift) {
        if (kind_ == TransferPartner::Client && kindMarked_)
            guardAction(
                QStringLiteral("Hiba történt az ügyfelek keresése közben."),
                [&] { UgyfelValasztoTolt(*cmbPartner_, key, shift); }, caption());
    });
    // The way back: the flag is up during setText so that the handler of text1_ does not write the
    // text into the list again. The cursor is then put at the end, so that typing can go on there.
    connect(cmbPartner_, &TobboszlopKombo::textChanged, this, [this](const QString& t) {
        PartnerSzovegAtvitel_ = true;
        text1_->setText(t);
        PartnerSzovegAtvitel_ = false;
        text1_->setCursorPosition(int(t.size()));
    });
    connect(cmbPartner_, &TobboszlopKombo::listIndexChanged, this, [this](int) { cmbPartner_Click(); });
    connect(grid_, &Racs::dblClick, this, [this] { grdBefizetesek_DblClick(); });
    connect(cmdRogzit_, &QPushButton::clicked, this, [this] { cmdRogzit_Click(); });

    // Thirteen columns are set before the headings and widths, which are given for that many; the
    // one fixed row holds the headings, so an empty list is a grid of one row.
    grid_->setCols(13);
    grid_->setFixedRows(1);
    grid_->setRows(1);
    QStringList headings;
    for (const char* h : kHeadings) headings << QString::fromUtf8(h);
    while (headings.size() < 13) headings << QString();
    grid_->setHeadings(headings);
    for (int c = 0; c < 13; ++c) grid_->setColWidthTwips(c, kWidths[c]);
    showTotal();
    // The insurers are offered at once; their payments are listed once a kind is marked.
    loadPartners(0);
}

TransferWindow::~TransferWindow() = default;

// The kind must count as marked before the partners are loaded, because loading ends in
// cmbPartner_Click, which reads no payments until then. Checking the button matters when the
// method is called directly instead of by a click.
void TransferWindow::Option1_Click(int index) {
    kindMarked_ = true;
    option_[index]->setChecked(true);
    loadPartners(index);
}

// Fills the partner list for a kind and sets kind_ to match. Insurers and banks are listed at once
// and the first is chosen; clients are not listed but searched from the typed name, so that branch
// only empties the fields and moves the focus.
void TransferWindow::loadPartners(int index) {
    guardAction(
        QStringLiteral("Hiba történt a partnerek betöltése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            if (index == 2) {
                kind_ = TransferPartner::Client;
                cmbPartner_->clear();
                cmbPartner_->setColumnWidths(QString());
                text1_->clear();
                text1_->setFocus();
                return;
            }
            const QVector<TransferPartnerEntry> entries =
                index == 0 ? insurerPartners(conn) : bankPartners(conn);
            if (entries.isEmpty()) {
                showMessage(index == 0 ? QStringLiteral("Nincsenek kiválasztható biztosítók!")
                                       : QStringLiteral("Először a bankokat kell rögzíteni!"),
                            caption(), Icon::Critical);
                return;
            }
            kind_ = index == 0 ? TransferPartner::Insurer : TransferPartner::Bank;
            {
                // With signals blocked, clearing and filling the list cannot start a payment query
                // for a half-built state. The blocker ends with the inner scope, and what the
                // signals would have done is then done once by hand: the text is copied to text1_
                // and cmbPartner_Click is called.
                const QSignalBlocker quiet(cmbPartner_);
                cmbPartner_->clear();
                cmbPartner_->setColumnWidths(QStringLiteral("230 pt;90 pt;0 pt;0 pt;0 pt;0 pt"));
                cmbPartner_->setListWidth(320);
                int n = 0;
                for (const TransferPartnerEntry& e : entries) {
                    // Each row has six columns, of which the first two are wide enough to be seen.
                    // An insurer's code stands in all the others; a bank gets empty texts there,
                    // and its running number in the fifth column.
                    const QVariant code = index == 0 ? QVariant(e.code) : QVariant(QString(""));
                    cmbPartner_->addRow({e.name, e.second, code,
                                         index == 0 ? QVariant(e.code) : QVariant(QString("")),
                                         index == 0 ? QVariant(e.code) : QVariant(n),
                                         index == 0 ? QVariant(e.code) : QVariant(QString(""))});
                    ++n;
                }
                cmbPartner_->setListIndex(0);
            }
            PartnerSzovegAtvitel_ = true;
            text1_->setText(cmbPartner_->text());
            PartnerSzovegAtvitel_ = false;
            cmbPartner_Click();
        },
        caption());
}

// Lists the payments of the chosen partner. It runs on a change of the list index, at the end of
// loadPartners and again after a transfer has been recorded.
void TransferWindow::cmbPartner_Click() {
    guardAction(
        QStringLiteral("Hiba történt a befizetések listázása közben."),
        [&] {
            // The total has to start from zero here, because fillGrid adds each payment to it and
            // does not reset it.
            total_ = 0;
            const int at = cmbPartner_->listIndex();
            if (at < 0) return;
            if (!kindMarked_ || kind_ == TransferPartner::Bank) {
                showTotal();
                return;
            }
            // The key's column depends on the kind: the third for an insurer, the fourth for a
            // client.
            const QVariant partner =
                kind_ == TransferPartner::Insurer ? cmbPartner_->list(at, 2) : cmbPartner_->list(at, 3);
            rows_ = unprocessedPayments(munkamenet().fo(), kind_, partner);
            fillGrid();
            showTotal();
        },
        caption());
}

// Writes rows_ into the grid below the heading row, selects each payment and adds its amount to
// total_. The caller must have reset total_ and set kind_, since both the amount and the
// commission columns depend on the kind: for a client the commission columns show 0.
void TransferWindow::fillGrid() {
    Racs::BulkUpdate bulk(*grid_);
    grid_->setRows(int(rows_.size()) + 1);
    const bool insurer = kind_ == TransferPartner::Insurer;
    for (int i = 0; i < rows_.size(); ++i) {
        const ForwardedPayment& p = rows_[i];
        const int r = i + 1;
        grid_->setTextMatrix(r, 1, p.client);
        grid_->setTextMatrix(r, 2, p.policyNumber);
        grid_->setTextMatrix(r, 3, number(amountToPass(p, kind_)));
        grid_->setTextMatrix(r, 4, insurer ? number(p.amount) : QStringLiteral("0"));
        grid_->setTextMatrix(r, 5, insurer ? number(p.rate) : QStringLiteral("0"));
        grid_->setTextMatrix(r, 6, insurer ? number(p.commission) : QStringLiteral("0"));
        grid_->setTextMatrix(r, 8, QString::number(p.id));
        grid_->setTextMatrix(r, 9, dateText(p.periodStart));
        grid_->setTextMatrix(r, 10, dateText(p.periodEnd));
        grid_->setTextMatrix(r, 11, p.settlementKind.isNull() ? QString() : p.settlementKind.toString());
        grid_->setTextMatrix(r, 12, QString::number(p.commissionKind));
        rows_[i].selected = true;
        markRow(r, true);
        total_ += amountToPass(p, kind_);
    }
}

// Column 7 holds the mark as text and column 0 shows it as a tick, so both are set together. The
// payment's selected flag is left to the caller.
void TransferWindow::markRow(int row, bool selected) {
    grid_->setTextMatrix(row, 7, selected ? QStringLiteral("A") : QString());
    grid_->setCellTick(row, 0, selected);
}

void TransferWindow::grdBefizetesek_DblClick() {
    const int r = grid_->row();
    // Row 0 is the heading and rows_ starts at 0, so only rows 1 to rows_.size() belong to a
    // payment.
    if (r < 1 || r > rows_.size()) return;
    grid_->setCol(0);
    ForwardedPayment& p = rows_[r - 1];
    p.selected = !p.selected;
    markRow(r, p.selected);
    // The flag has already been turned, so its new value gives the sign: with a total of 30000,
    // taking out a payment of 12000 leaves 18000, and a second double click brings back 30000.
    total_ += (p.selected ? 1 : -1) * amountToPass(p, kind_);
    showTotal();
}

void TransferWindow::showTotal() {
    txtOsszeg_->setText(forints(total_));
}

void TransferWindow::cmdRogzit_Click() {
    guardAction(
        QStringLiteral("Hiba történt az utalás rögzítése közben."),
        [&] {
            TransferRequest rq;
            rq.kind = kind_;
            const int at = cmbPartner_->listIndex();
            // Only an insurer hands over a code; for the other kinds, or with no list row chosen,
            // it stays empty.
            rq.partnerCode = kind_ == TransferPartner::Insurer && at >= 0
                                 ? cmbPartner_->list(at, 2).toString()
                                 : QString();
            // An empty field and a text that parseDate cannot read both leave rq.date as it was
            // created.
            const QString typed = txtUtalasDatum_->text().trimmed();
            if (!typed.isEmpty()) {
                const std::optional<QDate> d = legacy::parseDate(typed);
                if (d) rq.date = *d;
            }
            rq.identifier = txtAzon_->text();
            // The whole list goes along, deselected payments too; the selected flag in each tells
            // them apart.
            rq.payments = rows_;
            rq.user = munkamenet().FelhasznaloKod;
            const TransferOutcome out = recordTransfer(munkamenet().fo(), rq);
            // A refusal comes back as text, which is shown and then compared with the known texts
            // to find the field to focus. The window stays as it is, so the user can correct the
            // entry and record again.
            if (!out) {
                showMessage(out.refusal, programTitle());
                if (out.refusal == transferDateMissingText()) focusField(txtUtalasDatum_);
                if (out.refusal == transferIdentifierMissingText()) focusField(txtAzon_);
                return;
            }
            // The report finds its rows by the number of the transfer just recorded, so it can be
            // opened only after recordTransfer has succeeded.
            reports::ReportRequest report;
            report.code = 23;
            report.NyomtSzamaTol = QString::number(out.transfer);
            report.caller = this;
            reports::openReport(report);
            // What was passed on is no longer offered.
            cmbPartner_Click();
        },
        caption());
}

}  // namespace kelvora::payments
