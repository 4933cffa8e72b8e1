#pragma once
// Tab control with its captions in rows of five; the pages are the controls placed on it, each
// shown only while its tab is selected.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class TabControl : public QWidget {
    Q_OBJECT
  public:
    TabControl(const QStringList& captions, int tabsPerRow, QWidget* parent = nullptr);
    int CurrentTab() const { return current_; }
    void SetCurrentTab(int tab);
    QString Caption(int tab) const { return captions_.value(tab); }
    // Height of one row of captions, in pixels.
    int TabHeightPixels() const { return tabHeight_; }
    // Puts a control on a tab's page.
    void AddToTab(int tab, QWidget* control);
    // Builds a tab's controls the first time its page is shown: `build` runs once, before the page shows,
    // after the builders of that tab registered before it; PageBuilt follows.
    void BuildWhenShown(int tab, std::function<void()> build);
    // Caption rectangle of a tab (pixels, within the control).
    QRect CaptionRect(int tab) const;
    // The font a tab's caption is drawn in: bold for the selected tab when the bold caption fits.
    QFont CaptionFont(int tab) const;

  signals:
    void CurrentChanged(int tab);
    void PageBuilt(int tab);

  protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    void ShowPages();
    // Runs the builders of the current tab once the control shows it in its window.
    void BuildShownPage();
    QStringList captions_;
    int perRow_;
    int current_ = 0;
    int tabHeight_ = 20;
    std::vector<std::pair<int, QWidget*>> pages_;
    std::vector<std::pair<int, std::function<void()>>> builders_;
};
