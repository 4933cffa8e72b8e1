#pragma once
// How the game server reads a console script such as Tarvane.cfg, as its command buffer and tokenizer
// do: "//" outside quotes starts a comment to the end of the line, "/*" one that runs to "*/" across
// lines; ';' outside quotes and every line end end a command; a command is cut at 1,023 bytes and the
// text after the cut (one byte later) runs as a command of its own; a NUL ends the whole text; bytes
// 0x80-0xFF outside quotes count as blanks (the engine compares signed chars). For tests and fuzz
// targets that check what the server would really run.
#include <QByteArray>
#include <QList>

// One command as the server splits it: its words, quotes removed. Commands without words are left out.
using ConsoleCommand = QList<QByteArray>;

QList<ConsoleCommand> ReadConsoleScript(const QByteArray& script);
// The words of one command text, as the tokenizer splits it (at most 1,024 words).
ConsoleCommand TokenizeConsoleCommand(const QByteArray& command);
// The console texts of the engine's joined command line: cut at 1,023 bytes, split at every '+' outside
// double quotes and at line ends, into at most 32 pieces (the text before the first '+' included); the
// 32nd piece then holds the rest of the line, '+' and all, as the engine leaves it.
QList<QByteArray> SplitEngineCommandLine(const QByteArray& commandLine);
