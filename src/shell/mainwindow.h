#pragma once

#include "shell/menutable.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;

namespace kelvora {

// The program's frame window "Kelvora": the menu bar and toolbar that reach every feature window,
// the progress bar of long work, and the status bar. Feature windows open inside its MDI area,
// each once, through the window registry. The rights of the user's group (munkamenet().JogLista)
// are applied when it is built, so it is created after the rights codes have been loaded.
class FoAblak : public QMainWindow {
    Q_OBJECT

  public:
    explicit FoAblak(QWidget* parent = nullptr);
    ~FoAblak() override;

    // The single instance: instance() when it exists (else nullptr); peldany() creates it on first
    // use and keeps it in munkamenet().FoAblakPeldany as well.
    static FoAblak* instance();
    static FoAblak& peldany();

    // The caption as designed; the login appends the version.
    static QString designCaption();

    // The company document download (toolbar button 19) is registered by its own module; without
    // it the button is disabled.
    using DocumentDownloadHandler = std::function<void(FoAblak&)>;
    static void setDocumentDownloadHandler(DocumentDownloadHandler handler);
    // How the program ends ("Kilépés", closing the window); nullptr restores the default,
    // QCoreApplication::exit(0). Tests replace it so that their process goes on.
    static void setExitHook(std::function<void()> hook);

    // Status bar panels 1 to 5 (4: date, 5: time, kept current by the window).
    void setStatusPanel(int panel, const QString& text);
    QString statusPanel(int panel) const;

    // Menu entries, top-level menus and bar commands by control name (nullptr when unknown).
    QAction* entry(const QString& controlName) const;
    QMenu* menu(const QString& controlName) const;
    // Hides an entry (the settings step); never shows one.
    void hideEntry(const QString& controlName);
    // Whether the user can reach the entry: it and the menu holding it are visible and enabled.
    bool isReachable(const QString& controlName) const;

    // Toolbar button 1 to 20 (even ones are separators).
    QAction* toolbarButton(int number) const;
    QToolBar* toolbar() const { return toolbar_; }
    QProgressBar* progressBar() const { return progress_; }
    QMdiArea* mdiArea() const { return mdi_; }

    // The main window's mouse pointer: the hourglass during long work.
    void setHourglass(bool on);
    bool hourglass() const { return hourglass_; }

    // Opens a feature window: created on first use, brought to the front (unless told otherwise)
    // when chosen again, created anew after it was closed. Forms registered modal and the rights
    // and backup windows are shown modal and return when closed. Gives the window, or nullptr
    // when the form has no registered window.
    QWidget* openForm(const QString& formName, bool bringToFront = true);
    // The open (modeless) window of a form, or nullptr.
    QWidget* openWindow(const QString& formName) const;

    // The "Kilépés" command: the logout line, then the end of the program; the window's own
    // closing step does not run afterwards.
    void kilepes();

    // The hidden maintenance spot, in the MDI area's viewport coordinates (pixels, 15 twips each):
    // left button with Shift, Ctrl and Alt, x below 600 twips, y between 4000 and 6000 twips
    // (both excluded).
    static bool isMaintenanceGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                     const QPointF& pos);

    // The logout line into D_log on the main connection; skipped when the connection is missing or
    // closed, and a failure to write it is only logged.
    static void writeLogoutLine();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The first show widens the window to its whole toolbar (within the screen).
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void applyRights();
    void applyAvailability();
    void updateClock();

    void menuChosen(const MenuBejegyzes& entry);
    void buttonClicked(const EszkoztarGomb& button, QAction* action);
    // Opens a proposal-forwarding entry's window: its form, or the report of code 7.
    void openTarget(const Cel& cel);
    void openCrm();
    void endProgram();

    QWidget* openModeless(const QString& formName, bool bringToFront);
    QWidget* openModal(const QString& formName);
    static bool isModalForm(const QString& formName);

    struct OpenWindow {
        QPointer<QMdiSubWindow> sub;
        QPointer<QWidget> widget;
    };

    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    bool sizedToToolbar_ = false;
    QProgressBar* progress_ = nullptr;
    QLabel* panels_[5] = {};
    QTimer* clock_ = nullptr;
    QHash<QString, QAction*> entries_;
    QHash<QString, QMenu*> menus_;
    QList<QAction*> buttons_;
    QHash<QString, OpenWindow> open_;
    QHash<QString, QPointer<QDialog>> modals_;
    bool hourglass_ = false;
    bool loggedOut_ = false;
};

}  // namespace kelvora
