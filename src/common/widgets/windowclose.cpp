#include "common/widgets/windowclose.h"

#include "common/rules/prompt.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace kelvora {

namespace {

// The frame of a feature window: its frame in the main window's work area (the window may sit in
// the frame's scroll area), or the dialog a window shown modally sits in; or nothing.
QWidget* keretje(QWidget* ablak) {
    for (QWidget* w = ablak->parentWidget(); w; w = w->parentWidget())
        if (auto* keret = qobject_cast<QMdiSubWindow*>(w)) return keret;
    QWidget* dialogus = ablak->window();
    return dialogus != ablak && qobject_cast<QDialog*>(dialogus) ? dialogus : nullptr;
}

}  // namespace

void ablakBezar(QWidget* ablak) {
    if (QWidget* keret = keretje(ablak)) {
        keret->close();
        return;
    }
    ablak->close();
}

namespace {

constexpr char kKerdesNev[] = "kelvoraElvetesKerdes";

// Keeps a window with an unsaved edit open unless the user agrees to discard the edit. A window
// on its own gets the close event itself; in the main window's work area its frame gets it (its
// close box, Escape, the main window closing every frame), so the frame is watched too.
class ElvetesKerdes final : public QObject {
  public:
    ElvetesKerdes(QWidget* ablak, std::function<bool()> mentetlen)
        : QObject(ablak), ablak_(ablak), mentetlen_(std::move(mentetlen)) {
        setObjectName(QString::fromLatin1(kKerdesNev));
        keretetFigyel();
    }
    // The next close drops the edit without a question (Escape of a window whose rule says so).
    void kerdesNelkul() { kerdesNelkul_ = true; }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == ablak_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
            keretetFigyel();
        if ((watched != ablak_ && watched != keret_) || event->type() != QEvent::Close) return false;
        // the frame let go closes the window it holds: that close was answered with the frame's
        if (watched == ablak_ && std::exchange(keretElengedte_, false)) return false;
        const bool elenged = std::exchange(kerdesNelkul_, false) || !mentetlen_() ||
                             askYesNo(elvetesKerdes(), ablak_->windowTitle(), Icon::Question, Answer::No);
        if (!elenged) {
            event->ignore();
            return true;
        }
        // a frame in the work area closes the window it holds; a dialog only hides it
        auto* mdi = watched == keret_ ? qobject_cast<QMdiSubWindow*>(keret_) : nullptr;
        if (!mdi) return false;
        keretElengedte_ = true;
        // in the frame's scroll area the window gets its close first, as it would in the frame
        // itself, and may still refuse it
        if (mdi->widget() != ablak_ && !ablak_->close()) {
            keretElengedte_ = false;
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    void keretetFigyel() {
        QWidget* keret = keretje(ablak_);
        if (keret == keret_) return;
        if (keret_) keret_->removeEventFilter(this);
        keret_ = keret;
        if (keret_) keret_->installEventFilter(this);
    }

    QWidget* ablak_;
    QPointer<QWidget> keret_;
    std::function<bool()> mentetlen_;
    bool kerdesNelkul_ = false;
    bool keretElengedte_ = false;  // the frame's close was let go; the window's own follows
};

ElvetesKerdes* kerdesOf(const QWidget* ablak) {
    return ablak->findChild<ElvetesKerdes*>(QString::fromLatin1(kKerdesNev), Qt::FindDirectChildrenOnly);
}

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

QString elvetesKerdes() {
    return QStringLiteral(
        "Az ablakban el nem mentett módosítás van. Bezárja az ablakot a módosítás elvetésével?");
}

void bezaraskorKerdez(QWidget* ablak, std::function<bool()> mentetlen) {
    if (!mentetlen || kerdesOf(ablak)) return;
    ablak->installEventFilter(new ElvetesKerdes(ablak, std::move(mentetlen)));
}

bool kerdezBezaraskor(const QWidget* ablak) {
    return kerdesOf(ablak) != nullptr;
}

void escBezarja(QWidget* ablak, std::function<bool()> mentetlen, EscMentetlen esc) {
    EscapeOfAList::instance();
    auto* sc = new QShortcut(QKeySequence(Qt::Key_Escape), ablak);
    sc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(sc, &QShortcut::activated, ablak, [ablak, esc, mentetlen] {
        // the shortcut sees the Escape of an open drop-down list first: it closes only the list
        if (QWidget* lista = QApplication::activePopupWidget()) {
            for (QWidget* w = lista->parentWidget(); w; w = w->parentWidget())
                if (w == ablak) {
                    lista->close();
                    return;
                }
        }
        if (EscapeOfAList::now()) return;  // the list has closed itself
        if (esc == EscMentetlen::Semmi && mentetlen && mentetlen()) return;
        if (esc == EscMentetlen::Elvet)
            if (ElvetesKerdes* k = kerdesOf(ablak)) k->kerdesNelkul();
        ablakBezar(ablak);
    });
    bezaraskorKerdez(ablak, mentetlen);
}

}  // namespace kelvora
