#pragma once
// The remote console protocol: the datagram that carries a command, and the cleaning of a reply for
// display. Plain functions; no widget code.
#include <QByteArray>
#include <QString>

// The four 0xFF bytes every datagram of the protocol starts with.
QByteArray MakeRconHeader();

enum class RconForm {
    Plain,      // one blank, then the command text
    QuotedWord  // a double quote, one blank, the word, a double quote
};

// header + "rcon " + password + command part. Text goes out one byte per character through code page
// 1252; nothing is trimmed, escaped or checked.
QByteArray RconDatagram(const QByteArray& header, const QString& password, RconForm form,
                        const QString& text);

// A received datagram as text, one character per byte (the header reads as four U+00FF).
QString RconReplyText(const QByteArray& datagram);

// Removes every header + "print" + LF, turns LF into CR LF and removes the colour codes ^1 to ^7 and
// "^^0", pass by pass in that order.
QString CleanServerReply(const QString& reply);

// How long a command that the server always answers waits for the first datagram of its answer.
inline constexpr int kRconAnswerWaitMs = 3000;
// What the operator is told when no datagram came back within that wait.
QString NoAnswerText(const QString& host, quint16 port);
