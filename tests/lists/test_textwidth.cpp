/*
 * Checks that GetTextSizeinPixels gives 0 for empty text, grows with point size and with length,
 * and stays positive for the "System" font at size 0.
 */
#include "lists/textwidth.h"

#include <gtest/gtest.h>

TEST(TextWidth, TextWidthInPixels)
{
    EXPECT_EQ(GetTextSizeinPixels("", "Sans", 12), 0);
    const int small = GetTextSizeinPixels("A fairly long name label", "Sans", 10);
    const int large = GetTextSizeinPixels("A fairly long name label", "Sans", 20);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small);
    EXPECT_GT(GetTextSizeinPixels("WWWWWWWWWW", "Sans", 12), GetTextSizeinPixels("W", "Sans", 12));
    EXPECT_GT(GetTextSizeinPixels("text", "System", 0), 0);
}
