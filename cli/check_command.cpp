/*
 * Reads each file named on the command line, diagnoses it and prints a verdict line, with a block
 * of details below it when asked. runCheck takes the files in order and checkOne handles one of
 * them; the details come from detailLines, which formats the reading of the file and, for a
 * restorable one, a second reading of the restored bytes. The helpers below it build text and
 * print nothing themselves. addCheckCommand ties all this to the parser through settings that the
 * parser fills and the returned callback reads.
 */
#include "cli/check_command.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/argument_path.h"
#include "cli/diagnosis_text.h"
#include "cli/failure_text.h"
#include "files/read_answer.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

struct CheckSettings {
    std::vector<fs::path> files;
    bool verbose = false;
};

std::string headerText(const answer::AnswerLayout& layout, response::Bytes file) {
    // The header ends where the block starts, so the difference of the two offsets is its length.
    const response::Bytes header =
        answer::bytesWithin(file, layout.headerAt, layout.blockStart - layout.headerAt);
    return std::string(header.begin(), header.end());
}

// "0D 0A": two free bytes, or as many of them as the file holds.
std::string freeBytesText(response::Bytes file, std::int64_t at) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : answer::bytesWithin(file, at, 2)) {
        if (!text.empty()) text += ' ';
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
    }
    // An offset at which the file holds no byte gives "none" instead of a gap in the line.
    return text.empty() ? "none" : text;
}

// The bytes the format leaves free, as information: nothing is judged by them.
std::string freeBytesLine(const answer::AnswerLayout& layout, response::Bytes file) {
    // The lead is counted back from the header and the closing back from the file's end, while the
    // separator begins right at the block's end.
    return "  free bytes: lead " + freeBytesText(file, layout.headerAt - answer::kLeadLength) +
           ", separator " + freeBytesText(file, layout.blockEnd) + ", closing " +
           freeBytesText(file, layout.fileLength - answer::kClosingLength) + "\n";
}

// A damaged file's catalog may hold anything, a terminal's commands among it, and run to the
// end of a large file: the line shows at most this many of its bytes, each one outside
// printable ASCII as \xHH.
constexpr std::size_t kShownCatalogBytes = 200;

// The limit counts catalog bytes, not printed characters: an escaped byte takes four characters
// but counts once, and separators do not count. The total goes on past the limit for the closing
// note. Fields of 150 and 100 bytes show 200 bytes, then say that the catalog has 250.
std::string catalogText(const std::vector<std::string>& fields) {
    if (fields.empty()) return "empty";
    std::string text;
    std::size_t shown = 0;
    std::int64_t total = 0;
    for (const std::string& field : fields) {
        // The first field is told by its address, not its text, so a later field with the same
        // text still gets its separator.
        if (&field != &fields.front() && shown < kShownCatalogBytes) text += ", ";
        for (const char c : field) {
            ++total;
            if (shown == kShownCatalogBytes) continue;
            ++shown;
            // Without the cast a byte from 0x80 up could be a negative char, and the format would
            // print it with leading FFs.
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F) {
                text += c;
                continue;
            }
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    if (shown < static_cast<std::uint64_t>(total))
        text += " … (" + bytesText(total) + " in the catalog)";
    return text;
}

// The counts are given only for a list that opens correctly, and the end offset only when the walk
// reached the end record.
std::string listText(const screen::ListWalk& list) {
    if (!list.opensCorrectly) return "does not open with 01 ?? 04 00";
    const std::string counts = "records " + std::to_string(list.records) + ", traces " +
                               std::to_string(list.traces) + ", dot records " +
                               std::to_string(list.dotRecords);
    if (list.reachesEnd) return counts + ", end record at offset " + std::to_string(list.endAt);
    return counts + ", no end record";
}

// The layout as read, and each flaw.
std::string readingLines(const answer::AnswerReading& reading, response::Bytes file) {
    std::string lines;
    const answer::AnswerLayout& layout = reading.layout;
    if (reading.digitCount() < 0) {
        lines += "  header: none at offset " + std::to_string(layout.headerAt) + "\n";
    } else {
        lines += "  header: \"" + headerText(layout, file) + "\" at offset " +
                 std::to_string(layout.headerAt) + ", " + bytesText(layout.blockLength) +
                 " announced, " + std::to_string(layout.available) + " present after it\n";
        // With 1000 bytes announced and 1010 present, 10 lie after the block. With 900 present the
        // difference would be negative, so the lines about what follows the block are left out;
        // the display list is still described.
        if (layout.available >= layout.blockLength) {
            lines += "  after the block: " + bytesText(layout.available - layout.blockLength) +
                     "\n";
            lines += "  catalog: " + catalogText(reading.catalog) + "\n";
            // A header closer to the file's start than the lead's length would put the lead at a
            // negative offset.
            if (layout.catalogLength >= 0 && layout.headerAt >= answer::kLeadLength)
                lines += freeBytesLine(layout, file);
        }
        lines += "  display list: " + listText(reading.list) + "\n";
    }
    // Flaws are listed even when no header was found, since they may be what explains its absence.
    for (const answer::Flaw flaw : reading.flaws)
        lines += "  flaw: " + flawText(flaw, reading) + "\n";
    return lines;
}

// Each line moved two blanks further in.
std::string indented(const std::string& lines) {
    std::string out;
    std::size_t start = 0;
    while (start < lines.size()) {
        const std::size_t end = lines.find('\n', start);
        // The piece includes its line end, so the lines keep their breaks and gain two blanks
        // each.
        out += "  " + lines.substr(start, end - start + 1);
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    return out;
}

// Success means sound as the file stands: a damaged file that can be restored still counts as a
// failure, as does one that cannot be read.
int checkOne(const fs::path& path, bool verbose, std::ostream& out) {
    const files::ReadAnswer file = files::readForDiagnosis(path);
    if (file.status != files::ReadStatus::Read) {
        out << argumentOf(path) << ": " << failureText(file) << "\n";
        return kExitFailure;
    }
    const answer::Diagnosis diagnosis = answer::diagnose(file.bytes, file.length);
    out << argumentOf(path) << ": " << verdictText(diagnosis) << "\n";
    if (verbose) out << detailLines(diagnosis, file.bytes);
    return diagnosis.verdict == answer::Verdict::Sound ? kExitSuccess : kExitFailure;
}

}  // namespace

std::string detailLines(const answer::Diagnosis& diagnosis, response::Bytes file) {
    if (diagnosis.verdict == answer::Verdict::NotAnAnswer) return "";
    std::string lines = readingLines(diagnosis.reading, file);
    if (answer::restores(diagnosis.verdict)) {
        // The restored bytes are read afresh, because offsets, lengths and flaws of the damaged
        // reading need not hold for them.
        const answer::AnswerReading restored = answer::readAnswer(diagnosis.restored);
        lines += "  restored: " + bytesText(static_cast<std::int64_t>(diagnosis.restored.size())) +
                 ", sound\n";
        lines += indented(readingLines(restored, diagnosis.restored));
    }
    return lines;
}

int runCheck(const std::vector<fs::path>& files, bool verbose, std::ostream& out) {
    int status = kExitSuccess;
    // A failure does not end the loop, so the files after it still get their lines, and a later
    // sound file does not reset the status.
    for (const fs::path& file : files)
        if (checkOne(file, verbose, out) != kExitSuccess) status = kExitFailure;
    return status;
}

Command addCheckCommand(CLI::App& program) {
    // The parser writes to these settings after this function has returned. The callback's copy of
    // the pointer keeps them alive, so the returned Command must be kept until parsing and running
    // are over.
    auto settings = std::make_shared<CheckSettings>();
    CLI::App* command = program.add_subcommand(
        "check", "tell whether answer files are sound, damaged or another kind of file");
    command->add_option("FILE", settings->files, "the files to check")
        ->required()
        ->type_name("FILE");
    command->add_flag("-v,--verbose", settings->verbose,
                      "the header, lengths, catalog entries, records and traces seen");
    return Command{command, [command, settings] {
                       // The parser made the paths from the arguments' bytes; they are UTF-8.
                       settings->files.clear();
                       for (const std::string& file : command->get_option("FILE")->results())
                           settings->files.push_back(pathFromArgument(file));
                       return runCheck(settings->files, settings->verbose, std::cout);
                   }};
}

}  // namespace cli
