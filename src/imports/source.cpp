/*
 * Picks and opens the reader for a file by its profile; the second form also reports which profile
 * was used and keeps the workbook reachable for choosing a sheet.
 */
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
            // With no sheet named, the first one is taken; value(0) gives an empty name rather
            // than failing on an empty list.
            if (!w->failure()) w->selectSheet(profile.sheet.isEmpty() ? w->sheets().value(0) : profile.sheet);
            return w;
        }
    }
    return nullptr;
}

OpenedSource openSource(const Profile& profile, const QString& path, const Profile* textFallback) {
    OpenedSource out;
    if (profile.kind != FileKind::Workbook) {
        out.source = openSource(profile, path);
        out.profile = &profile;
        return out;
    }
    auto w = std::make_unique<WorkbookSource>(path, profile.headerRow);
    // Without a text fallback the failed workbook itself is returned, so the caller still finds
    // the reason in failure().
    if (w->failure() && textFallback && textFallback->kind != FileKind::Workbook) {
        out.source = openSource(*textFallback, path);
        out.profile = textFallback;
        return out;
    }
    if (!w->failure() && !profile.sheet.isEmpty()) w->selectSheet(profile.sheet);
    // The plain pointer is taken before the move empties w; out.source owns the object.
    out.workbook = w.get();
    out.source = std::move(w);
    out.profile = &profile;
    return out;
}

}  // namespace kelvora::imports
