#pragma once

namespace kelvora::masterdata {

// The windows of the insurers, the insurance modes and the financiers, as feature windows of the
// main window; called by registerMasterdata().
void registerInsurerModeWindows();

}  // namespace kelvora::masterdata
