// libFuzzer target: a reply datagram of the server read and cleaned for the reply box. The one-walk
// cleaner must give exactly what the ten passes give, done plainly one whole-text replacement after another.
#include "FuzzCheck.h"
#include "remote_console/RconDatagram.h"

namespace {

QString CleanedPassByPass(QString t) {
    t.remove(QString(4, QChar(0xFF)) + QStringLiteral("print\n"));
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (const char* code : {"^1", "^2", "^3", "^4", "^5", "^6", "^7", "^^0"})
        t.remove(QString::fromLatin1(code));
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = RconReplyText(FuzzBytes(data, size));
    FUZZ_CHECK(CleanServerReply(reply) == CleanedPassByPass(reply));
    return 0;
}
