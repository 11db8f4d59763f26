#include "RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr auto User = RegistryRoot::CurrentUser;
constexpr auto Machine = RegistryRoot::LocalMachine;

class RegistryStoreTest : public ::testing::Test {
protected:
    QString StorePath() const { return Dir.path() + "/conf/tolvane-notes/registry.db"; }
    QTemporaryDir Dir;
};

RegistryValue Binary(const QByteArray& bytes) { return {RegistryValueType::Binary, bytes}; }

} // namespace

TEST_F(RegistryStoreTest, FileIsTheUsersOwn)
{
    SqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.IsOpen());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions file = QFileInfo(StorePath()).permissions();
    EXPECT_EQ(file & others, QFileDevice::Permissions());
    EXPECT_EQ(file & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QFileDevice::Permissions folder = QFileInfo(QFileInfo(StorePath()).absolutePath()).permissions();
    EXPECT_EQ(folder & others, QFileDevice::Permissions());
    EXPECT_TRUE(folder & QFileDevice::ExeOwner);
}

TEST_F(RegistryStoreTest, AFolderAndFileLeftOpenToOthersAreClosed)
{
    const QString folder = QFileInfo(StorePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, open));
    {
        QFile file(StorePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(StorePath(), open));

    SqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(QFileInfo(folder).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                  | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_EQ(QFileInfo(StorePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(RegistryStoreTest, KeysAreMadeWithTheirParentsAndCompareWithoutCase)
{
    SqliteRegistryStore store(StorePath());
    EXPECT_EQ(store.KeyExists(User, "Software\\Tolvane Soft"), RegistryResult::Missing);
    ASSERT_TRUE(store.CreateKey(User, "Software\\Tolvane Soft\\Tolvane Notes\\"));
    EXPECT_EQ(store.KeyExists(User, "Software\\Tolvane Soft"), RegistryResult::Ok);
    EXPECT_EQ(store.KeyExists(User, "\\software\\TOLVANE SOFT\\tolvane notes"), RegistryResult::Ok);
    EXPECT_EQ(store.KeyExists(Machine, "Software\\Tolvane Soft"), RegistryResult::Missing);
    EXPECT_TRUE(store.CreateKey(User, "Software\\Tolvane Soft")); // an existing key is kept
}

TEST_F(RegistryStoreTest, ValuesKeepTypeAndBytesAcrossReopening)
{
    const QString key = "Software\\T";
    const QString hostile = "x'); DROP TABLE RegistryValues; --";
    {
        SqliteRegistryStore store(StorePath());
        ASSERT_TRUE(store.CreateKey(User, key));
        EXPECT_TRUE(store.WriteValue(User, key, "Empty", Binary(QByteArray())));
        EXPECT_TRUE(store.WriteValue(User, key, hostile, {RegistryValueType::DWord, QByteArray("\x01\x00\x00\x00", 4)}));
        EXPECT_TRUE(store.WriteValue(User, key, "Bytes", Binary(QByteArray("\x00\xff\x00", 3))));
        EXPECT_TRUE(store.WriteValue(User, key, "bytes", Binary(QByteArray("ab")))); // same name
        EXPECT_FALSE(store.WriteValue(User, "Software\\Missing", "V", Binary("a")));
    }
    SqliteRegistryStore store(StorePath());
    RegistryValue value;
    ASSERT_EQ(store.ReadValue(User, key, "BYTES", value), RegistryResult::Ok);
    EXPECT_EQ(value.Type, RegistryValueType::Binary);
    EXPECT_EQ(value.Data, QByteArray("ab"));
    ASSERT_EQ(store.ReadValue(User, key, hostile, value), RegistryResult::Ok);
    EXPECT_EQ(value.Type, RegistryValueType::DWord);
    EXPECT_EQ(value.Data, QByteArray("\x01\x00\x00\x00", 4));
    ASSERT_EQ(store.ReadValue(User, key, "Empty", value), RegistryResult::Ok);
    EXPECT_TRUE(value.Data.isEmpty());
    EXPECT_EQ(store.ReadValue(User, key, "Nothing", value), RegistryResult::Missing);
    EXPECT_EQ(store.ReadValue(Machine, key, "Bytes", value), RegistryResult::Missing);
}

TEST_F(RegistryStoreTest, DeleteTellsAMissingValue)
{
    SqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.CreateKey(User, "K"));
    ASSERT_TRUE(store.WriteValue(User, "K", "V", Binary("a")));
    EXPECT_EQ(store.DeleteValue(User, "K", "V"), RegistryResult::Ok);
    EXPECT_EQ(store.DeleteValue(User, "K", "V"), RegistryResult::Missing);
}

TEST_F(RegistryStoreTest, TransactionKeepsAllOrNothing)
{
    SqliteRegistryStore store(StorePath());
    ASSERT_TRUE(store.CreateKey(User, "K"));
    ASSERT_TRUE(store.WriteValue(User, "K", "Old", Binary("old")));
    EXPECT_FALSE(store.RunInTransaction([&] {
        store.DeleteValue(User, "K", "Old");
        store.WriteValue(User, "K", "New", Binary("new"));
        return false;
    }));
    RegistryValue value;
    EXPECT_EQ(store.ReadValue(User, "K", "Old", value), RegistryResult::Ok);
    EXPECT_EQ(store.ReadValue(User, "K", "New", value), RegistryResult::Missing);

    EXPECT_TRUE(store.RunInTransaction([&] {
        // A key made inside joins the transaction.
        return store.CreateKey(User, "K\\Sub") && store.WriteValue(User, "K\\Sub", "New", Binary("new"));
    }));
    EXPECT_EQ(store.ReadValue(User, "K\\Sub", "New", value), RegistryResult::Ok);
}

TEST_F(RegistryStoreTest, AStoreThatCannotOpenFailsEveryCall)
{
    QFile blocker(Dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SqliteRegistryStore store(Dir.path() + "/file/registry.db");
    EXPECT_FALSE(store.IsOpen());
    RegistryValue value;
    EXPECT_EQ(store.KeyExists(User, "K"), RegistryResult::Failed);
    EXPECT_FALSE(store.CreateKey(User, "K"));
    EXPECT_EQ(store.ReadValue(User, "K", "V", value), RegistryResult::Failed);
    EXPECT_FALSE(store.RunInTransaction([] { return true; }));
}
