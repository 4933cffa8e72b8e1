/*
 * Builds zip archives for tests by running external programs. MakeArchive passes a short python3
 * zipfile script plus one name and one hex string per member on the command line.
 * MakeEncryptedArchive writes each member to a temporary folder and runs zip there with a
 * password. Both create the archive's parent folder first, and both judge success only by the
 * program's exit code.
 */
#include "support/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

bool MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members) {
    QDir().mkpath(QFileInfo(path).path());
    // Arguments come in name and hex pairs, and each hex string is turned back into bytes. Under
    // '@zeros:' those bytes are read as a decimal count, so the bytes "10" give ten zero bytes,
    // stored deflated.
    QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "args = sys.argv[2:]\n"
        "for i in range(0, len(args), 2):\n"
        "    name, data = args[i], bytes.fromhex(args[i + 1])\n"
        "    if name.startswith('@link:'):\n"
        "        info = zipfile.ZipInfo(name[6:])\n"
        "        info.create_system = 3\n"
        "        info.external_attr = 0o120777 << 16\n"
        "        z.writestr(info, data)\n"
        "    elif name.startswith('@mode:'):\n"
        "        mode, name = name[6:].split(':', 1)\n"
        "        info = zipfile.ZipInfo(name)\n"
        "        info.create_system = 3\n"
        "        info.external_attr = ((0o40000 if name.endswith('/') else 0o100000) | int(mode, 8)) << 16\n"
        "        z.writestr(info, data)\n"
        "    elif name.startswith('@zeros:'):\n"
        "        z.writestr(name[7:], bytes(int(data)), zipfile.ZIP_DEFLATED)\n"
        "    else:\n"
        "        z.writestr(name, data)\n"
        "z.close()\n");
    QStringList args = {"-c", script, path};
    // Hex carries any byte, NULs included, through a command-line argument unchanged.
    for (const auto& m : members) args << m.first << QString::fromLatin1(m.second.toHex());
    // execute returns -2 when python3 cannot be started and -1 when it crashes, so only an exit
    // code of zero counts as success.
    return QProcess::execute("python3", args) == 0;
}

bool MakeEncryptedArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members,
                          const QString& password) {
    QTemporaryDir files;
    QStringList names;
    for (const auto& m : members) {
        // Member names may contain folders, so these are created under the temporary folder before
        // the file is written.
        QDir(files.path()).mkpath(QFileInfo(m.first).path());
        QFile f(files.path() + '/' + m.first);
        if (!f.open(QIODevice::WriteOnly) || f.write(m.second) != m.second.size()) return false;
        names << m.first;
    }
    QDir().mkpath(QFileInfo(path).path());
    QProcess zip;
    zip.setWorkingDirectory(files.path());
    // The archive path is made absolute because zip runs inside the temporary folder, while member
    // names stay relative and are stored as given.
    zip.start("zip", QStringList{"-q", "-P", password, QFileInfo(path).absoluteFilePath()} + names);
    // If zip cannot be started, waitForFinished returns false, and so does this function.
    return zip.waitForFinished() && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
}
