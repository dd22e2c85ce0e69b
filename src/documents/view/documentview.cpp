/*
 * Shows a PDF held in memory or an image file in one widget, by switching a stack between a PDF
 * view and a scrollable label. The PDF document reads from buffer_, so that buffer must stay open
 * and unchanged for as long as the document is loaded. Both show methods bring their own pane to
 * the front even when they fail, leaving it empty.
 */
#include "documents/view/documentview.h"

#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPixmap>
#include <QScrollArea>
#include <QStackedLayout>

namespace kelvora::documents {

DocumentView::DocumentView(QWidget* parent) : QWidget(parent) {
    stack_ = new QStackedLayout(this);
    document_ = new QPdfDocument(this);
    pdf_ = new QPdfView(this);
    pdf_->setObjectName(QStringLiteral("PDFview"));
    pdf_->setDocument(document_);
    pdf_->setPageMode(QPdfView::PageMode::MultiPage);
    pdf_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    imageArea_ = new QScrollArea(this);
    image_ = new QLabel(imageArea_);
    image_->setObjectName(QStringLiteral("imgPage"));
    imageArea_->setWidget(image_);
    imageArea_->setWidgetResizable(true);
    stack_->addWidget(pdf_);
    stack_->addWidget(imageArea_);
}

DocumentView::~DocumentView() {
    // buffer_ is a member and is destroyed before the child document, so the document lets go of
    // it first.
    document_->close();
}

bool DocumentView::showPdf(const QByteArray& data) {
    // The document is closed before its buffer changes under it, and the buffer before setData,
    // which QBuffer does not allow while open.
    document_->close();
    buffer_.close();
    buffer_.setData(data);
    buffer_.open(QIODevice::ReadOnly);
    document_->load(&buffer_);
    stack_->setCurrentWidget(pdf_);
    // A document that loads but has no pages counts as unreadable too.
    if (document_->status() != QPdfDocument::Status::Ready || document_->pageCount() < 1) {
        document_->close();
        return false;
    }
    return true;
}

bool DocumentView::showImage(const QString& path) {
    QImageReader reader(path);
    const QImage img = reader.read();
    stack_->setCurrentWidget(imageArea_);
    if (img.isNull()) {
        image_->clear();
        return false;
    }
    image_->setPixmap(QPixmap::fromImage(img));
    return true;
}

void DocumentView::clear() {
    document_->close();
    image_->clear();
}

int DocumentView::pageCount() const {
    return document_->status() == QPdfDocument::Status::Ready ? document_->pageCount() : 0;
}

}  // namespace kelvora::documents
