/*
 * Builds a panel of list and statement buttons and turns a click into a read of the current
 * controls followed by a call that writes a list, opens a report or runs all statements. The
 * constructor first settles which controls are borrowed from the host and which are its own, so
 * the handlers can use the members without null checks. Handlers mostly work from the snapshot
 * that choice() returns. The agent boxes are outputs as well as inputs, because the per-agent runs
 * fill them row by row through fillAgentBox. registerStatementButtons hooks the panel into the
 * closing windows and moves two of its buttons to other places there.
 */
#include "commission/closing/statementspanel.h"

#include "commission/closing/closingwindow.h"
#include "commission/closing/commissionlists.h"
#include "commission/closing/loyaltyfile.h"
#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "db/paths.h"
#include "reports/reportrunner.h"
#include "reports/reportwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::commission::closing {

namespace {

const QString kTitle = QStringLiteral("Zárás");

// The last three of the five columns have zero width, so they are carried without being shown;
// choice() still copies them into agentRow.
void setUpAgentBox(TobboszlopKombo& box) {
    box.setColumnCount(5);
    box.setColumnWidths(QStringLiteral("150 pt;50 pt;0 pt;0 pt;0 pt"));
    box.setTextColumn(3);
    box.setBoundColumn(2);
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name) {
    return nevvel(new QPushButton(caption, parent), name);
}

// What a run of all statements did: how many lists it printed or wrote, and where; a run that made
// nothing says so.
QString runText(const StatementRunOutcome& out, bool printed) {
    // Zero lists has two causes with different texts: agents 0 means no active agent has
    // commission in the closing, while agents 7 with written 0 reports that none of those 7 had
    // anything to list.
    if (out.written == 0)
        return out.agents == 0
                   ? QStringLiteral(
                         "Nem készült lista: a zárásban nincs jutaléka egy aktív üzletkötőnek sem.")
                   : QStringLiteral(
                         "Nem készült lista: a(z) %1 üzletkötő egyikének sincs listázható "
                         "jutaléka.")
                         .arg(out.agents);
    if (printed) return QStringLiteral("%1 lista elkészült, a nyomtatóra került.").arg(out.written);
    QStringList folders;
    for (const QString& f : out.folders()) folders << QDir::toNativeSeparators(f);
    return QStringLiteral("%1 lista elkészült PDF-fájlként ebben a mappában:\n%2")
        .arg(out.written)
        .arg(folders.join(QLatin1Char('\n')));
}

}  // namespace

StatementsPanel::StatementsPanel(StatementControls c, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatementsPanel"));
    auto* layout = new QVBoxLayout(this);

    // The window's closing box and agent box, or the panel's own.
    auto* choiceRow = new QHBoxLayout;
    cmbZarasIdMKER = c.cmbZarasIdMKER;
    // choiceRow receives only the boxes made here; a box handed over stays where its window has
    // put it.
    if (!cmbZarasIdMKER) {
        cmbZarasIdMKER = nevvel(new QComboBox(this), "cmbZarasIdMKER");
        choiceRow->addWidget(new QLabel(QStringLiteral("Zárás:"), this));
        choiceRow->addWidget(cmbZarasIdMKER, 1);
    }
    ÜK2 = c.ÜK2;
    if (!ÜK2) {
        ÜK2 = nevvel(new TobboszlopKombo(this), "ÜK2");
        setUpAgentBox(*ÜK2);
        choiceRow->addWidget(new QLabel(QStringLiteral("Üzletkötő:"), this));
        choiceRow->addWidget(ÜK2, 1);
    }
    // With both boxes handed over the row is empty and has no owner yet, since only addLayout
    // would give it one, so it is deleted by hand.
    if (choiceRow->count() > 0)
        layout->addLayout(choiceRow);
    else
        delete choiceRow;
    // The multi-level boxes fall back to the two boxes settled above, so these lines must stay
    // below them. Alone, the panel then uses one closing box and one agent box for both purposes.
    cmbZarasID = c.cmbZarasID ? c.cmbZarasID : cmbZarasIdMKER;
    MLM_uzkot = c.MLM_uzkot ? c.MLM_uzkot : ÜK2;

    // Must run before the layout code below, which places Fra1 and the text fields, and before the
    // closing handler at the end, which writes into Text3.
    makeHiddenFields(c);

    cmbJutListExcelbe = button(this, QStringLiteral("Jutaléklista Excelbe"), "cmbJutListExcelbe");
    cmdTeljesJutListNyomtIDVEL0 =
        button(this, QStringLiteral("Teljes jutaléklista nyomtatása"), "cmdTeljesJutListNyomtIDVEL");
    // Two buttons share one object name, and the array index tells them apart. It matches the
    // number passed to the click handler further down, so the two must be changed together.
    setArrayIndex(cmdTeljesJutListNyomtIDVEL0, 0);
    cmdTeljesJutListNyomtIDVEL1 =
        button(this, QStringLiteral("Teljes jutaléklista xls-be"), "cmdTeljesJutListNyomtIDVEL");
    setArrayIndex(cmdTeljesJutListNyomtIDVEL1, 1);
    cmdCsoportJutalek = button(this, QStringLiteral("Csoportjutalék xls-be"), "cmdCsoportJutalek");
    cmdJutListXLS_id = button(this, QStringLiteral("Jutaléklista készítése xls formátumban üzletkötőnként"),
                              "cmdJutListXLS_id");
    cmdJutListPDF1 = button(this, QStringLiteral("Összes lista pdf-be"), "cmdJutListPDF");
    setArrayIndex(cmdJutListPDF1, 1);
    cmdJutListPDF2 = button(this, QStringLiteral("Összes lista nyomtatása"), "cmdJutListPDF");
    setArrayIndex(cmdJutListPDF2, 2);
    Command3 = button(this, QStringLiteral("&Kiválasztott üzletkötő listája"), "Command3");
    cmdLyoness = c.cmdLyoness;
    if (!cmdLyoness) {
        cmdLyoness = button(this, QStringLiteral("Lyoness fájl generálás"), "cmdLyoness");
        // The installation check applies only to a button made here; one handed over keeps the
        // visibility its window gave it.
        cmdLyoness->setVisible(isInstallation(munkamenet().CegKulcs, QStringLiteral("zemplurok")));
    }
    cmdBerogzitettLista =
        button(this, QStringLiteral("Listakészítés a kiosztásra váró, kézzel rögzített jutalékokról"),
               "cmdBerogzitettLista");
    Command2 = button(this, QStringLiteral("MLM jutaléklista &nyomtatás"), "Command2");

    auto* grid = new QGridLayout;
    grid->addWidget(Command3, 0, 0);
    grid->addWidget(cmbJutListExcelbe, 0, 1);
    grid->addWidget(cmdJutListPDF1, 1, 0);
    grid->addWidget(cmdJutListPDF2, 1, 1);
    grid->addWidget(cmdJutListXLS_id, 2, 0, 1, 2);
    grid->addWidget(cmdTeljesJutListNyomtIDVEL0, 3, 0);
    grid->addWidget(cmdTeljesJutListNyomtIDVEL1, 3, 1);
    grid->addWidget(cmdCsoportJutalek, 4, 0);
    if (!c.cmdLyoness) grid->addWidget(cmdLyoness, 4, 1);
    grid->addWidget(cmdBerogzitettLista, 5, 0, 1, 2);
    grid->addWidget(Command2, 6, 0);
    layout->addLayout(grid);
    if (!c.Fra1) layout->addWidget(Fra1);
    // The parent shows who made a field: one created by makeHiddenFields has this panel as its
    // parent, while one from the window normally has another and must not be pulled into this
    // layout.
    for (QLineEdit* own : {Text1, Text2, Text3})
        if (own->parentWidget() == this) layout->addWidget(own);
    layout->addStretch();

    // Runs a handler through guardAction, named by the button's caption as it reads at the time of
    // the click. The mnemonic sign is removed first, so "&Kiválasztott üzletkötő listája" is
    // passed on without its "&".
    auto on = [this](QPushButton* b, std::function<void()> handler) {
        connect(b, &QPushButton::clicked, this, [b, handler = std::move(handler)] {
            QString work = b->text();
            work.remove(QLatin1Char('&'));
            guardAction(work, handler, kTitle);
        });
    };
    on(cmbJutListExcelbe, [this] { cmbJutListExcelbe_Click(); });
    on(cmdTeljesJutListNyomtIDVEL0, [this] { cmdTeljesJutListNyomtIDVEL_Click(0); });
    on(cmdTeljesJutListNyomtIDVEL1, [this] { cmdTeljesJutListNyomtIDVEL_Click(1); });
    on(cmdCsoportJutalek, [this] { cmdCsoportJutalek_Click(); });
    on(cmdBerogzitettLista, [this] { cmdBerogzitettLista_Click(); });
    on(cmdJutListXLS_id, [this] { cmdJutListXLS_id_Click(); });
    on(cmdJutListPDF1, [this] { cmdJutListPDF_Click(1); });
    on(cmdJutListPDF2, [this] { cmdJutListPDF_Click(2); });
    on(Command3, [this] { Command3_Click(); });
    on(Command2, [this] { Command2_Click(); });
    on(cmdLyoness, [this] { cmdLyoness_Click(); });
    connect(cmbZarasIdMKER, &QComboBox::currentIndexChanged, this, [this] { cmbZarasIdMKER_Click(); });
    // The signal comes only on a later change, so this call gives Text3 the text of the closing
    // that is already selected.
    cmbZarasIdMKER_Click();
}

// Takes each control that was handed over and makes the ones that are null. Fra1 has to be settled
// before the agent box and the radio buttons, because they are created as its children.
void StatementsPanel::makeHiddenFields(const StatementControls& c) {
    auto line = [this](QLineEdit* given, const char* name) {
        if (given) return given;
        QLineEdit* own = nevvel(new QLineEdit(this), name);
        own->hide();
        return own;
    };
    Text1 = line(c.Text1, "Text1");
    Text2 = line(c.Text2, "Text2");
    Text3 = line(c.Text3, "Text3");
    Fra1 = c.Fra1;
    if (!Fra1) {
        Fra1 = nevvel(new QGroupBox(this), "Fra1");
        Fra1->hide();
    }
    ÜK1 = c.ÜK1;
    if (!ÜK1) {
        ÜK1 = nevvel(new TobboszlopKombo(Fra1), "ÜK1");
        setUpAgentBox(*ÜK1);
    }
    JutListaTul0 = c.JutListaTul0;
    JutListaTul1 = c.JutListaTul1;
    // The two radio buttons are taken or made only as a pair: Qt makes them exclude each other
    // when they share a parent, which a mix of a given and an own button would not ensure.
    if (!JutListaTul0 || !JutListaTul1) {
        JutListaTul0 = nevvel(new QRadioButton(QStringLiteral("&Üzletkötői"), Fra1), "JutListaTul");
        setArrayIndex(JutListaTul0, 0);
        JutListaTul1 = nevvel(new QRadioButton(QStringLiteral("&Márkakereskedői"), Fra1), "JutListaTul");
        setArrayIndex(JutListaTul1, 1);
        // Preselects the first kind, so choice() reports listKind 0 for a panel with its own
        // buttons and not -1.
        JutListaTul0->setChecked(true);
    }
    if (!c.Fra1) {
        auto* hidden = new QHBoxLayout(Fra1);
        hidden->addWidget(ÜK1);
        hidden->addWidget(JutListaTul0);
        hidden->addWidget(JutListaTul1);
    }
}

// Copies the control values into a plain struct. Runs that refill the agent box while they work
// rely on this, since later changes to the controls do not reach the copy.
StatementChoice StatementsPanel::choice() const {
    StatementChoice c;
    c.closing = KomboItemDataOlvas(cmbZarasIdMKER);
    // The heading is read from Text3 and not from the closing box, so text put there after the
    // last change of closing is what the lists receive.
    c.closingText = Text3->text();
    c.agent = ÜK2->value();
    c.agentText = ÜK2->text();
    // Without a selected row agentRow stays empty, although agent and agentText are still read
    // from the box. With a row selected it has one entry per column, five for a box set up here.
    if (ÜK2->listIndex() >= 0)
        for (int col = 0; col < ÜK2->columnCount(); ++col) c.agentRow << ÜK2->list(ÜK2->listIndex(), col);
    c.periodFrom = Text1->text();
    c.periodTo = Text2->text();
    // Gives 0 for the first button, 1 for the second and -1 when neither is checked.
    c.listKind = JutListaTul0->isChecked() ? 0 : (JutListaTul1->isChecked() ? 1 : -1);
    return c;
}

// Overwrites Text3 at every change of the closing, including anything typed there before.
void StatementsPanel::cmbZarasIdMKER_Click() {
    Text3->setText(cmbZarasIdMKER->currentText());
}

// Shows the agent a run has reached by adding row n and selecting it. Calls must come with n
// rising from 0, as n is both the insert position and the selected index, and 0 clears what an
// earlier run left. repaint() draws at once, which matters because a run keeps the event loop
// busy.
void StatementsPanel::fillAgentBox(TobboszlopKombo& box, const StatementAgent& agent, int n) {
    if (n == 0) box.clear();
    box.addRow(agentBoxRow(agent, n), n);
    box.setListIndex(n);
    box.repaint();
}

// An empty path means there is no file to open, so list writers can pass their result straight in.
void StatementsPanel::openList(const QString& path) {
    if (!path.isEmpty()) ListaFajlMegnyit(path);
}

void StatementsPanel::cmbJutListExcelbe_Click() {
    const StatementChoice c = choice();
    openList(writeSingleList(closingCommissionList(munkamenet().fo(), c.closing, c.agent),
                             QString::fromLatin1(kClosingListName)));
}

// Index 0 opens report 10 for the whole choice; index 1 writes a list of the closing instead, for
// which the selected agent is not used.
void StatementsPanel::cmdTeljesJutListNyomtIDVEL_Click(int index) {
    const StatementChoice c = choice();
    if (index == 0) {
        reports::ReportRequest r = statementRequest(10, c);
        r.caller = window();
        reports::openReport(r);
        return;
    }
    openList(writeSingleList(receivedAndPaidList(munkamenet().fo(), c.closing),
                             QString::fromLatin1(kFullListName)));
}

void StatementsPanel::cmdCsoportJutalek_Click() {
    openList(writeSingleList(groupCommissionList(munkamenet().fo(), choice().closing),
                             QString::fromLatin1(kGroupListName)));
}

// Needs no choice: the list depends on neither closing nor agent. It is written under the same
// name constant as the list of cmbJutListExcelbe_Click.
void StatementsPanel::cmdBerogzitettLista_Click() {
    openList(
        writeSingleList(awaitingDistributionList(munkamenet().fo()), QString::fromLatin1(kClosingListName)));
}

void StatementsPanel::cmdJutListXLS_id_Click() {
    ÜK1->clear();
    // Taken before the run starts, because the callback below refills ÜK2 and so changes the
    // selected agent.
    const StatementChoice c = choice();
    writePerAgentLists(munkamenet().fo(), c.closing, c.closingText, munkamenet().Beallitas4.toInt() == 1,
                       [this](const StatementAgent& a, int n) { fillAgentBox(*ÜK2, a, n); });
}

// Makes the statements of all agents, printed for index 2 and not printed for index 1. The choice
// is read first because the run moves the selection in ÜK2 from agent to agent.
void StatementsPanel::cmdJutListPDF_Click(int index) {
    const StatementChoice c = choice();
    // At this installation report 514 is opened first, and the run over the agents then follows as
    // elsewhere.
    if (isInstallation(munkamenet().CegKulcs, QStringLiteral("vorkentasil"))) {
        reports::ReportRequest r = statementRequest(514, c);
        r.caller = window();
        reports::openReport(r);
    }
    ÜK1->clear();
    StatementRun run;
    run.session = reports::ReportSessionValues::munkamenetbol();
    run.print = index == 2;
    run.printer = printer_;
    run.cegKulcs = munkamenet().CegKulcs;
    run.invoiceNote = &munkamenet().SzamlaMegjegyzes;
    // Without a printer the prints go to PDF files beside the one the user names, one per agent.
    std::unique_ptr<QPrinter> toFiles;
    QFileInfo chosen;
    // Applies only when printing was asked for, setPrinter gave no printer and none is installed.
    // A printer that was set is used as it is.
    if (run.print && !printer_ && reports::noPrinterInstalled()) {
        const QString file = reports::choosePdfFile(window());
        // Cancelling the file choice ends the method before any agent is processed; ÜK1 has been
        // cleared by then.
        if (file.isEmpty()) return;
        chosen = QFileInfo(file);
        toFiles = std::make_unique<QPrinter>(QPrinter::HighResolution);
        toFiles->setOutputFormat(QPrinter::PdfFormat);
        // The run only borrows the pointer; toFiles keeps ownership and lives until the method
        // returns.
        run.printer = toFiles.get();
    }
    QStringList files;
    // Gives the agent's print its own target, which has to be set before that print starts. If the
    // user chose "lista.pdf" and uknev is "Minta", the name handed to uniqueFilePath is "lista
    // Minta.pdf" in the chosen folder.
    run.selectAgent = [&](const StatementAgent& a, int n) {
        fillAgentBox(*ÜK2, a, n);
        if (toFiles)
            toFiles->setOutputFileName(uniqueFilePath(
                chosen.absolutePath(),
                chosen.completeBaseName() + QLatin1Char(' ') + a.uknev + QStringLiteral(".pdf")));
    };
    // Collects the current output name only if something was written, so agents without a list add
    // no file. It must be called before the next selectAgent changes that name.
    run.produced = [&](const StatementAgent&, const reports::ProducedReport& p) {
        if (toFiles && p.written) files << toFiles->outputFileName();
    };
    StatementRunOutcome out = runAllStatements(munkamenet().fo(), c, run);
    if (toFiles) out.files = files;
    // A print redirected to files is reported as PDF output, so the message names the folders and
    // not the printer.
    showMessage(runText(out, run.print && !toFiles), kTitle);
}

// Opens the statement of the selected agent. singleStatement decides the report code from the
// installation key, the agent and the list kind, or returns a refusal, which is shown instead of a
// report.
void StatementsPanel::Command3_Click() {
    const StatementChoice c = choice();
    const SingleStatement s =
        singleStatement(munkamenet().fo(), munkamenet().CegKulcs.trimmed(), c.agent, c.listKind);
    if (!s.refusal.isEmpty()) {
        showMessage(s.refusal, kTitle);
        return;
    }
    reports::ReportRequest r = statementRequest(s.code, c);
    // The agent value goes both into the report's fields and into the session, where it remains
    // after the report has been opened.
    if (s.setsInvoiceNote) {
        munkamenet().SzamlaMegjegyzes = c.agent.toString();
        r.fields.insert(reports::kInvoiceNoteValue, c.agent.toString());
    }
    r.caller = window();
    reports::openReport(r);
}

// Reads the multi-level boxes and not the ones choice() uses. A negative closing is left out of
// the fields, while 0 is passed on; the agent value is always passed.
void StatementsPanel::Command2_Click() {
    reports::ReportRequest r;
    r.code = 509;
    const int closing = KomboItemDataOlvas(cmbZarasID);
    if (closing >= 0) r.fields.insert(QStringLiteral("cmbZarasID"), closing);
    r.fields.insert(QStringLiteral("MLM_uzkot"), MLM_uzkot->value());
    r.caller = window();
    reports::openReport(r);
}

void StatementsPanel::cmdLyoness_Click() {
    const StatementChoice c = choice();
    Munkamenet& m = munkamenet();
    m.ExportFajlNev.clear();  // a failed write leaves no earlier file named there
    m.ExportFajlNev = writeLoyaltyFileOfClosing(m.fo(), c.closing, c.closingText);
}

void StatementsPanel::JutaleklistakUzletkotonkentExcelbe() {
    // fillAgentBox clears the box only at its first agent, so without this a run that finds no
    // agent would leave old rows standing.
    ÜK1->clear();
    writePeriodListsPerAgent(munkamenet().fo(), Text1->text(), Text2->text(),
                             [this](const StatementAgent& a, int n) { fillAgentBox(*ÜK1, a, n); });
}

void registerStatementButtons() {
    // The lambda is called with a closing window and hands over its controls; any that are null
    // there are made by the panel.
    ClosingWindow::addExtension([](ClosingWindow& w) {
        StatementControls c;
        c.cmbZarasIdMKER = w.cmbZarasIdMKER;
        c.ÜK2 = w.ÜK2;
        c.cmbZarasID = w.cmbZarasID;
        c.MLM_uzkot = w.MLM_uzkot;
        c.Text1 = w.Text1;
        c.Text2 = w.Text2;
        c.Text3 = w.Text3;
        c.Fra1 = w.Fra1;
        c.ÜK1 = w.ÜK1;
        c.JutListaTul0 = w.JutListaTul0;
        c.JutListaTul1 = w.JutListaTul1;
        c.cmdLyoness = w.cmdLyoness;
        auto* panel = new StatementsPanel(c, &w);
        w.slot(ClosingWindow::Slot::StatementButtons)->addWidget(panel);
        // Adding a button to another layout gives it a new parent, but its click still reaches the
        // panel, which therefore has to live as long as the button does.
        w.slot(ClosingWindow::Slot::AwaitingListButtons)->addWidget(panel->cmdBerogzitettLista);
        w.slot(ClosingWindow::Slot::MultiLevelTab)->addWidget(panel->Command2);
    });
}

}  // namespace kelvora::commission::closing
