/*
 * Converts between the note dialog's text fields and the annotation drawn on pictures.
 * noteDialogFields fills the dialog with the fields in force, and noteFrom parses and checks a set
 * of fields, stopping at the first problem, so its result is a complete annotation or none.
 * unshownLabelsText then compares the labels of such an annotation with the screen of one file.
 */
#include "shell/note_dialog.h"

#include <cstdio>
#include <optional>

#include "answer/render_answer.h"
#include "screen/unicode_text.h"

namespace shell {

namespace {

constexpr std::string_view kNotTaken = "Notiz nicht übernommen: ";

// Strips spaces only, not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of spaces alone ends here; substr would throw on a start of npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// „€“, or U+0007 for a character that shows nothing.
std::string characterName(char32_t character) {
    if (screen::isControlCharacter(character)) {
        // "U+" and at most eight hex digits with the closing zero take 11 bytes.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        return code;
    }
    std::string name = "„";
    screen::appendUtf8(name, character);
    return name + "“";
}

// Why `text` cannot go on the picture as `what`; "" when it can.
std::string textProblem(std::string_view what, std::u32string_view text) {
    // Checked before the length, so a text with both faults is reported for its character. The
    // length counts code points, not UTF-8 bytes: "ü" counts once.
    if (const std::optional<char32_t> missing = screen::missingGlyph(text))
        return std::string(kNotTaken) + characterName(*missing) + " fehlt in der Schrift";
    if (text.size() > screen::kMaxAnnotationLength)
        return std::string(kNotTaken) + std::string(what) + " länger als " +
               std::to_string(screen::kMaxAnnotationLength) + " Zeichen";
    return "";
}

}  // namespace

std::vector<platform::TextField> noteDialogFields(const NoteFields& current) {
    return {{"Notiz, erste Zeile:", current.first},
            {"Notiz, zweite Zeile:", current.second},
            {"Beschriftungen, durch Komma getrennt, etwa CH1=Eingang, CH2=U out:",
             current.labels}};
}

NoteChoice noteFrom(const NoteFields& fields) {
    auto annotation = std::make_shared<screen::Annotation>();
    const std::u32string first = screen::codePointsOf(trimmed(fields.first));
    const std::u32string second = screen::codePointsOf(trimmed(fields.second));
    // With only the second line filled, an empty first one goes in ahead of it, so the text keeps
    // its place: "" and "10 MHz" give two lines, "10 MHz" and "" give one.
    if (!first.empty() || !second.empty()) annotation->note.push_back(first);
    if (!second.empty()) annotation->note.push_back(second);
    for (const std::u32string& line : annotation->note)
        if (std::string problem = textProblem("Zeile", line); !problem.empty())
            return {nullptr, std::move(problem)};
    std::string_view rest = fields.labels;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view given = trimmed(rest.substr(0, comma));
        // Without a comma the rest must be emptied explicitly: npos + 1 wraps to 0, and the loop
        // would take the same piece forever.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Doubled or trailing commas are harmless: "CH1=A,,CH2=B" gives two labels.
        if (given.empty()) continue;
        std::optional<screen::SourceLabel> label = screen::labelFrom(given);
        // Trimmed before the test for emptiness, so a source of spaces alone is refused like an
        // absent one.
        if (label) label->source = std::string(trimmed(label->source));
        if (!label || label->source.empty())
            return {nullptr, std::string(kNotTaken) + "„" + std::string(given) +
                                 "“ ohne Quelle, etwa CH1=Eingang"};
        while (!label->text.empty() && label->text.front() == U' ') label->text.erase(0, 1);
        if (std::string problem = textProblem("Beschriftung " + label->source, label->text);
            !problem.empty())
            return {nullptr, std::move(problem)};
        annotation->labels.push_back(std::move(*label));
    }
    // Fields holding only spaces and commas also end here. Both members stay empty, and the empty
    // problem tells a cleared note from a refused one.
    if (annotation->note.empty() && annotation->labels.empty()) return {};
    return {std::move(annotation), {}};
}

std::string unshownLabelsText(const std::vector<std::uint8_t>& file, std::int64_t length,
                              const screen::RenderOptions& options) {
    // Without labels there is nothing to report, so the file is not decoded at all.
    if (options.annotation == nullptr || options.annotation->labels.empty()) return "";
    // The variable does not hide the namespace of the same name, because lookup before "::"
    // ignores variables.
    const answer::AnswerScreen screen = answer::answerScreen(file, length);
    if (!answer::givesPicture(screen.status)) return "";
    std::string sources;
    for (const std::string& source : screen::unshownSources(screen.list, screen.catalog, options,
                                                            options.annotation->labels))
        sources += (sources.empty() ? "" : ", ") + source;
    if (sources.empty()) return "";
    return "keine Spur von " + sources + " zum Beschriften";
}

}  // namespace shell
