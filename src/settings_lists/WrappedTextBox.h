#pragma once
// A text box for one line of text that wraps the line over its height instead of cutting it off.
#include <QPlainTextEdit>

class WrappedTextBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit WrappedTextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Sets the text whole, even past the typing limit, and shows it from its start.
    void setText(const QString& text);
    // Typing and pasting stop at this many characters; a longer text set by setText is kept until it is
    // shortened to the limit.
    void setMaxLength(int length);

  protected:
    // Enter does not break the line; it goes to the dialog as from a one-line box.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void KeepToLimit();

    int limit_ = 32767;
    int maxLength_ = 32767;
    bool setting_ = false;
    QString last_;  // the text before the latest change
};
