#pragma once
// A temporary program folder with the shipped data copied in, one per test.
#include <QString>
#include <QTemporaryDir>

class TempProgramFolder {
  public:
    TempProgramFolder();
    QString Path() const { return dir_.path(); }
    // Absolute path of a file inside the folder.
    QString File(const QString& relative) const;
    bool Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;
    bool Exists(const QString& relative) const;

  private:
    QTemporaryDir dir_;
};

// Copies a folder tree.
bool CopyTree(const QString& from, const QString& to);
