#pragma once

#include <exception>
#include <string>

namespace vantrel::json {

// A number that is not finite, met while encoding: no JSON text can carry it.
class EncodeError : public std::exception {
public:
    explicit EncodeError(std::string key);

    const std::string& key() const { return key_; }
    // "无法编码非有限数值 <key>"
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string key_;
    std::string description_;
};

} // namespace vantrel::json
