// A plain text window for the editor hand-off tests: it writes its text, UTF-8 with "\n" line breaks, to the
// file named on its command line within 50 ms of every change. With "--open" it starts with that file's text.
// With "--single-instance NAME" it behaves as most desktop editors do: a start while a copy with that name
// runs hands its file over to that copy, which opens it, empty, in a new window (with "--tabs", in a new tab
// of its window, which then comes forward), and exits.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

class Document : public QPlainTextEdit {
public:
    Document(const QString& path, bool open) : path_(path) {
        QFile existing(path);
        if (open && existing.open(QIODevice::ReadOnly)) {
            setPlainText(QString::fromUtf8(existing.readAll()));
        }
        save_.setSingleShot(true);
        save_.setInterval(50);
        QObject::connect(&save_, &QTimer::timeout, [this] {
            QSaveFile file(path_);
            if (file.open(QIODevice::WriteOnly)) {
                // The raw text keeps no-break spaces, which toPlainText() turns into blanks.
                QString text = document()->toRawText();
                text.replace(QChar::ParagraphSeparator, u'\n');
                file.write(text.toUtf8());
                file.commit();
            }
        });
        // At most 50 ms after a change, also while changes go on: a test sees the text grow.
        QObject::connect(this, &QPlainTextEdit::textChanged, &save_, [this] {
            if (!save_.isActive()) {
                save_.start();
            }
        });
    }

private:
    QString path_;
    QTimer save_;
};

class EditorWindow : public QTabWidget {
public:
    EditorWindow(const QString& path, bool open) {
        resize(400, 300);
        addDocument(path, open);
        show();
    }

    void addDocument(const QString& path, bool open) {
        auto* document = new Document(path, open);
        const QString name = QFileInfo(path).fileName();
        setCurrentIndex(addTab(document, name));
        setWindowTitle(name + QStringLiteral(" - Test editor"));
        activateWindow();
        document->setFocus();
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString instanceName;
    bool open = false;
    bool tabs = false;
    for (;;) {
        if (args.size() >= 2 && args.front() == QLatin1String("--single-instance")) {
            instanceName = args[1];
            args = args.mid(2);
        } else if (!args.isEmpty() && args.front() == QLatin1String("--open")) {
            open = true;
            args = args.mid(1);
        } else if (!args.isEmpty() && args.front() == QLatin1String("--tabs")) {
            tabs = true;
            args = args.mid(1);
        } else {
            break;
        }
    }
    if (args.isEmpty()) {
        return 2;
    }
    const QString path = args.front();

    std::vector<std::unique_ptr<EditorWindow>> windows;
    QLocalServer server;
    if (!instanceName.isEmpty()) {
        QLocalSocket running;
        running.connectToServer(instanceName);
        if (running.waitForConnected(1000)) {
            running.write(path.toUtf8() + '\n');
            running.waitForBytesWritten(1000);
            running.disconnectFromServer();
            return 0;
        }
        QLocalServer::removeServer(instanceName);
        server.listen(instanceName);
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* client = server.nextPendingConnection();
            QObject::connect(client, &QLocalSocket::readyRead, client, [&windows, client, tabs] {
                if (client->canReadLine()) {
                    const QString handed = QString::fromUtf8(client->readLine()).trimmed();
                    if (tabs) {
                        windows.front()->addDocument(handed, false);
                    } else {
                        windows.push_back(std::make_unique<EditorWindow>(handed, false));
                    }
                }
            });
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        });
    }
    windows.push_back(std::make_unique<EditorWindow>(path, open));
    return app.exec();
}
