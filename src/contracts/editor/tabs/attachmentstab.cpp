/*
 * Shows the attachment checklist and lets a double click change a row. Both fill methods differ
 * only in the query they run and end in show(), which stores the rows in rows_ and writes them to
 * the grid in the same order. toggleChosen() relies on that order to get from a grid row back to
 * its record.
 */
#include "contracts/editor/tabs/attachmentstab.h"

#include "common/widgets/combofill.h"
#include "common/widgets/grid.h"

namespace kelvora::contracts {

AttachmentsTab::AttachmentsTab(const EditorTabContext& context, QObject* parent)
    : EditorTab(context, parent) {
    connect(v<Racs>(QStringLiteral("FGMelléklet")), &Racs::dblClick, this, [this] { toggleChosen(); });
}

void AttachmentsTab::fill() {
    show(mellekletLista(fo(), KomboItemDataOlvas(control(QStringLiteral("BiztositoCB"))),
                        KomboItemDataOlvas(control(QStringLiteral("ModozatC"))), state().szerzodesKulcs,
                        state().UjSzerzodes));
}

void AttachmentsTab::fillForMainInsurer(const QString& fobiztosito, int tipus) {
    show(mellekletListaFobiztositora(fo(), fobiztosito, tipus, state().szerzodesKulcs, state().UjSzerzodes));
}

void AttachmentsTab::show(QVector<AttachmentRow> rows) {
    rows_ = std::move(rows);
    GridFillGuard or_(state());
    auto* g = v<Racs>(QStringLiteral("FGMelléklet"));
    g->setRows(1 + int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const AttachmentRow& s = rows_[i];
        g->setCellTick(i + 1, 0, s.igenKep);
        g->setTextMatrix(i + 1, 1, s.megnevezes);
        g->setTextMatrix(i + 1, 2, QString::number(s.kotelezo));
        g->setTextMatrix(i + 1, 3, QString::number(s.id));
        g->setTextMatrix(i + 1, 4, s.allapot);
    }
}

void AttachmentsTab::toggleChosen() {
    auto* g = v<Racs>(QStringLiteral("FGMelléklet"));
    const int sor = g->row();
    // Row 0 is the heading, so with 3 attachments rows 1 to 3 are accepted and row 3 maps to
    // rows_[2]. Mode 0 blocks the change.
    if (sor < 1 || sor > rows_.size() || state().mod() == 0) return;
    AttachmentRow& s = rows_[sor - 1];
    mellekletValt(s);
    // Only the tick and state cells are rewritten after mellekletValt; rows_ holds the changed row
    // for readers of rows().
    g->setCellTick(sor, 0, s.igenKep);
    g->setTextMatrix(sor, 4, s.allapot);
}

}  // namespace kelvora::contracts
