#pragma once

// The import core: walks a source by a profile (first line, skipped lines, the skip rule) and hands
// each line that counts to the loader's row handler. Never shows a message: the first failure,
// of the file or of a field, comes back as an Issue naming the file, the line and the field.

#include "imports/issue.h"
#include "imports/profile.h"
#include "imports/source.h"

#include <functional>
#include <optional>

namespace kelvora::imports {

using RowHandler = std::function<MaybeFieldIssue(const Row&)>;
// Called before each line is looked at, with the line's count; the loaders show it and let the
// window repaint.
using Progress = std::function<void(qint64)>;

struct ImportOutcome {
    qint64 linesRead = 0;     // every line or row read, skipped ones included
    qint64 linesHandled = 0;  // lines given to the handler
    std::optional<Issue> failure;
};

// Whether the profile lets this line through to the handler; a FieldIssue when the skip rule
// cannot be applied (the line has no skip field and the profile wants that to fail).
struct LineDecision {
    bool take = false;
    MaybeFieldIssue issue;
};
LineDecision decideLine(const Profile& profile, const Row& row);

ImportOutcome importRows(RecordSource& source, const Profile& profile, const RowHandler& handler,
                         const Progress& progress = {});

}  // namespace kelvora::imports
