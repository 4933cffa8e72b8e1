#include "app/Frm_Tarvane.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "app/AppServices.h"
#include "app/EditMenuCommands.h"
#include "app/Frm_About.h"
#include "app/Frm_Settings.h"
#include "app/Frm_Update.h"
#include "app/OptionsHelpCommands.h"
#include "app/ToolbarCommands.h"
#include "bot_management/BotWindows.h"
#include "bot_management/BotsCommands.h"
#include "bot_management/FrmBotScanner.h"
#include "bot_management/LocalBotDatabase.h"
#include "documents/CatalogueView.h"
#include "documents/Frm_AddCfgFile.h"
#include "documents/Frm_AddMod.h"
#include "map_rotation/FrmMapScanner.h"
#include "map_rotation/MapsCommands.h"
#include "platform/Dialogs.h"
#include "platform/OptionsStore.h"
#include "platform/Processes.h"
#include "platform/Twips.h"
#include "remote_console/RemoteConsoleCommands.h"
#include "row_ops/RowCommands.h"
#include "server_config/ServerConfigCommands.h"
#include "services/MainTabs.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "services/WebAddresses.h"
#include "settings_lists/CvarNames.h"
#include "settings_lists/FieldBoxes.h"
#include "settings_lists/SettingsListCommands.h"
#include "widgets/Controls.h"
#include "widgets/HoverButton.h"
#include "widgets/MenuItems.h"
#include "widgets/MouseButtons.h"
#include "widgets/Pictures.h"

void SeparatorBar::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(MouseButtonCode(e->buttons()), qRound(e->position().x()));
}

Frm_Tarvane::Frm_Tarvane(AppServices& app) : QMainWindow(nullptr), app_(app) {
    setObjectName(QStringLiteral("Frm_Tarvane"));
    setWindowTitle(QStringLiteral("Frm_Tarvane"));
    for (int i = 0; i < 4; ++i) images_[i] = ListIcon(i + 1);
    BuildMenus();
    BuildControls();
    // The program makes the tabs' owners and the other command objects into these panes and menus.
    app_.ComposeMainWindow(*this);
    KeepEditorRow();
    WireEvents();
    OrderFocus();
    ApplyGeometry();
    documents->Document().SetDocumentUiState(DocumentUiState::NothingOpenState);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) fromOtherProgram_ = true;
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (w && w != windowHandle()) fromOtherProgram_ = false;
    });
    // Design state before the first selection: File "Save As" is on; the document's tabs are hidden.
    documents->Menu().MnuFile_SaveConfigFileAs->setEnabled(true);
    resize(TwipsToPixels(10935), TwipsToPixels(8175));
}

Frm_Tarvane::~Frm_Tarvane() = default;

QIcon Frm_Tarvane::Img_Tarvane(int image) const { return images_[qBound(1, image, 4) - 1]; }

void Frm_Tarvane::BuildMenus() {
    // The menu bar's menus, empty: each owner fills its own.
    const struct {
        QMenu** menu;
        const char* caption;
        const char* name;
    } menus[] = {{&MnuFile, "&File", "MnuFile"},        {&MnuEdit, "&Edit", "MnuEdit"},
                 {&MnuOption, "&Options", "MnuOption"}, {&MnuDatabase, "&Database", "MnuDatabase"},
                 {&MnuRun, "&Run", "MnuRun"},           {&MnuHelp, "&Help", "MnuHelp"}};
    for (const auto& m : menus) {
        *m.menu = menuBar()->addMenu(QString::fromLatin1(m.caption));
        (*m.menu)->setObjectName(QString::fromLatin1(m.name));
    }
}

void Frm_Tarvane::BuildControls() {
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(Client);

    Toolbar1 = new QToolBar(Client);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);

    StatusBar1 = new QStatusBar(Client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    const int panelWidths[4] = {110, 120, 130, 0};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (panelWidths[i]) StatusPanels[i]->setMinimumWidth(panelWidths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }
    StatusPanels[0]->setText(QStringLiteral("MOD Directory:"));
    StatusPanels[2]->setText(QStringLiteral("Tarvane Config File:"));

    ImgTarvane = new QLabel(Client);
    ImgTarvane->setObjectName(QStringLiteral("ImgTarvane"));
    ImgTarvane->setScaledContents(true);
    ImgTarvane->setPixmap(SideStrip(40, 306));
    ImgTarvane->setToolTip(QStringLiteral("Goto the Tarvane website"));
    ImgTarvane->setCursor(Qt::PointingHandCursor);

    Seperator = new SeparatorBar(Client);
    Seperator->setObjectName(QStringLiteral("Seperator"));
    Seperator->setCursor(Qt::SizeHorCursor);
    Seperator->setFrameStyle(QFrame::VLine | QFrame::Raised);

    ToolbarUpDown = new QFrame(Client);
    ToolbarUpDown->setObjectName(QStringLiteral("ToolbarUpDown"));
    QFont sideFont(QStringLiteral("MS Sans Serif"));
    sideFont.setPointSizeF(8.25);
    struct Side {
        HoverButton** button;
        const char* name;
        const char* caption;
        const char* tip;
        int top;
        bool bold;
    } sides[] = {{&CmdBold, "CmdBold", "B", "Bold", 60, true},
                 {&CmdNormal, "CmdNormal", "N", "Normal", 660, false},
                 {&CmdCalculator, "CmdCalculator", "C", "Calculator", 1260, false}};
    for (const Side& s : sides) {
        auto* b = new HoverButton(ToolbarUpDown);
        b->setAppearance(0);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setCaption(QString::fromLatin1(s.caption));
        b->setToolTip(QString::fromLatin1(s.tip));
        QFont f = sideFont;
        f.setBold(s.bold);
        b->setFont(f);
        b->setGeometry(TwipRect{0, double(s.top), 495, 495}.ToPixels());
        b->setEnabled(false);
        *s.button = b;
    }
    for (int i = 0; i < 8; ++i) {
        Line1[i] = new QFrame(ToolbarUpDown);
        const int y = (i / 2) * 600 + (i % 2) * 15;
        Line1[i]->setGeometry(0, TwipsToPixels(y), TwipsToPixels(480), 1);
        Line1[i]->setAutoFillBackground(true);
        QPalette p = Line1[i]->palette();
        p.setColor(QPalette::Window, i % 2 ? QColor(255, 255, 255) : QColor(128, 128, 128));
        Line1[i]->setPalette(p);
    }

    CvarHolder = new QFrame(Client);
    CvarHolder->setObjectName(QStringLiteral("CvarHolder"));
    CvarHolder->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Holder = new QWidget(Client);
    Holder->setObjectName(QStringLiteral("Holder"));
    Holder->setAutoFillBackground(true);
    TabMain = new TabControl(MainTab::Captions(), 5, Holder);
    TabMain->setObjectName(QStringLiteral("TabMain"));
    TxtHelp = new QPlainTextEdit(Holder);
    TxtHelp->setObjectName(QStringLiteral("TxtHelp"));
    TxtHelp->setReadOnly(true);
    TxtHelp->viewport()->setCursor(Qt::ArrowCursor);

    TabMain->hide();
    TxtHelp->hide();
}

void Frm_Tarvane::KeepEditorRow() {
    SettingsListCommands& e = *settingsCommands;
    editorRow_ = {TwipsToPixels(6435),
                  e.CmbCvar->geometry(),
                  e.Label3->geometry(),
                  e.TxtValue->geometry(),
                  e.UpDown1->geometry(),
                  e.OkButton->geometry(),
                  remoteConsole->CmdSend->geometry()};
}

void Frm_Tarvane::OrderFocus() {
    // The owners build their controls in the order they need each other; the Tab key goes through the
    // panes as they read: the tree, the side buttons, the editor's row, the tabs and their lists.
    SettingsListCommands& e = *settingsCommands;
    const CategoryLists lists = Lists();
    const QList<QWidget*> order = {documents->Catalogue().fs_game,
                                   CmdBold,
                                   CmdNormal,
                                   CmdCalculator,
                                   e.CmbSet,
                                   e.CmbCvar,
                                   e.TxtValue,
                                   e.UpDown1,
                                   e.OkButton,
                                   remoteConsole->CmdSend,
                                   TabMain,
                                   TxtHelp,
                                   lists.CommandLine,
                                   lists.Server,
                                   lists.Network,
                                   lists.Game,
                                   lists.Q3Mod,
                                   lists.pb,
                                   lists.Info,
                                   lists.Maps,
                                   lists.Manual_Bots,
                                   lists.Bots_Settings,
                                   documents->CfgFiles().Cfg};
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (!w) continue;  // a list not built yet
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void Frm_Tarvane::WireEvents() {
    connect(documents->Menu().MnuFile_Exit, &QAction::triggered, this, &Frm_Tarvane::MnuFile_Exit_Click);
    connect(CmdBold, &HoverButton::Click, rowCommands, &RowCommands::CmdBold_Click);
    connect(CmdNormal, &HoverButton::Click, rowCommands, &RowCommands::CmdNormal_Click);
    connect(CmdCalculator, &HoverButton::Click, settingsCommands, &SettingsListCommands::CmdCalculator_Click);
    connect(Seperator, &SeparatorBar::MouseMove, this, &Frm_Tarvane::Seperator_MouseMove);
    connect(TabMain, &TabControl::PageBuilt, this, &Frm_Tarvane::ShowBuiltPage);
}

void Frm_Tarvane::ShowDocumentState(DocumentUiState state, bool consoleKept) {
    const bool open = state == DocumentUiState::DocumentOpenState;
    editCommands->EnableForDocument(open);
    for (QWidget* w : {CmdBold, CmdNormal, CmdCalculator}) w->setEnabled(open);
    settingsCommands->EnableEditor(open);
    remoteConsole->ShowDocumentState(open, consoleKept);
}

void Frm_Tarvane::ShowOpenDocument(const DocumentIdentity& opened) {
    StatusPanels[1]->setText(opened.modFolder);
    StatusPanels[3]->setText(opened.fileName);
    setWindowTitle(opened.fileName.isEmpty() ? QStringLiteral("Tarvane")
                                             : QStringLiteral("Tarvane - [") + opened.name + u']');
}

CategoryLists Frm_Tarvane::Lists() const {
    const SettingsListCommands& s = *settingsCommands;
    return {s.CommandLine,   s.Server,           s.Network, s.Game, s.Q3Mod, botsCommands->Manual_Bots,
            s.Bots_Settings, mapsCommands->Maps, s.pb,      s.Info};
}

void Frm_Tarvane::ShowBuiltPage(int tab) {
    // A list built late takes its place, its look and its turn of the Tab key like those built before it.
    ApplyGeometry();
    OrderFocus();
    const ProgramOptions& options = app_.services().options().Value();
    app_.FrmSettings().ApplyGridLines(options.showGridLines);
    const CategoryLists all = Lists();
    CategoryLists built;
    for (Category c : kSettingsCategories)
        if (MainTab::OfCategory(c) == tab) *CategorySettings(built, c) = *CategorySettings(all, c);
    if (tab == MainTab::Bots) built.Manual_Bots = all.Manual_Bots;
    if (tab == MainTab::Maps) built.Maps = all.Maps;
    if (options.autosizeColumnHeaders != 0) AutoSizeListColumns(built);
}

// ---------------------------------------------------------------- geometry

double Frm_Tarvane::TabHeightTwips() const { return PixelsToTwips(TabMain->TabHeightPixels()); }

void Frm_Tarvane::LayoutMainWindow() {
    // Tall enough for the desktop's font: the bars' captions stay whole.
    FitBars(geometryTwips, PixelsToTwips(Toolbar1->sizeHint().height()),
            PixelsToTwips(StatusBar1->sizeHint().height()));
    const TwipSize least = MinimumClientSize(geometryTwips);
    Client->setMinimumSize(TwipsToPixels(least.width), TwipsToPixels(least.height));
    ::LayoutMainWindow(geometryTwips, PixelsToTwips(Client->width()), PixelsToTwips(Client->height()),
                       TabHeightTwips());
    ApplyGeometry();
}

void Frm_Tarvane::ApplyGeometry() {
    const MainGeometry& g = geometryTwips;
    const int w = Client->width();
    Toolbar1->setGeometry(0, 0, w, TwipsToPixels(g.Toolbar1.height));
    StatusBar1->setGeometry(0, Client->height() - TwipsToPixels(g.StatusBar1.height), w,
                            TwipsToPixels(g.StatusBar1.height));
    ImgTarvane->setGeometry(g.ImgTarvane.ToPixels());
    documents->Catalogue().fs_game->setGeometry(g.fs_game.ToPixels());
    Seperator->setGeometry(g.Seperator.ToPixels());
    ToolbarUpDown->setGeometry(g.ToolbarUpDown.ToPixels());
    CvarHolder->setGeometry(g.CvarHolder.ToPixels());
    Holder->setGeometry(g.Holder.ToPixels());
    TabMain->setGeometry(g.TabMain.ToPixels());
    TxtHelp->setGeometry(g.TxtHelp.ToPixels());
    const CategoryLists lists = Lists();
    const auto place = [](QWidget* list, const TwipRect& at) {
        if (list) list->setGeometry(at.ToPixels());  // else it takes its place when built
    };
    place(lists.CommandLine, g.CommandLine);
    RowListView* others[7] = {lists.Server, lists.Network, lists.Game, lists.Q3Mod,
                              lists.Maps,   lists.pb,      lists.Info};
    for (int i = 0; i < 7; ++i) place(others[i], g.lists[i]);
    documents->CfgFiles().Cfg->setGeometry(g.Cfg.ToPixels());
    botsCommands->ColorName->setGeometry(g.ColorName.ToPixels());
    place(botsCommands->Manual_Bots, g.Manual_Bots);
    place(lists.Bots_Settings, g.Bots_Settings);
    PlaceEditorRow();
}

void Frm_Tarvane::PlaceEditorRow() {
    const EditorRow& r = editorRow_;
    SettingsListCommands& e = *settingsCommands;
    QComboBox* CmbCvar = e.CmbCvar;
    // The longest name of the box's list or its typed text, in the box's font, with the box's frame and
    // arrow.
    const QFontMetrics metrics = CmbCvar->fontMetrics();
    const int longest =
        qMax(e.CvarNames().Widest(CmbCvar->font()), metrics.horizontalAdvance(CmbCvar->currentText()));
    const int chrome = CmbCvar->width() - CmbCvar->lineEdit()->width();
    const int need = longest + chrome + 8;
    const int spare = CvarHolder->width() - r.frameWidth;
    const EditorWidths w = ShareEditorWidth(spare, r.cvar.width(), need, r.value.width(), TwipsToPixels(900));
    const int cvarGrow = qRound(w.cvar) - r.cvar.width();
    const int valueGrow = qRound(w.value) - r.value.width();
    CmbCvar->setGeometry(r.cvar.adjusted(0, 0, cvarGrow, 0));
    e.Label3->move(r.valueLabel.topLeft() + QPoint(cvarGrow, 0));
    e.TxtValue->setGeometry(r.value.translated(cvarGrow, 0).adjusted(0, 0, valueGrow, 0));
    e.UpDown1->setGeometry(r.upDown.translated(cvarGrow + valueGrow, 0));
    e.OkButton->setGeometry(r.ok.translated(cvarGrow + valueGrow, 0));
    remoteConsole->CmdSend->setGeometry(r.send.translated(cvarGrow + valueGrow, 0));
}

void Frm_Tarvane::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    LayoutMainWindow();
}

void Frm_Tarvane::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // A new font (the window's or the desktop's) changes the bars' heights and the widest cvar name. Laid out
    // once every control has taken it.
    if (e->type() == QEvent::FontChange && toolbar)
        QTimer::singleShot(0, this, [this] { LayoutMainWindow(); });
}

void Frm_Tarvane::Seperator_MouseMove(int button, int xPixels) {
    if (button != 1) return;
    const double outerWidth = PixelsToTwips(frameGeometry().width());  // the frame counts
    const LayoutDragResult r = ::LayoutRightPane(geometryTwips, PixelsToTwips(xPixels), outerWidth,
                                                 PixelsToTwips(Client->width()), TabHeightTwips());
    if (!r.moved) return;
    ApplyGeometry();
    if (r.failed)
        ShowErrorBox(app_.services().dialogs(), 380, QStringLiteral("Frm_Tarvane.") + r.failedStep,
                     QStringLiteral("Invalid property value"));
}

// ---------------------------------------------------------------- start-up and shutdown

void Frm_Tarvane::Load() {
    RestoreWindowPlacement();
    documents->Catalogue().LoadModCatalogue();
}

void Frm_Tarvane::RestoreWindowPlacement() {
    OptionsStore& s = app_.services().optionsStore();
    auto number = [&](const char* key, double def) {
        bool ok = false;
        const double v = s.ReadOption(QString::fromLatin1(key), QString::number(def)).trimmed().toDouble(&ok);
        return ok ? v : def;  // a stored value that is no number falls back to its default
    };
    const double top = number("Window Top", 300);
    const double left = number("Window Left", 300);
    const double height = number("Window Height", 8175);
    const double width = number("Window Width", 10935);
    // The stored bounds are the outer frame's, as the exit writes them: move() places the frame, and the
    // bounds are fitted to the frame once the window shows in its normal state and its frame is known.
    pendingOuterBounds_ = QRect(TwipsToPixels(left), TwipsToPixels(top), qMax(1, TwipsToPixels(width)),
                                qMax(1, TwipsToPixels(height)));
    move(pendingOuterBounds_.topLeft());
    resize(pendingOuterBounds_.size());
    const int status = static_cast<int>(number("Window Status", 2));
    if (status == 0)
        setWindowState(Qt::WindowNoState);
    else
        setWindowState(Qt::WindowMaximized);
}

void Frm_Tarvane::FitStoredOuterBounds() {
    if (!pendingOuterBounds_.isValid() || !isVisible() || WindowStatus() != 0 || !windowHandle()) return;
    // A window manager frames the window some time after it is shown (or restored) and reports the frame
    // with a move or resize; until then the margins read as none. Without a window manager they stay
    // none, and the stored size already is the outer one.
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return;
    // The position is given too: the one Qt holds may still be the maximised window's.
    const QRect inner = pendingOuterBounds_.marginsRemoved(frame);
    setGeometry(inner.left(), inner.top(), qMax(1, inner.width()), qMax(1, inner.height()));
    fittedOuterBounds_ = pendingOuterBounds_;
    fittedFrame_ = frame;
    pendingOuterBounds_ = QRect();
    // The new frame is told by a window property, not by a move or resize of the window: looked at
    // again for two seconds.
    refitChecksLeft_ = 40;
    QTimer::singleShot(50, this, [this] { RefitIfReframed(); });
}

void Frm_Tarvane::RefitIfReframed() {
    if (!fittedOuterBounds_.isValid() || !windowHandle()) return;
    if (!isVisible() || WindowStatus() != 0 || refitChecksLeft_ <= 0) {
        fittedOuterBounds_ = QRect();
        return;
    }
    --refitChecksLeft_;
    QTimer::singleShot(50, this, [this] { RefitIfReframed(); });
    // A restore can be reported before the window manager has put back the normal frame: the margins
    // first read may still be the maximised window's. Only the frame changing calls for a new fit, so a
    // move or a resize of the operator's stays as it is.
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull() || frame == fittedFrame_) return;
    fittedFrame_ = frame;
    const QRect inner = fittedOuterBounds_.marginsRemoved(frame);
    setGeometry(inner.left(), inner.top(), qMax(1, inner.width()), qMax(1, inner.height()));
}

int Frm_Tarvane::WindowStatus() const {
    if (windowState() & Qt::WindowMinimized) return 1;
    if (windowState() & Qt::WindowMaximized) return 2;
    return 0;
}

void Frm_Tarvane::SaveWindowPlacement() {
    OptionsStore& s = app_.services().optionsStore();
    const int status = WindowStatus();
    if (status == 0) {
        // Outer bounds of the normal-state window.
        const QRect frame = frameGeometry();
        s.WriteOption(QStringLiteral("Window Top"), QString::number(qRound(PixelsToTwips(frame.top()))));
        s.WriteOption(QStringLiteral("Window Left"), QString::number(qRound(PixelsToTwips(frame.left()))));
        s.WriteOption(QStringLiteral("Window Height"),
                      QString::number(qRound(PixelsToTwips(frame.height()))));
        s.WriteOption(QStringLiteral("Window Width"), QString::number(qRound(PixelsToTwips(frame.width()))));
    }
    s.WriteOption(QStringLiteral("Window Status"), QString::number(status));
}

bool Frm_Tarvane::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && fromOtherProgram_) {
        fromOtherProgram_ = false;
    } else if (e->type() == QEvent::WindowActivate && !exiting_ && !app_.Ended()) {
        // Deferred so that a dialog that is closing has gone first.
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow()) CheckGameFolder();
        });
    }
    const bool handled = QMainWindow::event(e);
    // The frame is known only once the window is on screen in its normal state and the window manager
    // has framed it, which it reports with a move or a resize. A window first shown maximised gets its
    // stored bounds when it is first restored.
    if (pendingOuterBounds_.isValid() &&
        (e->type() == QEvent::Show || e->type() == QEvent::Move || e->type() == QEvent::Resize))
        QTimer::singleShot(0, this, [this] { FitStoredOuterBounds(); });
    return handled;
}

void Frm_Tarvane::CheckGameFolder() {
    if (checkingGameFolder_ || app_.Ended()) return;
    checkingGameFolder_ = true;
    const ProgramOptions& options = app_.services().options().Value();
    if (!GameFolderHoldsGame(options.gameFolder, options.serverProgram)) {
        const MsgAnswer a = app_.services().dialogs().Message(
            this, QStringLiteral("The Quake3 directory is not found\r\nDo you want add this directory ?"),
            MsgButtons::OkCancel, MsgIcon::Information);
        if (a == MsgAnswer::Ok) {
            app_.services().dialogs().ShowModal(&app_.FrmSettings());
        } else if (!documents->File().ConfirmSaveIfModified()) {
            // The edits could not be saved: the program stays, and the question comes back at the next
            // activation.
            checkingGameFolder_ = false;
            return;
        } else {
            app_.services().dialogs().Message(
                this, QStringLiteral("Tarvane wil not work because there is no Quake3 directory found"),
                MsgButtons::Ok, MsgIcon::Critical);
            checkingGameFolder_ = false;
            app_.services().EndProgram();
            return;
        }
    }
    checkingGameFolder_ = false;
}

void Frm_Tarvane::closeEvent(QCloseEvent* e) {
    // ExitProgram ends the program; only a save the operator asked for that failed keeps the window.
    if (ExitProgram())
        e->accept();
    else
        e->ignore();
}

void Frm_Tarvane::CloseMainWindow() { close(); }

bool Frm_Tarvane::ExitProgram() {
    if (exiting_) return true;
    exiting_ = true;
    if (!documents->File().ConfirmSaveIfModified()) {
        exiting_ = false;
        return false;
    }
    documents->Catalogue().SaveModCatalogue();
    SaveWindowPlacement();
    app_.BotWindowLookups().localBots().Save();
    app_.services().EndProgram();
    return true;
}

// ---------------------------------------------------------------- toolbar, Help and Options menus

void Frm_Tarvane::MnuFile_Exit_Click() { CloseMainWindow(); }
