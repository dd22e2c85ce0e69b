#pragma once

#include <QVector>

namespace kelvora::masterdata {

// A main insurer a new database starts with: its number, short code and name.
struct MainInsurer {
    int id;
    const char* code;
    const char* name;
};
const QVector<MainInsurer>& startingMainInsurers();

// The insurer register's tables: Biztosit, the main insurers főbiztosító.
void registerInsurerSchema();
// BiztRögzítés (new insurer) and BiztMódosítás (changed insurer).
void registerInsurerProcedures();

// All tables and procedures of the insurers, the insurance modes (with their year keys and MLM
// bands) and the financiers; called by registerMasterdata().
void registerInsurerModeSchemas();
void registerInsurerModeProcedures();

}  // namespace kelvora::masterdata
