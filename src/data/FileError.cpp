/*
 * Composes the message from a Chinese phrase for the operation and the path, while
 * std::system_error keeps the reason's code.
 */
#include "data/FileError.h"

#include <string>

namespace vantrel {
namespace {

std::string plainLine(FileError::Operation operation, const std::filesystem::path& path)
{
    const char* verb = "";
    switch (operation) {
    case FileError::Operation::createFolder:
        verb = "无法创建 ";
        break;
    case FileError::Operation::read:
        verb = "无法读取 ";
        break;
    case FileError::Operation::write:
        verb = "无法写入 ";
        break;
    case FileError::Operation::moveAside:
        verb = "无法移开 ";
        break;
    case FileError::Operation::clear:
        verb = "无法清空 ";
        break;
    }
    return verb + path.string();
}

} // namespace

// The base class is initialised before the members, so plainLine reads path before it is moved
// into path_.
FileError::FileError(Operation operation, std::filesystem::path path, std::error_code reason)
    : std::system_error(reason, plainLine(operation, path)), operation_(operation), path_(std::move(path))
{}

// Turns the portable error condition into a code of the generic category and leaves the rest to
// the other constructor.
FileError::FileError(Operation operation, std::filesystem::path path, std::errc reason)
    : FileError(operation, std::move(path), std::make_error_code(reason))
{}

} // namespace vantrel
