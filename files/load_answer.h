// Loading an answer file for a render, the one way every front end does it: read what a render
// needs, judge it, read it whole when the judgement is damage that every byte might undo, and
// hand over the bytes to draw (as the instrument sent them, when the damage can be undone
// exactly and that is wanted, else as they are) with the judgement and, when nothing could be
// read, why.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "answer/diagnosis.h"
#include "files/read_answer.h"

namespace files {

struct LoadSettings {
    bool repair = true;  // a file whose damage can be undone exactly is drawn as it was sent
    bool partial = false;  // a file cut inside its block is drawn from the records that arrived
};

struct LoadedAnswer {
    // As the reader left it: its status and error say why nothing was loaded. When loaded,
    // read.bytes and read.length are what a render takes (answer::renderAnswerFile): the
    // restored file when restoredChosen, else the file's first bytes and its length.
    ReadAnswer read;
    // Of the file as it is on disk (or as it came); its restored bytes are moved into read
    // when chosen and dropped when not, so that only one copy is held.
    answer::Diagnosis diagnosis;
    bool restoredChosen = false;
    // When the file was cut inside its block and settings.partial asked for its picture: read
    // holds answer::partialAnswer's bytes, and this many of the list's bytes are drawn.
    std::optional<std::int64_t> partialRecordBytes;

    explicit operator bool() const { return read.status == ReadStatus::Read; }
};

LoadedAnswer loadAnswer(const std::filesystem::path& path, LoadSettings settings = {});

// From a stream (standard input): nothing can be read again, so a damaged stream longer than
// what was kept is judged by its first bytes.
LoadedAnswer loadAnswerStream(std::FILE* stream, LoadSettings settings = {});

// From the bytes of a whole file already in memory (a capture).
LoadedAnswer loadAnswerBytes(std::vector<std::uint8_t> bytes, LoadSettings settings = {});

}  // namespace files
