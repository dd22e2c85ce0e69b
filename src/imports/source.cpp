#include "imports/source.h"

#include "imports/delimited.h"
#include "imports/fixedwidth.h"
#include "imports/workbook.h"

namespace kelvora::imports {

std::unique_ptr<RecordSource> openSource(const Profile& profile, const QString& path) {
    switch (profile.kind) {
        case FileKind::Delimited:
            return std::make_unique<DelimitedSource>(path, profile);
        case FileKind::FixedWidth:
            return std::make_unique<FixedWidthSource>(path, profile);
        case FileKind::Workbook: {
            auto w = std::make_unique<WorkbookSource>(path, profile.headerRow);
            if (!w->failure()) w->selectSheet(profile.sheet.isEmpty() ? w->sheets().value(0) : profile.sheet);
            return w;
        }
    }
    return nullptr;
}

}  // namespace kelvora::imports
