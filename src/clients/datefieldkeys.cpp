/*
 * Puts the shared date wiring of a line edit between two event filters, so that focus alone leaves
 * an empty field empty. On focus Elotte notes whether the field is empty, the shared wiring runs,
 * and Utana clears the field again if it was. They share one flag, which Utana owns and Elotte
 * refers to.
 */
#include "clients/datefieldkeys.h"

#include "common/widgets/dateinputfield.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kelvora::clients {

namespace {

// Event filters run from the last installed to the first: Elotte sees an event before the shared
// date wiring, Utana after it.
class Elotte final : public QObject {
  public:
    Elotte(QLineEdit* field, bool& uresVolt) : QObject(field), field_(field), uresVolt_(uresVolt) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_) return false;
        if (event->type() == QEvent::FocusIn) {
            uresVolt_ = field_->text().isEmpty();
        } else if (event->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(event);
            // Tab and Backtab only move through the window, so they must not fill in a date.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            if (field_->text().isEmpty()) DatumMezoMaiNapTolt(field_);
            // Returning true ends the event here, so neither the shared wiring nor the line edit
            // handles this Delete.
            if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
                field_->clear();
                return true;
            }
        }
        return false;
    }

  private:
    QLineEdit* field_;
    bool& uresVolt_;
};

class Utana final : public QObject {
  public:
    explicit Utana(QLineEdit* field) : QObject(field), field_(field) {}
    bool uresVolt = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FocusIn && uresVolt) field_->clear();
        return false;
    }

  private:
    QLineEdit* field_;
};

}  // namespace

void ugyfelDatumMezo(QLineEdit* field) {
    // The field is the parent of both filters and deletes them with itself. The three
    // installations must keep this order, since the last one installed sees an event first.
    auto* utana = new Utana(field);
    field->installEventFilter(utana);
    wireDateField(field);
    field->installEventFilter(new Elotte(field, utana->uresVolt));
}

}  // namespace kelvora::clients
