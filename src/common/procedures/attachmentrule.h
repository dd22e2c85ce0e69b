#pragma once

#include <QString>

namespace kelvora {

// The applicability rule of the attachment catalogue D_Mellekletek as one SQL condition: the
// entry (by its alias) belongs with every contract, or its main insurer and main mode are the
// contract's, or one of them is empty and the other is the contract's. `mainInsurer` and
// `mainMode` are SQL expressions (columns, or "?": then bind main insurer, main mode, main mode,
// main insurer in that order).
QString attachmentApplies(const QString& entry, const QString& mainInsurer, const QString& mainMode);

}  // namespace kelvora
