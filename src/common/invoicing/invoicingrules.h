#pragma once

// Invoice rules live here, in one place: what decides an invoice's number, its lines with their
// amounts and VAT, what its print shows, a contract's commission invoice rows, the settlement of an
// invoice from a bank item, and the code tables and company data they read. Nothing here has a
// screen. The invoicing windows (src/invoicing), the contract window, the commission windows and the
// report layer all sit above this folder and call these rules; none of them decides an invoice's
// number, amounts or stored values itself. A new invoice rule gets a file here; its window goes
// beside its neighbours in src/invoicing.
//
//   invoicingschema      the invoice tables (number blocks, invoices, lines, copy numbers) and the
//                        columns of the tables around them that the rules read
//   invoicenumbers       numbering at the first finalisation or print
//   invoicelines         line amounts, rounding by currency, VAT, the line store
//   invoiceprint         the data of the invoice report
//   commissioninvoices   a contract's commission invoice rows and their checks
//   invoicesettlement    an insurer's open invoices and their settlement from a bank item
//   codetables           the code tables (VAT keys, units, banks, currencies ...) and their checks
//   companydata          the company row: seller data, numbering start, copies, defaults
//   codetableschema      the code-table kinds and the company columns the two windows write

namespace kelvora::invoicing {

// Declares the invoice tables; called right after registerCommon(). The code-table and company
// columns come with the invoicing windows' registration (registerCodeTableAndCompanySchema).
void registerInvoicingRules();

}  // namespace kelvora::invoicing
