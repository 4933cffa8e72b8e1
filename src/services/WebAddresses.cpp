/*
 * Gives the program's web addresses with any closing slashes cut. The home page and bot-database
 * bases come from an environment variable when it is set and not blank, else from the built-in
 * address.
 */
#include "services/WebAddresses.h"

#include <QtGlobal>

namespace {

const char kHomePage[] = "https://www.tarvane.net";
const char kBotDatabase[] = "https://botdb.tarvane.net";
const char kGameWebsite[] = "https://www.idsoftware.com";
const char kFragmoorWebsite[] = "https://www.fragmoor.net";

// The callers append paths that begin with '/'.
QString WithoutClosingSlash(QString address) {
    while (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString FromEnvironment(const char* name, const char* fallback) {
    // Blanks around the value are dropped first, so a value of only blanks falls back; a value
    // ending in "//" loses both slashes.
    const QString value = qEnvironmentVariable(name).trimmed();
    return WithoutClosingSlash(value.isEmpty() ? QString::fromLatin1(fallback) : value);
}

}  // namespace

QString HomePageAddress() { return FromEnvironment("TARVANE_HOME_URL", kHomePage); }

QString BotDatabaseAddress() { return FromEnvironment("TARVANE_BOTDB_URL", kBotDatabase); }

// These two sites are fixed and cannot be overridden.
QString GameWebsiteAddress() { return QString::fromLatin1(kGameWebsite); }

QString FragmoorWebsiteAddress() { return QString::fromLatin1(kFragmoorWebsite); }
