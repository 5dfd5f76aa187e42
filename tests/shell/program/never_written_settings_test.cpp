// Values of the settings that Options never writes (a file edited by hand, another program): what Options shows
// must be what the tool does with the same value, before and after Options stored what it shows.
#include <kavrino/shell/frmOptions.h>

#include <kavrino/toolkit/testing/doubles.h>
#include <kavrino/tools/FormFiles.h>
#include <kavrino/tools/FormMessage.h>

#include "../../support/fake_navigator.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kavrino::shell {
namespace {

using testsupport::FakeNavigator;
using toolkit::testing::FakeServices;

struct NoActions : OptionsActions {
    void applySkin(int) override {}
    void refreshTool(int) override {}
};

// Opens Options on the store as the program does, notes what it shows, and closes it again.
struct OptionsShown {
    int file = -1;
    int folder = -1;
    int message = -1;
    QString key;
};

OptionsShown openOptions(toolkit::SettingsStore& settings) {
    NoActions actions;
    toolkit::FormInstance<frmOptions> instance{[&] { return std::make_unique<frmOptions>(settings, actions); }};
    frmOptions& window = instance.get();
    window.show();
    OptionsShown shown{window.optFile.selected(), window.optFolder.selected(), window.optMessage.selected(),
                       window.txtPublickey->text()};
    window.close();
    instance.unload();
    return shown;
}

// What a successful Crypto File run did at its end, as the user sees it.
struct RunEnd {
    int fileOption = -1; // the optFile index that names it: 0 kept with a note, 1 removed silently, 2 asked
    bool openedFolder = false;
};

RunEnd runCryptoFile(FakeServices& fakes) {
    QTemporaryDir dir;
    EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const QString input = dir.filePath(QStringLiteral("a.txt"));
    {
        QFile file(input);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("abc");
    }
    FakeNavigator navigator;
    tools::FormFiles form(fakes.services(), navigator);
    form.show();
    form.txtInput->setText(input);
    fakes.dialogs.folders.push_back(dir.filePath(QStringLiteral("out")));
    QTest::mouseClick(form.cmdOutput, Qt::LeftButton);
    fakes.dialogs.shown.clear();
    fakes.desktop.openedFolders.clear();
    QTest::mouseClick(form.cmdGenerate, Qt::LeftButton); // a question is answered No

    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/enc-a.txt"))));
    RunEnd end;
    end.openedFolder = !fakes.desktop.openedFolders.isEmpty();
    if (fakes.dialogs.shown.empty()) {
        end.fileOption = QFile::exists(input) ? -1 : 1;
    } else if (fakes.dialogs.shown.size() == 1u && QFile::exists(input)) {
        end.fileOption = fakes.dialogs.shown[0].title == QStringLiteral("Confirmation") ? 2 : 0;
    }
    fakes.dialogs.shown.clear();
    return end;
}

TEST(NeverWrittenSettings, OptionsShowsWhatCryptoFileDoes) {
    struct Case {
        std::optional<QString> rof, aof; // nullopt: not stored
        int fileOption;                  // 0 keep, 1 remove, 2 ask
        bool opensFolder;
    };
    const Case cases[] = {
        // What Options writes, and nothing stored.
        {std::nullopt, std::nullopt, 2, true},
        {QStringLiteral("0"), QStringLiteral("1"), 0, true},
        {QStringLiteral("1"), QStringLiteral("0"), 1, false},
        {QStringLiteral("2"), QStringLiteral("1"), 2, true},
        // What it never writes: only "1" and "2" change the input file, only "1" opens the folder.
        {QStringLiteral(""), QStringLiteral(""), 0, false},
        {QStringLiteral("5"), QStringLiteral("yes"), 0, false},
        {QStringLiteral("keep"), QStringLiteral("true"), 0, false},
        {QStringLiteral("01"), QStringLiteral("01"), 0, false},
        {QStringLiteral(" 1"), QStringLiteral(" 1"), 0, false},
        {QStringLiteral("2 "), QStringLiteral("1 "), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ROF \"" + c.rof.value_or(QStringLiteral("(none)")).toStdString() + "\", AOF \"" +
                     c.aof.value_or(QStringLiteral("(none)")).toStdString() + '"');
        FakeServices fakes;
        if (c.rof) {
            fakes.settings.values[QStringLiteral("CF/ROF")] = *c.rof;
        }
        if (c.aof) {
            fakes.settings.values[QStringLiteral("CF/AOF")] = *c.aof;
        }
        const RunEnd before = runCryptoFile(fakes);
        EXPECT_EQ(before.fileOption, c.fileOption);
        EXPECT_EQ(before.openedFolder, c.opensFolder);

        const OptionsShown shown = openOptions(fakes.settings);
        EXPECT_EQ(shown.file, before.fileOption) << "Options shows what the run did with the input";
        EXPECT_EQ(shown.folder, before.openedFolder ? 0 : 1) << "Options shows whether the run opened the folder";

        // Opening Options stored what it shows; Crypto File goes on doing the same.
        const RunEnd after = runCryptoFile(fakes);
        EXPECT_EQ(after.fileOption, before.fileOption);
        EXPECT_EQ(after.openedFolder, before.openedFolder);
    }
}

// The Standard text of "hello" for the recipient "bob" under the store's group key.
QString encryptHello(FakeServices& fakes) {
    FakeNavigator navigator;
    tools::FormMessage form(fakes.services(), navigator);
    form.show();
    QTest::keyClicks(form.txtPrivatkey, QStringLiteral("ann"));
    QTest::keyClicks(form.txtKeyword, QStringLiteral("bob"));
    QTest::keyClicks(form.txtPlain, QStringLiteral("hello"));
    QTest::mouseClick(form.cmdEncrypt, Qt::LeftButton);
    return form.txtResult->text();
}

TEST(NeverWrittenSettings, OptionsShowsTheGroupKeyCryptoMessageUses) {
    FakeServices plain;
    const QString withoutKey = encryptHello(plain);
    ASSERT_FALSE(withoutKey.isEmpty());

    struct Case {
        std::optional<QString> pk; // nullopt: not stored
        bool none;
    };
    const Case cases[] = {
        {std::nullopt, true},          {QStringLiteral("0"), true},  {QStringLiteral(""), true},
        {QStringLiteral("00"), false}, {QStringLiteral(" "), false}, {QStringLiteral("group"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PK \"" + c.pk.value_or(QStringLiteral("(none)")).toStdString() + '"');
        FakeServices fakes;
        if (c.pk) {
            fakes.settings.values[QStringLiteral("CM/PK")] = *c.pk;
        }
        const QString before = encryptHello(fakes);
        EXPECT_EQ(before == withoutKey, c.none) << "the cipher takes the key as none";

        const OptionsShown shown = openOptions(fakes.settings);
        EXPECT_EQ(shown.message, c.none ? 0 : 1);
        EXPECT_EQ(shown.key, c.none ? QString() : *c.pk);

        // Opening and closing Options changed nothing the cipher takes.
        EXPECT_EQ(encryptHello(fakes), before);
    }
}

} // namespace
} // namespace kavrino::shell
