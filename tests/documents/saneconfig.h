#pragma once

// SANE for tests: a configuration folder of the test's own whose dll.conf names only the "test"
// backend, so no hardware and no network scanner is ever asked. Call before the first scan.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace kelvora::test {

inline void useSaneTestBackend() {
    static QTemporaryDir dir;
    QFile dll(dir.filePath(QStringLiteral("dll.conf")));
    if (dll.open(QIODevice::WriteOnly)) dll.write("test\n");
    dll.close();
    QFile conf(dir.filePath(QStringLiteral("test.conf")));
    // the test backend's own defaults: a grey page of 157 x 196 pixels at 50 dpi
    if (conf.open(QIODevice::WriteOnly))
        conf.write(
            "number_of_devices 2\nmode Gray\ndepth 8\nhand-scanner false\nthree-pass false\n"
            "three-pass-order RGB\nresolution_min 1.0\nresolution_max 1200.0\nresolution_quant 1.0\n"
            "resolution 50.0\ntest-picture \"Color pattern\"\ninvert-endianess false\nread-limit false\n"
            "read-limit-size 1\nread-delay false\nread-delay-duration 1000\nread-status-code \"Default\"\n"
            "fuzzy-parameters false\nppl-loss 0\nnon-blocking false\nselect-fd false\n"
            "enable-test-options false\ngeometry_min 0.0\ngeometry_max 200.0\ngeometry_quant 1.0\n"
            "tl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 100.0\n");
    conf.close();
    QDir().mkpath(dir.filePath(QStringLiteral("dll.d")));
    qputenv("SANE_CONFIG_DIR", dir.path().toUtf8());
}

}  // namespace kelvora::test
