// A plain text window for the editor hand-off tests: it writes its text, UTF-8 with "\n" line breaks, to the
// file named on its command line shortly after every change.
#include <QApplication>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);

    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Test editor"));
    editor.resize(400, 300);

    QTimer save;
    save.setSingleShot(true);
    save.setInterval(50);
    QObject::connect(&save, &QTimer::timeout, [&] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // The raw text keeps no-break spaces, which toPlainText() turns into blanks.
            QString text = editor.document()->toRawText();
            text.replace(QChar::ParagraphSeparator, u'\n');
            file.write(text.toUtf8());
            file.commit();
        }
    });
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &save, qOverload<>(&QTimer::start));

    editor.show();
    editor.setFocus();
    return app.exec();
}
