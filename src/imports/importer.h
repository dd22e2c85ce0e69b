#pragma once

// The import core: walks a source by a profile (first line, skipped lines, the skip rule) and hands
// each line that counts to the loader's row handler, as cells or as the loader's target fields.
// Never shows a message: a failure, of the file or of a field, comes back as an Issue naming the
// file, the line and the field. The loader chooses what a bad line does: stop the import at the
// first one, or leave the line out and go on, collecting the issues up to a limit.

#include "imports/issue.h"
#include "imports/profile.h"
#include "imports/source.h"
#include "imports/targetfields.h"

#include <functional>
#include <optional>

namespace kelvora::imports {

using RowHandler = std::function<MaybeFieldIssue(const Row&)>;
// Called before each line is looked at, with the line's count; the loaders show it and let the
// window repaint.
using Progress = std::function<void(qint64)>;

enum class BadLines {
    StopAtFirst,    // the first bad line ends the import with its issue
    CollectPerLine  // a bad line is left out and its issue collected; the one beyond the limit ends it
};
struct LinePolicy {
    BadLines badLines = BadLines::StopAtFirst;
    int limit = 100;  // CollectPerLine: the most bad lines collected

    static LinePolicy stopAtFirst() { return {}; }
    static LinePolicy collect(int limit) { return {BadLines::CollectPerLine, limit}; }
};

struct ImportOutcome {
    qint64 linesRead = 0;     // every line or row read, skipped ones included
    qint64 linesHandled = 0;  // lines given to the handler (bad ones included)
    QVector<Issue> rejected;  // CollectPerLine: the bad lines left out, in file order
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
                         const Progress& progress = {}, const LinePolicy& policy = {});

// The same with each line that counts read into the loader's target fields first.
using FieldHandler = std::function<MaybeFieldIssue(const FieldRow&, const Row&)>;
ImportOutcome importFields(RecordSource& source, const Profile& profile, const FieldReader& fields,
                           const FieldHandler& handler, const Progress& progress = {},
                           const LinePolicy& policy = {});

}  // namespace kelvora::imports
