#include "server_config/GameLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/TextFile.h"
#include "server_config/ServerConfigWriter.h"

QString FindServerProgram(const QString& gameFolder, const QString& runFile) {
    if (gameFolder.isEmpty() || !QFileInfo(gameFolder).isDir()) return {};
    const QString name = FindNameIgnoringCase(gameFolder, runFile, true);
    if (name.isEmpty()) return {};
    return QFileInfo(QDir(gameFolder).filePath(name)).absoluteFilePath();
}

QStringList ServerArguments(const QString& gameCommandLine) {
    return SplitCommandLine(gameCommandLine) << QStringLiteral("+exec") << kServerConfigFileName;
}

bool CopyIntoGameFolder(const QString& source, const QString& gameFolder, const QString& subFolder,
                        QString* destination) {
    const QString found =
        gameFolder.isEmpty() ? QString() : FindNameIgnoringCase(gameFolder, subFolder, false);
    const QString folder = QDir(gameFolder).filePath(found.isEmpty() ? subFolder : found);
    // The server opens the file by this exact name, so an entry that differs only in case is not reused.
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    if (destination) *destination = target;
    if (found.isEmpty() || !QFileInfo(folder).isDir()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return false;
    return WriteFileAtomically(target, bytes);
}
