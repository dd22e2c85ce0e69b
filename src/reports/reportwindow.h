#pragma once

// The report window "Nyomtatási kép": shows the report of the session's report code in its viewer
// (zoomed to the page width, from the first page's top), prints it with its own print button (then
// records the paperwork states), and offers the printer set-up; Esc closes it. Without a printer,
// the print and the set-up ask for a PDF file: a file chosen in the set-up takes the later prints,
// one asked at a print only that print (see pdftarget.h).

#include "reports/pdftarget.h"
#include "reports/reportrunner.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace kelvora::reports {

class Nyomtat : public QWidget {
    Q_OBJECT
  public:
    // The pages a long report shows before its other pages are laid out and built.
    static constexpr int kFirstPages = 2;

    explicit Nyomtat(QWidget* parent = nullptr);
    ~Nyomtat() override;

    // The load-report operation for the session's report code (and the pending request); shows a
    // failure to the user and keeps the last report shown.
    void FormLoad();
    // The load for a given request (the window's API for callers that hold one).
    void load(const ReportRequest& request);

    // Shows a prepared report in the viewer: its first pages at once, the whole report (laid out to
    // its end when it is not yet) once they have been painted on the screen.
    void showReport(std::unique_ptr<ProducedReport> report);

    QPrinter* printer() const { return printer_.get(); }
    const ProducedReport* shown() const { return shown_.get(); }

    QPushButton* CmdB = nullptr;
    QPushButton* Command1 = nullptr;
    QPrintPreviewWidget* crv = nullptr;
    bool mvarAzonnalNyomtat = false;

  public Q_SLOTS:
    // The main window shows the window again: the report of the code now set.
    void shownAgain() { FormLoad(); }
    void printClicked();
    void printerSetup();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Lays out what is left of the report shown.
    void completeLayout();
    // The name a print into a PDF file offers for the report shown.
    QString documentName() const;

    PdfPrintTarget pdfTarget_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<ProducedReport> shown_;
    ReportRequest request_;
    int previewPages_ = 0;      // pages the viewer paints; 0 all
    bool restPending_ = false;  // a long report's other pages wait for the first paint
};

// True when the machine has no printer: printing then goes to a PDF file.
bool noPrinterInstalled();
// True when a print on the printer has nowhere to go but a PDF file still to be chosen.
bool needsPdfFile(const QPrinter& printer);

// Stores in the session the print-run values a print of its own left (ReportCode::print), by their
// session names.
void keepPrintRun(const QVariantMap& leaves);

void registerReportWindow();

}  // namespace kelvora::reports
