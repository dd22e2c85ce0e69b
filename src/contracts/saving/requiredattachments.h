#pragma once

#include "contracts/core/editorload.h"

#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
class InstallationSettings;
}

namespace kelvora::contracts {

// MellekletekMent: the ticked attachments of the checklist (rows without the headings) as the
// contract's D_SzerzMellekletek rows (state 1), and their names in szerzek.melleklet_old, each
// after "; " ("; A; B"; empty when none is ticked). Only while installation setting 5 is 1 and the
// checklist has rows; a changed contract's stored rows are replaced, a new one has none. A failing
// statement throws, and the caller's transaction leaves nothing of it.
void MellekletekMent(db::Connection& conn, const QVariant& kulcs, const QVector<AttachmentRow>& sorok,
                     bool ujSzerzodes);
// The same with setting 5 taken from settings the caller read.
void MellekletekMent(db::Connection& conn, const QVariant& kulcs, const QVector<AttachmentRow>& sorok,
                     bool ujSzerzodes, const InstallationSettings& beallitasok);

// The melleklet_old text of the ticked rows.
QString mellekletRegiSzoveg(const QVector<AttachmentRow>& sorok);

}  // namespace kelvora::contracts
