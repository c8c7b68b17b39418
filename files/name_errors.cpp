#include "files/name_errors.h"

#include <string>

namespace files {
namespace {

// Worded as the system's own messages are, since they stand where those stand:
// "cannot write NUL: Is a reserved device name" beside "cannot write dd: Is a directory".
class NameErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "velumar file name"; }
    std::string message(int code) const override {
        switch (static_cast<NameError>(code)) {
            case NameError::ReservedDevice:
                return "Is a reserved device name";
            case NameError::UnmatchedPattern:
                return "No file matches the pattern";
        }
        return "Unusable file name";
    }
};

}  // namespace

const std::error_category& nameErrorCategory() {
    static const NameErrorCategory category;
    return category;
}

}  // namespace files
