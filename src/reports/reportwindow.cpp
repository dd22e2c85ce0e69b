#include "reports/reportwindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/modal.h"
#include "common/widgets/windowclose.h"
#include "common/widgets/windowregistry.h"
#include "db/dberror.h"
#include "db/paths.h"
#include "reports/invoiceprinting.h"
#include "reports/printconfirmation.h"
#include "reports/reportoutput.h"
#include "reports/sessionvalues.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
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

// The viewer shows the first page from its top (the view would centre the pages, a blank middle).
void scrollToTop(QPrintPreviewWidget& viewer) {
    if (auto* view = viewer.findChild<QGraphicsView*>()) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    }
}

}  // namespace

bool noPrinterInstalled() {
    return QPrinterInfo::availablePrinters().isEmpty();
}

bool needsPdfFile(const QPrinter& printer) {
    // without a printer Qt makes the printer a PDF printer without a file
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName().isEmpty();
    return noPrinterInstalled();
}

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
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { ablakBezar(this); });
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
    addSessionValues(request_, ReportSessionValues::munkamenetbol());
    hourglass(true);
    guarded(QStringLiteral("A jelentés elkészítése nem sikerült."), [&] {
        db::Connection& conn = munkamenet().fo();
        // the viewer's first pages are laid out now, the rest once they are on the screen
        auto produced = std::make_unique<ProducedReport>();
        produceReport(conn, request_, *produced, printer_.get(), kFirstPages);
        if (produced->report.work.shared) munkamenet().MegosztottRekordhalmaz = produced->report.work.main;
        if (produced->report.output == OutputKind::Viewer) showReport(std::move(produced));
    });
    hourglass(false);
}

void Nyomtat::showReport(std::unique_ptr<ProducedReport> report) {
    shown_ = std::move(report);
    Command1->setEnabled(true);
    preparePrinter(*printer_, shown_->layout);
    crv->setZoomMode(QPrintPreviewWidget::FitToWidth);
    const bool longReport = shown_->rest || shown_->layout.pageCount() > kFirstPages;
    previewPages_ = longReport ? kFirstPages : 0;
    crv->updatePreview();
    scrollToTop(*crv);
    restPending_ = longReport;
    // The rest of a long report follows once its first pages have been painted on the screen.
    if (auto* view = crv->findChild<QGraphicsView*>(); longReport && view)
        view->viewport()->installEventFilter(this);
}

bool Nyomtat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && restPending_) {
        restPending_ = false;
        watched->removeEventFilter(this);
        // queued: the first pages' paint finishes before the rest is laid out and built
        QTimer::singleShot(0, this, [this, shown = shown_.get()] {
            if (shown_.get() != shown) return;
            // a failure there is told, and the viewer keeps the first pages
            if (!guarded(QStringLiteral("A jelentés elkészítése nem sikerült."),
                         [this] { completeLayout(); }))
                return;
            previewPages_ = 0;
            crv->updatePreview();
            scrollToTop(*crv);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void Nyomtat::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // the viewer takes its size only now: its pages again from the top
    QTimer::singleShot(0, this, [this] { scrollToTop(*crv); });
}

void Nyomtat::completeLayout() {
    if (shown_) finishLayout(*shown_);
}

QString Nyomtat::documentName() const {
    const ReportDefinition* def = shown_ ? shown_->report.definition : nullptr;
    QString title = def ? def->title : QString();
    // a title's fields are the rows' values, not a name
    title.remove(QRegularExpression(QStringLiteral("\\{[^}]*\\}")));
    title = title.trimmed();
    while (title.endsWith(QLatin1Char(':'))) title.chop(1);
    return title.isEmpty() && shown_ ? shown_->report.work.fileName : title;
}

void Nyomtat::printClicked() {
    if (!shown_) return;
    db::Connection& conn = munkamenet().fo();
    // The last request's code (a failed load keeps the report shown before it, printed as it is).
    const ReportCode* code = isReportCode(request_.code) ? &reportCode(request_.code) : nullptr;
    if (code && code->print) {
        // the print names its document only once it has its number
        Command1->setEnabled(false);
        bool printed = false;
        QVariantMap leaves;
        const bool ok = guarded(QStringLiteral("A számla nyomtatása nem sikerült."), [&] {
            printed = code->print(
                conn, reportParameters(*code, request_), *printer_,
                [this](const QString& name) { return pdfTarget_.prepare(this, *printer_, name); }, leaves);
        });
        keepPrintRun(leaves);
        pdfTarget_.finish(*printer_);
        if (ok && printed) {
            // the printed invoice's window closes itself, its frame in the main window with it
            ablakBezar(this);
            return;
        }
        Command1->setEnabled(true);
        return;
    }
    if (!pdfTarget_.prepare(this, *printer_, documentName())) return;
    const QString file = pdfTarget_.file();
    const bool ok = guarded(QStringLiteral("A nyomtatás nem sikerült."), [&] {
        completeLayout();
        printLayout(*printer_, shown_->layout);
    });
    pdfTarget_.finish(*printer_);
    if (!ok) return;
    if (!file.isEmpty())
        showMessage(QStringLiteral("A nyomat PDF-fájlba került: %1").arg(QDir::toNativeSeparators(file)));
    const Confirmation c = code ? confirmationFor(request_) : Confirmation::None;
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
    // Without a printer the set-up is the choice of the PDF file the prints go to.
    if (noPrinterInstalled()) {
        const QString file = choosePdfFile(this, offeredPdfPath(QString(), documentName()));
        if (!file.isEmpty()) pdfTarget_.setUp(*printer_, file);
        return;
    }
    QPrintDialog dialog(printer_.get(), this);
    if (execModal(dialog) != QDialog::Accepted) return;
    // The dialog's choice stays on the printer: a PDF file chosen there takes the later prints.
}

void Nyomtat::closeEvent(QCloseEvent* event) {
    munkamenet().SzamlaPeldany = 0;
    mvarAzonnalNyomtat = false;
    QWidget::closeEvent(event);
}

void keepPrintRun(const QVariantMap& leaves) {
    Munkamenet& m = munkamenet();
    if (leaves.contains(QStringLiteral("SzamlaModJelzo")))
        m.SzamlaModJelzo = leaves.value(QStringLiteral("SzamlaModJelzo")).toInt();
    if (leaves.contains(QStringLiteral("SzamlaErtek2")))
        m.SzamlaErtek2 = leaves.value(QStringLiteral("SzamlaErtek2")).toInt();
}

void registerReportWindow() {
    WindowRegistry::registerForm(QStringLiteral("Nyomtat"), [] { return new Nyomtat(); });
    // Without a main window the report window is one window of its own, reloaded for each report.
    setStandaloneReportWindow([]() -> QWidget* {
        static QPointer<Nyomtat> own;
        if (own) {
            own->FormLoad();
        } else {
            own = new Nyomtat();
            own->setAttribute(Qt::WA_DeleteOnClose);
        }
        own->show();
        own->raise();
        return own.data();
    });
}

}  // namespace kelvora::reports
