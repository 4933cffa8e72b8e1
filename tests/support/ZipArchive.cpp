#include "support/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

bool MakeArchive(const QString& path, const QList<QPair<QString, QByteArray>>& members) {
    QDir().mkpath(QFileInfo(path).path());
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
        "    else:\n"
        "        z.writestr(name, data)\n"
        "z.close()\n");
    QStringList args = {"-c", script, path};
    for (const auto& m : members) args << m.first << QString::fromLatin1(m.second.toHex());
    return QProcess::execute("python3", args) == 0;
}

