// The crash test's child: saves distinct documents through the protected
// store, one after another, until it is killed, and writes a line "saved N"
// after save N. Arguments: seed, cycle.
// The data root and key folder come from the parent's environment.

#include "CrashDocuments.h"

#include "storage/ProtectedDataStore.h"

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
    const quint64 seed = std::strtoull(argv[1], nullptr, 10);
    const int cycle = std::atoi(argv[2]);
    for (int sequence = 1;; ++sequence) {
        QString error;
        if (!saveProtectedJson(QLatin1String(crashtest::kDataFileName), crashtest::document(seed, cycle, sequence),
                               &error, true)) {
            std::fprintf(stderr, "save %d of cycle %d failed: %s\n", sequence, cycle, qPrintable(error));
            return 1;
        }
        std::printf("saved %d\n", sequence);
        std::fflush(stdout);
    }
}
