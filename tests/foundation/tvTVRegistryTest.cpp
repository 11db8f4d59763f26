#include "tvTVRegistry.h"
#include "SystemFolders.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr auto User = RegistryRoot::CurrentUser;
const QString Key = "Software\\Tolvane Soft\\Tolvane Notes";

tvExtInfo Pattern(int32_t size)
{
    tvExtInfo blob;
    blob.SetSize(size);
    for (int32_t i = 0; i < size; ++i) *blob.ByteAt(i) = uint8_t(i * 7 + 1);
    return blob;
}

// Passes everything on to a real store, but fails the chosen value write.
class FailingStore : public RegistryStore {
public:
    explicit FailingStore(RegistryStore& inner) : Inner(inner) {}
    int FailAtWrite = 0; // 1 = the next write fails
    bool FailDeletes = false;
    RegistryResult KeyExists(RegistryRoot r, const QString& p) override { return Inner.KeyExists(r, p); }
    bool CreateKey(RegistryRoot r, const QString& p) override { return Inner.CreateKey(r, p); }
    bool WriteValue(RegistryRoot r, const QString& p, const QString& n, const RegistryValue& v) override
    {
        if (FailAtWrite > 0 && --FailAtWrite == 0) return false;
        return Inner.WriteValue(r, p, n, v);
    }
    RegistryResult ReadValue(RegistryRoot r, const QString& p, const QString& n, RegistryValue& v) override
    {
        return Inner.ReadValue(r, p, n, v);
    }
    RegistryResult DeleteValue(RegistryRoot r, const QString& p, const QString& n) override
    {
        return FailDeletes ? RegistryResult::Failed : Inner.DeleteValue(r, p, n);
    }
    bool RunInTransaction(const std::function<bool()>& steps) override { return Inner.RunInTransaction(steps); }

private:
    RegistryStore& Inner;
};

class tvTVRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store = std::make_unique<SqliteRegistryStore>(Dir.path() + "/registry.db");
        ASSERT_TRUE(Store->IsOpen());
        Registry = std::make_unique<tvTVRegistry>(false, Store.get());
        ASSERT_EQ(Registry->OpenKey(User, Key, true), 0);
    }
    // Chunk i of blob "B" as stored: its payload.
    tvExtInfo Chunk(int32_t i)
    {
        tvExtInfo chunk;
        EXPECT_EQ(Registry->ReadSizedBinary(tvTVRegistry::ChunkName("B", i), chunk), 0);
        return chunk;
    }
    QTemporaryDir Dir;
    std::unique_ptr<SqliteRegistryStore> Store;
    std::unique_ptr<tvTVRegistry> Registry;
};

} // namespace

TEST(tvTVRegistryNames, ChunkNamesHaveFourUpperCaseHexDigits)
{
    EXPECT_EQ(tvTVRegistry::ChunkName("FolderSettings", 1), "FolderSettings_0001");
    EXPECT_EQ(tvTVRegistry::ChunkName("B", 10), "B_000A");
    EXPECT_EQ(tvTVRegistry::ChunkName("B", 0xBEEF), "B_BEEF");
}

struct BlobCase {
    int32_t Size;
    int32_t Chunks;
    int32_t LastChunkValueSize;
};

class tvTVRegistryBlobTest : public tvTVRegistryTest, public ::testing::WithParamInterface<BlobCase> {};

TEST_P(tvTVRegistryBlobTest, ChunksFollowTheLayoutAndReadBack)
{
    const BlobCase c = GetParam();
    const tvExtInfo blob = Pattern(c.Size);
    ASSERT_EQ(Registry->WriteBlob("B", blob), 0);
    for (int32_t i = 1; i <= c.Chunks; ++i) {
        const int32_t size = Registry->GetValueSize(tvTVRegistry::ChunkName("B", i));
        if (i == c.Chunks) EXPECT_EQ(size, c.LastChunkValueSize) << i;
        else EXPECT_EQ(size, i == 1 ? 2048 : 2044) << i;
    }
    EXPECT_EQ(Registry->ValueExists(tvTVRegistry::ChunkName("B", c.Chunks + 1)), -3);
    // Chunk 1 leads with the int32 total.
    const tvExtInfo first = Chunk(1);
    ASSERT_GE(first.Size, 4);
    EXPECT_EQ(first.Int32At(0), c.Size);

    tvExtInfo back;
    ASSERT_EQ(Registry->ReadBlob("B", back), 0);
    EXPECT_FALSE(back.IsDifferent(&blob));
}

INSTANTIATE_TEST_SUITE_P(Sizes, tvTVRegistryBlobTest,
                         ::testing::Values(BlobCase{0, 1, 8}, BlobCase{2040, 1, 2048}, BlobCase{2041, 2, 4 + 1},
                                           BlobCase{20400, 10, 2044}));

TEST_F(tvTVRegistryTest, ReadBlobRefusesMissingAndOverstatedChunksAndKeepsItsTarget)
{
    const tvExtInfo kept = Pattern(3);
    ASSERT_EQ(Registry->WriteBlob("B", Pattern(5000)), 0);
    ASSERT_EQ(Registry->DeleteValue("B_0002"), 0);
    tvExtInfo out = kept;
    EXPECT_EQ(Registry->ReadBlob("B", out), -3);
    EXPECT_FALSE(out.IsDifferent(&kept));

    // One chunk that states more bytes than there are.
    tvExtInfo lie = Pattern(14);
    lie.SetInt32At(0, 4000);
    ASSERT_EQ(Registry->WriteSizedBinary("C_0001", lie), 0);
    EXPECT_EQ(Registry->ReadBlob("C", out), -3);
    EXPECT_FALSE(out.IsDifferent(&kept));

    // A first chunk holding more than its total, a later one larger than what is left.
    lie.SetInt32At(0, 2);
    ASSERT_EQ(Registry->WriteSizedBinary("D_0001", lie), 0);
    EXPECT_EQ(Registry->ReadBlob("D", out), -4);
    lie.SetInt32At(0, 12);
    ASSERT_EQ(Registry->WriteSizedBinary("E_0001", lie), 0);
    ASSERT_EQ(Registry->WriteSizedBinary("E_0002", Pattern(3)), 0);
    EXPECT_EQ(Registry->ReadBlob("E", out), -4);
    EXPECT_EQ(Registry->ReadBlob("Nothing", out), -3);
    EXPECT_FALSE(out.IsDifferent(&kept));
}

TEST_F(tvTVRegistryTest, ShorterBlobLeavesNoStaleChunks)
{
    ASSERT_EQ(Registry->WriteBlob("B", Pattern(20400)), 0);
    const tvExtInfo small = Pattern(100);
    ASSERT_EQ(Registry->WriteBlob("B", small), 0);
    EXPECT_EQ(Registry->ValueExists("B_0002"), -3);
    EXPECT_EQ(Registry->ValueExists("B_000A"), -3);
    tvExtInfo back;
    ASSERT_EQ(Registry->ReadBlob("B", back), 0);
    EXPECT_FALSE(back.IsDifferent(&small));
}

TEST_F(tvTVRegistryTest, FailedBlobWriteLeavesTheOldBlobReadable)
{
    const tvExtInfo old = Pattern(5000);
    ASSERT_EQ(Registry->WriteBlob("B", old), 0);
    FailingStore failing(*Store);
    tvTVRegistry registry(false, &failing);
    ASSERT_EQ(registry.OpenKey(User, Key, false), 0);
    failing.FailAtWrite = 2; // the second chunk of the new blob
    EXPECT_EQ(registry.WriteBlob("B", Pattern(9000)), -3);
    tvExtInfo back;
    ASSERT_EQ(Registry->ReadBlob("B", back), 0);
    EXPECT_FALSE(back.IsDifferent(&old));
    EXPECT_EQ(Registry->ValueExists("B_0004"), -3);
}

TEST_F(tvTVRegistryTest, OldChunksThatCannotGoFailTheWrite)
{
    const tvExtInfo old = Pattern(5000);
    ASSERT_EQ(Registry->WriteBlob("B", old), 0);
    FailingStore failing(*Store);
    tvTVRegistry registry(false, &failing);
    ASSERT_EQ(registry.OpenKey(User, Key, false), 0);
    failing.FailDeletes = true;
    EXPECT_EQ(registry.WriteBlob("B", Pattern(100)), -3);
    tvExtInfo back;
    ASSERT_EQ(Registry->ReadBlob("B", back), 0);
    EXPECT_FALSE(back.IsDifferent(&old));
    EXPECT_EQ(Registry->ValueExists("B_0003"), 0);
}

TEST_F(tvTVRegistryTest, DeleteBlobRemovesEveryChunk)
{
    ASSERT_EQ(Registry->WriteBlob("B", Pattern(5000)), 0);
    EXPECT_EQ(Registry->DeleteBlob("B"), 0);
    for (const char* name : {"B_0001", "B_0002", "B_0003"}) EXPECT_EQ(Registry->ValueExists(name), -3);
    EXPECT_EQ(Registry->DeleteBlob("B"), 0);
}

TEST_F(tvTVRegistryTest, SizeLimitsOfPlainValues)
{
    EXPECT_EQ(Registry->WriteString("S", QString(1022, u'x')), 0);
    EXPECT_EQ(Registry->GetValueSize("S"), 2046); // with its NUL
    EXPECT_EQ(Registry->WriteString("S", QString(1023, u'x')), -2);
    EXPECT_EQ(Registry->GetValueSize("S"), 2046);

    const tvExtInfo bytes = Pattern(2049);
    EXPECT_EQ(Registry->WriteBinary("P", bytes.ByteAt(0), 2048), 0);
    EXPECT_EQ(Registry->WriteBinary("P", bytes.ByteAt(0), 2049), -2);
    EXPECT_EQ(Registry->WriteSizedBinary("Z", Pattern(2044)), 0);
    EXPECT_EQ(Registry->WriteSizedBinary("Z", Pattern(2045)), -2);
}

TEST_F(tvTVRegistryTest, ReadersTellTypeSizeAndDamage)
{
    ASSERT_EQ(Registry->WriteDWord("D", 0xDEADBEEF), 0);
    uint32_t dword = 0;
    EXPECT_EQ(Registry->ReadDWord("D", dword), 0);
    EXPECT_EQ(dword, 0xDEADBEEF);
    tvExtInfo sized;
    EXPECT_EQ(Registry->ReadSizedBinary("D", sized), -2);
    EXPECT_EQ(Registry->ReadDWord("Missing", dword), -3);

    const uint8_t raw[6] = {9, 0, 0, 0, 1, 2}; // states 9 bytes, holds 2
    ASSERT_EQ(Registry->WriteBinary("R", raw, 6), 0);
    EXPECT_EQ(Registry->ReadSizedBinary("R", sized), -4);
    EXPECT_EQ(Registry->ReadDWord("R", dword), -2);
    uint8_t buffer[6] = {};
    EXPECT_EQ(Registry->ReadBinary("R", buffer, 5), -3);
    EXPECT_EQ(Registry->ReadBinary("R", buffer, 6), 0);
    EXPECT_EQ(buffer[5], 2);

    EXPECT_EQ(Registry->DeleteValue("R"), 0);
    EXPECT_EQ(Registry->DeleteValue("R"), -2);
}

TEST_F(tvTVRegistryTest, OpenWithoutCreateOnAMissingKeyLeavesNoKey)
{
    EXPECT_EQ(Registry->KeyExists(User, "Software\\Nowhere"), -3);
    EXPECT_EQ(Registry->OpenKey(User, "Software\\Nowhere", false), -3);
    EXPECT_FALSE(Registry->IsKeyOpen());
    tvExtInfo blob;
    uint32_t dword = 0;
    EXPECT_EQ(Registry->WriteString("S", "x"), -1);
    EXPECT_EQ(Registry->WriteDWord("D", 1), -1);
    EXPECT_EQ(Registry->ReadDWord("D", dword), -1);
    EXPECT_EQ(Registry->ReadBlob("B", blob), -1);
    EXPECT_EQ(Registry->WriteBlob("B", blob), -1);
    EXPECT_EQ(Registry->DeleteBlob("B"), -1);
    EXPECT_EQ(Registry->ValueExists("S"), -1);
    EXPECT_EQ(Registry->GetValueSize("S"), -1);
    EXPECT_EQ(Registry->CloseKey(), 0);
    EXPECT_EQ(Registry->KeyExists(User, Key), 0);
}

TEST(tvTVRegistryStoreFile, AskedWorldWritableTheStoreStaysTheUsersOwn)
{
    QTemporaryDir dir;
    const RedirectedSystemFolders folders(dir.path());
    ScopedSystemFolders scope(&folders);
    {
        tvTVRegistry registry(true);
        ASSERT_EQ(registry.OpenKey(User, Key, true), 0);
        ASSERT_EQ(registry.WriteDWord("IsFirst", 1), 0);
    }
    const QString path = SqliteRegistryStore::DefaultFilePath();
    ASSERT_TRUE(QFileInfo::exists(path));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    tvTVRegistry again;
    ASSERT_EQ(again.OpenKey(User, Key, false), 0);
    uint32_t value = 0;
    EXPECT_EQ(again.ReadDWord("IsFirst", value), 0);
    EXPECT_EQ(value, 1u);
}
