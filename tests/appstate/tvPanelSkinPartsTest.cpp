#include "tvPanelSkinParts.h"

#include <gtest/gtest.h>

namespace {

TEST(tvImageListTest, AddMaskedCutsAndMasks)
{
    tvImageList list(2, 2);
    QImage strip(5, 2, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(0, 0, qRgb(1, 2, 3));
    // A piece narrower than the list's width is left over.
    EXPECT_EQ(list.AddMasked(strip, 0xFF00FF), 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Images[0].pixel(0, 0), qRgba(1, 2, 3, 255));
    EXPECT_EQ(qAlpha(list.Images[0].pixel(1, 0)), 0);
    EXPECT_EQ(list.AddMasked(QImage(1, 2, QImage::Format_RGB32), 0), -1);
    EXPECT_TRUE(list.Delete(1));
    EXPECT_FALSE(list.Delete(1));
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
