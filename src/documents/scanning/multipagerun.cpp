/*
 * Carries out one multi-page pass: for each row with a type it works out the page count, claims a
 * free file in the contract's store folder, has the PageSource fill it and, depending on the mode,
 * registers it. The rows and text1 are shared with the window, which fills them before run and
 * shows them again afterwards. Failures arrive as exceptions and end in one message; a stopped
 * page ends the run without one.
 */
#include "documents/scanning/multipagerun.h"

#include "common/procedures/documentstore.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "db/paths.h"
#include "documents/scanning/sanescanner.h"
#include "documents/scanning/singlepagescan.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvora::documents {

bool SanePageSource::available() {
    // device_ is empty until chooseDevice has run, so modes 1 and 2 open the scanner without a
    // chosen name.
    return scanner_.open(device_);
}

bool SanePageSource::chooseDevice() {
    device_ = chooseScannerDevice();
    return !device_.isEmpty() && scanner_.open(device_);
}

bool SanePageSource::takePage(const QString& path) {
    // Later pages use the scanner already open; a closed one is opened again under the same name.
    if (!scanner_.isOpen() && !scanner_.open(device_))
        throw ScanError(3, QStringLiteral("A szkenner nem érhető el."));
    const QImage page = scanner_.readPage();
    if (page.isNull()) return false;
    writeJpeg(page, path);
    return true;
}

QString startingPagePath() {
    return dataPath(QStringLiteral("temp.bmp"));
}

QString chooseScannerDevice() {
    const auto devices = scannerDevices();
    QDialog d;
    d.setObjectName(QStringLiteral("frmSzkennerValasztas"));
    d.setWindowTitle(QStringLiteral("Szkenner kiválasztása"));
    auto* layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(QStringLiteral("A szkenner:"), &d));
    auto* list = new QComboBox(&d);
    list->setObjectName(QStringLiteral("cmbSzkenner"));
    for (const auto& dev : devices)
        list->addItem(dev.label.trimmed().isEmpty() ? dev.name : dev.label, dev.name);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    // With no device found the list is empty and its index is -1, so OK gives the same empty
    // answer as Cancel.
    if (execModal(d) != QDialog::Accepted || list->currentIndex() < 0) return {};
    return list->currentData().toString();
}

void MultiPageRun::resetRow(int row) {
    DocumentRow& r = rows[row];
    // Without the presets only the type is cleared; the page count stays for the next document.
    if (!brisel) {
        r.typeCode = QVariant();
        return;
    }
    // A position past the end of typeList gives an invalid type, so a short list leaves the row
    // unchosen.
    const auto at = [this](int pos) { return pos < typeList.size() ? QVariant(typeList[pos]) : QVariant(); };
    switch (row) {
        case 0:
            r = {at(1), QStringLiteral("1")};
            break;
        case 1:
            r = {at(0), QStringLiteral("2")};
            break;
        case 2:
            r = {typeList.size() >= 20 ? at(19) : QVariant(), QStringLiteral("1")};
            break;
        default:
            r = {QVariant(), QString()};
    }
}

void MultiPageRun::applyPresets() {
    // typeList must be filled before this, since resetRow takes the preset types from it by
    // position.
    rows = QVector<DocumentRow>(kDocumentRows);
    rows[0].pages = QStringLiteral("1");
    rows[1].pages = QStringLiteral("2");
    rows[2].pages = QStringLiteral("1");
    if (brisel)
        for (int i = 0; i < kDocumentRows; ++i) resetRow(i);
}

void MultiPageRun::failed(int number, const QString& description) {
    // text1 goes into the message, so callers put there what is to be reported, be it a path, a
    // status or a text.
    showMessage(
        QStringLiteral("UnExpected Error Occured. (%1) [%2 - %3]").arg(text1).arg(number).arg(description),
        QStringLiteral("Error!"), Icon::Critical);
}

bool MultiPageRun::run(PageSource& source) {
    written.clear();
    if (isEmptyValue(contract)) {
        showMessage(QStringLiteral("Válasszon szerződést!"));
        return false;
    }
    try {
        // Modes 3 and 4 skip this check because their scanner is chosen only at the first page.
        if (mode < 3 && !source.available()) {
            showScannerBusy();
            return false;
        }
        docstore::ensureStoreRoot();
        bool sourceChosen = false;
        const qint64 owner = contract.toLongLong();
        for (int row = 0; row < kDocumentRows; ++row) {
            if (!isEmptyValue(rows[row].typeCode)) {
                const int code = rows[row].typeCode.toInt();
                const double count = legacy::roundHalfEven(legacy::val(rows[row].pages));
                // Checked before the conversion to int below, which is undefined for a double out
                // of range. A count of zero or less takes no page, and the row is still reset.
                if (count > docstore::kMaxPageSearch)
                    throw legacy::RuntimeError(legacy::RuntimeError::Overflow,
                                               QStringLiteral("Túlcsordulás"));
                for (int page = 1; page <= int(count); ++page) {
                    const QString folder = docstore::ensureBucket(owner);
                    const QString stem = docstore::pageStem(docstore::kContractDocument, code, owner);
                    const int free = docstore::nextFreePage(folder, stem, docstore::scanExtensions());
                    // The number has at least two digits: 7 gives "07.jpg" after the stem, 100
                    // gives "100.jpg". This path serves messages shown before the claim; the
                    // claimed path then replaces it.
                    text1 =
                        QDir(folder).filePath(stem + QStringLiteral("%1").arg(free, 2, 10, QLatin1Char('0')) +
                                              QStringLiteral(".jpg"));
                    if (mode < 1 || mode > 4) {
                        text1 = QStringLiteral("Hibás paraméter");
                        failed(0, QString());
                        return false;
                    }
                    if (mode >= 3) {
                        // The flag lasts across rows, so the choice is made once, at the run's
                        // first page. In mode 4 each later page asks for a new sheet, even when it
                        // begins another document.
                        if (!sourceChosen) {
                            if (!source.chooseDevice()) {
                                failed(0, QStringLiteral("Nincs kiválasztott szkenner."));
                                return false;
                            }
                        } else if (mode == 4) {
                            showMessage(QStringLiteral("Kérem cserélje ki a lapot a szkennerben"),
                                        programTitle(), Icon::Warning);
                        }
                        sourceChosen = true;
                    }
                    // the page file is taken exclusively, so a page written meanwhile moves us on
                    const QString path = docstore::claimPageFile(folder, stem, docstore::scanExtensions(),
                                                                 QStringLiteral(".jpg"));
                    text1 = path;
                    bool taken = false;
                    try {
                        taken = source.takePage(path);
                    } catch (const ScanError& e) {
                        // The claimed file is removed whenever no page was kept, as it would
                        // otherwise go on holding its page number.
                        QFile::remove(path);
                        // In modes 1 and 2 the outer handler reports the failure, with its status
                        // as the number and the path still in text1.
                        if (mode < 3) throw;
                        // a failed acquisition of the chosen scanner: its status takes the path's
                        // place, with no error number of its own
                        text1 = QString::number(e.status());
                        failed(0, QString());
                        return false;
                    } catch (...) {
                        QFile::remove(path);
                        throw;
                    }
                    if (!taken) {  // stopped: the page is not kept, the run ends
                        QFile::remove(path);
                        return false;
                    }
                    // Noted before the registration, so a page whose registration throws is still
                    // listed and its file stays.
                    written << path;
                    if (mode <= 2 && munkamenet().DokTarolas == 1)
                        docstore::registerStoredFile(munkamenet().fo(), path);
                }
            }
            // Reached only when all pages of the row are done. After an early end the finished
            // rows are reset, while the current and later ones keep what was typed.
            resetRow(row);
        }
    } catch (const ScanError& e) {
        failed(e.status(), e.description());
        return false;
    } catch (const legacy::RuntimeError& e) {
        failed(e.number(), e.description());
        return false;
    } catch (const Error& e) {
        failed(0, e.description());
        return false;
    }
    return true;
}

}  // namespace kelvora::documents
