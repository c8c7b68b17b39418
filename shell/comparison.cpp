/*
 * Turns loaded files into overlays and joins them with the note into one annotation for drawing. A
 * file passes three checks in turn: readable, recognised as an answer, able to give a picture. The
 * annotation built later refers to bytes inside the overlay files, so its ownership is tied to
 * theirs.
 */
#include "shell/comparison.h"

#include <utility>

#include "answer/render_answer.h"
#include "screen/annotation_words.h"
#include "shell/diagnosis_words.h"
#include "shell/feedback.h"

namespace shell {

namespace {

// The annotation and what its views point into, released together.
struct OwnedAnnotation {
    // The files are held through the shared pointers in overlays, so copying that vector shares
    // the bytes and does not move them.
    screen::Annotation annotation;
    std::shared_ptr<const screen::Annotation> note;
    std::vector<OverlayFile> overlays;
};

}  // namespace

OverlayChoice overlayFrom(const std::filesystem::path& path, files::LoadedAnswer loaded) {
    const std::string name = shownName(path);
    if (!loaded) return {std::nullopt, unreadableText(path, loaded.read)};
    if (loaded.diagnosis.verdict == answer::Verdict::NotAnAnswer)
        return {std::nullopt, name + ": " + germanReason(loaded.diagnosis)};
    const answer::AnswerScreen screen =
        answer::answerScreen(loaded.read.bytes, loaded.read.length);
    if (!answer::givesPicture(screen.status)) {
        // answerText takes a whole result, so an otherwise default one carries the status to it.
        answer::AnswerResult none;
        none.status = screen.status;
        return {std::nullopt, name + ": " + answerText(none)};
    }
    std::string warning = germanReason(loaded.diagnosis);
    // A sound file gives an empty reason, which must stay empty: a name in front would turn it
    // into a warning.
    if (!warning.empty()) warning = name + ": " + warning;
    // The diagnosis has to be read before this point, because loaded is moved from here.
    return {OverlayFile{name, std::make_shared<const files::LoadedAnswer>(std::move(loaded))},
            std::move(warning)};
}

std::shared_ptr<const screen::Annotation> windowAnnotation(
    const std::shared_ptr<const screen::Annotation>& note,
    const std::vector<OverlayFile>& overlays, std::string_view screenName) {
    if (overlays.empty()) return note;
    auto owned = std::make_shared<OwnedAnnotation>();
    if (note) owned->annotation = *note;
    owned->note = note;
    owned->overlays = overlays;
    // The screen's name goes in before the loop. If the note brings no legend or overlays,
    // overlays[0] therefore belongs to legend[1], overlays[1] to legend[2].
    owned->annotation.legend.push_back(screen::legendName(screenName));
    for (const OverlayFile& overlay : owned->overlays) {
        const answer::AnswerScreen screen =
            answer::answerScreen(overlay.file->read.bytes, overlay.file->read.length);
        owned->annotation.overlays.push_back({screen.list, screen.catalog});
        owned->annotation.legend.push_back(screen::legendName(overlay.name));
    }
    const screen::Annotation* annotation = &owned->annotation;
    // The shared_ptr aliasing constructor: the result points at the annotation but owns the whole
    // OwnedAnnotation. The raw pointer is taken beforehand, since owned is empty after the move.
    return {std::move(owned), annotation};
}

}  // namespace shell
