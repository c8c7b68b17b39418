// "Notiz…": the note of two lines and the labels the window writes on every picture that
// follows, drops and captures alike, until they are cleared.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/annotation.h"
#include "shell/platform/platform.h"

namespace shell {

inline constexpr std::string_view kNoteDialogTitle = "Notiz";
inline constexpr std::string_view kNoteOn = "mit Notiz";

// What the dialog's fields hold, kept so that the dialog opens with the note in force.
struct NoteFields {
    std::string first;   // the note's first line
    std::string second;  // its second line
    std::string labels;  // "CH1=Eingang, CH2=U out"
};

// The prompts and texts the dialog starts from.
std::vector<platform::TextField> noteDialogFields(const NoteFields& current);

// The annotation the fields give: none when they are all empty, which clears the note; or,
// with the fields unchanged in force, why they cannot be drawn, in German: a character the
// font lacks (named), a line too long, a label without its source.
struct NoteChoice {
    std::shared_ptr<const screen::Annotation> annotation;
    std::string problem;
};
NoteChoice noteFrom(const NoteFields& fields);

// Which labels of the options' annotation have no trace to stand at on the screen of the file:
// "keine Spur von CH3, MA1 zum Beschriften"; "" when every label's source shows one.
std::string unshownLabelsText(const std::vector<std::uint8_t>& file, std::int64_t length,
                              const screen::RenderOptions& options);

}  // namespace shell
