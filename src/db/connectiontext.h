#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace kelvora::db {

// An ADO-style connection text: "key=value;" pairs. Keys compare without regard to letter case;
// values holding ';', '=', quotes or edge blanks are written in double quotes with doubled quotes.
class ConnectionText {
  public:
    ConnectionText() = default;

    // Parses a text; on a malformed text gives false and a Hungarian description in `error`.
    static bool parse(const QString& text, ConnectionText* out, QString* error);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    void remove(const QString& key);
    const QList<QPair<QString, QString>>& pairs() const { return pairs_; }

    // The text form, values quoted where needed.
    QString toString() const;
    // The text form with every password removed: the only form that may be shown or logged.
    QString redacted() const;
    // The same for a raw text; a text that does not parse is replaced by a placeholder.
    static QString redact(const QString& text);

    static QString quoteValue(const QString& value);

  private:
    QList<QPair<QString, QString>> pairs_;
};

}  // namespace kelvora::db
