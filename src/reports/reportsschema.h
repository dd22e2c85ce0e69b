#pragma once

namespace kelvora::reports {

// The columns the report procedures read (and the paperwork states write) that no owning module
// declares yet.
void registerReportsSchema();

}  // namespace kelvora::reports
