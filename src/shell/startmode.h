#pragma once

#include <QString>

namespace kelvora {

// The start mode and start number read from the program's command line.
struct InditasiAdatok {
    QString mod;   // "", "2", "3", or any other first character (invalid)
    QString szam;  // the start number's text; empty unless the trimmed line is longer than two characters
    bool ervenyes() const { return mod.isEmpty() || mod == QLatin1String("2") || mod == QLatin1String("3"); }
};

InditasiAdatok inditasiSorErtelmez(const QString& parancssor);

}  // namespace kelvora
