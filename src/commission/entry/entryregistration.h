#pragma once

namespace kelvora::commission {

// Commission entry and look-ups: the tables, the stored procedures and the four windows
// ("Jutalékrögzítés", "Folyószámlamegtekintő", "JutKerKtv", "Állománylista").
void registerCommissionEntry();

}  // namespace kelvora::commission
