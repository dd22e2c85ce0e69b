/*
 * Shows a document in one of two stacked widgets: PDFs in a PDF view, which does its own paging
 * and zooming, and images in a label inside a scroll area. Opening clears the old document first
 * and then sets pdf_ and pageCount_, on which the later calls branch. For an image, showPage
 * decodes one page into image_, and redraw derives shown_ from it by turning first and scaling
 * second. Zooming or turning therefore starts from the decoded page and loses no quality by
 * repetition.
 */
#include "common/widgets/pageview.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTransform>

namespace kelvora {

int imagePageCount(const QString& path) {
    QImageReader r(path);
    if (!r.canRead()) return 0;
    const int n = r.imageCount();
    if (n > 0) return n;
    // readers that cannot tell count by stepping, bounded
    int count = 1;
    while (count < 10000 && r.jumpToNextImage()) ++count;
    return count;
}

QImage readImagePage(const QString& path, int page) {
    QImageReader r(path);
    // The limit is in megabytes; a page that needs more comes back as a null image.
    r.setAllocationLimit(512);
    if (!r.canRead() || page < 0) return {};
    if (page > 0 && !r.jumpToImage(page)) {
        // Some readers cannot jump to a page, so they are stepped from the first one: page 3 takes
        // three steps.
        for (int i = 0; i < page; ++i)
            if (!r.jumpToNextImage()) return {};
    }
    return r.read();
}

PageView::PageView(QWidget* parent) : QWidget(parent) {
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea;
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignCenter);
    area_->setWidget(label_);
    area_->setWidgetResizable(false);
    area_->setAlignment(Qt::AlignCenter);
    pdfDoc_ = new QPdfDocument(this);
    pdfView_ = new QPdfView;
    pdfView_->setDocument(pdfDoc_);
    pdfView_->setPageMode(QPdfView::PageMode::MultiPage);
    stack_->addWidget(area_);
    stack_->addWidget(pdfView_);
}

PageView::~PageView() {
    // The document may still be reading from pdfData_, so it lets go while both child objects
    // exist.
    pdfDoc_->close();
}

void PageView::clear() {
    path_.clear();
    pdf_ = false;
    pageCount_ = 0;
    page_ = 0;
    image_ = {};
    shown_ = {};
    label_->clear();
    pdfDoc_->close();
    if (pdfData_) pdfData_->close();
    stack_->setCurrentWidget(area_);
}

bool PageView::open(const QString& path) {
    clear();
    if (path.right(3).compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0) {
        if (pdfDoc_->load(path) != QPdfDocument::Error::None || pdfDoc_->pageCount() <= 0) {
            pdfDoc_->close();
            return false;
        }
        path_ = path;
        pdf_ = true;
        pageCount_ = pdfDoc_->pageCount();
        stack_->setCurrentWidget(pdfView_);
        return true;
    }
    const int n = imagePageCount(path);
    if (n <= 0) return false;
    path_ = path;
    pageCount_ = n;
    // A new image starts unturned, while zoom_ carries over. This comes before showPage, which
    // already draws with both.
    quarterTurns_ = 0;
    if (!showPage(0)) {
        clear();
        return false;
    }
    return true;
}

bool PageView::openPdfData(const QByteArray& data) {
    clear();
    if (!pdfData_) pdfData_ = new QBuffer(this);
    // A QBuffer ignores setData while it is open; clear() has closed it before this point.
    pdfData_->setData(data);
    pdfData_->open(QIODevice::ReadOnly);
    pdfDoc_->load(pdfData_);
    // Loading from a device returns no error value, so success is read from the status.
    if (pdfDoc_->status() != QPdfDocument::Status::Ready || pdfDoc_->pageCount() <= 0) {
        pdfDoc_->close();
        pdfData_->close();
        return false;
    }
    pdf_ = true;
    pageCount_ = pdfDoc_->pageCount();
    stack_->setCurrentWidget(pdfView_);
    return true;
}

bool PageView::showPage(int page) {
    // A PDF from memory has no path, so pdf_ also counts as something being open.
    if ((path_.isEmpty() && !pdf_) || page < 0 || page >= pageCount_) return false;
    page_ = page;
    if (pdf_) {
        pdfView_->pageNavigator()->jump(page, {}, pdfView_->pageNavigator()->currentZoom());
        return true;
    }
    const QImage img = readImagePage(path_, page);
    if (img.isNull()) return false;
    image_ = img;
    redraw();
    return true;
}

QImage PageView::pageImage() const {
    if (image_.isNull() || quarterTurns_ % 4 == 0) return image_;
    return image_.transformed(QTransform().rotate(90.0 * quarterTurns_));
}

void PageView::setZoom(int percent) {
    zoom_ = qBound(1, percent, 1000);
    if (pdf_) {
        pdfView_->setZoomMode(QPdfView::ZoomMode::Custom);
        pdfView_->setZoomFactor(zoom_ / 100.0);
        return;
    }
    redraw();
}

void PageView::fit(Fit how) {
    if (pdf_) {
        pdfView_->setZoomMode(how == Fit::Page ? QPdfView::ZoomMode::FitInView
                                               : QPdfView::ZoomMode::FitToWidth);
        return;
    }
    const QImage img = pageImage();
    if (img.isNull()) return;
    const QSize room = area_->viewport()->size();
    const double byWidth = room.width() * 100.0 / img.width();
    const double byHeight = room.height() * 100.0 / img.height();
    // A 1600 x 2400 image in an 800 x 600 viewport gives 50 by width and 25 by height: Width takes
    // 50, Page takes 25.
    const double z = how == Fit::Width ? byWidth : qMin(byWidth, byHeight);
    zoom_ = qMax(1, int(z));
    redraw();
}

void PageView::rotate(int quarterTurns) {
    // The % operator keeps the sign, hence the added 4: one turn left from 0 gives -1, then 3.
    quarterTurns_ = ((quarterTurns_ + quarterTurns) % 4 + 4) % 4;
    redraw();
}

void PageView::redraw() {
    const QImage img = pageImage();
    if (img.isNull()) {
        shown_ = {};
        label_->clear();
        return;
    }
    // Each side keeps at least one pixel: 50 pixels at 1 per cent would divide down to 0 and leave
    // no image.
    const QSize size(qMax(1, img.width() * zoom_ / 100), qMax(1, img.height() * zoom_ / 100));
    shown_ = img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    label_->setPixmap(QPixmap::fromImage(shown_));
    // The scroll area does not resize its widget, so the label must take the picture's size here
    // for the scroll range to fit.
    label_->resize(shown_.size());
}

}  // namespace kelvora
