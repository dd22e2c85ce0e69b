#pragma once

#include "shell/schemagate.h"

namespace kelvora {

// The update windows themselves as the schema gate shows them: FrmDBUpd (call kind 0) and
// frmDBUPDTsajat.
SemaKapuAblakok SemaKapuAlapAblakok();

}  // namespace kelvora
