/*
 * Three Qt widgets for choosing a file: a combo box of mounted volumes, a list of folders and a
 * list of files. The folder list shows the chain of folders from the root down to its current
 * folder, indented by depth, and then that folder's subfolders. Each row keeps its full path under
 * Qt::UserRole, and a double click or Enter moves to that row's folder. The file list shows the
 * files of one folder and emits click when the user picks one with the left button or moves the
 * selection by key. Names come straight from the directory through namesIn, so a name that is not
 * valid UTF-8 keeps its bytes and is changed only for display.
 */
#include <kavrino/toolkit/filelists.h>
#include <kavrino/toolkit/files.h>

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace kavrino::toolkit {

namespace {

// Makes a relative path absolute against the process's current folder and removes ".", ".." and
// doubled slashes, so equal folders compare equal as strings.
QString normalFolder(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Gives everything after the last slash; a path with no slash comes back whole, because
// lastIndexOf gives -1 and mid then starts at 0.
QString lastName(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// The names in a folder whose entries are files (wantFolders false) or folders, links followed; hidden names
// are left out. Every name is there, also one that is not valid UTF-8. False, with errno, when the folder
// cannot be read.
bool namesIn(const QString& folder, bool wantFolders, QStringList& names) {
    // The folder name is turned back into the raw bytes it stands for, so a folder whose name
    // holds escaped non-UTF-8 bytes still opens.
    const std::string local = localPath(folder);
    DIR* dir = ::opendir(local.c_str());
    if (!dir) {
        return false;
    }
    // Each entry is looked up relative to the open folder's descriptor, so no full path is built
    // and a name with any bytes works.
    const int fd = ::dirfd(dir);
    // readdir reports both the end and an error as null, and only errno tells them apart, so errno
    // is cleared before the first call and again after each fstatat that may have set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // This skips ".", ".." and every dot-hidden name.
        if (entry->d_name[0] == '.') {
            continue;
        }
        struct stat info {};
        // Flags 0 makes the lookup follow a symbolic link, so a link to a folder counts as a
        // folder; an entry that cannot be looked up, such as a broken link, is left out without
        // error.
        if (::fstatat(fd, entry->d_name, &info, 0) == 0 &&
            (wantFolders ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode))) {
            // Names are appended to whatever the list already holds, and the whole list is sorted
            // below.
            names << pathFromLocal(entry->d_name);
        }
        errno = 0;
    }
    // errno is saved before closedir and the sort can change it, and it is restored at the end for
    // the caller.
    const int error = errno;
    ::closedir(dir);
    // Sorts without regard to case, with a case-sensitive tie break so that names differing only
    // in case keep a fixed order: "Apple", "apple", "banana".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    errno = error;
    return error == 0;
}

// Whether the path is the folder or lies inside it.
bool liesIn(const QString& path, const QString& folder) {
    // The root is the one folder whose path already ends in a slash, and appending another slash
    // would match nothing, so every absolute path lies in it.
    if (folder == u'/') {
        return path.startsWith(u'/');
    }
    // The added slash keeps "/home/ann" from counting as inside "/home/an".
    return path == folder || path.startsWith(folder + u'/');
}

const QFileIconProvider& icons() {
    // One provider is built on first use and shared by all three widgets for their drive and
    // folder icons.
    static const QFileIconProvider provider;
    return provider;
}

} // namespace

// Avoids a double slash when the folder is the root: joinPath("/", "usr") gives "/usr", and
// joinPath("/usr", "bin") gives "/usr/bin".
QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// ---- DriveList

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    refresh();
    // The list starts with nothing selected, so drive() stays empty until the user or setDrive
    // picks one, and change fires only for a real selection, never for index -1.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            emit change();
        }
    });
}

QString DriveList::drive() const {
    // Each item's data is its volume's root path; with nothing selected the result is empty.
    return currentIndex() >= 0 ? currentData().toString() : QString();
}

void DriveList::setDrive(const QString& path) {
    // A path whose volume is not in the list falls back to the "/" item, which refresh always adds
    // first.
    const QString root = volumeOf(path);
    const int index = findData(root);
    setCurrentIndex(index >= 0 ? index : findData(QStringLiteral("/")));
}

void DriveList::refresh() {
    // The selected root is remembered so that the rebuilt list can select it again.
    const QString selected = drive();
    // roots and names run in parallel. "/" is always entry 0 with an empty name, and a volume
    // whose root is already listed, "/" included, is skipped, so each root appears once.
    QStringList roots{QStringLiteral("/")};
    QStringList names{QString()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || roots.contains(volume.rootPath())) {
            continue;
        }
        roots << volume.rootPath();
        names << volume.displayName();
    }
    // Signals stay blocked to the end of refresh, so neither clear, addItem nor the final
    // selection emits change.
    const QSignalBlocker blocker(this);
    clear();
    // Sorting indices instead of the two lists keeps each root with its name; the sort starts at 1
    // so "/" stays first, and the rest follow by root path: "/", "/boot", "/media/usb".
    std::vector<int> order(static_cast<std::size_t>(roots.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) { return roots[a] < roots[b]; });
    for (const int i : order) {
        const QString& name = names[i];
        // The label is the root alone when the name is empty or equals the root, and otherwise
        // "root [name]", e.g. "/media/usb [STICK]".
        const QString label =
            name.isEmpty() || name == roots[i] ? roots[i] : roots[i] + QStringLiteral(" [") + name + u']';
        addItem(icons().icon(QFileIconProvider::Drive), label, roots[i]);
    }
    // A drive that is no longer mounted gives findData -1, so nothing is selected.
    setCurrentIndex(selected.isEmpty() ? -1 : findData(selected));
}

QString DriveList::volumeOf(const QString& path) {
    const QStorageInfo volume(path);
    // Any path without a valid volume maps to "/".
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QString DriveList::currentFolderOf(const QString& drive) {
    // Keeps the process's current folder when it lies on the given drive, and otherwise uses the
    // drive's root: current "/home/ann" with drive "/" gives "/home/ann", and with drive
    // "/media/usb" it gives "/media/usb".
    const QString current = normalFolder(QDir::currentPath());
    return liesIn(current, normalFolder(drive)) ? current : normalFolder(drive);
}

// ---- DirList

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click moves into the folder stored on the row, whether it is a folder of the chain
    // or a subfolder.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { setPath(rowPath(item)); });
}

QString DirList::rowPath(const QListWidgetItem* item) {
    // A null item gives an empty path, which setPath rejects.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool DirList::setPath(const QString& path) {
    // An empty path or anything that is not an existing folder leaves the list untouched and
    // returns false.
    if (path.isEmpty() || !folderExists(path)) {
        return false;
    }
    const QString folder = normalFolder(path);
    // refresh runs even for the same folder, so its contents are read again, but change is emitted
    // only when the folder differs.
    const bool changed = folder != path_;
    path_ = folder;
    refresh();
    if (changed) {
        emit change();
    }
    return true;
}

void DirList::refresh() {
    clear();
    if (path_.isEmpty()) {
        return;
    }
    // The chain from the root down to the current folder.
    QStringList chain{QStringLiteral("/")};
    QString walked;
    // For "/usr/local" the chain is "/", "/usr", "/usr/local"; empty parts from doubled slashes
    // are skipped.
    for (const QString& part : path_.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        chain << walked;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = folder == u'/' ? folder : lastName(folder);
        auto* item = new QListWidgetItem(icons().icon(QFileIconProvider::Folder),
                                         QString(depth * 2, u' ') + displayName(name), this);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    // The current folder, the last row of the chain, is selected before the subfolders are added
    // below it.
    setCurrentRow(count() - 1);
    QStringList subfolders;
    // A read failure is not reported here; the list then shows only the chain.
    namesIn(path_, true, subfolders);
    for (const QString& sub : subfolders) {
        auto* item = new QListWidgetItem(icons().icon(QFileIconProvider::Folder),
                                         QString(depth * 2, u' ') + displayName(sub), this);
        // The raw name is stored, joined to the folder, so a subfolder with escaped bytes is still
        // reached while its row shows displayName.
        item->setData(Qt::UserRole, joinPath(path_, sub));
    }
}

void DirList::keyPressEvent(QKeyEvent* event) {
    // Enter opens the selected row as a double click would; all other keys keep QListWidget's
    // handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        setPath(rowPath(currentItem()));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Replaces QListWidget's type-to-find, because the row text starts with indent spaces; matching
// uses each folder's own name, and "/" for the root.
void DirList::keyboardSearch(const QString& search) {
    if (search.isEmpty() || count() == 0) {
        return;
    }
    // Letters typed in quick succession make one name ("usr"); a pause starts a new one.
    const bool goesOn = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
    // typedAt_ times the gap between calls; within Qt's keyboard input interval the letters add up
    // in typed_.
    typed_ = goesOn ? typed_ + search : search;
    typedAt_.start();
    const auto nameOf = [this](int row) {
        const QString folder = rowPath(item(row));
        return folder == u'/' ? folder : displayName(lastName(folder));
    };
    // find checks every row once, wrapping past the end, starting at from, and gives -1 when no
    // name starts with the prefix.
    const auto find = [&](const QString& prefix, int from) {
        for (int i = 0; i < count(); ++i) {
            const int row = (from + i) % count();
            if (nameOf(row).startsWith(prefix, Qt::CaseInsensitive)) {
                return row;
            }
        }
        return -1;
    };
    // With no current row, currentRow is -1, so the search begins at row 0 or row 1.
    const int current = std::max(currentRow(), 0);
    // A longer name may still be the current row's; a first letter looks past it.
    int row = find(typed_, typed_.size() > 1 ? current : current + 1);
    // If the longer prefix matches nothing, only the last letter typed is tried, from the row
    // after the current one: typing "ux" when no name starts with "ux" goes to the next name
    // starting with "x".
    if (row < 0 && typed_.size() > 1) {
        typed_ = search;
        row = find(typed_, current + 1);
    }
    if (row >= 0) {
        setCurrentRow(row);
        scrollToItem(item(row));
    }
}

// ---- FileList

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::setPath(const QString& path) {
    // An empty path empties the list; the stored folder is normalized but not checked, so a
    // missing folder shows the error row.
    path_ = path.isEmpty() ? QString() : normalFolder(path);
    refresh();
}

void FileList::refresh() {
    clear();
    if (path_.isEmpty()) {
        return;
    }
    QStringList files;
    if (!namesIn(path_, false, files)) {
        // An empty list would say the folder holds no file.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        auto* item = new QListWidgetItem(QStringLiteral("(This folder cannot be read: %1.)").arg(why), this);
        // With no flags the message row cannot be selected, and it carries no path, so fileName
        // never returns it.
        item->setFlags(Qt::NoItemFlags);
    }
    for (const QString& name : files) {
        // Shown on one row; the name itself, bytes and all, is what a choice gives.
        auto* item = new QListWidgetItem(displayName(name), this);
        item->setData(Qt::UserRole, name);
    }
    // Nothing is selected after a refresh, so fileName is empty until the user chooses.
    setCurrentRow(-1);
    clearSelection();
}

QString FileList::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    // Single selection means at most one item; its stored raw name is returned, not the displayed
    // text.
    return selected.isEmpty() ? QString() : selected.front()->data(Qt::UserRole).toString();
}

void FileList::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the press has already selected the row that fileName then
    // reads.
    QListWidget::mousePressEvent(event);
    // A right press selects the row for the menu, but only a left click picks the file.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) && !fileName().isEmpty()) {
        emit click();
    }
}

void FileList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // Reports every release, of any button, with the pointer's position on the screen.
    emit mouseUp(event->button(), event->globalPosition().toPoint());
}

void FileList::keyPressEvent(QKeyEvent* event) {
    // The chosen name is compared before and after the base handler, so a key that moves the
    // selection emits click and one that changes nothing does not.
    const QString before = fileName();
    QListWidget::keyPressEvent(event);
    const QString after = fileName();
    if (!after.isEmpty() && after != before) {
        emit click();
    }
}

} // namespace kavrino::toolkit
