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

// A file cut inside its block, whose records are to be drawn, is needed up to its cut: a
// reader that judged it by its head alone left them unread.
bool worthReadingToTheCut(const LoadedAnswer& loaded, LoadSettings settings) {
    return settings.partial &&
           answer::layoutStatus(loaded.diagnosis.reading.layout) ==
               answer::AnswerStatus::BlockTooLong &&
           static_cast<std::int64_t>(loaded.read.bytes.size()) < loaded.read.length;
}

LoadedAnswer judged(ReadAnswer read) {
    LoadedAnswer loaded;
    loaded.read = std::move(read);
    if (loaded) loaded.diagnosis = answer::diagnose(loaded.read.bytes, loaded.read.length);
    return loaded;
}

// A file cut inside its block, as the whole records that arrived.
LoadedAnswer partial(LoadedAnswer loaded) {
    const answer::AnswerLayout& layout = loaded.diagnosis.reading.layout;
    if (answer::layoutStatus(layout) != answer::AnswerStatus::BlockTooLong) return loaded;
    answer::PartialAnswer records = answer::partialAnswer(layout, loaded.read.bytes);
    if (records.bytes.empty()) return loaded;
    loaded.read.length = static_cast<std::int64_t>(records.bytes.size());
    loaded.read.bytes = std::move(records.bytes);
    loaded.partialRecordBytes = records.recordBytes;
    return loaded;
}

LoadedAnswer chosen(LoadedAnswer loaded, LoadSettings settings) {
    std::vector<std::uint8_t> restored = std::move(loaded.diagnosis.restored);
    loaded.diagnosis.restored = {};
    if (settings.partial && loaded && loaded.diagnosis.verdict == answer::Verdict::Damaged)
        return partial(std::move(loaded));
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
    if (worthReadingWhole(loaded) || worthReadingToTheCut(loaded, settings))
        loaded = judged(readWholeFile(path));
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
