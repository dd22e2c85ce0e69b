/*
 * Starts the program: it prepares the Qt application, checks the declared schema, reads the start
 * mode from the command line, runs the first-start check and opens the login window. runProgram
 * does this in order and calls Main for the session values and the window, then enters the event
 * loop. Failures caught on the way are written to stderr and give exit code 1, while an invalid
 * start mode ends quietly with 0.
 */
#include "shell/startup.h"

#include "common/rules/session.h"
#include "common/rules/workstation.h"
#include "common/widgets/application.h"
#include "common/widgets/qttranslations.h"
#include "common/widgets/widgetdefaults.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "shell/firststart.h"
#include "shell/loginwindow.h"
#include "shell/registration.h"
#include "shell/startmode.h"

#include <QApplication>
#include <cstdio>

namespace kelvora {

bool Main(const QString& parancssor) {
    Munkamenet& m = munkamenet();
    m.TarifaOldalUrl = Workstation::value(QStringLiteral("TarifaSzolgaltatasVegpont")) +
                       QStringLiteral("/qv_tarifalo/qv_tarifa_eles/index.php?");
    const InditasiAdatok a = inditasiSorErtelmez(parancssor);
    m.InditasiSzam = a.szam;
    m.InditasiMod = a.mod;
    m.ListaAlapErtek = 10;
    // The session already holds the start values here, but an invalid mode leaves before the
    // connections and the window are created.
    if (!a.ervenyes()) return false;
    m.FoKapcsolat = std::make_unique<db::Connection>();
    m.MasodikKapcsolat = std::make_unique<db::Connection>();
    m.HarmadikKapcsolat = std::make_unique<db::Connection>();
    auto* login = new frmLogin(a.mod);
    // No pointer to the window is kept, so it frees itself when it is closed.
    login->setAttribute(Qt::WA_DeleteOnClose);
    login->show();
    return true;
}

int runProgram(int argc, char** argv) {
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setOrganizationName(QStringLiteral("Kelvora"));
    // the desktop entry "kelvora.desktop" names the program's icon and menu entry
    QApplication::setDesktopFileName(QStringLiteral("kelvora"));
    QApplication::setQuitOnLastWindowClosed(true);
    installWidgetDefaults();
    loadQtTranslations();
    try {
        programRegisztracio();
        db::Schema::checkDeclarations();
    } catch (const Error& e) {
        // two modules disagree about a column: the program does not start on a schema it cannot trust
        std::fprintf(stderr, "Kelvora: %s\n", qPrintable(e.description()));
        return 1;
    }
    // The program's own name is dropped and the rest joined with blanks: the arguments "2" and
    // "15" give "2 15", which is read as mode "2" and number "15".
    const QString line = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    const InditasiAdatok a = inditasiSorErtelmez(line);
    if (!a.ervenyes()) return 0;
    try {
        // Runs before Main, so that a failure here ends the program before a login window appears.
        elsoInditasEllenoriz(a.mod);
    } catch (...) {
        std::fprintf(stderr, "Kelvora: a beágyazott adatbázis nem hozható létre: %s\n",
                     qPrintable(describeFailure(std::current_exception())));
        return 1;
    }
    if (!Main(line)) return 0;
    return app.exec();
}

}  // namespace kelvora
