#pragma once

#include <QString>

namespace kelvora::masterdata {

// The name of a commission reason code (JutOka) as the user reads it: the codes the program
// itself writes on a received commission. Empty for a code it does not know.
QString jutalekOkNeve(int kod);

}  // namespace kelvora::masterdata
