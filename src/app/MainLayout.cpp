/*
 * Computes the twip rectangles of the main window's panes in a MainGeometry that the caller keeps
 * and changes in place. FitBars grows the bars first, because LayoutMainWindow reads their heights
 * to size the left tree and the right pane from the client area. LayoutRightPane recomputes the
 * widths after a drag of the divider. Both share the two helpers for the bot panes' heights.
 * ShareEditorWidth and MinimumClientSize only compute values and change no geometry.
 */
#include "app/MainLayout.h"

#include <QtGlobal>

namespace {

// Sets width/height when both are not negative; otherwise leaves the control as it was.
bool Size(TwipRect& r, double width, double height) {
    // A negative size leaves the rectangle as it was. The false return lets callers skip moving
    // its top as well.
    if (width < 0 || height < 0) return false;
    r.width = width;
    r.height = height;
    return true;
}

// With the design geometry and a tab row of 300 twips, this gives 2497.5 - 367.5 - 300 - 187.5 -
// 120 = 1522.5. The lower pane below gets 30 less, 1492.5.
double BotsUpperHeight(const MainGeometry& g, double tabHeight) {
    return g.TabMain.height / 2 - g.TxtHelp.height / 2 - tabHeight - g.ColorName.height / 2 - 120;
}
double BotsLowerHeight(const MainGeometry& g, double tabHeight) {
    return g.TabMain.height / 2 - g.TxtHelp.height / 2 - tabHeight - g.ColorName.height / 2 - 150;
}

}  // namespace

void FitBars(MainGeometry& g, double toolbarHeight, double statusBarHeight) {
    // Only growth counts, so the toolbar never gets shorter than the design. Example: wanted 900
    // against 810 gives grow 90, and fs_game's top moves from 840 to 930.
    const double grow = toolbarHeight - g.Toolbar1.height;
    if (grow > 0) {
        g.Toolbar1.height = toolbarHeight;
        for (TwipRect* r :
             {&g.ImgTarvane, &g.fs_game, &g.Seperator, &g.ToolbarUpDown, &g.CvarHolder, &g.Holder})
            r->top += grow;
    }
    g.StatusBar1.height = qMax(g.StatusBar1.height, statusBarHeight);
}

void LayoutMainWindow(MainGeometry& g, double innerWidth, double innerHeight, double tabHeight) {
    // Order matters: each step reads sizes set by the steps before it. Example: innerHeight 8000
    // with bars of 810 and 255 gives fs_game 6895, Holder 6895 - 1035 - 100 = 5760, then TabMain
    // 5700.
    Size(g.fs_game, g.fs_game.width, innerHeight - g.Toolbar1.height - g.StatusBar1.height - 40);
    Size(g.Seperator, 45, g.fs_game.height);
    Size(g.Holder, innerWidth - g.Holder.left, g.fs_game.height - g.CvarHolder.height - 100);
    Size(g.TabMain, g.Holder.width - 60, g.Holder.height - 60);
    Size(g.CvarHolder, g.Holder.width, g.CvarHolder.height);
    Size(g.CommandLine, g.TabMain.width - 260, g.TabMain.height - g.TxtHelp.height - 2 * tabHeight - 190);
    for (TwipRect& l : g.lists) Size(l, g.CommandLine.width, g.CommandLine.height);
    // The help box is pinned 80 twips above TabMain's bottom only when its width could be set.
    if (Size(g.TxtHelp, g.CommandLine.width, g.TxtHelp.height))
        g.TxtHelp.top = g.TabMain.height - g.TxtHelp.height - 80;
    Size(g.Cfg, g.CommandLine.width, g.CommandLine.height);
    Size(g.ColorName, g.CommandLine.width - 30, g.ColorName.height);
    Size(g.Manual_Bots, g.CommandLine.width, BotsUpperHeight(g, tabHeight));
    // This reads Manual_Bots' height as it is now, which is the old height if its resize was
    // passed over.
    const double lowerTop = 2 * tabHeight + g.Manual_Bots.height + g.ColorName.height + 150;
    if (Size(g.Bots_Settings, g.CommandLine.width, BotsLowerHeight(g, tabHeight)))
        g.Bots_Settings.top = lowerTop;
}

LayoutDragResult LayoutRightPane(MainGeometry& g, double x, double outerWidth, double innerWidth,
                                 double tabHeight) {
    LayoutDragResult r;
    // L is the divider's new left edge. The drag is taken only while L stays more than 1000 twips
    // from both outer edges; otherwise g is untouched and moved stays false.
    const double L = g.Seperator.left + x;
    if (!(L > 1000 && L < outerWidth - 1000)) return r;
    r.moved = true;
    // The lambda returns a copy of r. Steps done before the failing one stay applied to g.
    auto fail = [&](const char* step) {
        r.failed = true;
        r.failedStep = QString::fromLatin1(step);
        return r;
    };
    g.Seperator.left = L;
    g.Seperator.width = 45;
    // Example: L 4000 and a picture strip 600 wide give a tree width of 3235. ToolbarUpDown then
    // starts at 4060, and P = 4060 + 495 + 45 = 4600.
    const double treeWidth = L - g.ImgTarvane.width - 165;
    if (treeWidth < 0) return fail("fs_game");
    g.fs_game.width = treeWidth;
    g.ToolbarUpDown.left = g.Seperator.left + g.Seperator.width + 15;
    const double P = g.ToolbarUpDown.left + g.ToolbarUpDown.width + 45;
    if (innerWidth - P < 0) return fail("CvarHolder");
    g.CvarHolder.left = P;
    g.CvarHolder.width = innerWidth - P;
    g.Holder.left = P;
    g.Holder.width = innerWidth - P;
    if (g.Holder.width - 60 < 0) return fail("TabMain");
    g.TabMain.width = g.Holder.width - 60;
    if (g.TabMain.width - 260 < 0) return fail("CommandLine");
    g.CommandLine.width = g.TabMain.width - 260;
    for (TwipRect& l : g.lists) l.width = g.CommandLine.width;
    // A drag changes only widths, so the help box's top is recomputed from TabMain's unchanged
    // height.
    g.TxtHelp.top = g.TabMain.height - g.TxtHelp.height - 80;
    g.TxtHelp.width = g.CommandLine.width;
    g.Cfg.width = g.CommandLine.width;
    g.Cfg.height = g.CommandLine.height;
    if (g.CommandLine.width - 30 < 0) return fail("ColorName");
    g.ColorName.width = g.CommandLine.width - 30;
    const double upper = BotsUpperHeight(g, tabHeight);
    if (upper < 0) return fail("Manual_Bots");
    g.Manual_Bots.width = g.CommandLine.width;
    g.Manual_Bots.height = upper;
    const double lower = BotsLowerHeight(g, tabHeight);
    if (lower < 0) return fail("Bots_Settings");
    g.Bots_Settings.top = 2 * tabHeight + g.Manual_Bots.height + g.ColorName.height + 150;
    g.Bots_Settings.width = g.CommandLine.width;
    g.Bots_Settings.height = lower;
    return r;
}

EditorWidths ShareEditorWidth(double spare, double cvarWidth, double cvarNeed, double valueWidth,
                              double valueFloor) {
    // The variable box may take the spare width plus whatever the value box has above its floor.
    // Example: spare 100, cvar 2000 needing 2300, value 1500 with floor 1200 gives room 400 and
    // grow 300, so the result is cvar 2300 and value 1300. A need below the current width gives
    // grow 0, and all the spare goes to the value box.
    spare = qMax(0.0, spare);
    const double room = spare + qMax(0.0, valueWidth - valueFloor);
    const double grow = qBound(0.0, cvarNeed - cvarWidth, room);
    return {cvarWidth + grow, valueWidth + spare - grow};
}

TwipSize MinimumClientSize(const MainGeometry& g) {
    // The width comes from the design geometry, 4320 + 6435 = 10755, whatever g holds. The height
    // uses the current g; with the design values it is 5490 + 60 + 255 = 5805.
    const MainGeometry design;
    const double bottom =
        qMax(g.ImgTarvane.top + g.ImgTarvane.height, g.ToolbarUpDown.top + g.ToolbarUpDown.height);
    return {design.CvarHolder.left + design.CvarHolder.width, bottom + 60 + g.StatusBar1.height};
}
