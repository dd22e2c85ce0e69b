/*
 * Fills the gate's two callbacks with lambdas that build an update window on the stack and run it
 * modally.
 */
#include "shell/schemagatewindows.h"

#include "shell/frmdbupd.h"
#include "shell/frmdbupdtsajat.h"

#include <QApplication>

namespace kelvora {

SemaKapuAblakok SemaKapuAlapAblakok() {
    SemaKapuAblakok a;
    a.szkriptFrissites = [] {
        FrmDBUpd ablak(QApplication::activeWindow());
        ablak.FrmHívásTípus = 0;
        ablak.exec();
        // Any result but ProgramVege lets the login go on.
        return ablak.eredmeny() != SzkriptFrissito::Eredmeny::ProgramVege;
    };
    a.sorFrissites = [] {
        frmDBUPDTsajat ablak(QApplication::activeWindow());
        ablak.exec();
    };
    return a;
}

}  // namespace kelvora
