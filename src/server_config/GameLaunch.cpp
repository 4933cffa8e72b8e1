#include "server_config/GameLaunch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "server_config/ServerConfigWriter.h"

QString FindServerProgram(const QString& gameFolder, const QString& runFile) {
    if (gameFolder.isEmpty() || !QFileInfo(gameFolder).isDir()) return {};
    const QString name = FindNameIgnoringCase(gameFolder, runFile, true);
    if (name.isEmpty()) return {};
    return QFileInfo(QDir(gameFolder).filePath(name)).absoluteFilePath();
}

QStringList ServerArguments(const QString& gameCommandLine) {
    // The engine joins its arguments with blanks and puts double quotes back only around those that hold
    // a blank. A quoted value without a blank therefore keeps its quotes, so that a '+', a "//" or a tab
    // in it stays inside the value, as in the command line itself.
    QStringList words;
    QString word;
    bool inQuotes = false;
    const auto endWord = [&] {
        if (!word.isEmpty()) words << (word.contains(u' ') ? word.remove(u'"') : word);
        word.clear();
    };
    for (QChar c : gameCommandLine) {
        if (!inQuotes && (c == u' ' || c == u'\t')) {
            endWord();
            continue;
        }
        if (c == u'"') inQuotes = !inQuotes;
        word += c;
    }
    endWord();
    return words << QStringLiteral("+exec") << kServerConfigFileName;
}

bool HasGameSubFolder(const QString& gameFolder, const QString& subFolder) {
    const QString found =
        gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, subFolder, false);
    return !found.isEmpty() && QFileInfo(QDir(gameFolder).filePath(found)).isDir();
}

bool CopyIntoGameFolder(const QString& source, const QString& gameFolder, const QString& subFolder,
                        QString* destination, QString* error) {
    const QString found =
        gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, subFolder, false);
    const QString folder = QDir(gameFolder).filePath(found.isEmpty() ? subFolder : found);
    // The server opens the file by this exact name, so an entry that differs only in case is not reused.
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    if (destination) *destination = target;
    if (found.isEmpty() || !QFileInfo(folder).isDir()) {
        if (error)
            *error = found.isEmpty()
                         ? QStringLiteral("The Quake3 directory holds no folder \"%1\".").arg(subFolder)
                         : QStringLiteral("\"%1\" in the Quake3 directory is no folder.").arg(found);
        return false;
    }
    // Read as every file of the program is: a pipe or a device in the source's place is refused unopened.
    return CopyFileAtomically(source, target, error);
}

bool UdpPortTaken(quint16 port) {
    // Bound without sharing, as the engine binds its port, so any holder of the port refuses the bind. Plain
    // sockets: the network library is not opened for a look at a port of this machine.
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(port);
    v4.sin_addr.s_addr = htonl(INADDR_ANY);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(port);
    v6.sin6_addr = in6addr_any;
    const std::pair<const sockaddr*, socklen_t> anys[] = {
        {reinterpret_cast<const sockaddr*>(&v4), sizeof v4},
        {reinterpret_cast<const sockaddr*>(&v6), sizeof v6}};
    for (const auto& [address, length] : anys) {
        const int fd = ::socket(address->sa_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;  // no such family on this machine
        if (address->sa_family == AF_INET6) {
            const int only = 1;
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
        }
        const bool taken = ::bind(fd, address, length) != 0 && errno == EADDRINUSE;
        ::close(fd);
        if (taken) return true;
    }
    return false;
}
