/*
 * Compiles a sketch to an AVR ELF by writing it into a temporary directory behind an Arduino.h
 * include, compiling it with avr-g++ and linking it with avr-gcc against a few core objects. Those
 * core objects are built by the first compile() call that finds m_core empty, and later sketches
 * reuse them. Every tool runs through run(), which prints the tool's output when it fails. Each
 * sketch gets its own numbered file names in the one directory, so the paths returned earlier stay
 * valid while the compiler lives.
 */
#pragma once

// Compiles a generated sketch for the Arduino Mega 2560 as the Arduino IDE
// does, with Debian's avr-gcc and Arduino AVR core, so tests prove the code
// box's text runs; the core is compiled once a compiler.

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

class SketchCompiler
{
public:
    // The ELF of sketch (UTF-8 text), or empty after printing why.
    QString compile(const QByteArray &sketch)
    {
        if (m_core.isEmpty() && !buildCore())
            return {};
        // The counter gives sketch1, sketch2 and so on, so a later compile never overwrites an ELF
        // already handed out.
        const QString name = QStringLiteral("sketch%1").arg(++m_sketches);
        const QString source = m_dir.filePath(name + QStringLiteral(".cpp"));
        QFile file(source);
        // The #line directive makes the compiler count lines from the sketch's first line rather
        // than from the added include.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write("#include <Arduino.h>\n#line 1 \"bb.ino\"\n" + sketch) < 0)
            return {};
        file.close();
        const QString object = source + QStringLiteral(".o");
        const QString elf = m_dir.filePath(name + QStringLiteral(".elf"));
        // The sketch and the core objects are compiled with -flto, so the link needs -flto and the
        // linker plugin to produce code; -lm comes after the objects that use it.
        if (!run(QStringLiteral("avr-g++"), cxxFlags() + QStringList{source, "-o", object}) ||
            !run(QStringLiteral("avr-gcc"),
                 QStringList{"-w", "-Os", "-g", "-flto", "-fuse-linker-plugin", "-Wl,--gc-sections",
                             "-mmcu=atmega2560", "-o", elf, object} +
                     m_core + QStringList{"-lm"}))
            return {};
        return elf;
    }

private:
    static QString coreFile(const char *name)
    {
        return QStringLiteral("/usr/share/arduino/hardware/arduino/avr/cores/arduino/") +
               QLatin1String(name);
    }
    static QStringList boardFlags()
    {
        return {"-mmcu=atmega2560",
                "-DF_CPU=16000000L",
                "-DARDUINO=10819",
                "-DARDUINO_AVR_MEGA2560",
                "-DARDUINO_ARCH_AVR",
                "-I/usr/share/arduino/hardware/arduino/avr/cores/arduino",
                "-I/usr/share/arduino/hardware/arduino/avr/variants/mega"};
    }
    static QStringList cxxFlags()
    {
        return QStringList{"-c",
                           "-g",
                           "-Os",
                           "-w",
                           "-std=gnu++11",
                           "-fpermissive",
                           "-fno-exceptions",
                           "-ffunction-sections",
                           "-fdata-sections",
                           "-fno-threadsafe-statics",
                           "-flto"} +
               boardFlags();
    }
    bool buildCore()
    {
        // The whole core does not build with Debian's avr-gcc (WString.cpp fails).
        for (const char *name : {"wiring.c", "hooks.c", "main.cpp"}) {
            const bool cxx = QByteArray(name).endsWith(".cpp");
            const QString object = m_dir.filePath(QLatin1String(name) + QStringLiteral(".o"));
            // C sources get gnu11 and -fno-fat-lto-objects, so their objects hold only LTO code
            // and can be used only by the LTO link in compile().
            const QStringList flags = cxx ? cxxFlags()
                                          : QStringList{"-c",
                                                        "-g",
                                                        "-Os",
                                                        "-w",
                                                        "-std=gnu11",
                                                        "-ffunction-sections",
                                                        "-fdata-sections",
                                                        "-flto",
                                                        "-fno-fat-lto-objects"} +
                                                boardFlags();
            if (!run(cxx ? QStringLiteral("avr-g++") : QStringLiteral("avr-gcc"),
                     flags + QStringList{coreFile(name), "-o", object}))
                return false;
            m_core.append(object);
        }
        return true;
    }
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        // Merging the channels lets readAll() return the error messages along with the normal
        // output.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // The call fails on a timeout of 120 seconds, a crash or a nonzero exit code.
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
            process.exitCode() == 0)
            return true;
        qWarning().noquote() << program << arguments.join(u' ') << process.readAll();
        return false;
    }

    // The directory and every file in it are deleted with the compiler, which ends the life of any
    // returned path.
    QTemporaryDir m_dir;
    QStringList m_core;
    int m_sketches = 0;
};
