/*
 * Registers the insurer, insurance mode and financier windows by calling the registration function
 * of each in turn.
 */
#include "masterdata/insurerregistration.h"

#include "masterdata/financierwindow.h"
#include "masterdata/insurerwindow.h"
#include "masterdata/modewindow.h"

namespace kelvora::masterdata {

void registerInsurerModeWindows() {
    registerInsurerWindow();
    registerModeWindow();
    registerFinancierWindow();
}

}  // namespace kelvora::masterdata
