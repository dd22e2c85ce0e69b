#include "common/widgets/duplicateclient.h"

#include "common/rules/session.h"
#include "common/widgets/duplicateclientdialog.h"
#include "common/widgets/modal.h"
#include "db/dberror.h"
#include "db/procedures.h"

namespace kelvora {

LetezoUgyfelValasz& letezoUgyfel() {
    static LetezoUgyfelValasz valasz;
    return valasz;
}

void D_Kapcsolat::LetezoUgyfel() {
    if (!Adatok) throw db::DbError(QStringLiteral("A kapcsolat nincs megadva."));
    Munkamenet& s = munkamenet();
    s.MunkaRekordhalmaz1 =
        db::Procedures::call(*Adatok, QStringLiteral("D_UgyfelTallozo_csoport"),
                             QVariantList{qint16(s.JogSzint), s.CsakSajatAdat, UFNev, s.SajatUkKod});
    LetezoUgyfelValasz& valasz = letezoUgyfel();
    if (s.MunkaRekordhalmaz1.recordCount() == 0) {
        UGKod = -1;
        UGadatok.clear();
        valasz.Kivalasztott = -1;
        return;
    }
    LetezoUgyfelAblak ablak;
    ablak.ListaTolt(s.MunkaRekordhalmaz1);
    // A dialog closed without an answer must not hand over the client of an earlier check.
    valasz.Kivalasztott = -1;
    valasz.KivAdatai.clear();
    execModal(ablak);
    UGKod = valasz.Kivalasztott;
    UGadatok = valasz.KivAdatai;
}

}  // namespace kelvora
