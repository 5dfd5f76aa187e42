// The drive, folder and file lists of the file dialogs. The drives are the mounted volumes; paths use "/".
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPoint>
#include <QString>

namespace kavrino::toolkit {

// The mounted volumes by their root folder, "/" first. Nothing is selected until setDrive() is called.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root folder of the selected volume; "" before any selection.
    QString drive() const;
    // Selects the volume that holds the path; change() follows when the selection moves.
    void setDrive(const QString& path);
    // Reads the mounted volumes again, keeping the selection where the volume is still there.
    void refresh();

    // The root folder of the volume that holds the path ("/" when it cannot be told).
    static QString volumeOf(const QString& path);
    // A volume's current folder: the process's current folder when it lies on that volume, else its root.
    static QString currentFolderOf(const QString& drive);

signals:
    void change();
};

// The ancestors of the current folder, each indented under the one before, then its subfolders. A double
// click (or Enter) on a row makes that folder the current one.
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget* parent = nullptr);

    // The current folder, absolute, without a trailing "/" except for the root; "" before any setPath().
    QString path() const { return path_; }
    // Makes an existing folder the current one; change() follows when it differs. False, and nothing
    // changes, when the path is not a folder.
    bool setPath(const QString& path);
    // Reads the subfolders again.
    void refresh();
    // The folder a row stands for.
    static QString rowPath(const QListWidgetItem* item);

    // Typing moves to the next folder whose name begins with what was typed (the rows' indent is no part of it).
    void keyboardSearch(const QString& search) override;

signals:
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString path_;
    QString typed_;
    QElapsedTimer typedAt_;
};

// The files of one folder, by name. click() follows the user's choice of a row, by mouse or keys; mouseUp()
// follows every button release over the list.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Shows the files of the folder, each name on one row (toolkit::displayName); a folder that cannot be read
    // shows one row that says so and cannot be chosen. The selection is cleared.
    void setPath(const QString& path);
    void refresh();
    // The selected file's name, "" when none.
    QString fileName() const;

signals:
    void click();
    void mouseUp(Qt::MouseButton button, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString path_;
};

// "folder/name", with one "/" between them whether or not the folder ends with one.
QString joinPath(const QString& folder, const QString& name);

} // namespace kavrino::toolkit
