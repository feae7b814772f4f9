// The review picture of every insect form, kept as a reference picture in tests/golden like the
// scenes' (UPDATE_GOLDEN=1 rewrites it; a failing run leaves its render in golden-out/).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop/DesktopApp.h"
#include "app/desktop/FormsSheet.h"
#include "app/desktop/ImageCompare.h"
#include "app/desktop/tests/DesktopTestEnv.h"
#include "app/desktop/tests/GoldenImage.h"
#include "engine/render/RenderSettings.h"

namespace {

class FormsSheetTest : public DesktopTest {
protected:
    void TearDown() override {
        app_.Close();
        RenderSettings::Reset();
        DesktopTest::TearDown();
    }
    DesktopApp app_;
};

TEST_F(FormsSheetTest, AllThirtyFiveFormsLabelledOnOnePicture) {
    std::string error;
    if (!app_.Open(FormsSheet::kWidth, FormsSheet::kHeight, /*offscreen=*/true, /*vsync=*/false,
                   error))
        GTEST_SKIP() << DesktopApp::NoDisplayMessage(error);
    ASSERT_TRUE(FormsSheet::Build(error)) << error;
    RgbaImage actual = FormsSheet::Render(app_);
    ASSERT_EQ(actual.width, FormsSheet::kWidth);
    ASSERT_EQ(actual.height, FormsSheet::kHeight);

    ExpectMatchesGoldenImage(actual, "forms_sheet");
}

// The labels are drawn into the picture itself, so a reviewer can name a form without counting.
TEST(FormsSheetLabelTest, NumbersAreDrawnInsideThePictureAndNothingOutsideIt) {
    RgbaImage image;
    image.width = 40;
    image.height = 30;
    image.pixels.assign(static_cast<size_t>(image.width * image.height * 4), 0);
    FormsSheet::DrawNumber(image, 35, 20, 15);
    int white = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        white += image.pixels[i] == 255 && image.pixels[i + 1] == 255;
    EXPECT_GT(white, 20);
    // At the edge and out of range: clipped or skipped, never written past the buffer.
    FormsSheet::DrawNumber(image, 7, 0, 0);
    FormsSheet::DrawNumber(image, 88, 39, 29);
    FormsSheet::DrawNumber(image, 0, 20, 15);
    FormsSheet::DrawNumber(image, 100, 20, 15);
    RgbaImage none;
    FormsSheet::DrawNumber(none, 5, 0, 0);
    EXPECT_EQ(image.pixels.size(), static_cast<size_t>(40 * 30 * 4));
}

}  // namespace
