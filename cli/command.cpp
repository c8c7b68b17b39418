/*
 * Checks the command line, has CLI11 parse it and runs the chosen command, turning whatever goes
 * wrong into a short message with a hint at the help. runProgram first gives the raw arguments to
 * subcommandProblem, which catches a missing, misplaced or misspelt command and proposes a
 * corrected line. What passes goes to the parser, whose complaints reach plainProblem through the
 * failure message installed by setUpProgram, so that must be called before runProgram. Both ways
 * end in usageText, which names the command concerned.
 */
#include "cli/command.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <numeric>

namespace cli {

namespace {

// The standard input or output where a file name is expected.
constexpr std::string_view kDash = "-";
// Kept in lower case, because it is compared with the lower-cased argument: SCOPE.DUMP matches
// too.
constexpr std::string_view kAnswerExtension = ".dump";
// A word this many edits from a command's name is taken for a typo of it.
constexpr std::size_t kTypoDistance = 2;
constexpr std::string_view kSubcommandRender = "render";
// The word other programs take for a command that prints the help.
constexpr std::string_view kHelpWord = "help";

// CLI11's own words, from which the pieces are taken to say the same in plain words.
constexpr std::string_view kNotExpectedOne = "The following argument was not expected: ";
constexpr std::string_view kNotExpectedMany = "The following arguments were not expected: ";
constexpr std::string_view kCouldNotConvert = "Could not convert: ";
constexpr std::string_view kConvertedValue = " = ";
constexpr std::string_view kExcludes = " excludes ";
constexpr std::string_view kMissing = " missing";
constexpr std::string_view kRequired = " is required";
constexpr std::string_view kNameSeparator = ": ";

// CLI11 gives subcommands a parent; the app at the top has none.
bool isProgram(const CLI::App& command) { return command.get_parent() == nullptr; }

// The deepest subcommand the parser had entered, where its complaint belongs.
const CLI::App& commandBeingParsed(const CLI::App& program) {
    // Called without a filter, this lists the subcommands met while parsing, so the recursion
    // stops at the one that entered no other.
    const std::vector<CLI::App*> entered = program.get_subcommands();
    return entered.empty() ? program : commandBeingParsed(*entered.front());
}

std::vector<std::string> subcommandNames(const CLI::App& program) {
    std::vector<std::string> names;
    // The null filter asks for the subcommands that were added, parsed or not; the names are
    // needed before parsing has begun.
    for (const CLI::App* command : program.get_subcommands(nullptr)) {
        names.push_back(command->get_name());
    }
    return names;
}

// "render", "render and grab", "check, render and grab".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

std::string commandsText(const CLI::App& program) {
    return "the commands are " + listed(subcommandNames(program));
}

std::string lowerCase(std::string text) {
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII, so the character is taken as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A lone "-" is not an option, since it stands for the standard input or output.
bool isOption(const std::string& argument) {
    return argument.size() > 1 && argument.front() == '-';
}

bool looksLikeAnswerFile(const std::string& argument) {
    // The name is tried first, so a file that does not exist still counts when its extension fits.
    // The disk is asked last, with an error code, so that a path that cannot be examined means no
    // instead of an exception.
    if (argument == kDash || lowerCase(argument).ends_with(kAnswerExtension)) return true;
    std::error_code ignored;
    return std::filesystem::is_regular_file(argument, ignored);
}

// --help, --version and the like, which the program itself answers.
bool isProgramOption(const CLI::App& program, const std::string& argument) {
    if (!isOption(argument)) return false;
    // The part from '=' on is cut off before the lookup; without an '=' the whole argument is
    // looked up.
    return program.get_option_no_throw(argument.substr(0, argument.find('='))) != nullptr;
}

// Levenshtein distance with a single row of the table. After round i, row[j] is the number of
// insertions, deletions and replacements between the first i characters of a and the first j of b.
// "chek" to "check" gives 1; two swapped neighbours, as in "redner" for "render", give 2.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous round's value here; it is saved before being
            // overwritten, as the next column needs it as its diagonal.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> nearestName(const std::vector<std::string>& names,
                                       const std::string& word) {
    std::optional<std::string> nearest;
    std::size_t best = kTypoDistance + 1;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(lowerCase(word), name);
        // The distance must also be below the name's length, or a short name could match a word
        // that shares no letter with it: "x" is 2 edits from "ab". On a tie the earlier name
        // stays.
        if (distance < best && distance < name.size()) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

// The argument as it would be typed into a shell, quoted only where it needs to be.
std::string typed(const std::string& argument) {
    const bool plain =
        !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                   std::string_view("-_./:@%+=,").find(c) != std::string_view::npos;
        });
    if (plain) return argument;
    std::string text = "\"";
    for (const char c : argument) {
        // These four characters keep a meaning inside a shell's double quotes, so each gets a
        // backslash: a b$c becomes "a b\$c". An empty argument comes out as a pair of quotes.
        if (std::string_view("\"\\$`").find(c) != std::string_view::npos) text += '\\';
        text += c;
    }
    return text + "\"";
}

std::string didYouMean(const CLI::App& program, std::string_view command,
                       const std::vector<std::string>& arguments) {
    std::string line = program.get_name() + " " + std::string(command);
    // Each argument goes through typed, so a path with a blank is still one argument when the line
    // is copied into a shell.
    for (const std::string& argument : arguments) line += " " + typed(argument);
    return "did you mean '" + line + "'?";
}

// The index must be that of an existing argument. The work is done on a copy, so the caller's list
// keeps its order.
std::vector<std::string> without(const std::vector<std::string>& arguments, std::size_t index) {
    std::vector<std::string> rest = arguments;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(index));
    return rest;
}

// Text without the prefix comes back unchanged, which lets unexpectedText strip the singular and
// the plural wording one after the other.
std::string afterPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix) ? std::string(text.substr(prefix.size())) : std::string(text);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        // The minimum turns "not found" into the end of the text, so the last word needs no blank
        // after it. Blanks in a row give an empty piece, which is skipped.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// CLI11 joins the unexpected arguments last first.
std::string unexpectedText(const std::string& message) {
    std::vector<std::string> extras =
        words(afterPrefix(afterPrefix(message, kNotExpectedOne), kNotExpectedMany));
    std::reverse(extras.begin(), extras.end());
    if (extras.empty()) return message;
    // Only when each leftover is an option is the message about options. A mixture such as "-x
    // file" is quoted as a whole in the order it was typed.
    if (std::all_of(extras.begin(), extras.end(), isOption)) {
        return extras.size() == 1 ? "there is no option " + extras.front()
                                  : "there are no options " + listed(extras);
    }
    std::string text;
    for (const std::string& extra : extras) text += (text.empty() ? "" : " ") + typed(extra);
    return "did not expect " + text + " here";
}

// "Could not convert: --bw = maybe".
std::string conversionText(const std::string& message) {
    const std::string rest = afterPrefix(message, kCouldNotConvert);
    // The split is at the first " = ", so a value containing the same characters stays whole. The
    // example above becomes "--bw does not take 'maybe'", and a message of another shape is
    // returned as it is.
    const std::size_t equals = rest.find(kConvertedValue);
    if (!message.starts_with(kCouldNotConvert) || equals == std::string::npos) return message;
    return rest.substr(0, equals) + " does not take '" +
           rest.substr(equals + kConvertedValue.size()) + "'";
}

// CLI11 puts the option's name before the check's words; our checks name the option
// themselves, and the placeholder of an argument (INPUT) says nothing a user typed.
std::string validationText(const std::string& message) {
    const std::size_t separator = message.find(kNameSeparator);
    if (separator == std::string::npos) return message;
    const std::string name = message.substr(0, separator);
    const std::string text = message.substr(separator + kNameSeparator.size());
    // "--label: --label needs a source" loses its first "--label: ", and "INPUT: no such file"
    // loses "INPUT: ". For "--width: too large" the message stays whole, or the option would go
    // unnamed.
    return text.starts_with(name + " ") || !isOption(name) ? text : message;
}

// Swaps the library's joining word for a plain one: "--a excludes --b" becomes "--a and --b", to
// which plainProblem adds the rest of the sentence.
std::string pairText(const std::string& message, std::string_view between, std::string_view plain) {
    const std::size_t at = message.find(between);
    if (at == std::string::npos) return message;
    return message.substr(0, at) + std::string(plain) + message.substr(at + between.size());
}

int parseErrorExit(CLI::App& program, const CLI::ParseError& error) {
    // Help and version requests arrive as parse errors too. exit prints their text, or the failure
    // message for a real error, and returns the library's own code, which is reduced here to
    // success or usage error.
    const int status = program.exit(error);
    return status == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitUsage;
}

}  // namespace

void setUpProgram(CLI::App& program, std::string_view version) {
    program.set_version_flag("--version", program.get_name() + " " + std::string(version));
    // Exactly one subcommand must be given.
    program.require_subcommand(1);
    // The parser takes "/x" for an option on Windows; the options are the same everywhere, and
    // a path such as /data/scope.dump stays a path.
    program.allow_windows_style_options(false);
    // The parser's exit calls this with the app it was called on, which is the program, so the
    // subcommand that the complaint belongs to has to be looked up.
    program.failure_message([](const CLI::App* app, const CLI::Error& error) {
        return usageText(commandBeingParsed(*app), plainProblem(error));
    });
}

// The order of the tests matters: each one relies on the earlier ones having ruled out their
// cases. Nothing is returned when the parser should take over, either because a command stands
// first or because the program's own options are among the arguments.
std::optional<std::string> subcommandProblem(const CLI::App& program,
                                             const std::vector<std::string>& arguments) {
    const std::vector<std::string> names = subcommandNames(program);
    if (arguments.empty()) return "no command given; " + commandsText(program);
    // Such an option counts at any position, so a help request is not answered with a complaint
    // about the command.
    if (std::any_of(arguments.begin(), arguments.end(),
                    [&program](const std::string& a) { return isProgramOption(program, a); })) {
        return std::nullopt;
    }
    if (arguments.front() == kHelpWord) {
        // "help render" points to the help of render; "help" alone, or before an unknown word,
        // points to the program's help.
        const bool forCommand = arguments.size() > 1 &&
                                std::find(names.begin(), names.end(), arguments[1]) != names.end();
        const std::string line =
            program.get_name() + (forCommand ? " " + arguments[1] : std::string()) + " --help";
        return "'help' is not a command; did you mean '" + line + "'?";
    }
    // Finds the first argument that equals a command name, wherever it stands.
    const auto named =
        std::find_first_of(arguments.begin(), arguments.end(), names.begin(), names.end());
    if (named == arguments.begin()) return std::nullopt;
    if (named != arguments.end()) {
        const auto index = static_cast<std::size_t>(named - arguments.begin());
        const std::string what = isOption(arguments.front())
                                     ? "options go after the command"
                                     : "'" + arguments.front() + "' is not a command";
        // The command is taken from its place and put in front: "scope.dump render --bw" leads to
        // the proposal "render scope.dump --bw".
        return what + "; " + didYouMean(program, *named, without(arguments, index));
    }
    const std::string& first = arguments.front();
    // Later arguments are searched for a file only when the first is an option. For "chek
    // scope.dump" the first word must reach the typo test below, which proposes "check
    // scope.dump".
    if (looksLikeAnswerFile(first) ||
        (isOption(first) && std::any_of(arguments.begin(), arguments.end(), looksLikeAnswerFile))) {
        return "no command given; " + didYouMean(program, kSubcommandRender, arguments);
    }
    if (isOption(first)) return "no command given; " + commandsText(program);
    const std::string notACommand = "'" + first + "' is not a command; ";
    const std::vector<std::string> rest = without(arguments, 0);
    if (const auto nearest = nearestName(names, first)) {
        return notACommand + didYouMean(program, *nearest, rest);
    }
    // Any other word before arguments is most likely a wish to turn them into a picture.
    if (!rest.empty()) return notACommand + didYouMean(program, kSubcommandRender, rest);
    return notACommand + commandsText(program);
}

// Each kind of parser error has its own rewording; a kind or wording not handled here keeps the
// library's message.
std::string plainProblem(const CLI::Error& error) {
    const std::string message = error.what();
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) return unexpectedText(message);
    if (dynamic_cast<const CLI::ConversionError*>(&error)) return conversionText(message);
    if (dynamic_cast<const CLI::ValidationError*>(&error)) return validationText(message);
    if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
        return pairText(message, kExcludes, " and ") + " cannot be given together";
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) && message.ends_with(kRequired)) {
        const std::string name = message.substr(0, message.size() - kRequired.size());
        // "INPUT is required" becomes "no INPUT given". Options and names with a blank in them
        // fall through to the library's words.
        if (!isOption(name) && name.find(' ') == std::string::npos) return "no " + name + " given";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && message.ends_with(kMissing)) {
        // The text before the first ": " is the option's name, so "--note: 1 required TEXT
        // missing" becomes "--note is missing its value".
        return message.substr(0, message.find(kNameSeparator)) + " is missing its value";
    }
    return message;
}

// Climbs to the program and adds the names on the way back, giving the words in the order they are
// typed.
std::string commandPath(const CLI::App& command) {
    if (isProgram(command)) return command.get_name();
    return commandPath(*command.get_parent()) + " " + command.get_name();
}

std::string usageText(const CLI::App& command, std::string_view problem) {
    const std::string path = commandPath(command);
    const std::string help = isProgram(command) ? "the commands" : "the options";
    // The path appears twice, as the message's prefix and in the help line, so the hint leads to
    // the help of the command that was being used.
    return path + ": " + std::string(problem) + "\nRun '" + path + " --help' for " + help + ".\n";
}

int usageError(const CLI::App& command, std::string_view problem) {
    std::cerr << usageText(command, problem);
    return kExitUsage;
}

int runProgram(CLI::App& program, const std::vector<Command>& commands, int argc,
               const char* const* argv) {
    // Skips the program's name. With argc 0 the minimum keeps the start from passing the end, and
    // the list is empty.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    if (const auto problem = subcommandProblem(program, arguments)) {
        return usageError(program, *problem);
    }
    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return parseErrorExit(program, error);
    }
    for (const Command& command : commands) {
        // The parser marks the subcommand it entered; its callback runs only now, after the whole
        // line has been accepted.
        if (command.app->parsed()) return command.run();
    }
    // Reached when the subcommand that was parsed has no entry in the list of commands.
    return kExitUsage;
}

}  // namespace cli
