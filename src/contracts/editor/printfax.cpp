#include "contracts/editor/printfax.h"

#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "contracts/documents/pageprint.h"
#include "db/error.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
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

PrintFax::PrintFax(const PageState& pages, QWidget* parent, const QStringList& printers)
    : QDialog(parent), pages_(pages) {
    setObjectName(QStringLiteral("PrintFax"));
    setWindowTitle(QStringLiteral("Print Fax"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    coPrinter = new QComboBox;
    setControlName(coPrinter, QStringLiteral("coPrinter"));
    form->addRow(QStringLiteral("Printer"), coPrinter);
    txtCopies = new QLineEdit(QStringLiteral("1"));
    setControlName(txtCopies, QStringLiteral("txtCopies"));
    form->addRow(QStringLiteral("Copies"), txtCopies);
    top->addLayout(form);
    auto* frame = new QGroupBox;
    auto* opts = new QVBoxLayout(frame);
    optAllPages = new QRadioButton(QStringLiteral("Print All Pages"));
    optIndividualPage = new QRadioButton(QStringLiteral("Print Individual Page"));
    txtPage = new QLineEdit(QStringLiteral("1"));
    setControlName(txtPage, QStringLiteral("txtPage"));
    txtPage->setEnabled(false);
    optAllPages->setChecked(true);
    opts->addWidget(optAllPages);
    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(optIndividualPage);
    pageRow->addWidget(txtPage);
    opts->addLayout(pageRow);
    top->addWidget(frame);
    lblStatus = new QLabel;
    top->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    cmdPrint = new QPushButton(QStringLiteral("Print"));
    cmdExit = new QPushButton(QStringLiteral("Exit"));
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExit);
    top->addLayout(buttons);

    connect(optIndividualPage, &QRadioButton::toggled, txtPage, &QLineEdit::setEnabled);
    connect(txtCopies, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int v = copiesValue(t);
        txtCopies->setText(v == 0 ? QString() : QString::number(v));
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

void PrintFax::print() {
    if (copiesValue(txtCopies->text()) == 0) {
        txtCopies->setFocus();
        return;
    }
    lblStatus->setStyleSheet(QStringLiteral("color: black"));
    cmdExit->setEnabled(false);
    PrintChoice c;
    c.allPages = optAllPages->isChecked();
    c.page = pageValue(txtPage->text(), pages_.pageCount);
    c.copies = copiesValue(txtCopies->text());
    try {
        QPrinter own(QPrinter::HighResolution);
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
