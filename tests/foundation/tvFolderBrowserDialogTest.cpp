#include "tvFolderBrowserDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Answers the folder dialog as soon as it is up; gives up and closes it after a while, so
// that no test can hang on it.
void AnswerDialog(std::function<void(QFileDialog*)> answer, int tries = 200)
{
    QTimer::singleShot(10, [answer, tries] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            answer(dialog);
        } else if (tries > 0) {
            AnswerDialog(answer, tries - 1);
        } else if (dialog) {
            dialog->reject();
        }
    });
}

} // namespace

TEST(tvFolderBrowserDialogTest, OpensOnTheInitialFolderAndGivesTheChosenOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Skins"));
    QString seenDirectory, seenTitle;
    AnswerDialog([&](QFileDialog* dialog) {
        seenDirectory = dialog->directory().absolutePath();
        seenTitle = dialog->windowTitle();
        dialog->selectFile(dir.path() + "/Skins");
        static_cast<QDialog*>(dialog)->accept();
    });
    tvFolderBrowserDialog browser;
    QString folder;
    ASSERT_TRUE(browser.BrowseForFolder("Pick", dir.path(), folder));
    EXPECT_EQ(QDir(seenDirectory).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(seenTitle, "Pick");
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(dir.path() + "/Skins").canonicalPath());
}

TEST(tvFolderBrowserDialogTest, CancelLeavesTheFolderAlone)
{
    QTemporaryDir dir;
    AnswerDialog([](QFileDialog* dialog) { dialog->reject(); });
    tvFolderBrowserDialog browser;
    QString folder = "kept";
    EXPECT_FALSE(browser.BrowseForFolder("Pick", dir.path(), folder));
    EXPECT_EQ(folder, "kept");
}
