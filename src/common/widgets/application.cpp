#include "common/widgets/application.h"

#include "common/rules/actionguard.h"
#include "db/error.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QRegularExpression>

namespace kelvora {

namespace {
QWidget* nearestWidget(QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o);
    return nullptr;
}

// The window a failed event belongs to: the nearest widget up the parents that has a title (an
// inner window inside the main window has its own).
QString failedWindow(QObject* receiver) {
    for (QWidget* w = nearestWidget(receiver); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) return w->windowTitle();
    return {};
}

QString withoutMnemonic(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

QString eventWord(const QEvent* event) {
    switch (event ? event->type() : QEvent::None) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
            return QStringLiteral("billentyű");
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return QStringLiteral("kattintás");
        case QEvent::Close:
            return QStringLiteral("bezárás");
        case QEvent::Show:
            return QStringLiteral("megnyitás");
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            return QStringLiteral("mezőváltás");
        case QEvent::Timer:
            return QStringLiteral("időzített feladat");
        default:
            return QStringLiteral("esemény");
    }
}

// What the user did there: the button or menu entry by its text, else the kind of the event on
// the named control.
QString failedAction(QObject* receiver, const QEvent* event) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(receiver);
        button && !button->text().isEmpty())
        return QStringLiteral("„%1” gomb").arg(withoutMnemonic(button->text()));
    if (const auto* menu = qobject_cast<const QMenu*>(receiver); menu && menu->activeAction())
        return QStringLiteral("„%1” menüpont").arg(withoutMnemonic(menu->activeAction()->text()));
    const QString word = eventWord(event);
    if (receiver && !receiver->objectName().isEmpty())
        return QStringLiteral("%1 (%2)").arg(word, receiver->objectName());
    return word;
}
}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const QString description = describeFailure(std::current_exception());
        qWarning("Failure escaped an event handler: %s", qPrintable(description));
        try {
            showFailure(unexpectedFailureWork(failedWindow(receiver), failedAction(receiver, event)),
                        description);
        } catch (...) {
            // Nothing can be shown: the event is dropped and the program goes on.
        }
    }
    return false;
}

}  // namespace kelvora
