#include "files/load_answer.h"

#include <utility>

namespace files {

namespace {

// Restoring needs every byte: a file judged damaged from its first bytes alone (one that grew
// past the first read, as a list saved as UTF-8 does) is read whole, as far as a file without
// a usable header would be.
bool worthReadingWhole(const LoadedAnswer& loaded) {
    return loaded.diagnosis.verdict == answer::Verdict::Damaged &&
           static_cast<std::int64_t>(loaded.read.bytes.size()) < loaded.read.length &&
           loaded.read.length <= kMaxHeadlessRead;
}

LoadedAnswer judged(ReadAnswer read) {
    LoadedAnswer loaded;
    loaded.read = std::move(read);
    if (loaded) loaded.diagnosis = answer::diagnose(loaded.read.bytes, loaded.read.length);
    return loaded;
}

LoadedAnswer chosen(LoadedAnswer loaded, LoadSettings settings) {
    std::vector<std::uint8_t> restored = std::move(loaded.diagnosis.restored);
    loaded.diagnosis.restored = {};
    if (!answer::restores(loaded.diagnosis.verdict) || !settings.repair)
        return loaded;
    loaded.read.length = static_cast<std::int64_t>(restored.size());
    loaded.read.bytes = std::move(restored);
    loaded.restoredChosen = true;
    return loaded;
}

}  // namespace

LoadedAnswer loadAnswer(const std::filesystem::path& path, LoadSettings settings) {
    LoadedAnswer loaded = judged(readAnswerFile(path));
    if (worthReadingWhole(loaded)) loaded = judged(readWholeFile(path));
    return chosen(std::move(loaded), settings);
}

LoadedAnswer loadAnswerStream(std::FILE* stream, LoadSettings settings) {
    return chosen(judged(readAnswerStream(stream)), settings);
}

LoadedAnswer loadAnswerBytes(std::vector<std::uint8_t> bytes, LoadSettings settings) {
    ReadAnswer read;
    read.status = ReadStatus::Read;
    read.length = static_cast<std::int64_t>(bytes.size());
    read.bytes = std::move(bytes);
    return chosen(judged(std::move(read)), settings);
}

}  // namespace files
