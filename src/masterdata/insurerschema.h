#pragma once

namespace kelvora::masterdata {

// The insurer register's tables: Biztosit, the main insurers főbiztosító.
void registerInsurerSchema();
// BiztRögzítés (new insurer) and BiztMódosítás (changed insurer).
void registerInsurerProcedures();

// All tables, procedures and windows of the insurers, the insurance modes (with their year keys
// and MLM bands) and the financiers; called by registerMasterdata().
void registerInsurerModeSchemas();
void registerInsurerModeProcedures();
void registerInsurerModeWindows();

}  // namespace kelvora::masterdata
