#pragma once

namespace kelvora::admin {

// The administration: its schema, the rights codes its windows carry, and its windows (the rights
// window FrmGrant, the backup window frmBackup, the database export frmAdatbazisExport).
void registerAdmin();

}  // namespace kelvora::admin
