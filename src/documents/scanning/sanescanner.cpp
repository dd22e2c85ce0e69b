/*
 * Drives a scanner through SANE and turns one page into a QImage. open() starts the library if
 * needed, opens a device and runs the registered preparation on it; readPage() then runs
 * readPageHere() in a worker thread while a local event loop serves the caller's thread. The
 * threads share cancelled_: cancel() only sets it, and the worker acts on it and makes the
 * sane_cancel calls itself. The page is gathered as raw bytes and converted to 8-bit samples only
 * once it has proved complete.
 */
#include "documents/scanning/sanescanner.h"

#include "documents/scanning/backendhelpers.h"

#include <sane/sane.h>
#include <sane/saneopts.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImageWriter>
#include <QThread>

namespace kelvora::documents {

namespace {
// A function-local static is built at its first use, so a preparation can be registered whatever
// the order of static initialisation.
std::function<void(SaneScanner&)>& preparation() {
    static std::function<void(SaneScanner&)> p;
    return p;
}

// After a failed sane_init started stays false, so the next call tries again. sane_exit is queued
// only after a success and runs when the application object is destroyed.
void ensureSane() {
    static bool started = false;
    if (started) return;
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        throw ScanError(SANE_STATUS_IO_ERROR, QStringLiteral("A szkenner-kezelő nem indítható."));
    started = true;
    qAddPostRoutine([] { sane_exit(); });
}

QString statusText(SANE_Status s) {
    return QString::fromUtf8(sane_strstatus(s));
}

SANE_Handle h(void* p) {
    return static_cast<SANE_Handle>(p);
}

// The end of a page, once the backend's helpers for it have ended (see backendhelpers.h).
void endPage(SANE_Handle handle, const PageHelpers& helpers) {
    helpers.waitForEnd();
    sane_cancel(handle);
    helpers.pageEnded();
}
}  // namespace

// The list belongs to SANE and lasts only until the next sane_get_devices, so its texts are
// copied. A failed query gives the same empty list as no device; a failed start of SANE throws.
QList<ScannerDevice> scannerDevices() {
    ensureSane();
    const SANE_Device** list = nullptr;
    QList<ScannerDevice> out;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return out;
    for (int i = 0; list[i]; ++i)
        out.append({QString::fromUtf8(list[i]->name),
                    QStringLiteral("%1 %2").arg(QString::fromUtf8(list[i]->vendor),
                                                QString::fromUtf8(list[i]->model))});
    return out;
}

SaneScanner::~SaneScanner() {
    close();
}

bool SaneScanner::open(const QString& device) {
    close();
    ensureSane();
    QString name = device;
    if (name.isEmpty()) {
        const auto devices = scannerDevices();
        if (devices.isEmpty()) return false;
        name = devices.first().name;
    }
    SANE_Handle handle = nullptr;
    if (sane_open(name.toUtf8().constData(), &handle) != SANE_STATUS_GOOD) return false;
    handle_ = handle;
    device_ = name;
    // Runs after handle_ is set, because setOption() refuses to work without a handle.
    prepareScanner(*this);
    return true;
}

void SaneScanner::close() {
    if (handle_) sane_close(h(handle_));
    handle_ = nullptr;
    device_.clear();
}

bool SaneScanner::setOption(const QString& name, const QVariant& value) {
    if (!handle_) return false;
    const QByteArray wanted = name.toUtf8();
    // Counting starts at 1, as SANE keeps option 0 for the number of options; a null descriptor
    // marks the end. Descriptors without a name are passed over.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h(handle_), i);
        if (!d) return false;
        if (!d->name || wanted != d->name) continue;
        SANE_Int info = 0;
        // Stays INVAL for button and group options, which take no value here, so the result is
        // false.
        SANE_Status s = SANE_STATUS_INVAL;
        if (d->type == SANE_TYPE_BOOL) {
            SANE_Bool b = value.toBool() ? SANE_TRUE : SANE_FALSE;
            s = sane_control_option(h(handle_), i, SANE_ACTION_SET_VALUE, &b, &info);
        } else if (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) {
            // SANE_FIX makes a fixed-point number with 16 fraction bits: 2.5 becomes 163840.
            SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(value.toDouble()) : value.toInt();
            s = sane_control_option(h(handle_), i, SANE_ACTION_SET_VALUE, &w, &info);
        } else if (d->type == SANE_TYPE_STRING) {
            QByteArray text = value.toString().toUtf8();
            // A backend may use the whole d->size bytes of the buffer, so a short text is padded
            // with zeros: "Gray" for an option of size 32 takes 32 bytes.
            text.resize(qMax<qsizetype>(d->size, text.size() + 1), '\0');
            s = sane_control_option(h(handle_), i, SANE_ACTION_SET_VALUE, text.data(), &info);
        }
        return s == SANE_STATUS_GOOD;
    }
}

// The reading thread sees the flag after its next read and cancels the device itself: a cancel
// from this thread while a backend's reader is in the middle of its work can leave it stuck.
void SaneScanner::cancel() {
    cancelled_ = true;
}

QImage SaneScanner::readPage() {
    if (!handle_) throw ScanError(SANE_STATUS_INVAL, QStringLiteral("Nincs megnyitott szkenner."));
    // The local event loop below still delivers clicks, so this can be called again while a page
    // is being read.
    if (reading_) throw ScanError(SANE_STATUS_DEVICE_BUSY, statusText(SANE_STATUS_DEVICE_BUSY));
    cancelled_ = false;
    reading_ = true;
    QImage page;
    std::exception_ptr failure;
    QEventLoop loop;
    QThread* worker = QThread::create([&] {
        try {
            page = readPageHere();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // finished is emitted in the worker thread, so quit is queued to this one and is not lost even
    // if the page ends before exec() starts.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
    // The worker uses page, failure and this object by reference, so it must have ended before
    // they are touched or go out of scope. Its exception is carried over in failure and thrown
    // again in the caller's thread.
    worker->wait();
    delete worker;
    reading_ = false;
    if (failure) std::rethrow_exception(failure);
    return page;
}

QImage SaneScanner::readPageHere() {
    SANE_Handle handle = h(handle_);
    const PageHelpers helpers;
    SANE_Status s = sane_start(handle);
    if (s == SANE_STATUS_CANCELLED || cancelled_) {
        sane_cancel(handle);
        return {};
    }
    if (s != SANE_STATUS_GOOD) {
        endPage(handle, helpers);
        throw ScanError(s, statusText(s));
    }
    SANE_Parameters p{};
    s = sane_get_parameters(handle, &p);
    // Takes one gray or interleaved RGB frame; separate red, green and blue frames are refused as
    // unsupported.
    if (s != SANE_STATUS_GOOD || (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16) || p.bytes_per_line <= 0 || p.pixels_per_line <= 0) {
        endPage(handle, helpers);
        throw ScanError(s == SANE_STATUS_GOOD ? SANE_STATUS_UNSUPPORTED : s,
                        statusText(s == SANE_STATUS_GOOD ? SANE_STATUS_UNSUPPORTED : s));
    }
    // SANE reports -1 lines when the height is not known beforehand; whole is then -1 and the loop
    // simply reads up to EOF.
    const qsizetype whole = p.lines > 0 ? qsizetype(p.bytes_per_line) * p.lines : -1;
    QByteArray data;
    if (whole > 0) data.reserve(whole);
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // The read that hands over a page's last byte ends the backend's helper, so that byte is
        // asked for only once the helper has written the page and ended.
        qsizetype wanted = chunk.size();
        // With whole = 120000 and full reads, the first asks for 65536 bytes, the second for 54463
        // of the 54464 left, and the last byte is asked for alone after the wait. With nothing
        // left, a full chunk is asked for to meet EOF.
        if (const qsizetype left = whole - data.size(); whole > 0 && left > 1)
            wanted = qMin(wanted, left - 1);
        else if (whole > 0 && left == 1)
            helpers.waitForEnd();
        SANE_Int len = 0;
        s = sane_read(handle, reinterpret_cast<SANE_Byte*>(chunk.data()), SANE_Int(wanted), &len);
        if (s == SANE_STATUS_EOF) break;
        if (s == SANE_STATUS_CANCELLED || cancelled_) {
            sane_cancel(handle);
            return {};
        }
        if (s != SANE_STATUS_GOOD) {
            endPage(handle, helpers);
            throw ScanError(s, statusText(s));
        }
        data.append(chunk.constData(), len);
    }
    endPage(handle, helpers);
    if (cancelled_) return {};  // a stopped device may end its page early as if it were whole
    // The division drops an incomplete last line. Fewer lines than announced is an error; with an
    // unknown height one whole line is enough.
    const int lines = int(data.size() / p.bytes_per_line);
    if (lines <= 0 || (p.lines > 0 && lines < p.lines))
        throw ScanError(SANE_STATUS_IO_ERROR, statusText(SANE_STATUS_IO_ERROR));
    const int w = p.pixels_per_line;
    const bool rgb = p.format == SANE_FRAME_RGB;
    QImage img(w, lines, rgb ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    for (int y = 0; y < lines; ++y) {
        // Rows are found by bytes_per_line, which may hold padding beyond the samples.
        const auto* src = reinterpret_cast<const uchar*>(data.constData()) + qsizetype(y) * p.bytes_per_line;
        uchar* dst = img.scanLine(y);
        const int samples = rgb ? w * 3 : w;
        for (int i = 0; i < samples; ++i) {
            // 16-bit samples come in the machine's byte order and keep only their high byte: the
            // bytes 0x34 0x12 on a little-endian machine give 0x12. One-bit samples are packed
            // from the highest bit down: sample 10 is bit 0x20 of byte 1.
            if (p.depth == 8)
                dst[i] = src[i];
            else if (p.depth == 16)
                dst[i] = src[i * 2 + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
            else
                dst[i] = (src[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;  // 1 is black
        }
    }
    return img;
}

void setScannerPreparation(std::function<void(SaneScanner&)> prepare) {
    preparation() = std::move(prepare);
}

void prepareScanner(SaneScanner& scanner) {
    if (preparation()) preparation()(scanner);
}

// The format is named outright, so the path's extension does not decide it.
void writeJpeg(const QImage& page, const QString& path) {
    QImageWriter writer(path, "jpeg");
    if (!writer.write(page))
        throw ScanError(SANE_STATUS_IO_ERROR,
                        QStringLiteral("A kép nem írható: %1 (%2)").arg(path, writer.errorString()));
}

}  // namespace kelvora::documents
