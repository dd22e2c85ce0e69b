#pragma once

namespace kelvora::stationery {

// The stationery register's schema and procedures and its six windows.
void registerStationery();

}  // namespace kelvora::stationery
