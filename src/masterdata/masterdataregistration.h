#pragma once

namespace kelvora::masterdata {

// Declares this module's tables, stored procedures and windows; called once at start-up.
void registerMasterdata();

}  // namespace kelvora::masterdata
