#pragma once

namespace kelvora::services {

// The tables the service operations read and write beyond the core ones: the document type
// catalogue D_DokumentumTipusok, which the tariff document download extends.
void registerServicesSchema();

}  // namespace kelvora::services
