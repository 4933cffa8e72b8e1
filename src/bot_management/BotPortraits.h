#pragma once
// The bot dialog's 33 portraits, drawn by the program: one card per built-in model (pictures 1 to
// 32, in the model list's order) and picture 33 for every other model.
#include <QPixmap>

inline constexpr int kBotPortraitCount = 33;
// Picture 1..33 of the given size; an empty picture for any other number.
QPixmap BotPortrait(int picture, const QSize& size);
