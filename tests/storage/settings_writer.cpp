// The settings test's child: changes the settings file count times through
// updateAppConfig, each change adding one key of its own ("<prefix>_<n>"),
// and writes a line "acknowledged <key>" after each change that succeeded.
// Arguments: prefix, count. The settings folder comes from the parent's
// environment.

#include "storage/AppConfigStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halcyrentix"));
    QCoreApplication::setApplicationName(QStringLiteral("Halcyrentix"));
    if (argc != 3)
        return 64;
    const QString prefix = QString::fromUtf8(argv[1]);
    const int count = std::atoi(argv[2]);
    for (int n = 1; n <= count; ++n) {
        const QString key = prefix + QLatin1Char('_') + QString::number(n);
        QString error;
        if (updateAppConfig([&key, n](QJsonObject &config) { config.insert(key, n); }, &error))
            std::printf("acknowledged %s\n", qPrintable(key));
        else
            std::fprintf(stderr, "change %d failed: %s\n", n, qPrintable(error));
        std::fflush(stdout);
    }
    return 0;
}
