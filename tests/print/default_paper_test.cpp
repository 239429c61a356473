/*
 * Checks how a locale chooses a default paper and how a printer's QPageSize is folded into a
 * PageSetup.
 */
#include "print/default_paper.h"

#include <gtest/gtest.h>

namespace numora::print {
namespace {

TEST(DefaultPaper, NorthAmericaPrintsOnLetterEveryoneElseOnA4)
{
    // Country decides, not language: Spanish in the United States and French in Canada get Letter,
    // while Spanish in Spain and French in France get A4.
    const struct {
        QLocale locale;
        PaperCode paper;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), PaperCode::Letter},
        {QLocale(QLocale::Spanish, QLocale::UnitedStates), PaperCode::Letter},
        {QLocale(QLocale::French, QLocale::Canada), PaperCode::Letter},
        {QLocale(QLocale::Spanish, QLocale::Mexico), PaperCode::Letter},
        {QLocale(QLocale::German, QLocale::Germany), PaperCode::A4},
        {QLocale(QLocale::French, QLocale::France), PaperCode::A4},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), PaperCode::A4},
        {QLocale(QLocale::English, QLocale::Australia), PaperCode::A4},
        {QLocale(QLocale::Spanish, QLocale::Spain), PaperCode::A4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(defaultPaperOf(c.locale), c.paper) << c.locale.name().toStdString();
}

TEST(DefaultPaper, APrintersPaperBecomesItsCodeOrACustomSheet)
{
    PageSetup landscape;
    landscape.orientation = Orientation::Landscape;
    landscape.margins.left = 2;

    // onPaper replaces only the paper: the landscape orientation and the 2-inch left margin carry
    // over unchanged.
    const PageSetup a4 = onPaper(landscape, QPageSize(QPageSize::A4));
    EXPECT_EQ(a4.paper, PaperCode::A4);
    EXPECT_EQ(a4.orientation, Orientation::Landscape);
    EXPECT_EQ(a4.margins.left, 2);

    EXPECT_EQ(onPaper(landscape, QPageSize(QPageSize::Comm10E)).paper, PaperCode::Envelope10);

    // B5 has no code of its own, so it becomes Custom with its size in inches: 176 / 25.4 ≈ 6.93
    // wide and 250 / 25.4 ≈ 9.84 high.
    const PageSetup b5 = onPaper(landscape, QPageSize(QPageSize::B5));
    EXPECT_EQ(b5.paper, PaperCode::Custom);
    EXPECT_NEAR(b5.customInches.width(), 176 / 25.4, 0.01);
    EXPECT_NEAR(b5.customInches.height(), 250 / 25.4, 0.01);

    // A printer that names no paper leaves the setup's.
    EXPECT_EQ(onPaper(a4, QPageSize()).paper, PaperCode::A4);
}

} // namespace
} // namespace numora::print
