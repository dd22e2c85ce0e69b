#pragma once

// A text file cut into parts of whole lines, read one after another, so that the parts can be
// decoded and cut into fields on several threads at once (readahead.h, readInParts). Each part
// knows how many lines of the file come before it, so its rows carry the file's own line numbers
// and counts.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kelvora::imports {

struct TextPart {
    QByteArray bytes;        // whole lines, each with its line break (the file's last perhaps without)
    qint64 linesBefore = 0;  // the file's lines before the part's first
};

class TextParts {
  public:
    // About `partBytes` to a part; a line longer than that is a part by itself.
    explicit TextParts(const QString& path, qsizetype partBytes = kPartBytes);
    static constexpr qsizetype kPartBytes = 256 * 1024;
    // Empty when the file opened; else the reason.
    const QString& openError() const { return error_; }
    // The next part; false at the end of the file.
    bool next(TextPart& part);

  private:
    QFile file_;
    qsizetype partBytes_;
    QString error_;
    QByteArray rest_;  // read after the last part's last line break
    qint64 lines_ = 0;
    bool atEnd_ = false;
};

}  // namespace kelvora::imports
