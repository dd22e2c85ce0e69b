/*
 * Registers the documents subsystem with the rest of the program, once per process: the schema
 * first, then the attachment procedures, then the windows.
 */
#include "documents/documentsregistration.h"

#include "documents/attachments/attachmentcatalogue.h"
#include "documents/attachments/attachmentwindow.h"
#include "documents/companions/companions.h"
#include "documents/documentsschema.h"
#include "documents/scanning/scanwindow.h"
#include "documents/terms/termswindow.h"
#include "documents/types/typeswindow.h"

namespace kelvora::documents {

void registerDocuments() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a call made from within one of them returns at once.
    done = true;
    // schemas:
    registerDocumentsSchema();
    // procedures:
    registerAttachmentProcedures();
    // windows:
    registerAttachmentWindows();
    registerTypesWindow();
    registerScanWindows();
    registerCompanions();
    registerTermsWindow();
}

}  // namespace kelvora::documents
