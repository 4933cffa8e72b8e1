// The remote console datagram and the cleaning of server replies.
#include "remote_console/RconDatagram.h"

#include "platform/TextFile.h"

QByteArray MakeRconHeader() { return QByteArray(4, '\xFF'); }

QByteArray RconDatagram(const QByteArray& header, const QString& password, RconForm form, const QString& text) {
    const QString part = form == RconForm::Plain ? QStringLiteral(" ") + text
                                                 : QStringLiteral("\" ") + text + QStringLiteral("\"");
    return header + EncodeCp1252(QStringLiteral("rcon ") + password + part);
}

QString RconReplyText(const QByteArray& datagram) { return DecodeCp1252(datagram); }

QString CleanServerReply(const QString& reply) {
    static const QString kReplyStart = QString(4, QChar(0x00FF)) + QStringLiteral("print\n");
    QString text = reply;
    text.remove(kReplyStart);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // One pass per code: the order decides what overlapping codes leave behind ("^^7" leaves "^").
    for (const char* code : {"^1", "^2", "^3", "^4", "^5", "^6", "^7", "^^0"}) text.remove(QLatin1String(code));
    return text;
}
