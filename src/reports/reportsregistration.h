#pragma once

namespace kelvora::reports {

// Declares this module's schema columns, report procedures and windows; called once at start-up.
void registerReports();

}  // namespace kelvora::reports
