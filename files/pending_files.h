// The files being written under their temporary names, in a fixed table that the path which
// ends the program on a signal can walk without locks or memory of its own.
#pragma once

#include <atomic>
#include <filesystem>

namespace files {

// A slot of the table; kUntracked when the table is full or the path too long for a slot.
using PendingSlot = int;
inline constexpr PendingSlot kUntracked = -1;

// Enters the path before the file is created; markCreated once it exists.
PendingSlot holdPending(const std::filesystem::path& path);
void markCreated(PendingSlot slot);
// The file has its final name or is gone.
void releasePending(PendingSlot slot);

// Waits for each file being created at this moment and removes every file in the table. No
// new file can be entered afterwards. Safe from a signal's own thread.
void removeAllPending();

// While a flag is set here, the first interrupt or termination request only raises it and is
// then forgotten; nullptr takes it back. Read and cleared by the path that takes the signals.
void askOnFirstSignal(std::atomic<bool>* flag);
// Raises and forgets the flag set by askOnFirstSignal, keeping the exit status the signal would
// have ended the program with; false when none was set, and the program is to end.
bool raiseFirstSignalFlag(int exitStatus);
// The exit status of the signal that raised a flag: 130 for an interrupt, 143 for a request to
// terminate; 0 while none has.
int firstSignalStatus();

}  // namespace files
