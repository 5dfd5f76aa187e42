#include <kavrino/toolkit/filelists.h>

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>

#include <algorithm>

namespace kavrino::toolkit {

namespace {

QString normalFolder(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether the path is the folder or lies inside it.
bool liesIn(const QString& path, const QString& folder) {
    if (folder == u'/') {
        return path.startsWith(u'/');
    }
    return path == folder || path.startsWith(folder + u'/');
}

const QFileIconProvider& icons() {
    static const QFileIconProvider provider;
    return provider;
}

} // namespace

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// ---- DriveList

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    refresh();
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            emit change();
        }
    });
}

QString DriveList::drive() const {
    return currentIndex() >= 0 ? currentData().toString() : QString();
}

void DriveList::setDrive(const QString& path) {
    const QString root = volumeOf(path);
    const int index = findData(root);
    setCurrentIndex(index >= 0 ? index : findData(QStringLiteral("/")));
}

void DriveList::refresh() {
    const QString selected = drive();
    QStringList roots{QStringLiteral("/")};
    QStringList names{QString()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || roots.contains(volume.rootPath())) {
            continue;
        }
        roots << volume.rootPath();
        names << volume.displayName();
    }
    const QSignalBlocker blocker(this);
    clear();
    std::vector<int> order(static_cast<std::size_t>(roots.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) { return roots[a] < roots[b]; });
    for (const int i : order) {
        const QString& name = names[i];
        const QString label =
            name.isEmpty() || name == roots[i] ? roots[i] : roots[i] + QStringLiteral(" [") + name + u']';
        addItem(icons().icon(QFileIconProvider::Drive), label, roots[i]);
    }
    setCurrentIndex(selected.isEmpty() ? -1 : findData(selected));
}

QString DriveList::volumeOf(const QString& path) {
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QString DriveList::currentFolderOf(const QString& drive) {
    const QString current = normalFolder(QDir::currentPath());
    return liesIn(current, normalFolder(drive)) ? current : normalFolder(drive);
}

// ---- DirList

DirList::DirList(QWidget* parent) : QListWidget(parent) {
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { setPath(rowPath(item)); });
}

QString DirList::rowPath(const QListWidgetItem* item) {
    return item ? item->data(Qt::UserRole).toString() : QString();
}

bool DirList::setPath(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        return false;
    }
    const QString folder = normalFolder(path);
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
    for (const QString& part : path_.split(u'/', Qt::SkipEmptyParts)) {
        walked += u'/' + part;
        chain << walked;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = folder == u'/' ? folder : QFileInfo(folder).fileName();
        auto* item =
            new QListWidgetItem(icons().icon(QFileIconProvider::Folder), QString(depth * 2, u' ') + name, this);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    setCurrentRow(count() - 1);
    const QFileInfoList subfolders =
        QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& sub : subfolders) {
        auto* item = new QListWidgetItem(icons().icon(QFileIconProvider::Folder),
                                         QString(depth * 2, u' ') + sub.fileName(), this);
        item->setData(Qt::UserRole, joinPath(path_, sub.fileName()));
    }
}

void DirList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        setPath(rowPath(currentItem()));
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirList::keyboardSearch(const QString& search) {
    if (search.isEmpty() || count() == 0) {
        return;
    }
    // Letters typed in quick succession make one name ("usr"); a pause starts a new one.
    const bool goesOn = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
    typed_ = goesOn ? typed_ + search : search;
    typedAt_.start();
    const auto nameOf = [this](int row) {
        const QString folder = rowPath(item(row));
        return folder == u'/' ? folder : QFileInfo(folder).fileName();
    };
    const auto find = [&](const QString& prefix, int from) {
        for (int i = 0; i < count(); ++i) {
            const int row = (from + i) % count();
            if (nameOf(row).startsWith(prefix, Qt::CaseInsensitive)) {
                return row;
            }
        }
        return -1;
    };
    const int current = std::max(currentRow(), 0);
    // A longer name may still be the current row's; a first letter looks past it.
    int row = find(typed_, typed_.size() > 1 ? current : current + 1);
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
    path_ = path.isEmpty() ? QString() : normalFolder(path);
    refresh();
}

void FileList::refresh() {
    clear();
    if (path_.isEmpty()) {
        return;
    }
    const QStringList files = QDir(path_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : files) {
        new QListWidgetItem(name, this);
    }
    setCurrentRow(-1);
    clearSelection();
}

QString FileList::fileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

void FileList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    // A right press selects the row for the menu, but only a left click picks the file.
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) && !fileName().isEmpty()) {
        emit click();
    }
}

void FileList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    emit mouseUp(event->button(), event->globalPosition().toPoint());
}

void FileList::keyPressEvent(QKeyEvent* event) {
    const QString before = fileName();
    QListWidget::keyPressEvent(event);
    const QString after = fileName();
    if (!after.isEmpty() && after != before) {
        emit click();
    }
}

} // namespace kavrino::toolkit
