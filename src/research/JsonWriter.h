#pragma once

// Compact JSON written straight to an output, for the large files of the research cache, where
// building a document tree first costs more than the disk.
//
// A record writes itself through an ADL `void writeJson(JsonWriter&, const Record&)` that opens an
// object and puts its members; an absent optional member is left out (never written as null).
// A non-finite number is refused with json::EncodeError, text that is not UTF-8 with
// TextEncodingError: a file that would not read back is never written.

#include "data/EncodeError.h"

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TextEncodingError : public std::exception {
public:
    explicit TextEncodingError(std::string key);

    const std::string& key() const { return key_; }
    // "无法编码非 UTF-8 文本 <key>"
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string key_;
    std::string description_;
};

class JsonWriter {
public:
    using Output = std::function<void(std::string_view chunk)>;

    // Bytes reach `output` in chunks as the buffer fills, and the rest on flush().
    explicit JsonWriter(Output output);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;
    ~JsonWriter();

    void flush();

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The name of the next value, inside an object: a constant of the program, written as it is.
    void key(std::string_view name);

    void write(double value);
    void write(bool value);
    void write(std::string_view text);
    void write(const std::string& text) { write(std::string_view(text)); }
    void write(const char* text) { write(std::string_view(text)); }

    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) void write(Integer value) { writeInteger(static_cast<std::int64_t>(value)); }

    template <class Element>
    void write(const std::vector<Element>& elements)
    {
        beginArray();
        for (const Element& element : elements)
            write(element);
        endArray();
    }

    template <class Record>
    requires requires(JsonWriter& writer, const Record& record) { writeJson(writer, record); }
    void write(const Record& record) { writeJson(*this, record); }

    template <class Value>
    void member(std::string_view name, const Value& value)
    {
        key(name);
        write(value);
    }

    template <class Value>
    void member(std::string_view name, const std::optional<Value>& value)
    {
        if (value)
            member(name, *value);
    }

private:
    void writeInteger(std::int64_t value);
    void separate();
    void ensure(std::size_t bytes);
    void put(char c) { *position_++ = c; }
    void putRaw(std::string_view bytes);
    void finishValue();

    Output output_;
    std::unique_ptr<char[]> buffer_;
    char* position_;
    char* end_;
    bool needsComma_ = false;
    std::string_view currentKey_; // names the value in an encoding error
};

// Encodes `value` whole into a string (for tests and small values).
template <class Value>
std::string toJsonText(const Value& value)
{
    std::string text;
    JsonWriter writer([&text](std::string_view chunk) { text.append(chunk); });
    writer.write(value);
    writer.flush();
    return text;
}

} // namespace vantrel
