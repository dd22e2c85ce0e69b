#pragma once

#include "db/resultset.h"

#include <QVariant>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class ContractSearch;
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::commission {

// "Jutalékrögzítés": commission received on paper, one contract and one period at a time. The
// contract is found by a chosen key; its look-up proposes the period, the base, the kind and the
// key; base, key and amount recalculate each other; the save writes one received-commission row.
class Jutalekrogzites : public QWidget {
    Q_OBJECT

  public:
    explicit Jutalekrogzites(QWidget* parent = nullptr);
    ~Jutalekrogzites() override;

    static QString caption() { return QStringLiteral("Jutalékrögzítés"); }
    const FieldForm& mezok() const { return *mezok_; }

    void KerAdat_Click();
    void KeresettUgyfel_Click();
    void Keresendo_Click();
    void Kotesi_Click(bool bejelolt);
    void Jutalekkulcs_LostFocus();
    void FizUtemKod_Click(int index);
    void Command1_Click();
    void Command2_Click();

    QComboBox* KerAdat = nullptr;
    TobboszlopKombo* Keresendő = nullptr;
    TobboszlopKombo* KeresettÜgyfél = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Ügyfélnév = nullptr;
    QLabel* Címe = nullptr;
    QLabel* Üzletkötő = nullptr;
    QLabel* SzKezd = nullptr;
    QLabel* FizÜtem = nullptr;
    QLabel* KapottJutalék = nullptr;
    QLineEdit* ÉvesDíj = nullptr;
    QLineEdit* JutalékAlap = nullptr;
    QLineEdit* Jutalékkulcs = nullptr;
    QLineEdit* JutalékÖsszeg = nullptr;
    QLineEdit* ÉrvényesTól = nullptr;
    QLineEdit* ÉrvényesIg = nullptr;
    QCheckBox* Kötési = nullptr;
    QRadioButton* FizUtemKod[4] = {};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    bool OsszegSzerkesztes = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void mezoValtozott(QLineEdit* mezo);
    void betolt();

    db::ResultSet szerzodes_;  // the looked-up contract row
    db::ResultSet modozat_;    // its mode row
    QVariant szerzodesKulcs_;
    QVariant jarmu_;
    bool szures_ = false;
    bool tukrozes_ = false;
    ContractSearch* kereso_ = nullptr;
    std::unique_ptr<FieldForm> mezok_;
};

}  // namespace kelvora::commission
