#include "platform/NetworkLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>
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
    const QString path = NetworkLibraryPath();
    // Without the file the loader goes on to other names (lib-prefixed, per-CPU folders) and reports the
    // last of those, which names no file the operator has.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The network library could not be loaded: %1 is missing.").arg(path);
        return nullptr;
    }
    // Never unloaded, since what it made may still live.
    QLibrary library(path);
    if (library.load()) {
        if (auto entry = reinterpret_cast<NetworkLibraryEntry>(library.resolve(TARVANE_NETWORK_ENTRY)))
            return entry();
    }
    if (error) *error = QStringLiteral("The network library could not be loaded: ") + library.errorString();
    return nullptr;
}
