#pragma once

namespace kelvora::commission::checking {

// Report code 25: the commission complaint list.
void registerComplaintReport();

}  // namespace kelvora::commission::checking
