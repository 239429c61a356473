#include "editors/picture_trimming.h"
#include "editors/test_pictures.h"

#include <QColor>

#include <gtest/gtest.h>

#include <vector>

namespace numora::editors {
namespace {

struct Coin {
    QPoint centre;
    int radius;
    QRgb colour;
};

// A scanner bed of one colour with round coins on it.
QImage bed(QSize size, QRgb colour, const std::vector<Coin> &coins = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (const Coin &coin : coins)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int dx = x - coin.centre.x(), dy = y - coin.centre.y();
                if (dx * dx + dy * dy <= coin.radius * coin.radius)
                    image.setPixel(x, y, coin.colour);
            }
    return image;
}

constexpr QRgb kLightBed = qRgb(232, 230, 224);
constexpr QRgb kDarkBed = qRgb(20, 22, 28);
constexpr QRgb kBronze = qRgb(120, 80, 40);
constexpr QRgb kSilver = qRgb(200, 200, 205);
constexpr QRgb kNickel = qRgb(150, 150, 160);

// Dust on the glass along the border, and a bright streak where the lid lets light in.
QImage dustyBed()
{
    QImage image = bed({60, 40}, kLightBed, {{{30, 20}, 8, kBronze}});
    for (int x = 0; x < 60; x += 7) {
        image.setPixel(x, 0, qRgb(0, 0, 0));
        image.setPixel(x, 39, qRgb(0, 0, 0));
    }
    for (int y = 3; y < 9; ++y)
        image.setPixel(59, y, qRgb(255, 255, 255));
    return image;
}

// A bed lit unevenly, yet nowhere by more than the tolerance.
QImage unevenBed()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(200 + x / 2, 200 + y / 2, 200));
    return image;
}

TEST(PictureTrimmingTest, FitFindsTheCoinOnTheBed)
{
    struct Case {
        const char *name;
        QImage picture;
        CoinSearch search;
        std::optional<QRect> expected;
    };
    // A coin of radius 8 spans 17 pixels: a margin of 5% is one pixel, of 20% four.
    const Case cases[] = {
        {"a dark coin on a light bed", bed({60, 40}, kLightBed, {{{20, 20}, 8, kBronze}}), {}, QRect(11, 11, 19, 19)},
        {"a light coin on a dark bed", bed({60, 40}, kDarkBed, {{{20, 20}, 8, kSilver}}), {}, QRect(11, 11, 19, 19)},
        {"a wider margin", bed({60, 40}, kLightBed, {{{20, 20}, 8, kBronze}}), {40, 20, {}}, QRect(8, 8, 25, 25)},
        {"dust and light at the border are not the coin", dustyBed(), {}, QRect(21, 11, 19, 19)},
        {"a coin at the edge keeps its margin inside the picture",
         bed({60, 40}, kLightBed, {{{3, 20}, 8, kBronze}}), {}, QRect(0, 11, 13, 19)},
        {"of two coins the larger one",
         bed({60, 40}, kLightBed, {{{45, 20}, 5, kNickel}, {{20, 20}, 8, kBronze}}), {}, QRect(11, 11, 19, 19)},
        {"of two coins the one pointed at",
         bed({60, 40}, kLightBed, {{{45, 20}, 5, kNickel}, {{20, 20}, 8, kBronze}}), {40, 5, QPoint(44, 22)},
         QRect(39, 14, 13, 13)},
        {"pointing at the bed keeps the larger coin",
         bed({60, 40}, kLightBed, {{{45, 20}, 5, kNickel}, {{20, 20}, 8, kBronze}}), {40, 5, QPoint(2, 2)},
         QRect(11, 11, 19, 19)},
        {"pointing outside the picture keeps the larger coin",
         bed({60, 40}, kLightBed, {{{45, 20}, 5, kNickel}, {{20, 20}, 8, kBronze}}), {40, 5, QPoint(80, 2)},
         QRect(11, 11, 19, 19)},
        {"an empty bed", bed({60, 40}, kLightBed), {}, std::nullopt},
        {"an unevenly lit empty bed", unevenBed(), {}, std::nullopt},
        {"a one-pixel picture", bed({1, 1}, kBronze), {}, std::nullopt},
        {"no picture", QImage(), {}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coinArea(c.picture, c.search), c.expected) << c.name;
}

// Each row of the expected picture as letters: the source is "abc" over "def".
TEST(PictureTrimmingTest, QuarterTurnsKeepEveryPixel)
{
    const QString letters = QStringLiteral("abcdef");
    QImage source(3, 2, QImage::Format_RGB32);
    for (int i = 0; i < 6; ++i)
        source.setPixel(i % 3, i / 3, qRgb(i * 40, 255 - i * 40, i));
    const auto spelled = [&](const QImage &image) {
        QStringList rows;
        for (int y = 0; y < image.height(); ++y) {
            QString row;
            for (int x = 0; x < image.width(); ++x) {
                const int i = qBlue(image.pixel(x, y));
                row += i < 6 && image.pixel(x, y) == source.pixel(i % 3, i / 3) ? letters[i] : u'?';
            }
            rows << row;
        }
        return rows.join(u'/');
    };
    struct Case {
        int quarterTurns;
        const char *expected;
    };
    const Case cases[] = {
        {1, "da/eb/fc"},  {-1, "cf/be/ad"}, {2, "fed/cba"},  {-2, "fed/cba"},
        {3, "cf/be/ad"},  {-3, "da/eb/fc"}, {0, "abc/def"},  {4, "abc/def"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spelled(turnPicture(source, c.quarterTurns)), c.expected) << c.quarterTurns;
}

// GIF and PCX files load as paletted pictures, a two-colour BMP as a one-bit picture: a
// right turn and a left turn give every pixel back as it was.
TEST(PictureTrimmingTest, TurnsKeepPalettedAndOneBitPicturesExact)
{
    QImage oneBit(13, 7, QImage::Format_Mono);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            oneBit.setPixel(x, y, (x * y + x) % 3 == 0 ? 1 : 0);
    const QImage pictures[] = {test::palettedPicture(13, 7), oneBit};
    for (const QImage &picture : pictures) {
        const QImage right = turnPicture(picture, 1);
        ASSERT_EQ(right.size(), QSize(7, 13)) << picture.format();
        EXPECT_EQ(right.pixel(6, 0), picture.pixel(0, 0)) << picture.format();
        EXPECT_EQ(test::largestChannelDifference(turnPicture(right, -1), picture), 0) << picture.format();
    }
}

TEST(PictureTrimmingTest, CropKeepsWhatLiesOnThePicture)
{
    const QImage picture = bed({20, 10}, kLightBed, {{{5, 5}, 2, kBronze}});
    struct Case {
        const char *name;
        QRect area;
        QSize expectedSize; // empty: no picture
        QPoint bronzeAt;     // a pixel of the coin in the result
    };
    const Case cases[] = {
        {"inside", QRect(3, 3, 6, 5), {6, 5}, {2, 2}},
        {"reaching beyond the picture", QRect(-5, -5, 12, 12), {7, 7}, {5, 5}},
        {"missing the picture", QRect(30, 0, 5, 5), {}, {}},
    };
    for (const Case &c : cases) {
        const QImage cropped = cropPicture(picture, c.area);
        if (c.expectedSize.isEmpty()) {
            EXPECT_TRUE(cropped.isNull()) << c.name;
        } else {
            EXPECT_EQ(cropped.size(), c.expectedSize) << c.name;
            EXPECT_EQ(cropped.pixel(c.bronzeAt), kBronze) << c.name;
        }
    }
}

TEST(PictureTrimmingTest, WhereTheUserPointsOnTheShownPicture)
{
    struct PointCase {
        const char *name;
        QPoint point;
        QSize view, picture;
        std::optional<QPoint> expected;
    };
    const PointCase points[] = {
        {"shrunk four times", {10, 5}, {100, 50}, {400, 200}, QPoint(40, 20)},
        {"the last pixel of a shrunk view", {99, 49}, {100, 50}, {400, 200}, QPoint(396, 196)},
        {"stretched four times", {99, 49}, {100, 50}, {25, 13}, QPoint(24, 12)},
        {"beyond the view", {100, 0}, {100, 50}, {400, 200}, std::nullopt},
        {"no picture", {1, 1}, {100, 50}, {0, 0}, std::nullopt},
    };
    for (const PointCase &c : points)
        EXPECT_EQ(picturePointInView(c.point, c.view, c.picture), c.expected) << c.name;

    struct AreaCase {
        const char *name;
        QRect area;
        QSize view, picture;
        QRect expected;
    };
    const AreaCase areas[] = {
        {"shrunk four times", {10, 10, 20, 10}, {100, 50}, {400, 200}, {40, 40, 80, 40}},
        {"stretched: every pixel touched", {1, 1, 2, 2}, {200, 100}, {50, 25}, {0, 0, 1, 1}},
        {"stretched across a pixel border", {3, 3, 2, 2}, {200, 100}, {50, 25}, {0, 0, 2, 2}},
        {"reaching beyond the view", {90, 40, 50, 50}, {100, 50}, {400, 200}, {360, 160, 40, 40}},
        {"an empty rectangle", {10, 10, 0, 0}, {100, 50}, {400, 200}, {}},
    };
    for (const AreaCase &c : areas)
        EXPECT_EQ(pictureAreaInView(c.area, c.view, c.picture), c.expected) << c.name;
}

} // namespace
} // namespace numora::editors
