// The bytes a scanner sends become the picture: grey and colour at 1, 8 and 16 bits a
// sample, and colour sent as three frames one after the other.

#include "scanning/frame_reader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace numora::scanning;

namespace {

SANE_Parameters frame(SANE_Frame format, int depth, int width, int bytesPerLine, int lines)
{
    SANE_Parameters parameters{};
    parameters.format = format;
    parameters.depth = depth;
    parameters.pixels_per_line = width;
    parameters.bytes_per_line = bytesPerLine;
    parameters.lines = lines;
    parameters.last_frame = SANE_TRUE;
    return parameters;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray data;
    for (int value : values)
        data.append(char(value));
    return data;
}

} // namespace

TEST(FrameReader, GreySamplesAtEachDepth)
{
    struct Case {
        const char *what;
        SANE_Parameters parameters;
        QByteArray data;
        int expected[3];
    };
    quint16 wide[3] = {0x0000, 0x8000, 0xffff};
    QByteArray sixteen(reinterpret_cast<const char *>(wide), sizeof wide);
    const Case cases[] = {
        {"8 bits", frame(SANE_FRAME_GRAY, 8, 3, 3, 1), bytes({0, 128, 255}), {0, 128, 255}},
        {"16 bits in the host's order", frame(SANE_FRAME_GRAY, 16, 3, 6, 1), sixteen, {0, 128, 255}},
        // Lineart: the first pixel is the highest bit, and 1 is black.
        {"1 bit", frame(SANE_FRAME_GRAY, 1, 3, 1, 1), bytes({0b01000000}), {255, 0, 255}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = imageFromFrame(c.parameters, c.data);
        ASSERT_EQ(image.size(), QSize(3, 1));
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(qGray(image.pixel(x, 0)), c.expected[x]) << x;
    }
}

TEST(FrameReader, ColourInOneFrameOrThree)
{
    const QImage interleaved =
        imageFromFrame(frame(SANE_FRAME_RGB, 8, 2, 6, 1), bytes({255, 0, 0, 10, 20, 30}));
    EXPECT_EQ(interleaved.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(interleaved.pixel(1, 0), qRgb(10, 20, 30));

    QImage picture;
    const SANE_Frame bands[] = {SANE_FRAME_RED, SANE_FRAME_GREEN, SANE_FRAME_BLUE};
    const QByteArray values[] = {bytes({255, 10}), bytes({0, 20}), bytes({0, 30})};
    for (int band = 0; band < 3; ++band)
        picture = imageFromFrame(frame(bands[band], 8, 2, 2, 1), values[band], picture);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(10, 20, 30));
}

// A hand scanner does not know its length beforehand: the lines are what came. Padding
// at the end of each line is not picture.
TEST(FrameReader, LinesFollowTheBytesAndPaddingIsDropped)
{
    const QImage image = imageFromFrame(frame(SANE_FRAME_GRAY, 8, 2, 4, -1), bytes({1, 2, 99, 99, 3, 4, 99, 99}));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(qGray(image.pixel(1, 1)), 4);
    EXPECT_TRUE(imageFromFrame(frame(SANE_FRAME_GRAY, 4, 2, 1, 1), bytes({0})).isNull());
}
