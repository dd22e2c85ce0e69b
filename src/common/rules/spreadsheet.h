#pragma once

// Reading spreadsheet files that insurers and banks send: Excel workbooks in the newer form
// (.xlsx, a zip of XML parts) and in the older binary form (.xls). For now the reader gives the
// names of the worksheets; the loaders pick one with the worksheet picker.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kelvora {

// A file that cannot be read as a spreadsheet; the text is the Hungarian description.
class TablazatHiba : public std::runtime_error {
  public:
    explicit TablazatHiba(const QString& leiras)
        : std::runtime_error(leiras.toStdString()), leiras_(leiras) {}
    const QString& description() const { return leiras_; }

  private:
    QString leiras_;
};

class Tablazat {
  public:
    enum class Formatum { Xlsx, Xls };

    // Opens the file: its form is told by its content (a zip or a compound document), the name's
    // extension does not count. Throws TablazatHiba.
    explicit Tablazat(const QString& fajl);

    Formatum formatum() const { return formatum_; }
    const QString& fajl() const { return fajl_; }
    // The worksheet names in the workbook's order.
    const QStringList& munkalapok() const { return munkalapok_; }

    // The names joined as the worksheet picker takes them: separated by ";" (none before the first
    // or after the last).
    QString munkalapLista() const { return munkalapok_.join(QLatin1Char(';')); }

  private:
    QString fajl_;
    Formatum formatum_ = Formatum::Xlsx;
    QStringList munkalapok_;
};

// The worksheet names of a file (Tablazat(fajl).munkalapok()).
QStringList munkalapNevek(const QString& fajl);

}  // namespace kelvora
