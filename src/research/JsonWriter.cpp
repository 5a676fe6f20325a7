/*
 * Streams JSON through one fixed buffer that is handed to the output whenever it runs short of
 * room. A value calls separate(), which reserves space and puts any pending comma, then writes its
 * bytes and calls finishValue() so that the next sibling gets a comma; opening a container or
 * writing a key clears that flag. put() does not check for room, so its callers must have reserved
 * it through ensure() or separate(). The caller has to pair each begin with its end and call
 * flush() last, as the destructor sends nothing.
 */
#include "research/JsonWriter.h"

#include "data/UnicodeText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vantrel {
namespace {

constexpr std::size_t bufferSize = 1 << 18;
// Room for any one number, separator and the punctuation around it.
constexpr std::size_t numberRoom = 40;

// Writes a finite double so that it reads back as the same double. Most cached values (prices to
// the cent, whole volumes and amounts) take the fast path of an exact hundredth; others go through
// the shortest round-trip form, which never has more than 17 significant digits. A plain integer
// literal of 16 digits or more is written in exponent form instead, so that no reader takes it
// for a 64-bit integer.
char* formatDouble(char* out, double value)
{
    // -0.0 equals 0, and the integer path below would drop its sign.
    if (value == 0)
        return std::signbit(value) ? std::copy_n("-0.0", 4, out) : std::copy_n("0", 1, out);
    // Below 1e15 the hundredths stay under 1e17, well within a 64-bit integer.
    if (std::fabs(value) < 1e15) {
        const double hundredths = std::nearbyint(value * 100);
        // Dividing back proves the two-decimal text reads as the same double: 12.34 gives 1234 and
        // passes, while 0.1234 gives 12, returns 0.12 and falls through.
        if (hundredths / 100 == value) {
            auto cents = static_cast<std::int64_t>(hundredths);
            // The sign goes out before the division, since -0.05 is -5 cents and -5 / 100 is a
            // plain 0.
            if (cents < 0) {
                *out++ = '-';
                cents = -cents;
            }
            out = std::to_chars(out, out + 24, cents / 100).ptr;
            const auto fraction = static_cast<int>(cents % 100);
            // Keeps a leading zero but drops a trailing one: 1205 gives "12.05", 1250 gives "12.5"
            // and 1200 gives "12".
            if (fraction != 0) {
                *out++ = '.';
                *out++ = static_cast<char>('0' + fraction / 10);
                if (fraction % 10 != 0)
                    *out++ = static_cast<char>('0' + fraction % 10);
            }
            return out;
        }
    }
    char* const start = out;
    out = std::to_chars(out, out + 32, value).ptr;
    const std::string_view text(start, static_cast<std::size_t>(out - start));
    if (text.find_first_of(".e") == std::string_view::npos && text.size() >= 16)
        out = std::to_chars(start, start + 32, value, std::chars_format::scientific).ptr;
    return out;
}

bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

} // namespace

// key_ is declared before description_ and so is set first; the description reads the member, not
// the moved-from parameter.
TextEncodingError::TextEncodingError(std::string key)
    : key_(std::move(key)), description_("无法编码非 UTF-8 文本 " + key_)
{}

// position_ and end_ are computed from buffer_, which must stay declared before them.
JsonWriter::JsonWriter(Output output)
    : output_(std::move(output)), buffer_(std::make_unique<char[]>(bufferSize)), position_(buffer_.get()),
      end_(buffer_.get() + bufferSize)
{}

JsonWriter::~JsonWriter() = default;

void JsonWriter::flush()
{
    if (position_ == buffer_.get())
        return;
    // The view points into the buffer, which is reused next, so the output must consume the bytes
    // during the call.
    output_(std::string_view(buffer_.get(), static_cast<std::size_t>(position_ - buffer_.get())));
    position_ = buffer_.get();
}

// Can free at most the whole buffer, so `bytes` must not exceed bufferSize.
void JsonWriter::ensure(std::size_t bytes)
{
    if (static_cast<std::size_t>(end_ - position_) < bytes)
        flush();
}

void JsonWriter::putRaw(std::string_view bytes)
{
    if (bytes.size() > static_cast<std::size_t>(end_ - position_)) {
        // Flushing first keeps the order of bytes when a text larger than the whole buffer then
        // bypasses it.
        flush();
        if (bytes.size() > bufferSize) {
            output_(bytes);
            return;
        }
    }
    std::memcpy(position_, bytes.data(), bytes.size());
    position_ += bytes.size();
}

void JsonWriter::separate()
{
    ensure(numberRoom);
    if (needsComma_)
        put(',');
}

void JsonWriter::finishValue()
{
    needsComma_ = true;
}

void JsonWriter::beginObject()
{
    separate();
    put('{');
    needsComma_ = false;
}

void JsonWriter::endObject()
{
    ensure(1);
    put('}');
    finishValue();
}

void JsonWriter::beginArray()
{
    separate();
    put('[');
    needsComma_ = false;
}

void JsonWriter::endArray()
{
    ensure(1);
    put(']');
    finishValue();
}

// Only a view of the name is kept, for error messages, so the name must outlive the writing of its
// value. Clearing the comma flag keeps the value's own separate() from putting a comma after the
// colon.
void JsonWriter::key(std::string_view name)
{
    // Names are the program's own ASCII constants: nothing to check or escape.
    currentKey_ = name;
    separate();
    put('"');
    putRaw(name);
    ensure(2);
    put('"');
    put(':');
    needsComma_ = false;
}

void JsonWriter::write(double value)
{
    // Checked before separate(), so a refused number adds nothing to the buffer, though its key
    // may already be there.
    if (!std::isfinite(value))
        throw json::EncodeError(std::string(currentKey_));
    separate();
    position_ = formatDouble(position_, value);
    finishValue();
}

void JsonWriter::writeInteger(std::int64_t value)
{
    separate();
    position_ = std::to_chars(position_, position_ + 24, value).ptr;
    finishValue();
}

void JsonWriter::write(bool value)
{
    separate();
    putRaw(value ? "true" : "false");
    finishValue();
}

// Copies runs of plain bytes whole and stops only at bytes to escape. Scanning by byte cannot
// split a character, since all bytes of a multi-byte UTF-8 sequence are 0x80 or above and never
// match needsEscape().
void JsonWriter::write(std::string_view text)
{
    if (!UnicodeText::isValidUtf8(text))
        throw TextEncodingError(std::string(currentKey_));
    separate();
    put('"');
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c))
            continue;
        putRaw(text.substr(plainFrom, i - plainFrom));
        ensure(6);
        put('\\');
        switch (c) {
        case '"':
            put('"');
            break;
        case '\\':
            put('\\');
            break;
        case '\n':
            put('n');
            break;
        case '\r':
            put('r');
            break;
        case '\t':
            put('t');
            break;
        case '\b':
            put('b');
            break;
        case '\f':
            put('f');
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            const char escaped[] = {'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            std::memcpy(position_, escaped, sizeof escaped);
            position_ += sizeof escaped;
        }
        }
        plainFrom = i + 1;
    }
    // The rest after the last escape, or the whole text when there was none.
    putRaw(text.substr(plainFrom));
    ensure(1);
    put('"');
    finishValue();
}

} // namespace vantrel
