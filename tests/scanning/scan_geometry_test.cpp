// The scan window's arithmetic: the bed area a rectangle on the preview stands for, the
// picture size a scan gives, and which resolutions a device is offered at.

#include "scanning/scan_geometry.h"

#include <gtest/gtest.h>

using namespace numora::scanning;

namespace {

void expectArea(const ScanArea &actual, const ScanArea &expected)
{
    EXPECT_NEAR(actual.left, expected.left, 1e-9);
    EXPECT_NEAR(actual.top, expected.top, 1e-9);
    EXPECT_NEAR(actual.right, expected.right, 1e-9);
    EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9);
}

} // namespace

TEST(ScanGeometry, ADraggedRectangleBecomesMillimetresOnTheBed)
{
    // A 216 x 297 mm bed shown as 432 x 297 pixels: 2 pixels a millimetre across, 1 down.
    const QSizeF bed(216, 297);
    const QSizeF shown(432, 297);
    struct Case {
        const char *what;
        QRectF dragged;
        ScanArea area;
    };
    const Case cases[] = {
        {"inside", QRectF(QPointF(20, 30), QPointF(120, 130)), {10, 30, 60, 130}},
        {"dragged up and left", QRectF(QPointF(120, 130), QPointF(20, 30)), {10, 30, 60, 130}},
        {"past the edges", QRectF(QPointF(-40, -10), QPointF(500, 400)), {0, 0, 216, 297}},
        {"the whole picture", QRectF(0, 0, 432, 297), {0, 0, 216, 297}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectArea(areaFromPreview(c.dragged, shown, bed), c.area);
    }
    EXPECT_TRUE(areaFromPreview(QRectF(10, 10, 50, 50), QSizeF(0, 0), bed).isEmpty());
}

TEST(ScanGeometry, AnAreaIsDrawnWhereItWasDragged)
{
    const QSizeF bed(200, 100);
    const ScanArea area{50, 25, 150, 75};
    EXPECT_EQ(previewRectOf(area, QSizeF(400, 200), bed), QRectF(100, 50, 200, 100));
    // Drawn again on a preview of another size, it covers the same part of the bed.
    expectArea(areaFromPreview(previewRectOf(area, QSizeF(123, 61.5), bed), QSizeF(123, 61.5), bed), area);
}

TEST(ScanGeometry, APictureIsTheAreaTimesTheResolution)
{
    struct Case {
        ScanArea area;
        int dpi;
        QSize pixels;
    };
    const Case cases[] = {
        {{0, 0, 25.4, 50.8}, 300, {300, 600}},
        {{0, 0, 100, 100}, 300, {1181, 1181}},
        {{10, 10, 110, 60}, 150, {591, 295}},
        {{0, 0, 0, 0}, 300, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pixelSizeOf(c.area, c.dpi), c.pixels) << c.dpi;
}

TEST(ScanGeometry, ResolutionsOfferedAndTheDefault)
{
    EXPECT_EQ(resolutionsInRange(1, 1200, 1), (QList<int>{75, 100, 150, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(resolutionsInRange(100, 600, 100), (QList<int>{100, 200, 300, 400, 600}));
    // Steps of 50 from 75: 75, 125, 175 ... only the usual values on that grid.
    EXPECT_EQ(resolutionsInRange(75, 600, 50), (QList<int>{75}));
    EXPECT_EQ(resolutionsInRange(10, 50, 0), (QList<int>{10, 50}));

    struct Case {
        QList<int> offered;
        int chosen;
    };
    const Case cases[] = {
        {{75, 150, 300, 600}, 300},
        {{100, 200, 400, 800}, 200}, // 200 and 400 as near: the lower
        {{600, 1200}, 600},
        {{50}, 50},
        {{}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(defaultResolution(c.offered), c.chosen);
    EXPECT_EQ(previewResolution({50, 100, 300}), 50);
    EXPECT_EQ(previewResolution({150, 300}), 150);
}
