#pragma once

#include <exception>
#include <string>
#include <variant>

namespace vantrel {

// The error the quant tools throw: a price history too short for the tool, or parameters it cannot use.
class QuantError : public std::exception {
public:
    struct TooShort {
        int minimum; // the least number of daily closes the tool needs
        bool operator==(const TooShort&) const = default;
    };
    struct InvalidParameter {
        std::string message;
        bool operator==(const InvalidParameter&) const = default;
    };
    using Kind = std::variant<TooShort, InvalidParameter>;

    static QuantError tooShort(int minimum);
    static QuantError invalidParameter(std::string message);

    const Kind& kind() const { return kind_; }
    template <class Case>
    const Case* as() const
    {
        return std::get_if<Case>(&kind_);
    }

    // The error's own Chinese text; the application's error describer shows its own wording instead.
    const std::string& errorDescription() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const QuantError& other) const { return kind_ == other.kind_; }

private:
    explicit QuantError(Kind kind);

    Kind kind_;
    std::string description_;
};

} // namespace vantrel
