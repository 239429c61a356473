// "Sa&ve Chart..." on a full disk: every format fails with the reason and keeps the file
// saved before.
#include "statistics/widgets/chart_files.h"

#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

namespace numora::statistics {
namespace {

TEST(ChartFilesTest, AFullDiskKeepsTheChartSavedBeforeAndSaysWhy)
{
    test::TempFolder folder;
    const QByteArray old = "last month's chart";
    const auto paint = [](QPainter &painter) {
        for (int i = 0; i < 200; ++i)
            painter.drawText(QPointF(10, 10 + i * 3), QStringLiteral("Thaler %1").arg(i));
        painter.fillRect(QRect(50, 50, 300, 200), Qt::darkGreen);
    };
    for (const auto &[name, format] : {std::pair{"chart.png", ChartFormat::Png}, std::pair{"chart.svg", ChartFormat::Svg}}) {
        SCOPED_TRACE(name);
        const QString path = folder.file(QString::fromLatin1(name));
        QString failure;
        test::failEachChange(path, [&] {
            test::writeFileBytes(path, old);
            failure = writeChartFile(path, format, QSize(640, 480), QStringLiteral("Coins"), paint);
            return failure.isEmpty();
        }, [&] {
            EXPECT_EQ(test::fileBytes(path), old);
            EXPECT_TRUE(failure.contains(QStringLiteral("No space left on device"))) << failure.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(name)});
        });
        QFile::remove(path);
    }
}

} // namespace
} // namespace numora::statistics
