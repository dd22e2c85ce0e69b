/*
 * Plugs the stationery register into the program: the schema and the procedures are registered
 * first, then six window factories under string keys. Each factory builds a fresh window on every
 * call, so nothing is constructed at registration.
 */
#include "stationery/stationeryregistration.h"

#include "common/widgets/windowregistry.h"
#include "stationery/greencardwindow.h"
#include "stationery/intakewindow.h"
#include "stationery/issuewindow.h"
#include "stationery/listwindow.h"
#include "stationery/statechangewindow.h"
#include "stationery/stationeryprocedures.h"
#include "stationery/stationeryschema.h"
#include "stationery/typewindow.h"

namespace kelvora::stationery {

void registerStationery() {
    registerStationerySchema();
    registerStationeryProcedures();
    WindowRegistry::registerForm(QStringLiteral("NyomtTip"), [] { return new NyomtTip; });
    // The key is separate from the class name: this one and "NyomtListázás" carry accents that
    // their classes lack.
    WindowRegistry::registerForm(QStringLiteral("NyomtBevét"), [] { return new NyomtBevet; });
    WindowRegistry::registerForm(QStringLiteral("NyomtKiad"), [] { return new NyomtKiad; });
    WindowRegistry::registerForm(QStringLiteral("NyomtListázás"), [] { return new NyomtListazas; });
    WindowRegistry::registerForm(QStringLiteral("NyomtAllModosit"), [] { return new NyomtAllModosit; });
    WindowRegistry::registerForm(QStringLiteral("frmZoldKartyaKiad"), [] { return new FrmZoldKartyaKiad; });
}

}  // namespace kelvora::stationery
