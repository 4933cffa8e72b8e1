#pragma once
// The cvar name list "Cvars.dat": one name per line, read once at start-up. No widget code here.
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <optional>

// The most of Cvars.dat that is read: every cvar of the game many times over.
inline constexpr qint64 kCvarNamesMaxBytes = 1024 * 1024;

// Nothing when there is no such file. A file that is empty or cannot be read (also one that is no regular
// file, or larger than the bound) gives one empty name; otherwise every line as it stands, empty lines and
// duplicates included.
std::optional<QStringList> ReadCvarNames(const QString& path);
// The order of a sorted combo box: alphabetical without regard to case; equal names keep their order.
QStringList SortCvarNames(QStringList names);
// The width of the widest name in `font`: the largest QFontMetrics(font).horizontalAdvance(name), 0 for none.
int WidestCvarName(const QStringList& names, const QFont& font);

// The names of Cvars.dat in the order of a sorted combo box, held once: every cvar list shows this model.
class CvarNamesModel {
  public:
    // Reads the names from `path`; false, and the names stay as they were, when there is no such file.
    bool Load(const QString& path);
    QAbstractItemModel* Model() { return &model_; }
    QStringList Names() const { return model_.stringList(); }
    // The width of the widest name in `font`, measured once after the names or the font change: a resize or a
    // drag of the main window's divider then costs the same at any number of names.
    int Widest(const QFont& font);

  private:
    QStringListModel model_;
    std::optional<int> widest_;
    QFont widestFont_;
};
