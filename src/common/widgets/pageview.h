#pragma once

// The document view of the windows: a PDF (QtPdf) or an image file, whose pages (a multi-page
// TIFF) can be turned, zoomed in per cent, fitted to the page or to the width and turned by
// quarter turns.

#include <QImage>
#include <QWidget>

class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QScrollArea;
class QStackedLayout;

namespace kelvora {

class PageView : public QWidget {
    Q_OBJECT
  public:
    enum class Fit { Page, Width };

    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // Opens the file (a PDF by its last three letters, else an image); false when it cannot be
    // read (the view is emptied then).
    bool open(const QString& path);
    // Shows a PDF held in memory (a downloaded document); false (and the view emptied) when the
    // data is no readable PDF.
    bool openPdfData(const QByteArray& data);
    void clear();
    bool isPdf() const { return pdf_; }
    int pageCount() const { return pageCount_; }
    int page() const { return page_; }
    // Shows the page (from 0); false when the file has no such page or it cannot be read.
    bool showPage(int page);

    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void fit(Fit how);
    // Quarter turns to the right (negative: to the left).
    void rotate(int quarterTurns);
    int rotation() const { return quarterTurns_; }

    // The page as it is drawn now (zoom and turns applied); empty for a PDF or nothing open.
    QImage shownImage() const { return shown_; }
    // The page's picture without zoom (turns applied).
    QImage pageImage() const;

  private:
    void redraw();

    QStackedLayout* stack_ = nullptr;
    QScrollArea* area_ = nullptr;
    QLabel* label_ = nullptr;
    QPdfView* pdfView_ = nullptr;
    QPdfDocument* pdfDoc_ = nullptr;
    QBuffer* pdfData_ = nullptr;
    QString path_;
    bool pdf_ = false;
    int pageCount_ = 0;
    int page_ = 0;
    int zoom_ = 100;
    int quarterTurns_ = 0;
    QImage image_;
    QImage shown_;
};

// The pages of an image file (a multi-page TIFF has several); 0 when it cannot be read.
int imagePageCount(const QString& path);
// One page of an image file (from 0); a null image when it cannot be read.
QImage readImagePage(const QString& path, int page);

}  // namespace kelvora
