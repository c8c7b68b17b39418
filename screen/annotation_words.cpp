/*
 * Converts both ways between UTF-8 and code points: a name becomes a drawable legend line, an
 * annotation's note and labels become one text.
 */
#include "screen/annotation_words.h"

#include "screen/dot_font.h"
#include "screen/unicode_text.h"

namespace screen {

namespace {

constexpr char32_t kUnknownInName = U'?';

// The break goes in only once text has content, so empty leading lines vanish while later ones
// stay as blank lines.
void appendLine(std::string& text, std::u32string_view line) {
    if (!text.empty()) text += '\n';
    for (const char32_t point : line) appendUtf8(text, point);
}

}  // namespace

std::u32string legendName(std::string_view name) {
    std::u32string points = codePointsOf(name);
    for (char32_t& point : points)
        if (!inFont(point)) point = kUnknownInName;
    // Counted in code points, one cell each, so the cut cannot split a UTF-8 sequence.
    if (points.size() > kMaxAnnotationLength) points.resize(kMaxAnnotationLength);
    return points;
}

std::string annotationText(const Annotation& annotation) {
    std::string text;
    for (const std::u32string& line : annotation.note) appendLine(text, line);
    for (const SourceLabel& label : annotation.labels) {
        std::u32string line = codePointsOf(label.source);
        line += U": ";
        line += label.text;
        appendLine(text, line);
    }
    return text;
}

}  // namespace screen
