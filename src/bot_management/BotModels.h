#pragma once
// The bot dialog's fixed lists and the model names the bot scanner leaves in BotList.dat. No widget code.
#include <QString>
#include <QStringList>

// The most of BotList.dat that is read: a name per bot file of every archive, many times over.
inline constexpr qint64 kBotListMaxBytes = 4 * 1024 * 1024;

// The 32 built-in models, in the order of their portraits.
const QStringList& BuiltInBotModels();
// "I Can Win" ... "Nightmare!".
const QStringList& BotSkillTexts();
// "red", "blue".
const QStringList& BotTeamTexts();
// The model names of BotList.dat's items: the text before each item's first "."; items without one
// add nothing. Items are separated by commas and line ends; blanks before an item are skipped and an
// item in double quotes is taken without them.
QStringList ParseBotListModels(const QStringList& lines);
