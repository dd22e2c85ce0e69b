#pragma once

#include "clients/agentgrid.h"
#include "common/rules/samekey.h"
#include "db/resultset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>

namespace kelvora::clients {

// The settings that the client editor reads: installation settings, per-user settings and the
// facts of the login.
struct UgyfelBeallitasok {
    int SetErtek16 = 1;                        // 1 or 3: page agent layout; anything else: grid agent layout
    int SetErtek25 = 0;                        // 1: the maintenance-commission shares are shown
    QString SetErtek31 = QStringLiteral("1");  // "0": the three shares must total exactly 100 (16 = 1)
    int Beallitas1 = 1;                        // 1: agents by name; 2: by old code
    int Beallitas2 = 2;                        // 1: pick lists with the window; 2: on Ctrl+Enter
    int Beallitas4 = 0;                        // 1: only agents without a leaving date
    QString CegKulcs;                          // the installation key
    QVariant CsakSajatAdat;   // 0 / empty: every client; otherwise the agent code of the user's clients
    QVariant FelhasznaloKod;  // the current user's code
    int JogSzint = 0;

    bool oldalasElrendezes() const { return SetErtek16 == 1 || SetErtek16 == 3; }
    bool laduTelepites() const { return sameKey(CegKulcs, QStringLiteral("ladu")); }
    // 0 when the user sees every client.
    int sajatUzletkoto() const;

    static UgyfelBeallitasok munkamenetbol();
};

// A multi-column chooser as the editor sees it: its entries (each a row of column texts), the
// bound column whose text is the chooser's value, the chosen entry and the shown text.
struct Valaszto {
    QVector<QStringList> sorok;
    int kotottOszlop = 2;
    int szovegOszlop = 0;
    int kivalasztott = -1;
    QString szoveg;

    // The bound column of the chosen entry; null when none is chosen.
    QVariant ertek() const;
    // Chooses the first entry whose bound column equals the value (text compare); none: nothing
    // chosen and the text emptied.
    void ertekBeallit(const QString& ertek);
    void kivalaszt(int index);
    void urit() {
        sorok.clear();
        kivalasztott = -1;
        szoveg.clear();
    }
};

// The fields of the client editor, by the window's own control names, as texts and positions.
// Combos coded by position hold the position of the chosen entry (-1: none).
struct UgyfelUrlap {
    QString Keresett;  // the text of the search combo
    QString ÜgyfKód;

    QString Név;
    int Magánszemély = 1;
    QString CímIrSzám, CímVáros, CímUtca, TxtCim_bejelent;
    QString LevcISz, LevCVaros, LevCUtca;
    QString PrivátTel, MunkahelyiTel, RádióTel, Email;
    int AzonosítóTípusa = 0;
    QString AzonosítóSzáma, AzonosítóKiállító;
    QString ElőzőNév, SzületésiIdő, SzületésiHely, AnyjaNeve, Állampolgársága, Adoazonosito;
    QString FőTevékenység, Adoszam, txtCegjegyzSzam, Székhely, KépviseletreJogosultak, KézbesítésiAdatok;
    QString Megbízási, MegbSorszáma, MegbStorno;
    std::array<Valaszto, 3> Üzletkötő;
    std::array<QString, 6> Rész;
    QString TxtIg_jöv, TxtTárs_jöv, TxtEgyébjöv, TxtHavikiad, TxtPu_kot;
    int CmbJogviszony = -1;  // the entry's item data is its position: 0 alkalmazott ... 3 egyéb
    QString txtKamaraiTagszam;
    int chkMarketing = 0;
    QString Munkahely, Foglalkozása, Beosztása;
    int CsaládiÁllapot = 0;
    QString Névnap, Hobby;
    int Osztályozás = 0;
    QString MegkerIdeje, MegkerMódja, Bank, Bankszámlaszám, Megjegyzés;
    QString Rögzítő, RögzDátuma, Módosító, MódDátuma;

    // The agents tab: picker, share box and the agent-share grid.
    Valaszto Kiválasztott{{}, 2, 3};
    QString txtSzazalek = QStringLiteral("100");
    UzletkotoRacs racs;

    // Installation switches applied by the load.
    bool emailLathato = false;
    bool kamaraLathato = false;
    // The client row the last load or look-up read (empty before the first).
    db::ResultSet betoltottSor;

    // A field of the field table (clientfields.h) by its key: the member of that name (a text, or
    // the position / 0-1 value of a combo or check box), else the value kept in `tovabbi`. A picker
    // gives its bound value.
    QVariant ertek(const QString& kulcs) const;
    void ertekBeallit(const QString& kulcs, const QVariant& ertek);
    // The fields of the table that have no member of their own.
    QHash<QString, QVariant> tovabbi;
};

// The fixed entries of the coded combos, in the order of their codes.
QStringList osztalyozasTetelek();
QStringList csaladiAllapotTetelek();
QStringList okiratTipusTetelek();
QStringList jogviszonyTetelek();

// The clearing for a new client (the agent area included); the code box, the mandate end date,
// the stamps, the search controls and the agents-tab picker keep what they hold.
void UzletkotoReszRacsBeallit(UgyfelUrlap& urlap);

// A database value as the editor shows it: null empty, dates as the workstation's short date
// (with the time when it is not midnight), numbers with a decimal point.
QString mezoSzoveg(const QVariant& ertek);

}  // namespace kelvora::clients
