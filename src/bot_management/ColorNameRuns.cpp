// Walks a bot name cell by cell, taking the game's colour codes as the name box draws them.
#include "bot_management/ColorNameRuns.h"

unsigned NameCodeColour(QChar digit) {
    static constexpr unsigned kColours[7] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000,
                                             0xFFFF00, 0xFF00FF, 0xFFFFFF};
    const int d = digit.unicode() - u'1';
    return d >= 0 && d < 7 ? kColours[d] : kNameWhite;
}

ColorNameLayout SplitColorName(const QString& name) {
    ColorNameLayout layout;
    if (!name.contains(u'^')) {
        layout.whole = name;
        return layout;
    }
    layout.cells = true;
    const qsizetype n = name.size();
    unsigned colour = kNameWhite;
    int cell = 0;
    auto isCode = [&](qsizetype k) {
        return k + 1 < n && name[k] == u'^' && name[k + 1] >= u'1' && name[k + 1] <= u'7';
    };
    auto isCaretZero = [&](qsizetype k) {
        return k + 2 < n && name[k] == u'^' && name[k + 1] == u'^' && name[k + 2] == u'0';
    };
    auto drawChar = [&](QChar c) {
        ColourRun* last = layout.runs.empty() ? nullptr : &layout.runs.back();
        if (last && last->colour == colour && last->firstCell + last->text.size() == cell)
            last->text += c;
        else
            layout.runs.push_back({cell, QString(c), colour});
    };
    // A step past the end of the name draws nothing but still uses its cell.
    auto draw = [&](qsizetype k) {
        if (k < n) drawChar(name[k]);
    };
    // "^^0": a "^" in the current colour, then black from the next cell on, and the character at k.
    auto caretZero = [&](qsizetype k) {
        drawChar(u'^');
        ++cell;
        colour = kNameBlack;
        draw(k);
    };
    qsizetype i = 0;
    while (i < n) {
        if (isCode(i)) {
            colour = NameCodeColour(name[i + 1]);
            if (isCode(i + 2)) {
                colour = NameCodeColour(name[i + 3]);
                draw(i + 4);
                i += 4;
            } else if (isCaretZero(i + 2)) {
                caretZero(i + 5);
                i += 5;
            } else {
                draw(i + 2);
                i += 2;
            }
        } else if (isCaretZero(i)) {
            caretZero(i + 3);
            i += 3;
        } else {
            draw(i);
        }
        ++cell;
        ++i;
    }
    return layout;
}
