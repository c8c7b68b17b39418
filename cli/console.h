// What the command line needs to know about its standard streams that only the platform can
// tell. Each platform has a source of its own; the build lists the one that fits.
#pragma once

namespace cli {

// Whether standard output is a terminal, where the bytes of a picture would be garbage.
bool standardOutputIsTerminal();

// Whether standard error is a terminal, where a progress line can be redrawn in place.
bool standardErrorIsTerminal();

// Whether standard input is a terminal, where an answer file would never come from.
bool standardInputIsTerminal();

// Makes standard input deliver the bytes as they are, with no line-end translation.
void readStandardInputAsBytes();

// Makes standard output take the bytes as they are: a picture must not get a CR before each LF.
void writeStandardOutputAsBytes();

}  // namespace cli
