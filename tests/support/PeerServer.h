#pragma once
// Debian's dedicated server (openarena-server) as the peer tests find it, and the skip where it is missing.
#include <QFileInfo>
#include <QString>

inline const QString kPeerEngine = QStringLiteral("/usr/lib/ioquake3/ioq3ded");
inline const QString kPeerArchiveFolder = QStringLiteral("/usr/share/games/openarena/baseoa");
inline const QString kPeerGameModule = QStringLiteral("/usr/lib/openarena-server/baseoa/qagamex86_64.so");

// The first part of the server that is not installed, or an empty text when it all is.
inline QString MissingServerPart() {
    if (!QFileInfo(kPeerEngine).isExecutable()) return kPeerEngine;
    if (!QFileInfo::exists(kPeerGameModule)) return kPeerGameModule;
    const QString base = kPeerArchiveFolder + QStringLiteral("/pak0.pk3");
    if (!QFileInfo::exists(base)) return base;
    return {};
}

// Ends the test as skipped where the server is not installed; `make test-peer` installs it.
#define SKIP_WITHOUT_DEDICATED_SERVER()                                          \
    if (const QString missingPart = MissingServerPart(); !missingPart.isEmpty()) \
    GTEST_SKIP() << "no dedicated server here (" << missingPart.toStdString()    \
                 << " is missing); `make test-peer` installs openarena-server"
