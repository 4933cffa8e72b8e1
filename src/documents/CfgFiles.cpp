#include "documents/CfgFiles.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Paths.h"
#include "records/GeneratedFiles.h"

QString CfgFileNameWithExtension(const QString& typed) {
    if (typed.size() >= 4 && typed.at(typed.size() - 4) == u'.') return typed;
    return typed + QStringLiteral(".cfg");
}

bool IsSafeCfgFileName(const QString& name) {
    if (!IsPlainFileName(name) || name.contains(QStringLiteral("..")) || IsGeneratedConfigFileName(name))
        return false;
    for (const QChar c : name) {
        // The name is written unquoted after "exec ": anything that ends or splits the word is out.
        if (c.isSpace() || c == u';' || c == u'"' || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

QString UnsafeCfgFileNameText(const QString& name) {
    if (IsGeneratedConfigFileName(name))
        return QStringLiteral(
                   "\"%1\" can not be used as a config file name: Tarvane writes that file itself.")
            .arg(name);
    return QStringLiteral(
               "\"%1\" can not be used as a config file name.\r\n"
               "Give a plain file name without blanks, line breaks, \";\", double quotes, "
               "\"/\", \"\\\" or \"..\", and not beginning with \":\".")
        .arg(name);
}

QString ResolveModFolder(const QString& gameFolder, const QString& modTag) {
    if (!IsPlainFileName(modTag)) return {};
    // Nothing goes between the game folder text and the tag; the game folder ends with '/'.
    QString folder = gameFolder + modTag;
    if (gameFolder.endsWith(u'/')) {
        const QString real = FindNameIgnoringCase(gameFolder, modTag, false);
        if (!real.isEmpty()) folder = gameFolder + real;
    }
    return QFileInfo(folder).isDir() ? folder : QString();
}

QStringList ListCfgFiles(const QString& modFolder) {
    // Name filters match without regard to case unless QDir::CaseSensitive is given.
    QStringList names =
        QDir(modFolder).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The start copies Tarvane.cfg into the game: it is the program's own, never a game .cfg to tick.
    names.removeIf([](const QString& name) { return IsGeneratedConfigFileName(name); });
    return names;
}

std::optional<QStringList> ListModFolders(const QString& gameFolder) {
    const QDir dir(gameFolder);
    if (gameFolder.isEmpty() || !dir.exists()) return std::nullopt;
    QStringList folders;
    for (const QString& entry :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        const QString name = entry.toLower();
        if (name == QLatin1String("team arena help") || name == QLatin1String("extras") ||
            name == QLatin1String("pb"))
            continue;
        folders << name;
    }
    return folders;
}
