#include "documents/documentsschema.h"

#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::documents {

void registerDocumentsSchema() {
    using db::Schema;
    Schema::readsColumns(QStringLiteral("D_DokumentumTipusok"),
                         db::utf8List({"ID", "Tipus", "TipusKod", "Leiras", "Aktiv"}));
    // The list of one main type's document types, as the types window stores its active marks
    // whole: one row per main type, whose version the marks are stored over.
    Schema::addTable({QStringLiteral("document_type_lists"), {QStringLiteral("Tipus INTEGER NOT NULL")}});
    Schema::addUniqueKey(QStringLiteral("ux_document_type_lists_tipus"),
                         QStringLiteral("document_type_lists"), {QStringLiteral("Tipus")});
    db::versionTable(QStringLiteral("document_type_lists"));
    // the attachment catalogue and the missing list; the catalogue window stores an entry back over
    // the version it listed
    db::versionTable(QStringLiteral("D_Mellekletek"));
    Schema::readsColumns(
        QStringLiteral("D_Mellekletek"),
        db::utf8List({"ID", "Megnevezes", "FoBiztosito", "FoModozat", "Kotelezo", "MindenModozat"}));
    Schema::readsColumns(QStringLiteral("D_SzerzMellekletek"),
                         db::utf8List({"Azonosito", "MellekletID", "Allapot"}));
    Schema::readsColumns(
        QStringLiteral("szerzek"),
        db::utf8List({"Szerződéssorszám", "KTVSZAM", "ROGZDAT", "BIZTOSIT", "MODOZAT", "SZERZODO", "BIZTOTT",
                      "UZKOTO1", "UZKOTO2", "UZKOTO3", "FájlAzonosító"}));
    Schema::readsColumns(QStringLiteral("Biztosit"), db::utf8List({"BiztKod", "BiztNeve", "Főbiztosító"}));
    Schema::readsColumns(QStringLiteral("Modozat"), db::utf8List({"ModKod", "MODNEVE", "MODTIP"}));
    Schema::readsColumns(QStringLiteral("Ugyfel"),
                         db::utf8List({"UGKOD", "UGNEV", "UGISZAM", "UGVAROS", "UGUTCA", "email"}));
    Schema::readsColumns(QStringLiteral("főbiztosító"), db::utf8List({"RövidNév", "BiztosítóNeve"}));
    Schema::readsColumns(QStringLiteral("Főmódozatok"), db::utf8List({"FőModKod", "Megnevezés"}));
    // The mail queue, written for the sending process outside the program (Elkuldve 0: waiting).
    Schema::addTable({QStringLiteral("D_Emailezni"),
                      db::utf8List({"ID IDENTITY", "Email VARCHAR(255)", "Fajlnev VARCHAR(255)",
                                    "Elkuldve INTEGER DEFAULT 0"})});
    // The proposal folders by the first four characters of a file identifier, kept outside the program.
    Schema::addTable(
        {QStringLiteral("D_FajlMappak"), db::utf8List({"FajlnevEleje VARCHAR(4)", "Mappa VARCHAR(255)"})});
    // the missing list reads the contracts of the last week
    Schema::addIndex(
        {QStringLiteral("ix_szerzek_rogzdat"), QStringLiteral("szerzek"), {QStringLiteral("ROGZDAT")}});
}

}  // namespace kelvora::documents
