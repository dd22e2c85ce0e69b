/*
 * Runs the modal dialog that prints a document's pages. The constructor builds the controls from
 * the printFaxFields table plus two radio buttons, and print() turns their values into a
 * PrintChoice for printPages. The page count comes from the PageState given at construction, which
 * is held by reference and so must outlive the dialog. Text is tidied while it is typed and parsed
 * again when printing starts. Progress, success and failure are all shown in lblStatus.
 */
#include "contracts/editor/printfax.h"

#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/widgets/formbuilder.h"
#include "contracts/documents/pageprint.h"
#include "contracts/editor/printfaxfields.h"
#include "db/error.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::contracts {

// With no printer to offer, construction ends early after the message and leaves hasPrinters_
// false; the caller learns of it through hasPrinters().
PrintFax::PrintFax(const PageState& pages, QWidget* parent, const QStringList& printers)
    : QDialog(parent), pages_(pages) {
    setObjectName(QStringLiteral("PrintFax"));
    setWindowTitle(QStringLiteral("Print Fax"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    mezok_ = std::make_unique<FieldForm>(this, printFaxFields());
    const FieldForm& f = *mezok_;
    coPrinter = f.as<QComboBox>(QStringLiteral("coPrinter"));
    txtCopies = f.as<QLineEdit>(QStringLiteral("txtCopies"));
    txtCopies->setText(QStringLiteral("1"));
    txtPage = f.as<QLineEdit>(QStringLiteral("txtPage"));
    txtPage->setText(QStringLiteral("1"));
    // Disabled to match optAllPages being checked below; from then on the box follows
    // optIndividualPage through the toggled connection.
    txtPage->setEnabled(false);
    lblStatus = f.as<QLabel>(QStringLiteral("lblStatus"));
    cmdPrint = f.as<QPushButton>(QStringLiteral("cmdPrint"));
    cmdExit = f.as<QPushButton>(QStringLiteral("cmdExit"));
    top->addWidget(mezok_->group(0, QStringLiteral("nyomtato")));

    auto* frame = new QGroupBox(this);
    setControlName(frame, QStringLiteral("Frame1"));
    auto* opts = new QVBoxLayout(frame);
    optAllPages = new QRadioButton(QStringLiteral("Print All Pages"), frame);
    setControlName(optAllPages, QStringLiteral("optAllPages"));
    optIndividualPage = new QRadioButton(QStringLiteral("Print Individual Page"), frame);
    setControlName(optIndividualPage, QStringLiteral("optIndividualPage"));
    optAllPages->setChecked(true);
    opts->addWidget(optAllPages);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(optIndividualPage);
    pageRow->addWidget(txtPage);
    opts->addLayout(pageRow);
    top->addWidget(frame);
    // the page options follow the copies, the page alone follows its option
    setTabOrder(txtCopies, optAllPages);
    setTabOrder(optAllPages, optIndividualPage);
    setTabOrder(optIndividualPage, txtPage);
    top->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);
    top->addLayout(buttons);

    connect(optIndividualPage, &QRadioButton::toggled, txtPage, &QLineEdit::setEnabled);
    // textEdited fires for typing but not for setText, so rewriting the box here doesn't call the
    // handler again. The text is replaced only when copiesFieldText changed it, because setText
    // moves the cursor to the end.
    connect(txtCopies, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString kept = copiesFieldText(t);
        if (kept != t) txtCopies->setText(kept);
    });
    connect(txtPage, &QLineEdit::textEdited, this,
            [this](const QString& t) { txtPage->setText(QString::number(pageValue(t, pages_.pageCount))); });
    connect(cmdPrint, &QPushButton::clicked, this, &PrintFax::print);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    QStringList names = printers;
    if (names.isEmpty()) names = QPrinterInfo::availablePrinterNames();
    coPrinter->addItems(offeredPrinters(names));
    hasPrinters_ = coPrinter->count() > 0;
    if (!hasPrinters_) {
        showMessage(QStringLiteral("No Printers Found"));
        return;
    }
    coPrinter->setCurrentIndex(0);
    lblStatus->setText(QStringLiteral("No. of Pages = %1").arg(pages_.pageCount));
}

PrintFax::~PrintFax() = default;

void PrintFax::print() {
    // A count of 0 stops before any status or button changes, and puts the focus back in the
    // copies box.
    if (copiesValue(txtCopies->text()) == 0) {
        txtCopies->setFocus();
        return;
    }
    lblStatus->setStyleSheet(QStringLiteral("color: black"));
    // Exit is disabled while printing because the progress callback runs processEvents, where a
    // click on it could close the dialog halfway through. It is enabled again after both the
    // success and the error path.
    cmdExit->setEnabled(false);
    PrintChoice c;
    c.allPages = optAllPages->isChecked();
    c.page = pageValue(txtPage->text(), pages_.pageCount);
    c.copies = copiesValue(txtCopies->text());
    try {
        QPrinter own(QPrinter::HighResolution);
        // A printer set through setTarget is used as it stands; the name chosen in coPrinter is
        // applied only to the local one, which lives until the try block ends.
        QPrinter* printer = target_ ? target_ : &own;
        if (!target_) printer->setPrinterName(coPrinter->currentText());
        printPages(*printer, pages_, c, [this](const QString& s) {
            lblStatus->setText(s);
            QApplication::processEvents();
        });
        lblStatus->setText(QStringLiteral("Document Printed"));
    } catch (const std::exception&) {
        lblStatus->setStyleSheet(QStringLiteral("color: red"));
        lblStatus->setText(QStringLiteral("Printer Error"));
    }
    cmdExit->setEnabled(true);
}

}  // namespace kelvora::contracts
