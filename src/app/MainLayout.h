#pragma once
// Geometry of the main window's panes in twips, and the two rules that move them.
#include <QString>

#include "platform/Twips.h"

struct MainGeometry {
    // Window-level controls.
    TwipRect Toolbar1{0, 0, 0, 810};
    TwipRect StatusBar1{0, 0, 0, 255};
    TwipRect ImgTarvane{60, 900, 600, 4590};
    TwipRect fs_game{720, 840, 2955, 6195};
    TwipRect Seperator{3720, 840, 45, 6210};
    TwipRect ToolbarUpDown{3780, 2640, 495, 1935};
    TwipRect CvarHolder{4320, 840, 6435, 1035};
    TwipRect Holder{4320, 1980, 6435, 5115};
    // Inside Holder.
    TwipRect TabMain{0, 0, 5955, 4995};
    TwipRect TxtHelp{60, 4140, 5655, 735};
    // Inside TabMain.
    TwipRect CommandLine{60, 660, 5655, 3435};
    TwipRect lists[7] = {{60, 660, 5655, 3135}, {60, 660, 5655, 3135}, {60, 660, 5655, 3135},
                         {60, 660, 5655, 3135}, {60, 660, 5655, 3135}, {60, 660, 5655, 3135},
                         {60, 660, 5655, 3135}};  // Server, Network, Game, Q3Mod, Maps, pb, Info
    TwipRect Cfg{60, 660, 5655, 3135};
    TwipRect ColorName{60, 660, 5655, 375};
    TwipRect Manual_Bots{60, 1080, 5655, 1335};
    TwipRect Bots_Settings{60, 2460, 5655, 1335};
};

// Makes the toolbar and the status bar tall enough for what they show (heights in twips; they never
// shrink below the design). The panes under the toolbar move down by what it grew.
void FitBars(MainGeometry& g, double toolbarHeight, double statusBarHeight);

// Runs on every size change. Sizes from the client area (inner width/height, twips) and the height
// of one row of tab captions. A step that would give a negative size is passed over.
void LayoutMainWindow(MainGeometry& g, double innerWidth, double innerHeight, double tabHeight);

struct LayoutDragResult {
    bool moved = false;   // false: the pointer was outside the allowed band
    bool failed = false;  // a step computed a negative size; later steps were skipped
    QString failedStep;   // name of the control whose step failed
};

// Runs on a drag of the divider; x is the pointer's position within the divider (twips).
LayoutDragResult LayoutRightPane(MainGeometry& g, double x, double outerWidth, double innerWidth,
                                 double tabHeight);

struct EditorWidths {
    double cvar = 0;   // the variable box
    double value = 0;  // the value box
};

// The inline editor's frame beyond its design width (spare, never below 0) goes to the variable box
// first, up to what its longest name needs (cvarNeed); it may also take the value box down to
// valueFloor for that. What is left widens the value box.
EditorWidths ShareEditorWidth(double spare, double cvarWidth, double cvarNeed, double valueWidth,
                              double valueFloor);

struct TwipSize {
    double width = 0;
    double height = 0;
};

// The smallest client area at which nothing overlaps: the inline editor whole at its design width,
// and the picture strip and the side buttons above the status bar.
TwipSize MinimumClientSize(const MainGeometry& g);
