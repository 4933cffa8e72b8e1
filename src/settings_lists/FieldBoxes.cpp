/*
 * Lifts the length cap on each box, a line edit directly or a combo box through its own line edit;
 * any other widget trips the assert.
 */
#include "settings_lists/FieldBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <limits>

void RemoveLengthLimits(std::initializer_list<QWidget*> boxes) {
    for (QWidget* box : boxes) {
        QLineEdit* edit = qobject_cast<QLineEdit*>(box);
        if (auto* combo = qobject_cast<QComboBox*>(box)) edit = combo->lineEdit();
        Q_ASSERT(edit);
        if (edit) edit->setMaxLength(std::numeric_limits<int>::max());
    }
}
