#include "platform/NetworkLibrary.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
QString& LibraryFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString NetworkLibraryFileName() { return QStringLiteral("libtarvane_network.so"); }

QString NetworkLibraryPath() {
    const QString folder =
        LibraryFolder().isEmpty() ? QCoreApplication::applicationDirPath() : LibraryFolder();
    return folder + u'/' + NetworkLibraryFileName();
}

void SetNetworkLibraryFolder(const QString& folder) { LibraryFolder() = folder; }

const NetworkLibrary* OpenNetworkLibrary(QString* error) {
    // Never unloaded, since what it made may still live.
    QLibrary library(NetworkLibraryPath());
    if (library.load()) {
        if (auto entry = reinterpret_cast<NetworkLibraryEntry>(library.resolve(TARVANE_NETWORK_ENTRY)))
            return entry();
    }
    if (error) *error = QStringLiteral("The network library could not be loaded: ") + library.errorString();
    return nullptr;
}
