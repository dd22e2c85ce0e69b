#pragma once

namespace kelvora::invoicing::notices {

// The premium notices d_dijeloiras (the columns the lower layers do not own), the cheques CSEKK_FEJ
// and their lines csekk_tetel (keys numbered by the database), the proposal view d_dijeloleg_szamol
// and the two procedures that write a cheque's header and lines.
void registerNoticeSchema();

}  // namespace kelvora::invoicing::notices
