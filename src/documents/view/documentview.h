#pragma once

// The document view of the program: a PDF shown from memory (QtPdf), or an image (a scanned or
// faxed page), fitted to the view's width.

#include <QBuffer>
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QScrollArea;
class QStackedLayout;

namespace kelvora::documents {

class DocumentView : public QWidget {
    Q_OBJECT
  public:
    explicit DocumentView(QWidget* parent = nullptr);
    ~DocumentView() override;

    // Shows the PDF; false (and the view emptied) when the data is no readable PDF.
    bool showPdf(const QByteArray& data);
    // Shows an image file; false when it cannot be read.
    bool showImage(const QString& path);
    void clear();

    QPdfDocument* document() const { return document_; }
    int pageCount() const;

  private:
    QStackedLayout* stack_ = nullptr;
    QPdfView* pdf_ = nullptr;
    QPdfDocument* document_ = nullptr;
    QScrollArea* imageArea_ = nullptr;
    QLabel* image_ = nullptr;
    QBuffer buffer_;
};

}  // namespace kelvora::documents
