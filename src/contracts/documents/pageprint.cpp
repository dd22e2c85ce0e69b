#include "contracts/documents/pageprint.h"

#include "common/rules/legacy.h"
#include "common/widgets/pageview.h"
#include "db/error.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QRegularExpression>
#include <limits>

namespace kelvora::contracts {

QStringList offeredPrinters(const QStringList& installed) {
    QStringList out;
    for (const QString& p : installed)
        if (p != QLatin1String("Rendering Subsystem")) out << p;
    return out;
}

namespace {
// The leading number of a field, however many digits it has (leading zeros included); a number
// beyond the 64-bit range reads as the largest one, as it is above any count the fields keep.
qint64 leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    if (const auto v = legacy::leadingDigits(t)) return *v;
    return !t.isEmpty() && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')
               ? std::numeric_limits<qint64>::max()
               : 0;
}
}  // namespace

namespace {
constexpr double kMostCopies = 32767;  // a 16-bit count

// The leading number of the copies field (the old Val, a point for the decimals); a number past
// the double range reads as the most copies, or none when negative.
double copiesNumber(const QString& text) {
    const QString t = text.trimmed();
    try {
        return legacy::val(t);
    } catch (const legacy::RuntimeError&) {
        // only a number beyond the double range fails here: its sign says more or fewer than any count
        return t.startsWith(QLatin1Char('-')) ? 0 : kMostCopies;
    }
}
}  // namespace

int copiesValue(const QString& text) {
    const double v = copiesNumber(text);
    if (!(v > 0)) return 0;
    return legacy::toInt16(qMin(v, kMostCopies));
}

QString copiesFieldText(const QString& typed) {
    static const QRegularExpression beingTyped(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    const double v = copiesNumber(typed);
    if (v == 0) return {};
    if (beingTyped.match(typed).hasMatch()) return typed;
    return QString::number(v, 'g', 15);
}

int pageValue(const QString& text, int pageCount) {
    const qint64 v = leadingNumber(text);
    if (v <= 0) return 1;
    return int(qMin<qint64>(v, qMax(1, pageCount)));
}

namespace {

// A PDF page is rendered for the printer at no more than this: documents print no sharper above
// it, and a page rendered at a printer's full 1200 dpi is a picture of over 500 MB that the printer
// (or a PDF file) has to take in.
constexpr int kPdfPageDpi = 300;

// One page of the document as a picture: a PDF page rendered, an image page read.
QImage pageImage(const QString& file, int pageInFile, const QSize& room) {
    if (isPdfPath(file)) {
        QPdfDocument doc;
        if (doc.load(file) != QPdfDocument::Error::None || pageInFile >= doc.pageCount()) return {};
        const QSizeF pt = doc.pagePointSize(pageInFile);
        const double scale = qMin(room.width() / pt.width(), room.height() / pt.height());
        // the page's picture is transparent where nothing is drawn: laid onto white paper here, so
        // that the printer gets one opaque picture instead of a picture and its transparency mask
        const QImage drawn = doc.render(pageInFile, (pt * scale).toSize());
        if (drawn.isNull()) return {};
        QImage paper(drawn.size(), QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter(&paper).drawImage(0, 0, drawn);
        return paper;
    }
    return readImagePage(file, pageInFile);
}

int pagesOf(const PageState& s) {
    if (!s.oneFile) return s.pages.size();
    const QString file = s.pages.value(0);
    if (isPdfPath(file)) {
        QPdfDocument doc;
        return doc.load(file) == QPdfDocument::Error::None ? doc.pageCount() : 0;
    }
    return imagePageCount(file);
}

}  // namespace

int printPages(QPrinter& printer, const PageState& s, const PrintChoice& choice,
               const std::function<void(const QString&)>& status) {
    const int total = pagesOf(s);
    QList<int> wanted;
    if (choice.allPages)
        for (int p = 1; p <= total; ++p) wanted << p;
    else
        wanted << choice.page;
    for (int p : wanted)
        if (p < 1 || p > total) throw Error(QStringLiteral("Printer Error"));
    printer.setCopyCount(qMax(1, choice.copies));
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(QStringLiteral("Printer Error"));
    const QRect room = painter.viewport();
    const QSize renderRoom = printer.resolution() > kPdfPageDpi
                                 ? (QSizeF(room.size()) * kPdfPageDpi / printer.resolution()).toSize()
                                 : room.size();
    bool first = true;
    for (int p : wanted) {
        const QString file = s.oneFile ? s.pages.value(0) : s.pages.value(p - 1);
        if (!s.oneFile && status) status(QStringLiteral("Loading Page %1").arg(p));
        const QImage img = pageImage(file, s.oneFile ? p - 1 : 0, renderRoom);
        if (img.isNull()) {
            painter.end();
            throw Error(QStringLiteral("Printer Error"));
        }
        if (!first) printer.newPage();
        first = false;
        const QSize fitted = img.size().scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(room.topLeft(), fitted), img);
    }
    painter.end();
    return wanted.size();
}

}  // namespace kelvora::contracts
