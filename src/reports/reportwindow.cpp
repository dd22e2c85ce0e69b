#include "reports/reportwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "reports/invoiceprinting.h"
#include "reports/printconfirmation.h"
#include "reports/reportoutput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora::reports {

namespace {

void hourglass(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// A failed invoice print shows its description and then the step it reached; any other failure, the
// failure pattern.
bool guarded(const QString& work, const std::function<void()>& f) {
    return guardAction(f, [&](std::exception_ptr failure) -> QList<FailureMessage> {
        if (const auto e = failureAs<InvoicePrintError>(failure))
            return {{e->description()}, {QString::number(e->step())}};
        return {{failureText(work, describeFailure(failure)), Icon::Critical}};
    });
}

}  // namespace

Nyomtat::Nyomtat(QWidget* parent)
    : QWidget(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("Nyomtat"));
    setWindowTitle(QStringLiteral("Nyomtatási kép"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    CmdB = new QPushButton(QStringLiteral("Nyomtatóbeállítás"), this);
    CmdB->setObjectName(QStringLiteral("CmdB"));
    Command1 = new QPushButton(QStringLiteral("&Nyomtatás"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(CmdB);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    crv = new QPrintPreviewWidget(printer_.get(), this);
    crv->setObjectName(QStringLiteral("crv"));
    layout->addWidget(crv, 1);
    connect(crv, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (!shown_) return;
        preparePrinter(*p, shown_->layout);
        paintReport(*p, shown_->layout, 1, previewPages_);
    });
    connect(Command1, &QPushButton::clicked, this, &Nyomtat::printClicked);
    connect(CmdB, &QPushButton::clicked, this, &Nyomtat::printerSetup);
    if (munkamenet().ListaAlapErtek != 1) FormLoad();
}

Nyomtat::~Nyomtat() = default;

void Nyomtat::FormLoad() {
    // Nothing is asked for before a caller sets a report code.
    if (munkamenet().ListaAlapErtek == 1 || munkamenet().NyomtatasTipus == 0) return;
    ReportRequest r = pendingReportRequest();
    r.printNow = r.printNow || mvarAzonnalNyomtat;
    load(r);
}

void Nyomtat::load(const ReportRequest& request) {
    request_ = request;
    hourglass(true);
    guarded(QStringLiteral("A jelentés elkészítése nem sikerült."), [&] {
        db::Connection& conn = munkamenet().fo();
        auto produced = std::make_unique<ProducedReport>();
        if (request.code == 10000) {
            produced->report = loadInvoice(conn);
            produced->layout = layoutReport(*produced->report.definition, produced->report.data);
        } else {
            *produced = produceReport(conn, request, printer_.get());
        }
        if (produced->report.output == OutputKind::Viewer) showReport(std::move(produced));
    });
    hourglass(false);
}

void Nyomtat::showReport(std::unique_ptr<ProducedReport> report) {
    constexpr int kFirstPages = 2;
    shown_ = std::move(report);
    Command1->setEnabled(true);
    preparePrinter(*printer_, shown_->layout);
    crv->setZoomMode(QPrintPreviewWidget::FitToWidth);
    const bool longReport = shown_->layout.pageCount() > kFirstPages;
    previewPages_ = longReport ? kFirstPages : 0;
    crv->updatePreview();
    if (!longReport) return;
    // The rest of a long report follows as soon as its first pages are on the screen.
    QTimer::singleShot(0, this, [this, shown = shown_.get()] {
        if (shown_.get() != shown) return;
        previewPages_ = 0;
        crv->updatePreview();
    });
}

void Nyomtat::printClicked() {
    if (!shown_) return;
    db::Connection& conn = munkamenet().fo();
    if (request_.code == 10000) {
        Command1->setEnabled(false);
        const bool ok = guarded(QStringLiteral("A számla nyomtatása nem sikerült."),
                                [&] { printInvoice(conn, *printer_); });
        if (ok) close();
        return;
    }
    if (!guarded(QStringLiteral("A nyomtatás nem sikerült."),
                 [&] { printLayout(*printer_, shown_->layout); }))
        return;
    const Confirmation c = confirmationFor(request_);
    if (c == Confirmation::None) return;
    if (c == Confirmation::Ask && !askYesNo(kPrintQuestion)) return;
    guarded(QStringLiteral("A nyomtatás rögzítése nem sikerült."), [&] {
        const PaperworkResult res =
            recordPaperwork(conn, munkamenet().MasodikKapcsolat.get(), shown_->report, request_);
        if (!res.onlineIssue.isEmpty()) showMessage(res.onlineIssue);
        if (request_.afterRecorded) request_.afterRecorded();
    });
}

void Nyomtat::printerSetup() {
    QPrintDialog dialog(printer_.get(), this);
    dialog.exec();
}

void Nyomtat::closeEvent(QCloseEvent* event) {
    munkamenet().SzamlaPeldany = 0;
    mvarAzonnalNyomtat = false;
    QWidget::closeEvent(event);
}

void registerReportWindow() {
    WindowRegistry::registerForm(QStringLiteral("Nyomtat"), [] { return new Nyomtat(); });
}

}  // namespace kelvora::reports
