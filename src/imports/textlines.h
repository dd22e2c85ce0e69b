#pragma once

// Reading a text file line by line in its code page: each line without its line break (LF or
// CR LF), streamed, so a file of any length takes constant memory. The file is read in large
// blocks; a code page whose every byte is one character by itself (the Windows and ISO code
// pages of the insurers' files) is decoded by a table of its 256 characters, made once by the
// code page's own decoder, other code pages by the decoder line by line.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <optional>

namespace kelvora::imports {

class TextLines {
  public:
    TextLines(const QString& path, const QByteArray& codePage);
    // The lines of bytes already read (a part of a file, textparts.h), the file's `linesBefore`
    // lines before them.
    TextLines(const QByteArray& bytes, qint64 linesBefore, const QByteArray& codePage);
    // Empty when the file opened; else the reason.
    const QString& openError() const { return error_; }
    // The next line, or nothing at the end of the file.
    std::optional<QString> next();
    // The same into a text the caller keeps from line to line (its room is reused); false at the
    // end of the file.
    bool next(QString& line);
    qint64 lineNumber() const { return line_; }  // of the line next() gave last, from 1

    // The characters of a code page's 256 bytes when each byte decodes to one character on its
    // own, the same as within a text; nothing for other code pages (and unknown ones).
    using ByteTable = std::array<char16_t, 256>;
    static const ByteTable* singleByteTable(const QByteArray& codePage);

  private:
    bool nextBytes(const char*& bytes, qsizetype& size);

    QFile file_;
    QStringDecoder decoder_;
    const ByteTable* table_ = nullptr;
    QString error_;
    qint64 line_ = 0;
    QByteArray buffer_;  // read from the file and not yet given: from at_ to its end
    qsizetype at_ = 0;
    bool atEnd_ = false;
    bool inMemory_ = false;
};

}  // namespace kelvora::imports
