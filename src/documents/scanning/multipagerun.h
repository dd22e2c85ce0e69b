#pragma once

// A multi-page scanning run without a screen: up to ten documents of one contract, each with its
// type and page count, every page its own JPEG file in the store. The document-handling mode
// chooses how pages are taken: 1 and 2 from the workstation's scanner with register rows (when the
// user's switch is on), 3 and 4 from the scanner chosen once per run without register rows, 4
// asking for the next sheet before every page but the first.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora::documents {

class SaneScanner;

inline constexpr int kDocumentRows = 10;

struct DocumentRow {
    QVariant typeCode;  // the chosen type's TipusKod; invalid while none is chosen
    QString pages;      // the page count as typed
};

// Where the run takes its pages from.
class PageSource {
  public:
    virtual ~PageSource() = default;
    // Whether the scanner can be used now (asked in modes below 3).
    virtual bool available() = 0;
    // The scanner choice of modes 3 and 4, once per run; false when the user cancels it.
    virtual bool chooseDevice() = 0;
    // Scans one page into the file (JPEG). Throws ScanError on failure; false when stopped.
    virtual bool takePage(const QString& path) = 0;
};

// The page source of the program: SANE, with a device choice dialog for modes 3 and 4.
class SanePageSource final : public PageSource {
  public:
    explicit SanePageSource(SaneScanner& scanner) : scanner_(scanner) {}
    bool available() override;
    bool chooseDevice() override;
    bool takePage(const QString& path) override;

  private:
    SaneScanner& scanner_;
    QString device_;
};

// The path the window shows before its first page is taken: "temp.bmp" in the data folder.
QString startingPagePath();

// The device choice: the devices SANE finds, shown in a small modal dialog; the chosen name, or
// empty when cancelled or none is found.
QString chooseScannerDevice();

class MultiPageRun {
  public:
    int mode = 0;         // the document-handling mode
    QVariant contract;    // the chosen contract's serial number
    bool brisel = false;  // the installation key's presets
    QVector<DocumentRow> rows = QVector<DocumentRow>(kDocumentRows);
    QVector<int> typeList;               // the type codes in the order the type lists show them
    QString text1 = startingPagePath();  // the path of the current page
    QStringList written;                 // the page files written by the last run

    // Presets of a window just opened (and of every row after a run).
    void applyPresets();
    // Runs one pass. Returns false when the run ended early (its message shown).
    bool run(PageSource& source);

  private:
    void resetRow(int row);
    void failed(int number, const QString& description);
};

}  // namespace kelvora::documents
