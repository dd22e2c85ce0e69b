/*
 * Registers the module's two windows by calling the registration function of each.
 */
#include "clients/clientwindows.h"

#include "clients/clienteditor.h"
#include "clients/mergewindow.h"

namespace kelvora::clients {

void registerClientWindows() {
    registerClientEditorWindow();
    registerMergeWindow();
}

}  // namespace kelvora::clients
