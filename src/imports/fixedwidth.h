#pragma once

#include "imports/textsource.h"

namespace kelvora::imports {

// A text file whose values stand at fixed character positions: the row carries the raw line and
// no fields; values are cut with Row::slice().
class FixedWidthSource final : public TextLineSource {
  public:
    FixedWidthSource(const QString& path, const Profile& profile) : TextLineSource(path, profile) {}
    FixedWidthSource(const QString& path, const TextPart& part, const Profile& profile)
        : TextLineSource(path, part, profile) {}
    bool next(Row& row) override;
};

}  // namespace kelvora::imports
