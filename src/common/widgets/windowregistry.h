#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kelvora {

// The feature windows the program has, by form name. Each window's own code registers a factory
// that builds a new, parentless instance; the main window opens a form only through here, so an
// entry whose form has no factory is not offered.
class WindowRegistry {
  public:
    using Factory = std::function<QWidget*()>;

    // Registers (or replaces) the factory of a form. `modal`: the form is always shown modal.
    static void registerForm(const QString& formName, Factory factory, bool modal = false);
    static void unregisterForm(const QString& formName);
    static void clear();  // tests

    static bool has(const QString& formName);
    static bool isModal(const QString& formName);
    static QStringList formNames();

    // A new instance of the form, or nullptr when it has no factory (or the factory gave none); its
    // texts given their room (textroom.h), Enter pressing its focused button (buttonenter.h).
    static QWidget* create(const QString& formName);

    // The form's one window opened by this: created on first use (and again after it was closed
    // and deleted itself), otherwise the one still open; shown, raised and activated. nullptr when
    // the form has no factory.
    static QWidget* showOnce(const QString& formName);
};

}  // namespace kelvora
