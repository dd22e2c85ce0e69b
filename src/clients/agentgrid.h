#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace kelvora::clients {

// The row states of the agent-share grid.
inline const QString kElo = QStringLiteral("Élő");
inline const QString kUj = QStringLiteral("Új");
inline const QString kModositva = QStringLiteral("Módosítva");
inline const QString kTorolt = QStringLiteral("Törölt");

// One agent row of the grid: the six columns of the grid.
struct UzletkotoSor {
    QString nev;         // 0 "Üzletkötő neve"
    QString resz;        // 1 "Jutalék mértéke %"
    QString allapot;     // 2 "Állapot"
    QString ugyfelAzon;  // 3 "Ügyfél azonosító"
    QString sorszam;     // 4 "Sorszám"
    QString kod;         // 5 "Üzletkötőkód"
};

// The agents of a client in the grid agent layout, with the running total of the shares of the
// rows not marked removed (OsszSzazalek). Changes stay here, each row marked with its state, until
// the client is saved. The grid's empty bottom row is not a row here.
class UzletkotoRacs {
  public:
    static QStringList fejlecek();
    static QVector<int> szelessegekTwips();

    const QVector<UzletkotoSor>& sorok() const { return sorok_; }
    double OsszSzazalek = 0;

    // Emptied (the grid set-up); the total is left to the caller.
    void urit() { sorok_.clear(); }
    // A stored row, state "Élő"; its share is added to the total.
    void betoltott(const QString& nev, const QString& kod, double resz);

    // The operations of the agents tab, with the picker's text and value (the agent code) and
    // the share box's text. They show their refusals through the prompts and change nothing then.
    void hozzaad(const QString& nev, const QString& kod, const QString& reszSzoveg);
    void modosit(const QString& nev, const QString& kod, const QString& reszSzoveg);
    void torol(const QString& nev, const QString& kod);

    // The picked agent's row: by agent code when the picker has one, otherwise by name; -1 when
    // the agent has no row.
    int keres(const QString& nev, const QString& kod) const;
    // The agent code of the first row not marked removed; empty when there is none.
    QString elsoUzletkotoKod() const;

  private:
    QVector<UzletkotoSor> sorok_;
};

}  // namespace kelvora::clients
