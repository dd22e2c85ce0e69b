#include "common/widgets/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace kelvora {

namespace {

// Qt 6 words the kinds of files ("Folder", "Drive", "Unknown") as its file icon provider's texts,
// which the Hungarian translations of Qt 6.4 do not hold; they hold the same words as the file
// dialog's own texts, from the Qt version that worded them there, and those are given for them.
class FileKindWords final : public QTranslator {
  public:
    FileKindWords(const QTranslator* qt, QObject* parent) : QTranslator(parent), qt_(qt) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        if (!context || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        QString text = qt_->translate("QFileDialog", sourceText, disambiguation, n);
        if (text.isEmpty() && disambiguation) text = qt_->translate("QFileDialog", sourceText, nullptr, n);
        return text;
    }

  private:
    const QTranslator* qt_;
};

}  // namespace

bool loadQtTranslations() {
    static QTranslator* loaded = nullptr;
    if (loaded) return true;
    const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(hungarian, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    QCoreApplication::installTranslator(new FileKindWords(t, t));
    // the language of Qt's own widgets and of the file kinds' names (the system's types of files
    // are named in the locale's language); what the program itself formats keeps its own forms
    QLocale::setDefault(hungarian);
    loaded = t;
    return true;
}

}  // namespace kelvora
