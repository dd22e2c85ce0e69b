/*
 * Declares the filter window of the client list, whose fields are public pointers that the
 * constructor fills from the form it builds. cmdLista_Click reads them through filter() and runs
 * the list.
 */
#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvora {
class DatumMezo;
class FieldForm;
class TobboszlopKombo;
}  // namespace kelvora

namespace kelvora::lists {

struct ClientFilter;

// "Ügyféllistázás": the clients chosen by the filters, as a list file.
class FrmUgyfellistaSzurt : public QWidget {
    Q_OBJECT

  public:
    explicit FrmUgyfellistaSzurt(QWidget* parent = nullptr);
    ~FrmUgyfellistaSzurt() override;
    static QString caption() { return QStringLiteral("Ügyféllistázás"); }

    void cmdLista_Click();
    // What the fields hold now.
    ClientFilter filter() const;

    QLineEdit* txtUgyfelnev = nullptr;
    // The index is the match: 0 exact, 1 beginning, 2 contains.
    QRadioButton* Option1[3] = {};
    // Text1 is read as the town, Text2 and Text3 as the lower and upper postcode.
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    DatumMezo* Datum[6] = {};
    QComboBox* Osztályozás = nullptr;
    TobboszlopKombo* Üzletkötő = nullptr;
    // Index 0 stands for persons, 1 for companies.
    QCheckBox* Check1[2] = {};
    TobboszlopKombo* cmbFobiztosito = nullptr;
    QPushButton* cmdLista = nullptr;

  private:
    void showUpperPostcode();
    void showPairOf(int from);

    std::unique_ptr<FieldForm> form_;
};

}  // namespace kelvora::lists
