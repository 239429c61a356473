#include "core/program_info.h"

namespace numora {

QString programVersion() { return QStringLiteral(NUMORA_VERSION); }

std::optional<QByteArray> standardOptionAnswer(const QStringList &arguments,
                                               const QString &programName, const char *helpText)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--help"))
            return QByteArray(helpText);
        if (argument == QLatin1String("--version"))
            return (programName + QLatin1Char(' ') + programVersion() + QLatin1Char('\n')).toUtf8();
    }
    return std::nullopt;
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace numora
