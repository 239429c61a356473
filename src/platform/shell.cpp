#include "platform/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace numora::platform {

namespace {

// What the desktop's opener means by its exit codes, when it says nothing itself.
QString openerExitReason(const QString &opener, int code)
{
    switch (code) {
    case 2: return QStringLiteral("%1: the file does not exist.").arg(opener);
    case 3: return QStringLiteral("%1: a program it needs could not be found.").arg(opener);
    case 4: return QStringLiteral("%1: no program could open the file.").arg(opener);
    default: return QStringLiteral("%1 ended with code %2.").arg(opener).arg(code);
    }
}

} // namespace

void openWatched(const QString &path, QObject *owner, std::function<void(const QString &reason)> failed,
                 const QString &opener)
{
    if (!QFileInfo(path).isFile()) {
        failed(QStringLiteral("%1: no such file.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    auto *process = new QProcess(owner);
    process->setProgram(opener);
    process->setArguments({QFileInfo(path).absoluteFilePath()});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // errorOccurred comes before finished for a crash; a reason is given once either way.
    auto report = std::make_shared<std::function<void(const QString &)>>(std::move(failed));
    auto once = [process, report](const QString &reason) {
        process->disconnect();
        process->deleteLater();
        if (!reason.isEmpty())
            (*report)(reason);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, opener, once](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            once(QStringLiteral("%1 could not be started: %2").arg(opener, process->errorString()));
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, opener, once](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit) {
                             once(QStringLiteral("%1 stopped: %2").arg(opener, process->errorString()));
                             return;
                         }
                         // The opener lists every browser it tried; its last line is its verdict.
                         const QString said = QString::fromLocal8Bit(process->readAllStandardError())
                                                  .trimmed()
                                                  .section(u'\n', -1)
                                                  .trimmed();
                         once(code == 0 ? QString() : said.isEmpty() ? openerExitReason(opener, code) : said);
                     });
    process->start();
}

} // namespace numora::platform
