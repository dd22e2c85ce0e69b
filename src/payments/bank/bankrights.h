#pragma once

#include <QString>

namespace kelvora::payments {

// The right to delete statements, items and breakdown rows in the bank windows (and refunds in the
// settlement window).
QString bankDeletionRight();

}  // namespace kelvora::payments
