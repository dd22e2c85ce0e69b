/*
 * Runs the program's main frame: it builds the menus, toolbar and status bar from definition
 * tables, then hides or disables what the user's rights or the registered windows do not allow. A
 * chosen entry or button goes through guardAction to a dispatcher, which usually ends in openForm;
 * that shows the window inside the MDI area or as a modal dialog. One live frame is kept in
 * currentInstance and mirrored in the session. Both ways out share the loggedOut_ flag, so the
 * logout line is attempted once per frame.
 */
#include "shell/mainwindow.h"

#include "commission/checking/bankinvoice.h"
#include "common/procedures/auditlog.h"
#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/modal.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "db/clock.h"
#include "db/dberror.h"
#include "reports/reportrunner.h"
#include "shell/innerwindowkeys.h"
#include "shell/innerwindowsize.h"
#include "shell/wheelguard.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kelvora {

namespace {
// A plain pointer without ownership: the constructor sets it as its last step but one, and the
// destructor clears it.
FoAblak* currentInstance = nullptr;
const QString kMenuHiba = QStringLiteral("Hiba történt a választott menüpont végrehajtása közben.");

FoAblak::DocumentDownloadHandler& downloadHandler() {
    // Kept outside the window, so a handler can be set before the frame exists; applyAvailability
    // then finds it during construction.
    static FoAblak::DocumentDownloadHandler h;
    return h;
}

std::function<void()>& exitHook() {
    static std::function<void()> h;
    return h;
}

// The installation setting naming the administrator user who may open the CRM window; it has no
// built-in value, and without it nobody opens the window.

QStyle::StandardPixmap buttonImage(GombMuvelet muvelet, int number) {
    // The action decides first. The button number matters for actions without an image of their
    // own, such as those that open a window, and unlisted numbers get the file icon.
    switch (muvelet) {
        case GombMuvelet::Kilepes:
            return QStyle::SP_DialogCloseButton;
        case GombMuvelet::DokumentumLetoltes:
            return QStyle::SP_ArrowDown;
        case GombMuvelet::Szkenneles:
            return QStyle::SP_DesktopIcon;
        case GombMuvelet::Ajanlattovabbitas:
            return QStyle::SP_ArrowForward;
        default:
            break;
    }
    switch (number) {
        case 1:
            return QStyle::SP_FileDialogDetailedView;
        case 3:
            return QStyle::SP_DirHomeIcon;
        case 5:
            return QStyle::SP_DriveFDIcon;
        case 7:
            return QStyle::SP_DriveNetIcon;
        case 9:
            return QStyle::SP_DialogApplyButton;
        default:
            return QStyle::SP_FileIcon;
    }
}
}  // namespace

FoAblak::FoAblak(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Kelvora"));
    setWindowTitle(designCaption());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    progress_ = new QProgressBar(central);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(progress_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    QLinearGradient background(0, 0, 0, 800);
    background.setColorAt(0, QColor(0xE8, 0xEE, 0xF4));
    background.setColorAt(1, QColor(0xB8, 0xC8, 0xDA));
    mdi_->setBackground(background);
    // A scroll area's mouse events arrive at its viewport, so the filter for the maintenance
    // gesture must sit there and not on the MDI area.
    mdi_->viewport()->installEventFilter(this);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    buildMenus();
    buildToolbar();
    buildStatusBar();

    // The rights and availability passes walk the finished entries and buttons, so both must come
    // after the three build steps.
    applyRights();
    applyAvailability();

    installInnerWindowKeys(this);
    installWheelGuard(this);

    // Published after building, so that instance() does not hand out a half-built frame.
    currentInstance = this;
    munkamenet().FoAblakPeldany = this;
}

void FoAblak::showEvent(QShowEvent* event) {
    // The width is fitted at the first show; later shows keep the size the user chose.
    if (!sizedToToolbar_) {
        sizedToToolbar_ = true;
        // the toolbar area spans the whole width of the window
        int wanted = std::max(toolbar_->sizeHint().width(), menuBar()->sizeHint().width());
        if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width());
        // The window is only widened, and not beyond the screen: a toolbar needing 1400 pixels on
        // a screen with 1280 available gives 1280.
        if (width() < wanted) resize(wanted, std::max(height(), sizeHint().height()));
    }
    QMainWindow::showEvent(event);
}

FoAblak::~FoAblak() {
    // Takes off the application-wide wait pointer if it is still on, as it would outlast the
    // window.
    setHourglass(false);
    // Compared first, so destroying an older frame does not wipe the pointer to a newer one.
    if (currentInstance == this) currentInstance = nullptr;
    if (munkamenet().FoAblakPeldany == this) munkamenet().FoAblakPeldany = nullptr;
}

FoAblak* FoAblak::instance() {
    return currentInstance;
}

FoAblak& FoAblak::peldany() {
    // The result of new is not stored here because the constructor sets currentInstance itself.
    // The frame gets no parent to delete it.
    if (!currentInstance) new FoAblak();
    munkamenet().FoAblakPeldany = currentInstance;
    return *currentInstance;
}

QString FoAblak::designCaption() {
    return QStringLiteral("Kelvora - nyilvántartó szoftver biztosítási brókerek számára");
}

void FoAblak::setDocumentDownloadHandler(DocumentDownloadHandler handler) {
    downloadHandler() = std::move(handler);
    if (!currentInstance) return;
    // Rights only hide this button, so its enabled state is the handler's alone.
    if (QAction* button = currentInstance->toolbarButton(19)) button->setEnabled(bool(downloadHandler()));
}

void FoAblak::setExitHook(std::function<void()> hook) {
    exitHook() = std::move(hook);
}

// ---- building ----

void FoAblak::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    auto addEntry = [this](QWidget* owner, const MenuBejegyzes& def) {
        auto* action = new QAction(def.felirat, owner);
        // The control name and the tag are attached to the action itself, where the rights rules
        // look for them later.
        setControlName(action, def.vezerlo);
        setTag(action, def.tag());
        owner->addAction(action);
        entries_.insert(def.vezerlo, action);
        connect(action, &QAction::triggered, this,
                [this, def] { guardAction(kMenuHiba, [&] { menuChosen(def); }); });
    };
    for (const MenuDef& m : foMenuk()) {
        auto* menu = new QMenu(m.felirat, bar);
        menu->setObjectName(m.vezerlo);
        QAction* menuAction = menu->menuAction();
        setControlName(menuAction, m.vezerlo);
        setTag(menuAction, m.tag());
        for (const MenuBejegyzes& entry : m.bejegyzesek) addEntry(menu, entry);
        bar->addMenu(menu);
        // The menu's own action is stored beside the entries, so entry() and hideEntry() work on a
        // whole menu by its name too.
        entries_.insert(m.vezerlo, menuAction);
        menus_.insert(m.vezerlo, menu);
    }
    // These commands sit directly on the bar without a menu; isReachable therefore judges them by
    // their own state alone.
    for (const MenuBejegyzes& command : savParancsok()) addEntry(bar, command);
}

void FoAblak::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setWindowTitle(QStringLiteral("Eszköztár"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, toolbar_);
    for (const EszkoztarGomb& def : eszkoztarGombok()) {
        auto* action = new QAction(toolbar_);
        action->setObjectName(QStringLiteral("Toolbar1_%1").arg(def.sorszam));
        setArrayIndex(action, def.sorszam);
        setTag(action, def.tag());
        if (def.muvelet == GombMuvelet::Elvalaszto) {
            action->setSeparator(true);
        } else {
            action->setText(def.szoveg);
            action->setToolTip(def.szoveg);
            action->setIcon(style()->standardIcon(buttonImage(def.muvelet, def.sorszam)));
            connect(action, &QAction::triggered, this,
                    [this, def, action] { guardAction(kMenuHiba, [&] { buttonClicked(def, action); }); });
        }
        toolbar_->addAction(action);
        // Separators are appended too. toolbarButton finds a button by position, so the table must
        // number its rows from 1 without gaps, separators included.
        buttons_.append(action);
    }
}

void FoAblak::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        // Panels 1 to 3 share the left side with stretch 1, 2 and 2; panels 4 and 5 are permanent
        // on the right and hold the date and the time.
        if (i < 3)
            bar->addWidget(panels_[i], i == 0 ? 1 : 2);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    clock_ = new QTimer(this);
    // The time shows minutes, but a check each second makes a new minute appear at most about a
    // second late.
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &FoAblak::updateClock);
    clock_->start();
    // Fills the date and time at once instead of after the first tick.
    updateClock();
}

void FoAblak::updateClock() {
    const QDateTime now = clock::now();
    panels_[3]->setText(now.date().toString(QStringLiteral("yyyy.MM.dd")));
    panels_[4]->setText(now.time().toString(QStringLiteral("H:mm")));
}

// The load order: the control rights in mode 0, the list rule of every toolbar button, the
// progress bar hidden, the list rule of every menu entry.
void FoAblak::applyRights() {
    VezerloJogAlkalmaz(this, 0);
    for (QAction* button : buttons_) TagJogAlkalmaz(button);
    progress_->hide();
    MenuJogAlkalmaz(this);
}

// An entry or button whose window is not part of the program is disabled. This only disables,
// so nothing that the rights disabled comes back.
void FoAblak::applyAvailability() {
    // One registered window of the group is enough, since the session's mode chooses between them
    // at the click.
    auto anyOf = [](std::initializer_list<QString> forms) {
        for (const QString& f : forms)
            if (WindowRegistry::has(f)) return true;
        return false;
    };
    for (const MenuBejegyzes& def : osszesMenuBejegyzes()) {
        bool available = true;
        switch (def.muvelet) {
            case MenuMuvelet::Megnyit:
            case MenuMuvelet::AjanlatTovabbitolap:
                available = WindowRegistry::has(def.urlap);
                break;
            case MenuMuvelet::Crm:  // everyone is told "Fejlesztés alatt" until the window is built
                break;
            case MenuMuvelet::Szkenneles:
                available = anyOf({urlapok::Szkenneles, urlapok::SzkennelesTobbOldal});
                break;
            case MenuMuvelet::Kilepes:
                break;
        }
        // Relies on buildMenus having created an action for each entry listed here.
        if (!available) entries_.value(def.vezerlo)->setEnabled(false);
    }
    for (const EszkoztarGomb& def : eszkoztarGombok()) {
        bool available = true;
        switch (def.muvelet) {
            case GombMuvelet::Megnyit:
                available = WindowRegistry::has(def.urlap);
                break;
            case GombMuvelet::Ajanlattovabbitas:
                available = anyOf({urlapok::AjanlatBiztositoValaszto, urlapok::Nyomtat});
                break;
            case GombMuvelet::Szkenneles:
                available = anyOf({urlapok::Szkenneles, urlapok::SzkennelesTobbOldal});
                break;
            case GombMuvelet::DokumentumLetoltes:
                available = bool(downloadHandler());
                break;
            case GombMuvelet::Elvalaszto:
            case GombMuvelet::Kilepes:
                break;
        }
        if (!available) toolbarButton(def.sorszam)->setEnabled(false);
    }
}

// ---- public accessors ----

void FoAblak::setStatusPanel(int panel, const QString& text) {
    // Panels count from 1 and other numbers are ignored. Text set in panels 4 and 5 lasts until
    // the next clock tick.
    if (panel < 1 || panel > 5) return;
    panels_[panel - 1]->setText(text);
}

QString FoAblak::statusPanel(int panel) const {
    if (panel < 1 || panel > 5) return {};
    return panels_[panel - 1]->text();
}

QAction* FoAblak::entry(const QString& controlName) const {
    return entries_.value(controlName);
}

QMenu* FoAblak::menu(const QString& controlName) const {
    return menus_.value(controlName);
}

void FoAblak::hideEntry(const QString& controlName) {
    if (QAction* a = entry(controlName)) a->setVisible(false);
}

bool FoAblak::isReachable(const QString& controlName) const {
    QAction* a = entry(controlName);
    if (!a || !a->isVisible() || !a->isEnabled()) return false;
    // An entry may be visible and enabled while the menu holding it is not, so the owning menu's
    // action is tested as well.
    for (QObject* o : a->associatedObjects()) {
        if (auto* m = qobject_cast<QMenu*>(o)) {
            QAction* owner = m->menuAction();
            if (!owner->isVisible() || !owner->isEnabled()) return false;
        }
    }
    return true;
}

QAction* FoAblak::toolbarButton(int number) const {
    if (number < 1 || number > buttons_.size()) return nullptr;
    return buttons_[number - 1];
}

void FoAblak::setHourglass(bool on) {
    // The hourglass shows over every window of the program, also over the inner windows' fields,
    // which keep pointers of their own; the application-wide pointer is set once per change.
    if (on != hourglass_) {
        // Qt stacks override cursors. As just a change gets here, two calls with true push one
        // pointer and a single false removes it.
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    hourglass_ = on;
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// ---- entries and buttons ----

void FoAblak::menuChosen(const MenuBejegyzes& def) {
    Munkamenet& s = munkamenet();
    switch (def.muvelet) {
        case MenuMuvelet::Megnyit:
            openForm(def.urlap);
            break;
        case MenuMuvelet::AjanlatTovabbitolap: {
            // The mode is stored in the session and stays 3 after this entry, so a later click on
            // the toolbar button takes its target from 3 and no longer from the value read at
            // login.
            s.AjanlatTovabbitasMod = 3;
            openTarget(ajanlatMenuCel(s.AjanlatTovabbitasMod));
            break;
        }
        case MenuMuvelet::Szkenneles: {
            const QString form = szkennelesMenuUrlap(s.SzkennelesMod);
            // An empty name means that this scan mode has no window, and the entry then does
            // nothing.
            if (!form.isEmpty()) openForm(form);
            break;
        }
        case MenuMuvelet::Crm:
            openCrm();
            break;
        case MenuMuvelet::Kilepes:
            // Leaves at once without asking the inner windows. The toolbar's exit button calls
            // close() instead, where closeEvent lets a window refuse.
            kilepes();
            break;
    }
}

void FoAblak::buttonClicked(const EszkoztarGomb& def, QAction* action) {
    if (!action->isVisible()) return;  // a hidden button does nothing
    Munkamenet& s = munkamenet();
    switch (def.muvelet) {
        case GombMuvelet::Megnyit:
            openForm(def.urlap);
            break;
        case GombMuvelet::Ajanlattovabbitas: {
            openTarget(ajanlatGombCel(s.AjanlatTovabbitasMod));
            break;
        }
        case GombMuvelet::Szkenneles:
            openForm(szkennelesGombUrlap(s.SzkennelesMod));
            break;
        case GombMuvelet::Kilepes:
            close();
            break;
        case GombMuvelet::DokumentumLetoltes:
            if (downloadHandler()) downloadHandler()(*this);
            break;
        case GombMuvelet::Elvalaszto:
            break;
    }
}

void FoAblak::openCrm() {
    // The bank item matching opens for the users given its right.
    if (!UserRights::munkamenetbol().has(commission::checking::bankInvoiceRight()))
        showMessage(QStringLiteral("Nincs joga a CRM ablak megnyitásához."));
    else if (WindowRegistry::has(urlapok::Crm))
        openForm(urlapok::Crm);
    else
        showMessage(QStringLiteral("Fejlesztés alatt"));
}

// ---- feature windows ----

bool FoAblak::isModalForm(const QString& formName) {
    if (WindowRegistry::isModal(formName)) return true;
    // A window marked modal on one menu entry is modal wherever it is opened from, including the
    // toolbar.
    for (const MenuBejegyzes& def : osszesMenuBejegyzes())
        if (def.modalis && def.urlap == formName) return true;
    return false;
}

void FoAblak::openTarget(const Cel& cel) {
    // A target is either a window name or the print view. The print view goes to the report runner
    // with code 7 and has a guard with its own message inside the general one.
    if (!cel.nyomtatasTipus7) {
        if (!cel.urlap.isEmpty()) openForm(cel.urlap, cel.eloterbe);
        return;
    }
    reports::ReportRequest r;
    r.code = 7;
    r.toFront = cel.eloterbe;
    guardAction(QStringLiteral("A nyomtatási kép megnyitása nem sikerült."), [&] { reports::openReport(r); });
}

QWidget* FoAblak::openForm(const QString& formName, bool bringToFront) {
    // An empty or unregistered name gives null without a message, so callers may pass a name that
    // has no window.
    if (formName.isEmpty() || !WindowRegistry::has(formName)) return nullptr;
    // The modal way comes back after the dialog has finished; the modeless way returns as soon as
    // the window is shown.
    return isModalForm(formName) ? openModal(formName) : openModeless(formName, bringToFront);
}

QWidget* FoAblak::openWindow(const QString& formName) const {
    const auto it = open_.constFind(formName);
    // An entry may outlast its window, so both the frame and the widget are tested before it
    // counts as open.
    if (it == open_.constEnd() || !it->sub || !it->widget) return nullptr;
    return it->widget;
}

QWidget* FoAblak::openModeless(const QString& formName, bool bringToFront) {
    OpenWindow& slot = open_[formName];
    // Noted before a window is created, because the steps below treat a reopened window
    // differently from a new one.
    const bool alreadyOpen = slot.sub && slot.widget;
    if (!slot.sub || !slot.widget) {
        if (slot.sub) slot.sub->close();  // the frame of a window that deleted itself
        QWidget* widget = WindowRegistry::create(formName);
        if (!widget) {
            // Looking the slot up has already inserted an empty one; it is removed again when
            // nothing could be created.
            open_.remove(formName);
            return nullptr;
        }
        if (widget->objectName().isEmpty()) widget->setObjectName(formName);
        QMdiSubWindow* sub = mdi_->addSubWindow(widget);
        // Closing deletes the frame together with the widget inside it, so the next opening builds
        // a fresh window.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setObjectName(formName + QStringLiteral("_frame"));
        slot = OpenWindow{sub, widget};
        fitInnerWindow(sub);
    }
    // A window that prepares itself from the session when it is shown again (the report window
    // takes the report code now set) offers the slot shownAgain().
    if (alreadyOpen && slot.widget->metaObject()->indexOfSlot("shownAgain()") >= 0)
        QMetaObject::invokeMethod(slot.widget, "shownAgain");
    slot.widget->show();
    slot.sub->show();
    // Fitted again after the first show; a window that was already open keeps its present size.
    if (!alreadyOpen) refitShownWindow(slot.sub);
    if (bringToFront) {
        mdi_->setActiveSubWindow(slot.sub);
        slot.sub->raise();
    }
    return slot.widget;
}

QWidget* FoAblak::openModal(const QString& formName) {
    QPointer<QDialog>& slot = modals_[formName];
    // A dialog that still exists under this name is run again instead of creating a second one.
    if (!slot) {
        QWidget* widget = WindowRegistry::create(formName);
        if (!widget) return nullptr;
        if (widget->objectName().isEmpty()) widget->setObjectName(formName);
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog) {
            // Setting the parent without flags would embed the dialog in the frame as a child
            // widget; passing Qt::Dialog keeps it a window of its own.
            dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
        } else {
            // A plain widget is shown modal inside a dialog frame of its own.
            dialog = new QDialog(this);
            dialog->setObjectName(formName + QStringLiteral("_frame"));
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(widget);
            dialog->setWindowTitle(widget->windowTitle());
        }
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        slot = dialog;
    }
    // The guarded pointer turns null if the dialog is deleted on closing, so the caller gets null
    // and not a pointer to a deleted object.
    QPointer<QDialog> dialog = slot;
    execModal(*dialog);
    return dialog.data();
}

// ---- exit ----

void FoAblak::writeLogoutLine() {
    Munkamenet& s = munkamenet();
    // Without an open connection there is nowhere to write, and leaving goes on without the line.
    if (!s.FoKapcsolat || !s.FoKapcsolat->isOpen()) return;
    try {
        naploSorIr(*s.FoKapcsolat, s.FelhasznaloNev, s.FelhasznaloKod,
                   QStringLiteral("Sikeres kijelentkezés."));
    } catch (const db::DbError& e) {
        // The program ends whatever happened to the line.
        qWarning("Logout line not written: %s", qPrintable(e.description()));
    }
}

void FoAblak::endProgram() {
    // A hook replaces the exit entirely, so the call may return with the program still running.
    if (exitHook())
        exitHook()();
    else
        QCoreApplication::exit(0);
}

void FoAblak::kilepes() {
    if (!loggedOut_) {
        // Set before writing, so a close event that arrives during or after the exit is accepted
        // by closeEvent without a second line.
        loggedOut_ = true;
        writeLogoutLine();
    }
    endProgram();
}

void FoAblak::closeEvent(QCloseEvent* event) {
    if (loggedOut_) {
        event->accept();
        return;
    }
    // The feature windows close with the frame; one that refuses keeps the program running.
    mdi_->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        // A closed window may still be listed, since its deletion waits for the event loop; a
        // window that is not hidden has refused to close.
        if (!sub->isHidden()) {
            event->ignore();
            return;
        }
    }
    // Set after the refusal check, so a refused close leaves the flag clear and a later attempt
    // asks the windows again.
    loggedOut_ = true;
    writeLogoutLine();
    event->accept();
    endProgram();
}

// ---- maintenance gesture ----

bool FoAblak::isMaintenanceGesture(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                   const QPointF& pos) {
    constexpr double twipsPerPixel = 15.0;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // All three keys must be down; a further modifier does not matter, as the mask drops it.
    if (button != Qt::LeftButton || (modifiers & all) != all) return false;
    // At 15 twips per pixel the area is x below 40 and y between about 266.7 and 400 pixels,
    // limits excluded. A release at (20, 300) matches; one at (40, 300) does not.
    return pos.x() < 600.0 / twipsPerPixel && pos.y() > 4000.0 / twipsPerPixel &&
           pos.y() < 6000.0 / twipsPerPixel;
}

bool FoAblak::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport. The event is not consumed, so the base class
        // handles it after the window opens.
        if (isMaintenanceGesture(me->button(), me->modifiers(), me->position()))
            openForm(urlapok::FrissitoSzkript);
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelvora
