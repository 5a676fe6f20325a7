#pragma once

#include <filesystem>
#include <system_error>

namespace vantrel {

// A file operation of the program that failed: what it was doing, to which path, and the system's
// reason (code()). Its own what() is a Chinese line with the system's words for the reason; the
// interface's describer words both in the language in force.
class FileError : public std::system_error {
public:
    enum class Operation {
        createFolder, // the folder, with any missing parents
        read,
        write,
        moveAside,
        clear, // a folder with everything in it
    };

    FileError(Operation operation, std::filesystem::path path, std::error_code reason);
    FileError(Operation operation, std::filesystem::path path, std::errc reason);

    Operation operation() const { return operation_; }
    const std::filesystem::path& path() const { return path_; }

private:
    Operation operation_;
    std::filesystem::path path_;
};

} // namespace vantrel
