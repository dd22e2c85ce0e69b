#include "masterdata/insurercombos.h"

#include "common/rules/legacy.h"
#include "common/widgets/combofill.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QShortcut>

namespace kelvora::masterdata {

bool ugyanazAzErtek(const QVariant& a, const QVariant& b) {
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
    if (legacy::isNumeric(a) && legacy::isNumeric(b)) return legacy::toDouble(a) == legacy::toDouble(b);
    return a.toString() == b.toString();
}

void komboItemDataKivalaszt(QComboBox* kombo, const QVariant& ertek) {
    if (!ertek.isValid() || ertek.isNull() || !legacy::isNumeric(ertek)) {
        kombo->setCurrentIndex(-1);
        return;
    }
    const double d = legacy::toDouble(ertek);
    if (d != double(qint32(d))) {
        kombo->setCurrentIndex(-1);
        return;
    }
    KomboItemDataKivalaszt(kombo, qint32(d));
}

void ablakBezar(QWidget* ablak) {
    if (auto* keret = qobject_cast<QMdiSubWindow*>(ablak->parentWidget())) {
        keret->close();
        return;
    }
    ablak->close();
}

namespace {
// Keeps a window with an unsaved edit open unless the user agrees to discard the edit.
class ElvetesKerdes final : public QObject {
  public:
    ElvetesKerdes(QWidget* ablak, std::function<bool()> mentetlen)
        : QObject(ablak), ablak_(ablak), mentetlen_(std::move(mentetlen)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == ablak_ && event->type() == QEvent::Close && mentetlen_() &&
            !askYesNo(elvetesKerdes(), ablak_->windowTitle(), Icon::Question)) {
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    QWidget* ablak_;
    std::function<bool()> mentetlen_;
};
}  // namespace

QString elvetesKerdes() {
    return QStringLiteral(
        "Az ablakban el nem mentett módosítás van. Bezárja az ablakot a módosítás elvetésével?");
}

namespace {
// Whether the Escape being handled came while a drop-down list was open: the list may close
// itself before the window's shortcut sees the key.
class EscapeOfAList final : public QObject {
  public:
    static bool now() { return instance().seen_; }
    static EscapeOfAList& instance() {
        static auto* e = new EscapeOfAList;
        return *e;
    }

  private:
    EscapeOfAList() { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // an Escape that finds a list open belongs to the list, however often its press is offered
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape) return false;
        if (QApplication::activePopupWidget()) {
            seen_ = true;
            listPress_ = key->timestamp();
        } else {
            seen_ = key->timestamp() != 0 && key->timestamp() == listPress_;
        }
        return false;
    }
    bool seen_ = false;
    quint64 listPress_ = 0;
};
}  // namespace

void escBezarja(QWidget* ablak, std::function<bool()> mentetlen) {
    EscapeOfAList::instance();
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), ablak);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(esc, &QShortcut::activated, ablak, [ablak] {
        // the shortcut sees the Escape of an open drop-down list first: it closes only the list
        if (QWidget* lista = QApplication::activePopupWidget()) {
            for (QWidget* w = lista->parentWidget(); w; w = w->parentWidget())
                if (w == ablak) {
                    lista->close();
                    return;
                }
        }
        if (EscapeOfAList::now()) return;  // the list has closed itself
        ablakBezar(ablak);
    });
    if (mentetlen) ablak->installEventFilter(new ElvetesKerdes(ablak, std::move(mentetlen)));
}

}  // namespace kelvora::masterdata
