// Writes the built-in panel skin and the folder picture:
//   tv-skingen <Skin.tvs> <FolderSelect.bmp>
#include "SkinArtwork.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

static bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) return false;
    return file.commit();
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tv-skingen <Skin.tvs> <FolderSelect.bmp>\n");
        return 2;
    }
    const QByteArray skin = SkinArtwork::BuiltInSkinBytes();
    const QByteArray folder = SkinArtwork::FolderSelectBytes();
    if (skin.isEmpty() || folder.isEmpty()) {
        std::fprintf(stderr, "tv-skingen: the pictures could not be made\n");
        return 1;
    }
    if (!WriteAll(args.at(1), skin) || !WriteAll(args.at(2), folder)) {
        std::fprintf(stderr, "tv-skingen: cannot write the output files\n");
        return 1;
    }
    return 0;
}
