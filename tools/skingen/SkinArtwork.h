#pragma once
// The program's own built-in panel skin "Classic Skin" and its 16 x 16 folder picture. The
// shapes are drawn with integer steps only, so the bytes are the same on every machine.
#include "tvTNSkin.h"

#include <QByteArray>
#include <QImage>
#include <memory>

namespace SkinArtwork {
std::unique_ptr<tvTNSkin> MakeBuiltInSkin();
// The skin as the skin writer stores it; empty when it cannot be written.
QByteArray BuiltInSkinBytes();
QImage MakeFolderSelect();
// The folder picture as a BMP file.
QByteArray FolderSelectBytes();
}
