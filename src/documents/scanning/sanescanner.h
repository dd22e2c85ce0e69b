#pragma once

// The scanner, through SANE (libsane): the devices SANE finds, and one page read from an opened
// device. The page is read in a worker thread while the caller's event loop goes on, so the
// window keeps painting and its stop button reaches cancel().

#include "db/error.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>

namespace kelvora::documents {

// A failed page: SANE's status number and its description.
class ScanError : public Error {
  public:
    ScanError(int status, const QString& description)
        : Error(description, QString::number(status)), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

struct ScannerDevice {
    QString name;   // SANE's device name ("test:0")
    QString label;  // vendor and model, for the choice
};

// The devices SANE finds on this workstation (local devices only).
QList<ScannerDevice> scannerDevices();

class SaneScanner {
  public:
    SaneScanner() = default;
    ~SaneScanner();
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    // Opens the device (empty: the first SANE finds); false when none can be opened now.
    bool open(const QString& device = {});
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    QString deviceName() const { return device_; }

    // Sets a device option by its name (a whole number, a Boolean or a text); false when the
    // device has no such option or refuses the value.
    bool setOption(const QString& name, const QVariant& value);

    // Reads one page, waiting in a local event loop while a worker thread reads. A null image
    // when the read was cancelled; throws ScanError when the device fails.
    QImage readPage();
    // Asks a running read to stop (from the window's stop button).
    void cancel();
    bool reading() const { return reading_; }

  private:
    QImage readPageHere();

    void* handle_ = nullptr;
    QString device_;
    std::atomic<bool> reading_{false};
    std::atomic<bool> cancelled_{false};
};

// What the program does with a device right after opening it; tests set the test backend's
// options here (delays, failures). Empty: nothing.
void setScannerPreparation(std::function<void(SaneScanner&)> prepare);
void prepareScanner(SaneScanner& scanner);

// Writes a page as a JPEG file (the extension of every scanned page); throws ScanError when the
// file cannot be written.
void writeJpeg(const QImage& page, const QString& path);

}  // namespace kelvora::documents
