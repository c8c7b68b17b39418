// The copy's vector form beside the bitmap: the shown screen as the save's SVG document or as an
// enhanced metafile, drawn again for the picture now shown, in the size and mode it was shown
// in; a busy clipboard or one of bitmaps only asks for no drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "picture/formats.h"
#include "shell/app.h"
#include "shell/platform/headless/headless.h"
#include "tests/shell/fixtures.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::VectorForm;

const headless::HeadlessState& hs() { return headless::state(); }

constexpr std::int32_t kSmall = 2, kTitle = 3, kBlackWhite = 4, kCopyOption = 5, kCopy = 7;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The colour of the metafile's first brush, the background's, as 0x00BBGGRR; 0xFFFFFFFF when
// it creates none.
std::uint32_t firstBrushColour(const std::vector<std::uint8_t>& emf) {
    constexpr std::uint32_t kCreateBrushIndirect = 39;
    for (std::size_t at = 0; at + 8 <= emf.size();) {
        const std::uint32_t size = u32At(emf, at + 4);
        if (size < 8) break;
        if (u32At(emf, at) == kCreateBrushIndirect) return u32At(emf, at + 16);
        at += size;
    }
    return 0xFFFFFFFF;
}

class ClipboardVector : public testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { shell::shutDown(); }
    void start() { ASSERT_TRUE(shell::startUp()); }
    void drop(std::string_view name) {
        headless::dropFiles({folder.write(name, shelltest::minimalAnswer())});
        ASSERT_EQ(hs().shown, headless::Shown::Picture);
    }
    // What "Bild speichern unter…" writes for the picture shown.
    std::vector<std::uint8_t> savedSvg() {
        const fs::path target = folder.path / "saved.svg";
        const auto svg = static_cast<std::size_t>(
            std::find_if(
                picture::formats().begin(), picture::formats().end(),
                [](const picture::FormatRow& row) { return row.format == picture::Format::Svg; }) -
            picture::formats().begin());
        headless::answerSave(platform::SaveTarget{target, svg});
        headless::pressShortcut(platform::Shortcut::CtrlS);
        return fileBytes(target);
    }
    testsupport::ScratchFolder folder;
};

// Each step changes what is shown; the SVG beside the bitmap is the one saved of it then.
TEST_F(ClipboardVector, EachPictureShownIsCopiedWithTheSvgItsSaveWrites) {
    start();
    struct Step {
        const char* name;
        std::optional<std::int32_t> itemBefore;
        bool copyByKey;
    };
    const Step steps[] = {
        {"a drop", std::nullopt, false},
        {"after the title is turned off, Ctrl+C", kTitle, true},
        {"a drop in black and white", kBlackWhite, false},
        {"a drop at 512", kSmall, false},
    };
    std::vector<std::uint8_t> previous;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.itemBefore) headless::chooseMenuItem(*step.itemBefore);
        drop(step.copyByKey ? "again.dump" : "scope.dump");
        if (step.copyByKey) headless::pressShortcut(platform::Shortcut::CtrlC);
        const std::vector<std::uint8_t> copied = hs().clipboardVector;
        ASSERT_FALSE(copied.empty());
        EXPECT_EQ(copied, savedSvg());
        EXPECT_NE(copied, previous);
        previous = copied;
    }
}

TEST_F(ClipboardVector, TheMetafileIsOfTheShownSizeAndBackground) {
    headless::setClipboardVectorForm(VectorForm::Emf);
    start();
    struct Case {
        const char* name;
        std::optional<std::int32_t> item;
        std::int32_t side;
        std::uint32_t background;  // 0x00BBGGRR
    };
    const Case cases[] = {{"1024 colour", std::nullopt, 1024, 0x000000},
                          {"1024 black and white", kBlackWhite, 1024, 0xFFFFFF},
                          {"512 black and white", kSmall, 512, 0xFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.item) headless::chooseMenuItem(*c.item);
        drop("scope.dump");
        headless::chooseMenuItem(kCopy);
        const std::vector<std::uint8_t>& emf = hs().clipboardVector;
        ASSERT_GE(emf.size(), 108u);
        EXPECT_EQ(u32At(emf, 0), 1u);            // the header
        EXPECT_EQ(u32At(emf, 40), 0x464D4520u);  // " EMF"
        EXPECT_EQ(u32At(emf, 48), emf.size());
        EXPECT_EQ(u32At(emf, 16), static_cast<std::uint32_t>(c.side - 1));  // bounds
        EXPECT_EQ(u32At(emf, 20), static_cast<std::uint32_t>(c.side - 1));
        EXPECT_EQ(firstBrushColour(emf), c.background);
    }
}

TEST_F(ClipboardVector, NoDrawingForABusyClipboardOrOneOfBitmapsOnly) {
    start();
    headless::setClipboardAvailable(false);
    drop("scope.dump");
    headless::pressShortcut(platform::Shortcut::CtrlC);
    EXPECT_FALSE(hs().clipboardPicture);
    EXPECT_EQ(hs().vectorDrawings, 0);

    headless::setClipboardAvailable(true);
    headless::setClipboardVectorForm(std::nullopt);
    headless::pressShortcut(platform::Shortcut::CtrlC);
    EXPECT_TRUE(hs().clipboardPicture);
    EXPECT_TRUE(hs().clipboardVector.empty());
    EXPECT_EQ(hs().vectorDrawings, 0);

    // With the automatic copy off, a drop draws nothing for the clipboard either.
    headless::setClipboardVectorForm(VectorForm::Svg);
    headless::chooseMenuItem(kCopyOption);
    drop("scope.dump");
    EXPECT_EQ(hs().vectorDrawings, 0);
}

}  // namespace
