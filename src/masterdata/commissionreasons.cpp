#include "masterdata/commissionreasons.h"

namespace kelvora::masterdata {

namespace {
struct JutalekOk {
    int kod;
    const char* nev;
};

// Who wrote the received commission: the paper entry window, or the commission kept out of a
// forwarded premium.
constexpr JutalekOk kJutalekOkok[] = {
    {201, "Jutalékrögzítés (papír alapú)"},
    {9100, "Továbbított díjból visszatartott jutalék"},
};
}  // namespace

QString jutalekOkNeve(int kod) {
    for (const JutalekOk& ok : kJutalekOkok)
        if (ok.kod == kod) return QString::fromUtf8(ok.nev);
    return {};
}

}  // namespace kelvora::masterdata
