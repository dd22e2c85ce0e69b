/*
 * Runs the registrations of the premium notices in one call: the schema with its cheque procedures
 * first, then the three windows, and last the rights codes of two menu entries.
 */
#include "invoicing/notices/noticesregistration.h"

#include "common/rules/rights.h"
#include "invoicing/notices/batchwindow.h"
#include "invoicing/notices/noticeschema.h"
#include "invoicing/notices/noticewindow.h"
#include "invoicing/notices/searchwindow.h"

namespace kelvora::invoicing::notices {

void registerNotices() {
    registerNoticeSchema();
    registerNoticeWindow();
    registerBatchWindow();
    registerSearchWindow();
    // the menu entries "Díjelőírás" and "KéziDíjelőírás"
    jogKodokRegisztral({QStringLiteral("56"), QStringLiteral("57")});
}

}  // namespace kelvora::invoicing::notices
