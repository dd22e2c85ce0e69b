/*
 * Decides which text files can be cut into parts, opens one part and sets the thread count.
 */
#include "imports/readinparts.h"

#include "imports/delimited.h"
#include "imports/fixedwidth.h"

#include <QThread>
#include <algorithm>

namespace kelvora::imports {

bool readableInParts(const Profile& profile) {
    return profile.kind != FileKind::Workbook && TextLines::singleByteTable(profile.codePage) != nullptr;
}

std::unique_ptr<RecordSource> openPart(const Profile& profile, const QString& path, const TextPart& part) {
    if (profile.kind == FileKind::FixedWidth) return std::make_unique<FixedWidthSource>(path, part, profile);
    return std::make_unique<DelimitedSource>(path, part, profile);
}

int partReaders() {
    // the calling thread stores what the parts give: the others read
    return std::clamp(QThread::idealThreadCount() - 1, 1, 4);
}

}  // namespace kelvora::imports
