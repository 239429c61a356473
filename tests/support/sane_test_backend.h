#pragma once
// SANE's own "test" backend as the only scanner: a folder with a dll.conf that names it
// and a test.conf with the given lines, which SANE reads when a session first starts
// it. The backend's default device scans "Solid black" at any resolution from 1 to
// 1200 dpi over a 200 x 200 mm bed. With no backends named, SANE finds no scanner.

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <dlfcn.h>

namespace numora::test {

class SaneTestBackend {
public:
    explicit SaneTestBackend(const QStringList &testConfLines = {},
                             const QStringList &backends = {QStringLiteral("test")})
    {
        write(QStringLiteral("dll.conf"), backends);
        QStringList conf{QStringLiteral("number_of_devices 2"), QStringLiteral("geometry_max 200.0")};
        write(QStringLiteral("test.conf"), conf + testConfLines);
        previous_ = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", dir_.path().toLocal8Bit());
        keepBackendLoaded();
    }
    ~SaneTestBackend() { qputenv("SANE_CONFIG_DIR", previous_); }
    SaneTestBackend(const SaneTestBackend &) = delete;
    SaneTestBackend &operator=(const SaneTestBackend &) = delete;

private:
    // libsane unloads its backends at sane_exit, and what the test backend keeps past it
    // would then show in leak reports under no name at all: held here for the whole run,
    // it is named, and tests/sanitizers/leaks.supp can let it pass.
    static void keepBackendLoaded()
    {
        static const bool kept = [] {
            void *sane = dlopen("libsane.so.1", RTLD_NOW);
            Dl_info info{};
            if (!sane || !dladdr(dlsym(sane, "sane_init"), &info) || !info.dli_fname)
                return false;
            const QByteArray folder = QByteArray(info.dli_fname).left(QByteArray(info.dli_fname).lastIndexOf('/'));
            return dlopen((folder + "/sane/libsane-test.so.1").constData(), RTLD_NOW | RTLD_NODELETE) != nullptr;
        }();
        (void)kept;
    }

    void write(const QString &name, const QStringList &lines)
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0)
            qFatal("cannot write the SANE test configuration");
    }

    QTemporaryDir dir_;
    QByteArray previous_;
};

} // namespace numora::test
