/*
 * Walks the structure of a compound document held in memory and stops at the first fault, which
 * travels as an exception up to the one public function and becomes its result. The header gives
 * the sector size and count, these allow the FAT to be read, the FAT gives the directory's chain,
 * and the directory entries give the streams. Each step indexes without further checks what an
 * earlier step has already bounded, so the order of the steps must stay.
 */
#include "common/rules/compoundfile.h"

#include <QVector>
#include <QtEndian>

namespace kelvora {

namespace {

constexpr quint32 kUtolsoSzektor = 0xFFFFFFFA;  // the highest regular sector number
constexpr quint32 kLancVege = 0xFFFFFFFE;
constexpr quint32 kNincs = 0xFFFFFFFF;
constexpr int kFejlecMeret = 512;
constexpr int kBejegyzesMeret = 128;
constexpr quint32 kMiniSzektor = 64;

// Carries the reason for a refusal out of nested reads; it is caught in osszetettDokumentumHiba
// and does not leave this file.
class Hiba {
  public:
    explicit Hiba(QString miert) : miert_(std::move(miert)) {}
    const QString& miert() const { return miert_; }

  private:
    QString miert_;
};

// One run over one file. It keeps a reference to the bytes, not a copy, so the array must outlive
// it.
class Ellenor {
  public:
    explicit Ellenor(const QByteArray& adat) : d_(adat) {}

    void ellenoriz();

  private:
    // The range is tested before the bytes are touched, so an offset worked out from the file's
    // own numbers ends in a refusal rather than a read past the end.
    quint16 u16(qsizetype at) const {
        if (at < 0 || at + 2 > d_.size()) throw Hiba(QStringLiteral("csonka összetett dokumentum"));
        return qFromLittleEndian<quint16>(d_.constData() + at);
    }
    quint32 u32(qsizetype at) const {
        if (at < 0 || at + 4 > d_.size()) throw Hiba(QStringLiteral("csonka összetett dokumentum"));
        return qFromLittleEndian<quint32>(d_.constData() + at);
    }
    // A sector that lies wholly inside the file.
    bool fajlban(quint32 szektor) const { return szektor <= kUtolsoSzektor && szektor < szektorok_; }
    // The header takes up one whole sector, so sector 0 starts at ss_: with 512-byte sectors,
    // sector 3 starts at 2048. Callers must have checked the number against szektorok_ first.
    qsizetype hely(quint32 szektor) const { return qsizetype(szektor + 1) * qsizetype(ss_); }

    // The sectors of a chain: each below `tartomany`, read from `kovetkezo`, without a loop.
    QVector<quint32> lanc(quint32 elso, const QVector<quint32>& kovetkezo, quint64 tartomany,
                          const QString& mi) const;
    void fatBeolvas();
    void konyvtarBeolvas();
    void faEllenoriz() const;
    void folyamokEllenoriz();

    const QByteArray& d_;
    quint32 ss_ = 512;
    quint64 szektorok_ = 0;
    bool v3_ = true;
    QVector<quint32> fat_;
    QVector<QByteArray> bejegyzesek_;
};

QVector<quint32> Ellenor::lanc(quint32 elso, const QVector<quint32>& kovetkezo, quint64 tartomany,
                               const QString& mi) const {
    QVector<quint32> out;
    // A number must be inside the range and also have an entry in the table, so the smaller of the
    // two sizes the marks. An empty table refuses any chain that has a first sector.
    QVector<bool> latott(qsizetype(std::min<quint64>(tartomany, quint64(kovetkezo.size()))), false);
    // A start equal to kLancVege gives an empty chain; callers compare the length with what they
    // need. Since no sector may come twice, the walk ends after at most latott.size() steps.
    for (quint32 sz = elso; sz != kLancVege;) {
        if (sz >= tartomany || sz >= quint32(latott.size()))
            throw Hiba(QStringLiteral("%1 láncolata a fájlon kívülre mutat").arg(mi));
        if (latott[sz]) throw Hiba(QStringLiteral("%1 láncolata körbe fut").arg(mi));
        latott[sz] = true;
        out << sz;
        sz = kovetkezo[sz];
    }
    return out;
}

void Ellenor::fatBeolvas() {
    const quint32 fatSzama = u32(0x2C);
    // The count comes from the file; bounding it by the number of sectors also bounds the loops
    // and the reserve below.
    if (fatSzama == 0 || fatSzama > szektorok_) throw Hiba(QStringLiteral("a FAT mérete hibás"));
    QVector<quint32> fatSzektorok;
    for (int i = 0; i < 109 && quint32(fatSzektorok.size()) < fatSzama; ++i)
        fatSzektorok << u32(0x4C + 4 * i);
    // the rest of the FAT's sectors are listed in the DIFAT chain
    quint32 difat = u32(0x44);
    QVector<bool> latott(qsizetype(szektorok_), false);
    // The last number of a DIFAT sector links to the next one, so a 512-byte sector lists 127 FAT
    // sectors, not 128.
    const int soronkent = int(ss_ / 4) - 1;
    // Skipped when the header's 109 places were enough, and then the DIFAT start is not looked at.
    // With 200 FAT sectors of 512 bytes, the remaining 91 come from one DIFAT sector.
    while (quint32(fatSzektorok.size()) < fatSzama) {
        if (!fajlban(difat)) throw Hiba(QStringLiteral("a DIFAT láncolata a fájlon kívülre mutat"));
        if (latott[difat]) throw Hiba(QStringLiteral("a DIFAT láncolata körbe fut"));
        latott[difat] = true;
        const qsizetype at = hely(difat);
        for (int i = 0; i < soronkent && quint32(fatSzektorok.size()) < fatSzama; ++i)
            fatSzektorok << u32(at + 4 * i);
        difat = u32(at + 4 * soronkent);
    }
    fat_.reserve(qsizetype(fatSzama) * qsizetype(ss_ / 4));
    // The numbers gathered above are still unchecked. The order of the list matters: the entries
    // of fat_ are found by sector number, so the FAT's sectors must be joined as listed.
    for (quint32 sz : fatSzektorok) {
        if (!fajlban(sz)) throw Hiba(QStringLiteral("a FAT a fájlon kívülre mutat"));
        const qsizetype at = hely(sz);
        for (quint32 i = 0; i < ss_ / 4; ++i) fat_ << u32(at + 4 * i);
    }
}

void Ellenor::konyvtarBeolvas() {
    const QVector<quint32> szektorok = lanc(u32(0x30), fat_, szektorok_, QStringLiteral("a könyvtár"));
    if (szektorok.isEmpty()) throw Hiba(QStringLiteral("a könyvtár üres"));
    // A sector holds 4 entries at 512 bytes and 32 at 4096. The chain's sectors lie wholly inside
    // the file, so each entry has its full 128 bytes and the fixed offsets below need no check.
    for (quint32 sz : szektorok)
        for (quint32 i = 0; i < ss_ / kBejegyzesMeret; ++i)
            bejegyzesek_ << d_.mid(hely(sz) + qsizetype(i * kBejegyzesMeret), kBejegyzesMeret);
    const quint32 darab = quint32(bejegyzesek_.size());
    for (quint32 i = 0; i < darab; ++i) {
        const QByteArray& e = bejegyzesek_[qsizetype(i)];
        const quint8 tipus = quint8(e[0x42]);
        // The links of an unused entry are not checked here; faEllenoriz refuses a link that leads
        // to one, so they are not followed.
        if (tipus == 0) continue;
        if (tipus != 1 && tipus != 2 && tipus != 5)
            throw Hiba(QStringLiteral("a könyvtár %1. bejegyzésének típusa hibás").arg(i));
        const quint16 nevHossz = qFromLittleEndian<quint16>(e.constData() + 0x40);
        if (nevHossz > 64 || nevHossz % 2 != 0)
            throw Hiba(QStringLiteral("a könyvtár %1. bejegyzésének neve hibás").arg(i));
        // The three links are indexes into the entries. faEllenoriz uses them as they are, so they
        // must be bounded here.
        for (int k : {0x44, 0x48, 0x4C}) {
            const quint32 hivatkozas = qFromLittleEndian<quint32>(e.constData() + k);
            if (hivatkozas != kNincs && hivatkozas >= darab)
                throw Hiba(QStringLiteral("a könyvtár %1. bejegyzése nem létező bejegyzésre mutat").arg(i));
        }
    }
    if (quint8(bejegyzesek_[0][0x42]) != 5) throw Hiba(QStringLiteral("a könyvtár gyökere hibás"));
}

// The entries form one tree under the root: no entry is reached twice, none is unused.
void Ellenor::faEllenoriz() const {
    // An explicit stack instead of recursion, so a long run of links cannot exhaust the call
    // stack. An entry that no link reaches is not an error.
    QVector<bool> latott(bejegyzesek_.size(), false);
    QVector<quint32> verem{0};
    latott[0] = true;
    while (!verem.isEmpty()) {
        const QByteArray& e = bejegyzesek_[qsizetype(verem.takeLast())];
        for (int k : {0x44, 0x48, 0x4C}) {
            const quint32 h = qFromLittleEndian<quint32>(e.constData() + k);
            if (h == kNincs) continue;
            if (latott[qsizetype(h)]) throw Hiba(QStringLiteral("a könyvtár fája körbe fut"));
            if (quint8(bejegyzesek_[qsizetype(h)][0x42]) == 0)
                throw Hiba(QStringLiteral("a könyvtár fája üres bejegyzésre mutat"));
            // Marked when pushed, not when taken off, so two links of the same entry to one target
            // are caught as well.
            latott[qsizetype(h)] = true;
            verem << h;
        }
    }
}

void Ellenor::folyamokEllenoriz() {
    const quint32 hatar = u32(0x38);
    auto meret = [this](const QByteArray& e) -> quint64 {
        const quint64 also = qFromLittleEndian<quint32>(e.constData() + 0x78);
        const quint64 felso = qFromLittleEndian<quint32>(e.constData() + 0x7C);
        // The upper half of the size counts only with major version 4; with version 3 it is
        // ignored, whatever it holds.
        return v3_ ? also : (felso << 32) | also;
    };
    // the root holds the mini stream in ordinary sectors
    const QByteArray& gyoker = bejegyzesek_[0];
    const quint64 miniMeret = meret(gyoker);
    const quint32 gyokerKezd = qFromLittleEndian<quint32>(gyoker.constData() + 0x74);
    if (miniMeret > 0) {
        const auto l = lanc(gyokerKezd, fat_, szektorok_, QStringLiteral("a ministream"));
        // The chain may be longer than the size needs but not shorter: 1000 bytes need two sectors
        // of 512.
        if (quint64(l.size()) * ss_ < miniMeret)
            throw Hiba(QStringLiteral("a ministream rövidebb a méreténél"));
    }
    // Stays empty when the header gives no mini FAT sectors; a small stream that is not empty is
    // then refused.
    QVector<quint32> miniFat;
    if (u32(0x40) > 0) {
        const auto l = lanc(u32(0x3C), fat_, szektorok_, QStringLiteral("a mini FAT"));
        for (quint32 sz : l)
            for (quint32 i = 0; i < ss_ / 4; ++i) miniFat << u32(hely(sz) + 4 * i);
    }
    // Only whole mini sectors count: a mini stream of 200 bytes has the numbers 0 to 2.
    const quint64 miniSzektorok = miniMeret / kMiniSzektor;
    for (qsizetype i = 1; i < bejegyzesek_.size(); ++i) {
        const QByteArray& e = bejegyzesek_[i];
        if (quint8(e[0x42]) != 2) continue;
        const quint64 m = meret(e);
        // The start sector of an empty stream is not looked at.
        if (m == 0) continue;
        const quint32 kezd = qFromLittleEndian<quint32>(e.constData() + 0x74);
        const QString mi = QStringLiteral("a(z) %1. folyam").arg(i);
        // The limit itself belongs to the ordinary sectors: 4096 bytes are looked up in the FAT,
        // while 4095 bytes need 64 mini sectors chained in the mini FAT.
        if (m >= hatar) {
            const auto l = lanc(kezd, fat_, szektorok_, mi);
            if (quint64(l.size()) * ss_ < m) throw Hiba(QStringLiteral("%1 rövidebb a méreténél").arg(mi));
        } else {
            const auto l = lanc(kezd, miniFat, miniSzektorok, mi);
            if (quint64(l.size()) * kMiniSzektor < m)
                throw Hiba(QStringLiteral("%1 rövidebb a méreténél").arg(mi));
        }
    }
}

void Ellenor::ellenoriz() {
    static const QByteArray jel("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (d_.size() < kFejlecMeret || !d_.startsWith(jel))
        throw Hiba(QStringLiteral("nem összetett dokumentum"));
    const quint16 fo = u16(0x1A);
    const quint16 eltolas = u16(0x1E);
    if (u16(0x1C) != 0xFFFE) throw Hiba(QStringLiteral("az összetett dokumentum fejléce hibás"));
    // The sector size must match the major version: a shift of 9 gives 512 bytes for version 3, a
    // shift of 12 gives 4096 for version 4.
    if (!((fo == 3 && eltolas == 9) || (fo == 4 && eltolas == 12)) || u16(0x20) != 6)
        throw Hiba(QStringLiteral("az összetett dokumentum szektormérete hibás"));
    v3_ = fo == 3;
    ss_ = 1u << eltolas;
    if (u32(0x38) != 4096) throw Hiba(QStringLiteral("az összetett dokumentum fejléce hibás"));
    // A partial sector at the end is not counted, so a link to it is refused: 2000 bytes with
    // 512-byte sectors give two. The size is compared first because a negative difference would
    // become a huge unsigned number.
    szektorok_ = d_.size() < qsizetype(ss_) ? 0 : quint64(d_.size() - qsizetype(ss_)) / ss_;
    if (szektorok_ == 0) throw Hiba(QStringLiteral("csonka összetett dokumentum"));
    fatBeolvas();
    konyvtarBeolvas();
    faEllenoriz();
    folyamokEllenoriz();
}

}  // namespace

std::optional<QString> osszetettDokumentumHiba(const QByteArray& adat) {
    try {
        Ellenor(adat).ellenoriz();
    } catch (const Hiba& h) {
        // The reason is copied out, as the exception object ends with this handler.
        return h.miert();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("az összetett dokumentum túl nagy");
    }
    return std::nullopt;
}

}  // namespace kelvora
