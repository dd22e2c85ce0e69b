#include "common/widgets/duplicateclient.h"

#include "common/rules/session.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/modal.h"
#include "common/widgets/typedahead.h"
#include "db/dberror.h"
#include "db/procedures.h"

#include <QPointer>

namespace kelvora {

LetezoUgyfelValasz& letezoUgyfel() {
    static LetezoUgyfelValasz valasz;
    return valasz;
}

D_Kapcsolat D_Kapcsolat::munkamenetbol() {
    Munkamenet& s = munkamenet();
    D_Kapcsolat k;
    k.Adatok = &s.fo();
    k.JogSzint = qint16(s.JogSzint);
    k.CsakSajatAdat = s.CsakSajatAdat;
    k.SajatUkKod = s.SajatUkKod;
    return k;
}

void D_Kapcsolat::LetezoUgyfel() {
    if (!Adatok) throw db::DbError(QStringLiteral("A kapcsolat nincs megadva."));
    const db::ResultSet hasonlok =
        db::Procedures::call(*Adatok, QStringLiteral("D_UgyfelTallozo_csoport"),
                             QVariantList{JogSzint, CsakSajatAdat, UFNev, SajatUkKod});
    LetezoUgyfelValasz& valasz = letezoUgyfel();
    if (hasonlok.recordCount() == 0) {
        UGKod = -1;
        UGadatok.clear();
        valasz.Kivalasztott = -1;
        return;
    }
    // the window the clerk goes on typing in, which gets what she typed meanwhile
    QPointer<QWidget> gepeles = TypedAhead::typingWindow();
    LetezoUgyfelAblak ablak;
    ablak.ListaTolt(hasonlok);
    // A dialog closed without an answer must not hand over the client of an earlier check.
    valasz.Kivalasztott = -1;
    valasz.KivAdatai.clear();
    execModal(ablak);
    UGKod = valasz.Kivalasztott;
    UGadatok = valasz.KivAdatai;
    ablak.tovabbGepeles().handTo(gepeles);
}

}  // namespace kelvora
