#pragma once
// How a bot name with the game's colour codes is laid out in its name box: no widget code here.
#include <QString>
#include <vector>

// Colour values as the game's table gives them: red in the low byte, blue in the high byte.
inline constexpr unsigned kNameWhite = 0xFFFFFF;
inline constexpr unsigned kNameBlack = 0x000000;
// The colour of code "^d" for d = 1..7; white for any other digit.
unsigned NameCodeColour(QChar digit);

// Characters of one colour in neighbouring cells, starting at cell firstCell (cells are 180 twips wide).
struct ColourRun {
    int firstCell = 0;
    QString text;  // one character per cell
    unsigned colour = kNameWhite;
    bool operator==(const ColourRun&) const = default;
};

struct ColorNameLayout {
    // A name without "^" is drawn whole, in white, with the font's own spacing.
    bool cells = false;
    QString whole;
    // Otherwise the characters to draw, by cell; cells left empty (a code at the end) break the runs.
    std::vector<ColourRun> runs;
};

// Splits the name into coloured runs as the name box shows them.
ColorNameLayout SplitColorName(const QString& name);
