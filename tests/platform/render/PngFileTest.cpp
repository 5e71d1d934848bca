/*
 * Writes PNG files and reads them back, then provokes writes that must report failure. Both tests
 * draw on one generated pattern, whose size is chosen to match or contradict the size passed to
 * the writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/render/gl/PngFile.h"

namespace {

std::vector<std::uint8_t> Checkerboard(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red and blue are opposites and green is constant, so swapped channels would show:
            // (0, 0) is 0, 40, 255 and (1, 0) is 255, 40, 0.
            const std::uint8_t shade = (x + y) % 2 ? 255 : 0;
            rgba.insert(rgba.end(), {shade, 40, static_cast<std::uint8_t>(255 - shade), 255});
        }
    }
    return rgba;
}

TEST(PngFile, WritesPixelsThatReadBackTheSame) {
    const std::filesystem::path file = testing::TempDir() + "lanefire-png-round-trip.png";
    const std::vector<std::uint8_t> pixels = Checkerboard(7, 5);
    ASSERT_TRUE(lf::WritePng(file, 7, 5, pixels));
    int width = 0, height = 0;
    EXPECT_EQ(lf::ReadPng(file, width, height), pixels);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    std::filesystem::remove(file);
}

TEST(PngFile, AWriteThatCannotCompleteIsReportedAsFailed) {
    const std::vector<std::uint8_t> pixels = Checkerboard(64, 64);
    // On Linux this device opens normally and refuses the data, so the writer has to check its
    // writes and not just the opening.
    EXPECT_FALSE(lf::WritePng("/dev/full", 64, 64, pixels)) << "a full disk";
    EXPECT_FALSE(lf::WritePng("/nonexistent-folder/shot.png", 64, 64, pixels));
    // 8 by 8 pixels supply 256 bytes where 64 by 64 need 16384.
    EXPECT_FALSE(lf::WritePng(testing::TempDir() + "too-few.png", 64, 64, Checkerboard(8, 8)));
}

}  // namespace
