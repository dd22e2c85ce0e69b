#include "invoicing/notices/noticesregistration.h"

#include "common/rules/rights.h"
#include "invoicing/notices/noticeschema.h"

namespace kelvora::invoicing::notices {

void registerNotices() {
    registerNoticeSchema();
    // the menu entries "Díjelőírás" and "KéziDíjelőírás"
    jogKodokRegisztral({QStringLiteral("56"), QStringLiteral("57")});
}

}  // namespace kelvora::invoicing::notices
