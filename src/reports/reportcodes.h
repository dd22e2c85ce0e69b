#pragma once

// The report codes whose data needs only the report layer's level, registered by this folder.

namespace kelvora::reports {

void registerListReportCodes();       // holdings and client lists
void registerPaperworkReportCodes();  // transfers, stationery, proposals, cheque forms, letters, arrears
void registerPaymentReportCodes();    // mandate letter, cheques, bank, premium transfers, the invoice

}  // namespace kelvora::reports
