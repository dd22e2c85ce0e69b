#pragma once

// The amount field: a line edit for money and other decimal numbers. While it has the focus it
// shows the number as typed ("1234,5"); when the focus leaves it shows the number in its display
// format ("1 234,50": decimal comma, a blank between thousands). Typed characters go through the
// shared number key filter (digits, one decimal comma, a point typed as a comma, the minus sign put
// in front); pasted text is taken only when it is a number.

#include "common/rules/amountnumber.h"

#include <QLineEdit>
#include <QVariant>

namespace kelvora {

class OsszegMezo : public QLineEdit {
    Q_OBJECT

  public:
    explicit OsszegMezo(QWidget* parent = nullptr);

    // Decimal places: 0 admits no decimal separator. The display format follows unless one is set.
    qint16 tizedesek() const { return tizedesek_; }
    void setTizedesek(qint16 tizedesek);
    // Whether a minus sign can be typed.
    bool negativ() const { return negativ_; }
    void setNegativ(bool negativ) { negativ_ = negativ; }
    // The display format (a Format pattern such as "#,##0.00 Ft"); empty: "#,##0" with the decimal
    // places.
    QString formatum() const;
    void setFormatum(const QString& pattern);

    // The number (double), or a null double value (a QVariant of type double that isNull()) when
    // the field is empty or does not hold a number.
    QVariant value() const;
    // True when the field is empty or holds a number.
    bool ervenyes() const;
    // Shows a number (or a numeric text); a null value empties the field. A value that is not a
    // number changes nothing and gives false.
    bool setValue(const QVariant& value);

  Q_SIGNALS:
    // The number changed (typed or set); the argument is value().
    void ertekValtozott(const QVariant& value);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QString rawText() const;
    void showFormatted();
    void showRaw();

    qint16 tizedesek_ = 2;
    bool negativ_ = true;
    QString formatum_;
    QString editText_;  // while the display format is shown: the text as typed (null otherwise)
    QVariant last_;
    bool formatting_ = false;
};

}  // namespace kelvora
