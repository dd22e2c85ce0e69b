#pragma once

#include "imports/source.h"
#include "imports/textlines.h"
#include "imports/textparts.h"

namespace kelvora::imports {

// What the readers of text files share: the file opened in the profile's code page (a file that
// does not open is the source's failure), and each line given as a row's raw text with the
// profile's quotes taken out, its count and its line number.
class TextLineSource : public RecordSource {
  protected:
    TextLineSource(const QString& path, const Profile& profile);
    // The lines of one part of the file at `path`, numbered and counted as in the whole file.
    TextLineSource(const QString& path, const TextPart& part, const Profile& profile);
    // The next line into row.raw (row.cells as they were); false at the end or after a failure.
    bool nextLine(Row& row);

  private:
    TextLines lines_;
    QuoteHandling quotes_;
    qint64 count_ = 0;
};

}  // namespace kelvora::imports
