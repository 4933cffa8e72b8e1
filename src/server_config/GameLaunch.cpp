#include "server_config/GameLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUdpSocket>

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
    const QString found = gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, subFolder, false);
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
    QFile in(source);
    const QByteArray bytes = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (in.error() != QFileDevice::NoError) {
        if (error) *error = in.errorString();
        return false;
    }
    return WriteFileAtomically(target, bytes, error);
}

bool UdpPortTaken(quint16 port) {
    // Bound without sharing, as the engine binds its port, so any holder of the port refuses the bind.
    for (const QHostAddress::SpecialAddress any : {QHostAddress::AnyIPv4, QHostAddress::AnyIPv6}) {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(any), port, QAbstractSocket::DontShareAddress) &&
            probe.error() == QAbstractSocket::AddressInUseError)
            return true;
    }
    return false;
}
