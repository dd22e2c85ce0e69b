#pragma once

#include "imports/textsource.h"

namespace kelvora::imports {

// A text file whose lines are cut into fields at the profile's separator (a text of one or more
// characters); an empty line gives no fields.
class DelimitedSource final : public TextLineSource {
  public:
    DelimitedSource(const QString& path, const Profile& profile)
        : TextLineSource(path, profile), delimiter_(profile.delimiter) {}
    DelimitedSource(const QString& path, const TextPart& part, const Profile& profile)
        : TextLineSource(path, part, profile), delimiter_(profile.delimiter) {}
    bool next(Row& row) override;

  private:
    QString delimiter_;
};

// The fields of one line (exposed for the tests).
QVector<Cell> splitFields(const QString& line, const QString& delimiter);
// The same into a list the caller keeps from line to line (its room is reused).
void splitFieldsInto(const QString& line, const QString& delimiter, QVector<Cell>& cells);

}  // namespace kelvora::imports
