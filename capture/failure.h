// What kind of thing stopped a capture, beside the English sentence that tells it: a program
// that words its messages in another language, or reacts to some kinds, decides by this.
#pragma once

namespace capture {

enum class CaptureFailure {
    None,
    AddressInvalid,   // the text is no address this system can use
    NameNotFound,     // no host of that name, or the name service gave no answer in time
    Refused,          // the host refused the connection: nothing serves on that port
    NoConnection,     // connecting failed otherwise: no answer in time, no route to the host
    PortUnavailable,  // the serial port cannot be opened or set up
    Silent,           // the instrument took no command, or sent nothing for the time allowed
    ClosedEarly,      // the link ended before the answer was complete
    Malformed,        // the answer is not laid out as the instrument sends it
    TooLarge,         // the answer announces more than a display list or catalog can be
    LinkFailed,       // sending or reading failed on the link itself
};

}  // namespace capture
