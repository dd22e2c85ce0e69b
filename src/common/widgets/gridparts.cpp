#include "common/widgets/gridparts.h"

#include "common/rules/actionguard.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/resultset.h"
#include "db/rowcursor.h"

#include <QEvent>
#include <QTableWidget>
#include <QTimer>

namespace kelvora {

namespace {

const char* const kPending = "kelvoraPendingRows";

// The rest of a grid's fill, waiting for the grid's first paint; a child of the grid.
class PendingRows final : public QObject {
  public:
    PendingRows(Racs& racs, int mod, std::shared_ptr<db::RowCursor> cursor, QStringList fields,
                std::shared_ptr<db::ResultSet> rows, std::function<void(int, int)> added, GridRowLimit limit)
        : QObject(&racs),
          racs_(racs),
          mod_(mod),
          cursor_(std::move(cursor)),
          fields_(std::move(fields)),
          rows_(std::move(rows)),
          added_(std::move(added)),
          limit_(limit) {
        racs.setProperty(kPending, QVariant::fromValue<QObject*>(this));
    }
    // The rest of a fill that the window writes itself.
    PendingRows(Racs& racs, std::shared_ptr<db::RowCursor> cursor, std::shared_ptr<db::ResultSet> rows,
                std::function<void(int)> write)
        : PendingRows(racs, 0, std::move(cursor), {}, std::move(rows), {}, GridRowLimit::None) {
        write_ = std::move(write);
    }
    ~PendingRows() override {
        if (racs_.property(kPending).value<QObject*>() == this) racs_.setProperty(kPending, QVariant());
    }

    // The rest comes once the grid's first screen is painted: a paint is asked for, for a window
    // that wrote its rows without one (a bulk update of the grid tells the view nothing).
    void afterFirstPaint() {
        racs_.table()->viewport()->installEventFilter(this);
        racs_.table()->viewport()->update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // queued: the first screen's paint ends before the rest is read
            QTimer::singleShot(0, this, [this] { finish(); });
        }
        return QObject::eventFilter(watched, event);
    }

    // Forgets the rest: the grid is filled anew.
    void drop() {
        racs_.table()->viewport()->removeEventFilter(this);
        cursor_.reset();
    }

    // Reads and writes the rest, and goes.
    void finish() {
        if (!cursor_) return;
        racs_.setProperty(kPending, QVariant());
        deleteLater();
        Racs& racs = racs_;
        guardAction(QStringLiteral("A lista további sorainak beolvasása nem sikerült."), [&] {
            const int from = rows_->recordCount();
            cursor_->read(*rows_, 0);
            cursor_.reset();
            if (write_) {
                write_(from);
                return;
            }
            if (limit_ == GridRowLimit::Racs && rows_->recordCount() > kRacsMaxRekord) {
                RacsTulSokSorUzenet();
                racs.setRows(racs.fixedRows());
                if (added_) added_(racs.fixedRows(), racs.fixedRows() - 1);
                return;
            }
            const int first = racs.rows();
            // the record the window keeps current (the row chosen meanwhile) stays current
            const int current = rows_->position();
            RacsSorokHozzafuzese(mod_, racs, *rows_, fields_, from);
            rows_->moveTo(current);
            if (added_) added_(first, racs.rows() - 1);
        });
    }

  private:
    Racs& racs_;
    int mod_;
    std::shared_ptr<db::RowCursor> cursor_;
    QStringList fields_;
    std::shared_ptr<db::ResultSet> rows_;
    std::function<void(int, int)> added_;
    GridRowLimit limit_;
    std::function<void(int)> write_;  // the window's own writing of the records from one on
};

PendingRows* pendingOf(Racs& racs) {
    return static_cast<PendingRows*>(racs.property(kPending).value<QObject*>());
}

}  // namespace

void RacsToltesReszenkent(int mod, Racs& racs, std::shared_ptr<db::RowCursor> sorok,
                          const QStringList& mezoNevek, std::shared_ptr<db::ResultSet> rows,
                          std::function<void(int elso, int utolso)> added, GridRowLimit limit) {
    RacsToltesElhagyasa(racs);
    *rows = db::ResultSet();
    const bool more = sorok->read(*rows, kRacsElsoKepernyo);
    if (!RacsToltesRekordbol(mod, racs, *rows, mezoNevek)) return;
    if (added) added(racs.fixedRows(), racs.rows() - 1);
    if (!more) return;
    auto* rest =
        new PendingRows(racs, mod, std::move(sorok), mezoNevek, std::move(rows), std::move(added), limit);
    // a grid that is not on the screen gets its rows at once
    if (racs.table()->viewport()->isVisible())
        rest->afterFirstPaint();
    else
        rest->finish();
}

void RacsToltesReszenkent(Racs& racs, std::shared_ptr<db::RowCursor> sorok,
                          std::shared_ptr<db::ResultSet> rows, std::function<void(int from)> write) {
    RacsToltesElhagyasa(racs);
    *rows = db::ResultSet();
    const bool more = sorok->read(*rows, kRacsElsoKepernyo);
    write(0);
    if (!more) return;
    auto* rest = new PendingRows(racs, std::move(sorok), std::move(rows), std::move(write));
    // a grid that is not on the screen gets its rows at once
    if (racs.table()->viewport()->isVisible())
        rest->afterFirstPaint();
    else
        rest->finish();
}

void RacsToltesBefejezese(Racs& racs) {
    if (PendingRows* rest = pendingOf(racs)) rest->finish();
}

void RacsToltesElhagyasa(Racs& racs) {
    if (PendingRows* rest = pendingOf(racs)) {
        racs.setProperty(kPending, QVariant());
        rest->deleteLater();
        rest->drop();
    }
}

}  // namespace kelvora
