#pragma once

#include "contracts/core/editorload.h"
#include "contracts/editor/tabs/editortab.h"

#include <QVector>

namespace kelvora::contracts {

// The required-attachment checklist (grid FGMelléklet): the attachment types of the chosen insurer
// and mode with the contract's states; a double click ticks or clears a row while a contract is
// edited.
class AttachmentsTab : public EditorTab {
  public:
    AttachmentsTab(const EditorTabContext& context, QObject* parent);

    // The list for the insurer and mode chosen in the window.
    void fill();
    // The same when the chosen insurer's main insurer and the mode type it matches are known.
    void fillForMainInsurer(const QString& fobiztosito, int tipus);
    const QVector<AttachmentRow>& rows() const { return rows_; }

  private:
    void show(QVector<AttachmentRow> rows);
    void toggleChosen();

    QVector<AttachmentRow> rows_;
};

}  // namespace kelvora::contracts
