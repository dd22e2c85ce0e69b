#pragma once

// The date field of the windows: a line edit wired to the shared date procedures (today on getting
// the focus, overtyping the digits, "yyyymmdd" and "yymmdd" accepted and written back as
// "yyyy.mm.dd" when the focus leaves, a wrong date keeping the focus), with its value as a date.

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <optional>

namespace kelvora {

// What a date field's text holds, read by the rules of the field's validation (a trailing point
// dropped; six and eight digits get their points; ten- and sixteen-character texts read as they
// are), without any message: `ures` for an empty text, else the date or nothing for a wrong one.
struct DatumMezoTartalom {
    bool ures = false;
    std::optional<QDate> datum;
};
DatumMezoTartalom datumMezoTartalom(const QString& text);

class DatumMezo : public QLineEdit {
    Q_OBJECT

  public:
    explicit DatumMezo(QWidget* parent = nullptr);

    // The date: a QDate, or a null date value (a QVariant of type QDate that isNull()) when the
    // field is empty or does not hold a date.
    QVariant value() const;
    // True when the field is empty or holds a date.
    bool ervenyes() const;
    bool ures() const { return text().trimmed().isEmpty(); }
    // Shows a date (QDate, QDateTime or a date text) as "yyyy.mm.dd"; a null value empties the
    // field. A value that is not a date changes nothing and gives false.
    bool setValue(const QVariant& value);

  Q_SIGNALS:
    // The date changed (typed or set); the argument is value().
    void ertekValtozott(const QVariant& value);

  private:
    QVariant last_;
};

}  // namespace kelvora
