#pragma once

// The keys typed into a date field since the user last entered it, clicked in it or moved its
// caret. When they make a whole date on their own ("140501", "20200101", "2020.01.01"), that date
// is what the user meant, whatever overtyping the field's earlier text made of them.

#include <QString>

namespace kelvora {

class TypedDate {
  public:
    // Starts a new run of keys over the field's current text.
    void startAfresh(const QString& fieldText);
    // Before a key: a text changed from elsewhere since the last key ends the run.
    void keyComing(const QString& fieldText);
    void add(QChar typed);
    void dropLast();
    // After a key: the text the field shows now.
    void keyDone(const QString& fieldText);

    // The date text the run stands for ("yyyy.mm.dd" for six or eight digits that read as a date,
    // a dotted ten-character date as typed, the digits as typed when they do not read), or the
    // empty text when the keys are no whole date or the field was changed from elsewhere.
    QString wholeDate(const QString& fieldText) const;

    const QString& keys() const { return keys_; }

  private:
    QString keys_;
    QString seen_;
};

}  // namespace kelvora
