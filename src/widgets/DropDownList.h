#pragma once
// A drop-down list that only its entries can fill: no entry is chosen until the program or the operator
// chooses one, and typed letters do not jump to an entry.
#include <QComboBox>

class DropDownList : public QComboBox {
    Q_OBJECT
  public:
    explicit DropDownList(QWidget* parent = nullptr);
    // Replaces the entries; none is chosen afterwards.
    void SetEntries(const QStringList& entries);
    // Chooses the entry equal to the text (case and all); false, choosing nothing new, when none is.
    bool SelectText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};
