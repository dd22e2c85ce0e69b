#pragma once

// Reading a text file line by line in its code page: each line without its line break (LF or
// CR LF), streamed, so a file of any length takes constant memory.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace kelvora::imports {

class TextLines {
  public:
    TextLines(const QString& path, const QByteArray& codePage);
    // Empty when the file opened; else the reason.
    const QString& openError() const { return error_; }
    // The next line, or nothing at the end of the file.
    std::optional<QString> next();
    qint64 lineNumber() const { return line_; }  // of the line next() gave last, from 1

  private:
    QFile file_;
    QStringDecoder decoder_;
    QString error_;
    qint64 line_ = 0;
};

}  // namespace kelvora::imports
