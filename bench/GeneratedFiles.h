#pragma once
// The large data files the start-up and catalogue benchmarks read: Menu.dat, BotBase.dat and Cvars.dat.
#include <QString>
#include <QStringList>

#include "platform/TextFile.h"

// A catalogue of `count` nodes on three levels: a mod in every tenth node, its documents below it and every
// third document with a copy below that one.
inline QStringList GeneratedCatalogueLines(int count) {
    QStringList lines;
    lines.reserve(count);
    int mod = 0, document = 0;
    for (int i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        QString parent;
        if (i % 10 == 1) {
            mod = i;
        } else if (i % 3 == 0 && document > mod) {
            parent = QString::number(document);
        } else {
            document = i;
            parent = QString::number(mod);
        }
        const QString tag = parent.isEmpty() ? QStringLiteral("mod%1").arg(i) : "Data" + n + ".tvx";
        lines << QStringLiteral("Entry number %1").arg(i) + FieldSeparator + tag + FieldSeparator + parent;
    }
    return lines;
}

// `count` bots as the internet database gives them: coloured names, a few models, skills and teams.
inline QStringList GeneratedBotLines(int count) {
    const char* const models[] = {"sarge", "grunt", "visor/gorre", "klesk", "anarki/cyborg", "doom"};
    const char* const skills[] = {"I Can Win", "Bring It On", "Hurt Me Plenty", "Hardcore", "Nightmare!"};
    const char* const teams[] = {"red", "blue", ""};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << JoinFields({QStringLiteral("^%1Bot^7number%2").arg(i % 8).arg(i),
                             QLatin1String(models[i % 6]), QLatin1String(skills[i % 5]),
                             QLatin1String(teams[i % 3]), QString::number(i % 40)});
    return lines;
}

// `count` cvar names of the lengths real names have, after the `first` names given.
inline QStringList GeneratedCvarNames(QStringList first, int count) {
    for (int i = int(first.size()); i < count; ++i)
        first << QStringLiteral("g_%1_%2").arg(QString(4 + i % 13, u'x')).arg(i);
    return first;
}
