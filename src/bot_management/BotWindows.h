#pragma once
// The bot windows the bot list and the databases reach, made on first use in the program's start-up order,
// and the local bot database they show.
#include <functional>

class Frm_EditBot;
class Frm_InetBotDatabase;
class Frm_LocalBotDatabase;
class LocalBotDatabase;

struct BotWindows {
    std::function<Frm_EditBot&()> editBot;
    std::function<Frm_LocalBotDatabase&()> localBotDatabase;
    std::function<Frm_InetBotDatabase&()> inetBotDatabase;
    std::function<LocalBotDatabase&()> localBots;
};
