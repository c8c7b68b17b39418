/*
 * Builds answer files in memory for the shell's tests, and the picture that a comparison should
 * give. An answer is a list written by DumpWriter and wrapped together with its catalog text. The
 * expected picture is drawn by the renderer itself from the same bytes, so no stored image has to
 * be kept up to date.
 */
#include "tests/shell/fixtures.h"

#include "answer/render_answer.h"
#include "tests/support/dump_writer.h"

namespace shelltest {

std::vector<std::uint8_t> minimalAnswer() {
    testsupport::DumpWriter w;
    w.opening().origin(0x8800, 0x0800).endOfPass();
    return testsupport::answerFile(w.bytes, "CH1,CH2");
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> curveAnswer(std::uint8_t level) {
    constexpr std::uint16_t kOriginX = 0x8800;
    constexpr std::uint16_t kOriginY = 0x0800;
    testsupport::DumpWriter list = testsupport::DumpWriter{}.opening().origin(kOriginX, kOriginY);
    // Thirty equal bytes make the curve flat, so the level alone tells two such answers apart.
    list.curve(kOriginX, kOriginY, 2, std::vector<std::uint8_t>(30, level));
    return testsupport::answerFile(list.endOfPass().bytes, "CH1,CH2");
}

screen::ScreenImage comparedPicture(const std::vector<std::uint8_t>& file,
                                    std::u32string_view screenName,
                                    const std::vector<std::vector<std::uint8_t>>& others,
                                    const std::vector<std::u32string>& names,
                                    screen::Annotation annotation) {
    // The screen's name goes in before the loop: with an empty legend passed in, entry 0 is the
    // screen and entry i + 1 is overlay i.
    annotation.legend.emplace_back(screenName);
    // Stops at the shorter of the two lists, so each overlay drawn has a name.
    for (std::size_t i = 0; i < others.size() && i < names.size(); ++i) {
        const answer::AnswerScreen other =
            answer::answerScreen(others[i], static_cast<std::int64_t>(others[i].size()));
        annotation.overlays.push_back({other.list, other.catalog});
        annotation.legend.push_back(names[i]);
    }
    screen::RenderOptions options;
    // Points at the by-value parameter, which outlives the render call below; the caller's own
    // annotation stays as it was.
    options.annotation = &annotation;
    answer::AnswerResult result = answer::renderAnswerFile(file, options);
    return result.image ? *result.image : screen::ScreenImage{};
}

}  // namespace shelltest
