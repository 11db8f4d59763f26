#include "tvImageControl.h"
#include "tvTVPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {
using Pixel = std::array<uint8_t, 4>;

tvTVPicture MakePicture(int32_t bytesPerPixel, int32_t width, int32_t height, const std::vector<uint8_t>& bytes)
{
    tvTVPicture p;
    p.BytesPerPixel = bytesPerPixel;
    EXPECT_EQ(p.Allocate(width, height), 0);
    std::copy(bytes.begin(), bytes.end(), p.Pixels.get());
    return p;
}

Pixel PixelOf(const QImage& image, int x, int y)
{
    const uint8_t* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void SetPixel(QImage& image, int x, int y, Pixel value)
{
    std::copy(value.begin(), value.end(), image.scanLine(y) + 4 * x);
}

QImage Bitmap(int w, int h, Pixel fill)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(image, x, y, fill);
    return image;
}
}

TEST(tvTVPicture, NewPictureIsEmptyThreeBytesAndAssignFromItFreesPixels)
{
    tvTVPicture fresh;
    EXPECT_EQ(fresh.Signature, 0xAAC341u);
    EXPECT_EQ(fresh.Reserved1, 2);
    EXPECT_EQ(fresh.Reserved2, 0);
    EXPECT_EQ(fresh.BytesPerPixel, 3);
    EXPECT_EQ(fresh.Width, 0);
    EXPECT_EQ(fresh.Height, 0);
    EXPECT_FALSE(fresh.UseColorKey);
    EXPECT_EQ(fresh.Pixels, nullptr);

    tvTVPicture target = MakePicture(4, 2, 2, std::vector<uint8_t>(16, 9));
    target.Assign(&fresh);
    EXPECT_EQ(target.Pixels, nullptr);
    EXPECT_EQ(target.Width, 0);
    EXPECT_EQ(target.BytesPerPixel, 3);
}

TEST(tvTVPicture, AssignCopiesEveryFieldAndThePixelsDeeply)
{
    tvTVPicture source = MakePicture(3, 2, 1, {1, 2, 3, 4, 5, 6});
    source.AssignColorKey({4, 5, 6, 1});
    source.Reserved1 = 7;
    tvTVPicture copy;
    EXPECT_EQ(copy.Assign(&source), 0);
    source.Pixels[0] = 99;
    EXPECT_EQ(copy.Width, 2);
    EXPECT_EQ(copy.Height, 1);
    EXPECT_EQ(copy.Reserved1, 7);
    EXPECT_TRUE(tvTVPicture::ColorKeyEquals(copy.ColorKeyBytes(), {4, 5, 6, 1}));
    EXPECT_EQ(std::vector<uint8_t>(copy.Pixels.get(), copy.Pixels.get() + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(copy.Assign(&copy), 0);
    EXPECT_EQ(copy.Pixels[0], 1);
}

TEST(tvTVPicture, AllocateRefusesBadSidesPixelSizesAndHugeByteCountsKeepingOldPixels)
{
    struct Case { int32_t bytesPerPixel, width, height, expected; };
    const Case cases[] = {
        {3, 0, 10, -2}, {3, 10, 0, -2}, {3, -1, 5, -2}, {3, 100000001, 1, -2},
        {4, 100000000, 100000000, -2}, // the byte count cannot be had
        {2, 4, 4, -2}, {0, 4, 4, -2}, {5, 4, 4, -2},
        {1, 5, 3, 0}, {3, 5, 3, 0}, {4, 5, 3, 0},
    };
    for (const Case& c : cases) {
        tvTVPicture p = MakePicture(4, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8});
        p.BytesPerPixel = c.bytesPerPixel;
        SCOPED_TRACE(testing::Message() << c.bytesPerPixel << " bytes, " << c.width << " x " << c.height);
        EXPECT_EQ(p.Allocate(c.width, c.height), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(p.Width, c.width);
            EXPECT_EQ(p.Height, c.height);
            EXPECT_EQ(p.AllocatedBytes, int64_t(c.width) * c.height * c.bytesPerPixel);
        } else {
            EXPECT_EQ(p.Width, 1);
            EXPECT_EQ(p.Height, 2);
            ASSERT_NE(p.Pixels, nullptr);
            EXPECT_EQ(p.Pixels[7], 8);
        }
    }
}

TEST(tvTVPicture, FreePixelsAlsoEmptiesTheSizeSoNothingCopiesFromAFreedBuffer)
{
    tvTVPicture p = MakePicture(3, 2, 2, std::vector<uint8_t>(12, 5));
    EXPECT_EQ(p.FreePixels(), 0);
    EXPECT_EQ(p.Pixels, nullptr);
    EXPECT_EQ(p.Width, 0);
    EXPECT_EQ(p.Height, 0);

    tvTVPicture copy = MakePicture(3, 1, 1, {1, 2, 3});
    EXPECT_EQ(copy.Assign(&p), 0);
    EXPECT_EQ(copy.Pixels, nullptr);
    EXPECT_EQ(copy.Width, 0);

    QImage bitmap = Bitmap(2, 2, {7, 7, 7, 7});
    EXPECT_EQ(DrawPicturePixels(p, bitmap), 0);
    EXPECT_EQ(PixelOf(bitmap, 1, 1), (Pixel{7, 7, 7, 7}));
}

TEST(tvTVPicture, PixelRoutineTable)
{
    struct Case {
        const char* name;
        int32_t bytesPerPixel;
        std::vector<uint8_t> source;
        bool useKey;
        std::array<uint8_t, 3> key;
        Pixel background;
        Pixel expected;
    };
    const Pixel bg{1, 2, 3, 4};
    const Pixel white{255, 255, 255, 9};
    const Pixel black{0, 0, 0, 9};
    const Case cases[] = {
        {"3 bytes written", 3, {10, 20, 30}, false, {0, 0, 0}, bg, {10, 20, 30, 0}},
        {"3 bytes keyed out", 3, {10, 20, 30}, true, {10, 20, 30}, bg, bg},
        {"3 bytes key not in use", 3, {10, 20, 30}, false, {10, 20, 30}, bg, {10, 20, 30, 0}},
        {"3 bytes other colour", 3, {10, 20, 31}, true, {10, 20, 30}, bg, {10, 20, 31, 0}},
        {"grey written", 1, {77}, false, {0, 0, 0}, bg, {77, 77, 77, 0}},
        {"grey keyed out", 1, {77}, true, {77, 77, 77}, bg, bg},
        {"grey near the key", 1, {77}, true, {77, 77, 78}, bg, {77, 77, 77, 0}},
        {"alpha 255 writes the colour", 4, {10, 200, 30, 255}, false, {0, 0, 0}, {250, 0, 7, 9}, {10, 200, 30, 0}},
        {"alpha 128 black over white", 4, {0, 0, 0, 128}, false, {0, 0, 0}, white, {126, 126, 126, 0}},
        {"alpha 128 white over black", 4, {255, 255, 255, 128}, false, {0, 0, 0}, black, {128, 128, 128, 0}},
        {"alpha 64 mixed", 4, {100, 240, 0, 64}, false, {0, 0, 0}, {200, 40, 0, 9}, {174, 90, 0, 0}},
        {"alpha 0 unkeyed keeps colour", 4, {10, 20, 30, 0}, false, {0, 0, 0}, bg, {1, 2, 3, 0}},
        {"alpha 0 other colour than key", 4, {10, 20, 31, 0}, true, {10, 20, 30}, bg, {1, 2, 3, 0}},
        {"alpha 0 keyed out", 4, {10, 20, 30, 0}, true, {10, 20, 30}, bg, bg},
        {"alpha 1 of the key colour blends", 4, {0, 0, 0, 1}, true, {0, 0, 0}, white, {253, 253, 253, 0}},
        {"alpha 255 of the key colour is drawn", 4, {0, 0, 0, 255}, true, {0, 0, 0}, white, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tvTVPicture p = MakePicture(c.bytesPerPixel, 1, 1, c.source);
        p.ColorKey = c.key;
        p.UseColorKey = c.useKey;
        QImage bitmap = Bitmap(1, 1, c.background);
        EXPECT_EQ(DrawPicturePixels(p, bitmap), 0);
        EXPECT_EQ(PixelOf(bitmap, 0, 0), c.expected);
    }
}

TEST(tvTVPicture, GreyKeyedPixelsStillMoveTheSourceOnAndRowsFollowTheStride)
{
    tvTVPicture p = MakePicture(1, 3, 2, {77, 50, 77, 60, 77, 70});
    p.ColorKey = {77, 77, 77};
    p.UseColorKey = true;
    QImage bitmap = Bitmap(5, 3, {1, 2, 3, 4});
    EXPECT_EQ(DrawPicturePixels(p, bitmap), 0);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(PixelOf(bitmap, 1, 0), (Pixel{50, 50, 50, 0}));
    EXPECT_EQ(PixelOf(bitmap, 2, 0), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(PixelOf(bitmap, 0, 1), (Pixel{60, 60, 60, 0}));
    EXPECT_EQ(PixelOf(bitmap, 1, 1), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(PixelOf(bitmap, 2, 1), (Pixel{70, 70, 70, 0}));
    EXPECT_EQ(PixelOf(bitmap, 3, 0), (Pixel{1, 2, 3, 4}));
    EXPECT_EQ(PixelOf(bitmap, 0, 2), (Pixel{1, 2, 3, 4}));
}

TEST(tvTVPicture, PixelRoutineRefusesTargetsTooSmallAndBuffersShorterThanTheFields)
{
    tvTVPicture p = MakePicture(3, 2, 2, std::vector<uint8_t>(12, 1));
    std::vector<uint8_t> raw(4 * 4, 0);
    EXPECT_EQ(DrawPicturePixels(p, raw.data(), 4, 1, 4), -1);   // one pixel wide
    EXPECT_EQ(DrawPicturePixels(p, raw.data(), 8, 2, 1), -1);   // one row high
    EXPECT_EQ(DrawPicturePixels(p, raw.data(), 8, 2, 2), 0);
    p.BytesPerPixel = 4; // the buffer holds 3-byte pixels only
    EXPECT_EQ(DrawPicturePixels(p, raw.data(), 8, 2, 2), -1);
    QImage wrongFormat(2, 2, QImage::Format_Grayscale8);
    p.BytesPerPixel = 3;
    EXPECT_EQ(DrawPicturePixels(p, wrongFormat), -1);
}

TEST(tvTVPicture, DrawPictureToBitmapPutsThePictureOverTheOldContentAtThePicturesSize)
{
    tvTVPicture p = MakePicture(3, 2, 2, {9, 9, 9, 10, 20, 30, 40, 50, 60, 9, 9, 9});
    p.ColorKey = {9, 9, 9};
    p.UseColorKey = true;
    QImage target = Bitmap(1, 1, {5, 6, 7, 8});
    EXPECT_EQ(DrawPictureToBitmap(p, target), 0);
    ASSERT_EQ(target.size(), QSize(2, 2));
    EXPECT_EQ(target.format(), QImage::Format_RGB32);
    EXPECT_EQ(PixelOf(target, 0, 0), (Pixel{5, 6, 7, 8})); // keyed: the old content shows
    EXPECT_EQ(PixelOf(target, 1, 0), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(PixelOf(target, 0, 1), (Pixel{40, 50, 60, 0}));
    EXPECT_EQ(PixelOf(target, 1, 1), (Pixel{0, 0, 0, 0}));  // keyed, outside the old bitmap

    // The service's way: a bitmap of the dialog colour, the picture over it.
    const QImage onColour = tvPictureOnColor(p, 0x00112233);
    EXPECT_EQ(PixelOf(onColour, 0, 0), (Pixel{0x11, 0x22, 0x33, 0}));
    EXPECT_EQ(PixelOf(onColour, 1, 0), (Pixel{10, 20, 30, 0}));
}

TEST(tvTVPicture, DrawPictureToImageOnAnEmptyImageGivesItAClientBitmapAndCopiesNothingBack)
{
    tvTVPicture p = MakePicture(3, 2, 2, std::vector<uint8_t>(12, 200));
    tvImageControl empty;
    empty.resize(5, 4);
    empty.PenColor = 0x000000FF;   // red
    empty.BrushColor = 0x0000FF00; // green
    EXPECT_EQ(DrawPictureToImage(p, empty), 0);
    ASSERT_EQ(empty.Picture.size(), QSize(5, 4));
    EXPECT_EQ(PixelOf(empty.Picture, 0, 0), (Pixel{0, 0, 255, 0}));
    EXPECT_EQ(PixelOf(empty.Picture, 1, 1), (Pixel{0, 255, 0, 0}));
    EXPECT_EQ(PixelOf(empty.Picture, 4, 3), (Pixel{0, 0, 255, 0}));
}

TEST(tvTVPicture, DrawPictureToImageBlendsOverTheImagesPicture)
{
    tvTVPicture p = MakePicture(4, 2, 2, {0, 0, 0, 128, 10, 20, 30, 255, 1, 1, 1, 0, 40, 50, 60, 255});
    p.ColorKey = {1, 1, 1};
    p.UseColorKey = true;
    tvImageControl image;
    image.resize(3, 3);
    image.SetBitmapSize(3, 3);
    image.PenColor = image.BrushColor = 0x00FFFFFF;
    image.Rectangle(0, 0, 3, 3);
    EXPECT_EQ(DrawPictureToImage(p, image), 0);
    EXPECT_EQ(PixelOf(image.Picture, 0, 0), (Pixel{126, 126, 126, 0}));
    EXPECT_EQ(PixelOf(image.Picture, 1, 0), (Pixel{10, 20, 30, 0}));
    EXPECT_EQ(PixelOf(image.Picture, 0, 1), (Pixel{255, 255, 255, 0}));
    EXPECT_EQ(PixelOf(image.Picture, 1, 1), (Pixel{40, 50, 60, 0}));
    EXPECT_EQ(PixelOf(image.Picture, 2, 2), (Pixel{255, 255, 255, 0}));
}
