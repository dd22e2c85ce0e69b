#pragma once

namespace kelvora::commission::import {

// Report codes 508 and 517: the loaded commission items whose policy is not in the holdings, as the
// commission error list and under the statement window's headings.
void registerMissingPoliciesReports();

}  // namespace kelvora::commission::import
