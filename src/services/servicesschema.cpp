/*
 * Registers the document type table with db::Schema; a row inserted without a value for Aktiv gets
 * 1.
 */
#include "services/servicesschema.h"

#include "db/schema.h"

namespace kelvora::services {

void registerServicesSchema() {
    db::Schema::addTable(
        {QStringLiteral("D_DokumentumTipusok"),
         {QStringLiteral("ID IDENTITY"), QStringLiteral("Tipus INTEGER"), QStringLiteral("TipusKod INTEGER"),
          QStringLiteral("Leiras VARCHAR(255)"), QStringLiteral("Aktiv INTEGER DEFAULT 1")}});
}

}  // namespace kelvora::services
