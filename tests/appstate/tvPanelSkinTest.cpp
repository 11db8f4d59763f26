#include "tvPanelSkin.h"

#include "FileReplacer.h"
#include "StandInPanel.h"
#include "TStream.h"
#include "tvPanelSkinParts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int32_t Fuchsia = 0xFF00FF;

std::unique_ptr<tvTNSkin> MakeSkin(const QString& name, int32_t w = 2, int32_t h = 2)
{
    auto skin = std::make_unique<tvTNSkin>();
    std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), skin->Signature.begin());
    skin->Kind = skin->Subkind = skin->Version = 1;
    skin->Width = w;
    skin->Height = h;
    skin->TransparentColor = Fuchsia;
    skin->Name = name;
    skin->VersionText = QStringLiteral("1.0");
    skin->Bitmap->SetSize(w, h);
    return skin;
}

QByteArray Bytes(tvTNSkin& skin)
{
    TMemoryStream out;
    EXPECT_EQ(skin.WriteToStream(out), 0);
    return out.Bytes();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A colour for every atlas point that is never the transparent one.
int32_t AtlasColor(int32_t x, int32_t y) { return (x % 256) | (y << 8) | ((0x40 + x / 256) << 16); }

QRgb Rgb(int32_t color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

std::unique_ptr<tvTNSkin> CoordinateSkin()
{
    auto skin = MakeSkin(QStringLiteral("Coordinates"), 308, 90);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 308; ++x) skin->Bitmap->SetPixel(x, y, AtlasColor(x, y));
    return skin;
}

// True when `image` shows the atlas rectangle at (x, y) pixel for pixel.
::testing::AssertionResult ShowsAtlas(const QImage& image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (image.width() != w || image.height() != h)
        return ::testing::AssertionFailure() << "size " << image.width() << "x" << image.height();
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            if ((image.pixel(i, j) & 0xFFFFFF) != (Rgb(AtlasColor(x + i, y + j)) & 0xFFFFFF))
                return ::testing::AssertionFailure() << "pixel " << i << "," << j;
    return ::testing::AssertionSuccess();
}

class FailingRename : public FileReplacer {
public:
    bool RenameOver(const QString&, const QString&) override { return false; }
};

class PanelSkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        Folder = Root.path() + "/Skins/Main/";
    }
    // The catalogue as the main panel completes it at start-up.
    std::unique_ptr<tvPanelSkin> Catalogue(const QString& current = QString())
    {
        auto skins = std::make_unique<tvPanelSkin>(Folder, current, nullptr);
        EXPECT_TRUE(skins->Loaded);
        skins->InsertBuiltInEntry();
        if (!skins->Selected) {
            skins->Selected = true;
            skins->CurrentIndex = 0;
        }
        return skins;
    }
    void AddSkinFile(const QString& name, tvTNSkin& skin) { WriteFile(Folder + name, Bytes(skin)); }
    QStringList Names(const tvPanelSkin& skins)
    {
        QStringList names;
        for (const auto& e : skins.Entries) names << (e->Path.isEmpty() ? QStringLiteral("<built-in>") : QFileInfo(e->Path).fileName());
        return names;
    }

    QTemporaryDir Root;
    QString Folder;
};

} // namespace

TEST_F(PanelSkinTest, ScanListsOnlyValidPanelSkinsWhateverTheCaseOfTheExtension)
{
    QDir().mkpath(Folder);
    auto good = MakeSkin("Good");
    AddSkinFile("b-good.tvs", *good);
    AddSkinFile("C-UPPER.TVS", *good);
    AddSkinFile("other.txt", *good);
    auto kind2 = MakeSkin("Kind 2");
    kind2->Kind = 2;
    AddSkinFile("kind2.tvs", *kind2);
    auto version0 = MakeSkin("Version 0");
    version0->Version = 0;
    AddSkinFile("version0.tvs", *version0);
    auto otherSig = MakeSkin("Signature");
    otherSig->Signature[3] = 'X';
    AddSkinFile("signature.tvs", *otherSig);
    QByteArray badCheck = Bytes(*good);
    badCheck[badCheck.size() - 1] = char(badCheck[badCheck.size() - 1] ^ 1);
    WriteFile(Folder + "a-badcheck.tvs", badCheck);
    WriteFile(Folder + "empty.tvs", QByteArray());
    WriteFile(Folder + "ten.tvs", Bytes(*good).left(10));
    QDir().mkpath(Folder + "folder.tvs");

    auto skins = Catalogue();
    EXPECT_EQ(Names(*skins), QStringList({"<built-in>", "a-badcheck.tvs", "b-good.tvs", "C-UPPER.TVS"}));
    EXPECT_EQ(skins->Entries[0]->Name, "Classic Skin");
    EXPECT_EQ(skins->Entries[2]->Name, "Good");

    // Listed by its header alone, a damaged skin still fails when it is chosen.
    EXPECT_EQ(skins->SelectSkin(1), -3);
    EXPECT_EQ(skins->SelectSkin(int32_t(skins->Entries.size())), -2);
    EXPECT_EQ(skins->SelectSkin(-1), -2);
    EXPECT_EQ(skins->SelectSkin(2), 0);
    EXPECT_EQ(skins->CurrentFile, Folder + "b-good.tvs");
    ASSERT_TRUE(QFile::remove(Folder + "C-UPPER.TVS"));
    EXPECT_EQ(skins->SelectSkin(3), -4);
    EXPECT_EQ(skins->CurrentIndex, 2);
    EXPECT_EQ(skins->SelectSkin(0), 0);
    EXPECT_FALSE(skins->Selected);
    EXPECT_TRUE(skins->CurrentFile.isEmpty());
}

// Reading a pipe blocks until its writer is gone, so the scan lists regular files only. The
// pipe is filled with a skin record and padding, so that a scan that opens it reads a valid
// header instead of hanging.
TEST_F(PanelSkinTest, ScanSkipsPipesAndDevices)
{
    QDir().mkpath(Folder);
    QByteArray record = Bytes(*MakeSkin("Pipe"));
    record.append(QByteArray(65536 - record.size(), '\0'));
    const QByteArray pipePath = QFile::encodeName(Folder + "pipe.tvs");
    ASSERT_EQ(mkfifo(pipePath.constData(), 0600), 0);
    const int writer = open(pipePath.constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, record.constData(), size_t(record.size())), record.size());
    ASSERT_TRUE(QFile::link("/dev/zero", Folder + "zero.tvs"));
    AddSkinFile("real.tvs", *MakeSkin("Real"));

    auto skins = Catalogue();
    EXPECT_EQ(Names(*skins), QStringList({"<built-in>", "real.tvs"}));
    close(writer);
}

TEST_F(PanelSkinTest, HeaderReaderCountsWhatItRead)
{
    auto skin = MakeSkin("Name");
    skin->VersionText.clear();
    const QByteArray bytes = Bytes(*skin);
    struct Case { int32_t Length; int32_t Status; };
    for (const Case c : {Case{int32_t(bytes.size()), 0}, Case{10, -1}, Case{40 + 4 + 8 + 2, -1}, Case{0, -1}}) {
        TMemoryStream stream(bytes.left(c.Length));
        tvSkinInfo info;
        EXPECT_EQ(info.ReadHeader(stream), c.Status) << c.Length;
        if (c.Status == 0) {
            EXPECT_EQ(info.Name, "Name");
            EXPECT_TRUE(info.VersionText.isEmpty());
        }
    }
}

TEST_F(PanelSkinTest, RemembersAFileOnlyInsideTheSkinsFolder)
{
    QDir().mkpath(Folder);
    auto mine = MakeSkin("Mine");
    AddSkinFile("mine.tvs", *mine);
    const QString outside = Root.path() + "/mine.tvs";
    WriteFile(outside, Bytes(*mine));

    auto elsewhere = Catalogue(outside);
    EXPECT_TRUE(elsewhere->CurrentFile.isEmpty());
    EXPECT_EQ(elsewhere->CurrentIndex, 0);
    EXPECT_EQ(elsewhere->ActiveSkin->Name, "Classic Skin");

    auto inside = Catalogue(Folder + "mine.tvs");
    EXPECT_EQ(inside->CurrentIndex, 1);
    EXPECT_EQ(inside->ActiveSkin->Name, "Mine");
}

TEST_F(PanelSkinTest, MissingFolderIsCreatedAndManyFilesAreScannedByHeader)
{
    auto empty = Catalogue();
    EXPECT_TRUE(QFileInfo(Folder).isDir());
    EXPECT_EQ(empty->Entries.size(), 1u);

    const QByteArray one = Bytes(*MakeSkin("Many"));
    for (int32_t i = 0; i < 3000; ++i) WriteFile(Folder + QString("n%1.tvs").arg(i, 4, 10, QChar('0')), i % 3 ? one.left(30) : one);
    EXPECT_EQ(empty->Rescan(), 0);
    EXPECT_EQ(empty->Entries.size(), 1u + 1000u);
}

TEST_F(PanelSkinTest, ImportGivesUniqueNamesAndRefusesWhatIsNoPanelSkin)
{
    auto skins = Catalogue();
    const QString source = Root.path() + "/a.tvs";
    WriteFile(source, Bytes(*MakeSkin("A")));

    for (const char* expected : {"a.tvs", "a1.tvs", "a2.tvs"}) {
        int32_t index = -1;
        ASSERT_EQ(skins->ImportSkin(source, index), 0);
        EXPECT_EQ(skins->Entries[size_t(index)]->Path, Folder + expected);
        EXPECT_EQ(skins->Entries[size_t(index)]->Name, "A");
        EXPECT_EQ(ReadFile(Folder + expected), ReadFile(source));
    }

    QByteArray damaged = ReadFile(source);
    damaged[50] = char(damaged[50] ^ 1);
    const QString bad = Root.path() + "/bad.tvs";
    WriteFile(bad, damaged);
    auto kind2 = MakeSkin("K");
    kind2->Kind = 2;
    const QString other = Root.path() + "/kind2.tvs";
    WriteFile(other, Bytes(*kind2));

    struct Case { QString Source; int32_t Status; };
    for (const Case& c : {Case{bad, -3}, Case{other, -5}, Case{Root.path() + "/missing.tvs", -4}}) {
        int32_t index = -1;
        EXPECT_EQ(skins->ImportSkin(c.Source, index), c.Status);
        EXPECT_FALSE(QFileInfo::exists(Folder + QFileInfo(c.Source).fileName()));
    }
    EXPECT_EQ(skins->Entries.size(), 4u);

    EXPECT_EQ(skins->Rescan(), 0);
    EXPECT_EQ(Names(*skins), QStringList({"<built-in>", "a.tvs", "a1.tvs", "a2.tvs"}));
}

TEST_F(PanelSkinTest, ExportWritesTheActiveSkinAndKeepsTheOldFileOnFailure)
{
    QDir().mkpath(Folder);
    AddSkinFile("mine.tvs", *MakeSkin("Mine"));
    AddSkinFile("other.tvs", *MakeSkin("Other"));
    auto skins = Catalogue(Folder + "mine.tvs");
    ASSERT_EQ(skins->CurrentIndex, 1);
    const QByteArray mine = ReadFile(Folder + "mine.tvs");
    ASSERT_TRUE(QFile::remove(Folder + "mine.tvs"));

    const QString target = Root.path() + "/out.tvs";
    EXPECT_EQ(skins->ExportSkin(1, target), 0);
    EXPECT_EQ(ReadFile(target), mine);
    EXPECT_EQ(skins->ExportSkin(2, target), 0);
    EXPECT_EQ(ReadFile(target), ReadFile(Folder + "other.tvs"));
    EXPECT_EQ(skins->ExportSkin(0, target), 0);
    EXPECT_EQ(ReadFile(target), tvPanelSkin::BuiltInRecord());
    EXPECT_EQ(skins->ExportSkin(3, target), -2);

    FailingRename failing;
    skins->Replacer = &failing;
    EXPECT_EQ(skins->ExportSkin(2, target), -4);
    EXPECT_EQ(ReadFile(target), tvPanelSkin::BuiltInRecord());
    EXPECT_EQ(QDir(Root.path()).entryList(QDir::Files), QStringList({"out.tvs"}));
}

TEST_F(PanelSkinTest, RescanKeepsTheBuiltInEntryAndFindsTheRememberedFile)
{
    QDir().mkpath(Folder);
    AddSkinFile("b.tvs", *MakeSkin("B"));
    auto skins = Catalogue(Folder + "b.tvs");
    ASSERT_EQ(skins->CurrentIndex, 1);
    AddSkinFile("a.tvs", *MakeSkin("A"));

    EXPECT_EQ(skins->Rescan(), 0);
    EXPECT_EQ(Names(*skins), QStringList({"<built-in>", "a.tvs", "b.tvs"}));
    EXPECT_TRUE(skins->Selected);
    EXPECT_EQ(skins->CurrentIndex, 2);

    // A skins folder that changed forgets a file outside it.
    skins->Folder = Root.path() + "/";
    EXPECT_EQ(skins->Rescan(), 0);
    EXPECT_TRUE(skins->CurrentFile.isEmpty());
    EXPECT_FALSE(skins->Selected);
    EXPECT_EQ(skins->CurrentIndex, 0);
}

TEST_F(PanelSkinTest, ApplyCutsTheAtlasOntoThePanel)
{
    QDir().mkpath(Folder);
    AddSkinFile("coords.tvs", *CoordinateSkin());
    StandInPanel panel;
    tvPanelSkinParts parts(&panel);
    auto skins = Catalogue();
    int32_t mean = -1;
    ASSERT_EQ(skins->SelectAndApply(1, &parts, mean), 0);

    struct Piece { int32_t Button, X, Y, W, H; };
    const Piece glyphs[] = {
        {1, 228, 44, 10, 10}, {2, 238, 44, 10, 10}, {3, 0, 14, 16, 16},   {4, 32, 14, 16, 16},
        {5, 48, 14, 16, 16},  {6, 64, 14, 16, 16},  {7, 80, 14, 16, 16},  {8, 96, 14, 16, 16},
        {9, 112, 14, 32, 16}, {10, 144, 14, 32, 16}, {11, 176, 14, 32, 16},
    };
    for (const Piece& g : glyphs) {
        const tvGlyphBitmap* glyph = panel.SpeedButtonGlyph(g.Button);
        EXPECT_TRUE(ShowsAtlas(glyph->Bitmap, g.X, g.Y, g.W, g.H)) << "SpeedButton" << g.Button;
        EXPECT_EQ(glyph->TransparentColor, Fuchsia);
    }

    ASSERT_EQ(panel.NoteMenu.Count(), 17);
    for (int32_t i = 0; i < 17; ++i) EXPECT_TRUE(ShowsAtlas(panel.NoteMenu.Images[size_t(i)], 14 * i, 0, 14, 14)) << i;
    ASSERT_EQ(panel.NoteButtons.Count(), 11);
    for (int32_t i = 0; i < 11; ++i) EXPECT_TRUE(ShowsAtlas(panel.NoteButtons.Images[size_t(i)], 28 * i, 30, 28, 14)) << i;
    ASSERT_EQ(panel.PanelImages.Count(), 13);
    const int32_t panelX[] = {0, 16, 32, 48, 64, 80, 96, 112, 144, 176, 208, 224};
    for (int32_t i = 0; i < 12; ++i) EXPECT_TRUE(ShowsAtlas(panel.PanelImages.Images[size_t(i)], panelX[i], 14, 16, 16)) << i;
    EXPECT_EQ(panel.PanelImages.Images[12].size(), QSize(16, 16));
    // The folder picture's fuchsia is its transparent part.
    EXPECT_EQ(qAlpha(panel.PanelImages.Images[12].pixel(0, 0)), 0);

    EXPECT_TRUE(ShowsAtlas(panel.Background.Picture.copy(0, 0, 228, 46), 0, 44, 228, 46));
    EXPECT_FALSE(panel.Tray.icon().isNull());
    EXPECT_EQ(panel.Tray.icon().pixmap(16, 16).toImage().pixel(5, 5) & 0xFFFFFF, Rgb(AtlasColor(5, 19)) & 0xFFFFFF);

    // The built-in skin comes back with index 0, and fills the lists to the same counts.
    ASSERT_EQ(skins->SelectAndApply(0, &parts, mean), 0);
    EXPECT_EQ(skins->ActiveSkin->Name, "Classic Skin");
    EXPECT_EQ(panel.PanelImages.Count(), 13);
    EXPECT_EQ(panel.NoteButtons.Count(), 11);
    EXPECT_EQ(panel.NoteMenu.Count(), 17);
}

TEST_F(PanelSkinTest, MeanColourOfTheBackgroundTruncatesEachChannel)
{
    StandInPanel panel;
    tvPanelSkinParts parts(&panel);
    auto skins = Catalogue();
    struct Case { const char* Name; int32_t Left, Right, Mean; };
    const Case cases[] = {
        {"uniform", 0x00336699, 0x00336699, 0x00336699},
        {"half black, half red", 0x00000000, 0x000000FF, 0x0000007F},
        {"two colours", 0x00010203, 0x00020304, 0x00010203},
    };
    for (const Case& c : cases) {
        auto skin = MakeSkin("Mean", 308, 90);
        for (int32_t y = 44; y < 90; ++y)
            for (int32_t x = 0; x < 228; ++x) skin->Bitmap->SetPixel(x, y, x < 114 ? c.Left : c.Right);
        skins->ActiveSkin->Assign(skin.get());
        int32_t mean = -1;
        ASSERT_EQ(skins->ApplyToPanel(&parts, mean), 0) << c.Name;
        EXPECT_EQ(mean, c.Mean) << c.Name;
    }

    // A skin of another kind changes nothing on the panel.
    const QImage before = panel.Background.Picture;
    auto wrong = MakeSkin("Wrong", 308, 90);
    wrong->Kind = 2;
    wrong->Bitmap->Fill(0x123456);
    skins->ActiveSkin->Assign(wrong.get());
    int32_t mean = 42;
    EXPECT_EQ(skins->ApplyToPanel(&parts, mean), -2);
    EXPECT_EQ(mean, 42);
    EXPECT_EQ(panel.Background.Picture, before);
}
