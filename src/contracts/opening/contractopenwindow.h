#pragma once

#include "contracts/opening/contractopen.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kelvora {
class TobboszlopKombo;
}

namespace kelvora::contracts {

class frmSzerzModosito;

// The contract window's search row, version list and opening: finds a contract by a key or by its
// client, opens it (or one of its versions) through the screen-free opening and shows what that
// read, colouring the fields that changed between two versions. Lives as a child of the window.
class SzerzodesMegnyito : public QObject {
    Q_OBJECT

  public:
    explicit SzerzodesMegnyito(frmSzerzModosito* ablak);

    // The opening of the contract chosen in the contract picker (SzerzodesMegjelenit).
    void SzerzodesMegjelenit();
    void KerAdat_Click();
    void CmbPrev_Click();
    // A client chosen in the client picker: its contracts fill the contract picker.
    void KeresettUgyfel_Click();

    // What the last opening read (tests look at it).
    const MegnyitottSzerzodes& megnyitott() const { return megnyitott_; }
    const QString& dokumentumNev() const { return dokumentumNev_; }
    // The marked fields' values as the window shows them.
    JeloltErtekek kepernyoErtekek() const;
    // The background of marked fields.
    static QColor jeloltSzin();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void urit();
    void mezokTolt(const MegnyitottSzerzodes& sz);
    void felekTolt(const MegnyitottSzerzodes& sz);
    void uzletkotokTolt(const MegnyitottSzerzodes& sz);
    void panelTolt(const KulsoAdatPanel& p);
    void befizetesekTolt(const BefizetesNezet& b);
    void verziokTolt(const QVector<Verzio>& verziok);
    void jelol(const JeloltErtekek& elotte, bool archiv);

    frmSzerzModosito* ablak_;
    MegnyitottSzerzodes megnyitott_;
    QString dokumentumNev_;
    bool ugyfelListaToltes_ = false;
    QPointer<QLineEdit> text1_;
    QPointer<QLineEdit> keresendoSzoveg_;
    QPointer<TobboszlopKombo> ugyfel_;
};

}  // namespace kelvora::contracts
