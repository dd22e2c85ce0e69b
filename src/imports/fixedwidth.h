#pragma once

#include "imports/source.h"
#include "imports/textlines.h"

namespace kelvora::imports {

// A text file whose values stand at fixed character positions: the row carries the raw line and
// no fields; values are cut with Row::slice().
class FixedWidthSource final : public RecordSource {
  public:
    FixedWidthSource(const QString& path, const Profile& profile);
    bool next(Row& row) override;

  private:
    TextLines lines_;
    QuoteHandling quotes_;
    qint64 count_ = 0;
};

}  // namespace kelvora::imports
