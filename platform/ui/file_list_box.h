#pragma once
// A list of the files of one folder that match a pattern ("*.lag"), sorted by name.
#include <QListWidget>

namespace ui {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr) : QListWidget(parent) {}

    QString Path() const { return m_path; }
    // Lists the folder's files again; fails with "Path not found" for a folder that does not exist.
    void setPath(const QString& path);
    QString Pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // The selected file's name, "" when none is selected.
    QString FileName() const;
    int ListCount() const { return count(); }
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }

private:
    void Refresh();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace ui
