#pragma once
// The failures of loading a module, shared by the test programs that load the program's modules:
// no folder, an empty folder and a folder with a damaged file each fail and name the cause.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdtest {

// laden(ordner, fabrik, fehler) loads the module named datei into a fresh Fabrik.
template <typename Fabrik, typename Laden>
void pruefeLadefehler(const char *datei, Laden laden)
{
    QTemporaryDir leer;
    QTemporaryDir kaputt;
    ASSERT_TRUE(leer.isValid() && kaputt.isValid());
    QFile f(QDir(kaputt.path()).filePath(QString::fromLatin1(datei)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein ELF");
    f.close();

    struct Fall
    {
        QStringList ordner;
        QString erwartet;
    };
    const Fall faelle[] = {
        {{}, QString::fromLatin1(datei) + QStringLiteral(" fehlt")},
        {{leer.path()}, leer.path()},
        {{leer.path(), kaputt.path()}, f.fileName()},
    };
    for (const Fall &c : faelle) {
        Fabrik fabrik;
        QString fehler;
        EXPECT_FALSE(laden(c.ordner, fabrik, fehler)) << c.erwartet.toStdString();
        EXPECT_TRUE(fehler.contains(c.erwartet)) << fehler.toStdString();
        EXPECT_FALSE(static_cast<bool>(fabrik));
    }
}

} // namespace qdtest
