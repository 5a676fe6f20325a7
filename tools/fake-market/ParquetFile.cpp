/*
 * Builds a Parquet file in memory as one string. Each column's values are encoded into a page, a
 * header goes before it, and the chunk's offset and size are kept. The footer comes last because
 * it repeats those offsets and sizes beside the schema. One Thrift writer serves page headers and
 * footer alike; it counts field ids from the previous one in the same struct, so opening and
 * closing calls must pair up.
 */
#include "ParquetFile.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vantrel::fakemarket {
namespace {

// Parquet's physical types, repetitions, codecs, encodings and page types as its format numbers them.
enum : std::int32_t { int64Type = 2, doubleType = 5, byteArrayType = 6 };
enum : std::int32_t { required = 0, utf8 = 0, uncompressed = 0, plainEncoding = 0, rleEncoding = 3, dataPage = 0 };

// Thrift compact protocol, as far as Parquet's footer and page headers need it.
class CompactWriter {
public:
    enum Type : std::uint8_t { i32 = 5, i64 = 6, binary = 8, list = 9, structure = 12 };

    void fieldI32(std::int16_t id, std::int32_t value) { header(id, i32), varint(zigzag(value)); }
    void fieldI64(std::int16_t id, std::int64_t value) { header(id, i64), varint(zigzag(value)); }
    void fieldString(std::int16_t id, const std::string& value) { header(id, binary), string(value); }
    // Up to 14 elements the count shares a byte with the element type, so two i32 give 0x25; from
    // 15 on the high half is 0xf and the count follows as a varint. The caller must then write
    // exactly that many elements.
    void fieldList(std::int16_t id, Type element, std::size_t size)
    {
        header(id, list);
        if (size < 15) {
            bytes_.push_back(static_cast<char>(size << 4 | element));
        } else {
            bytes_.push_back(static_cast<char>(0xf0 | element));
            varint(size);
        }
    }
    // The header must record the id before beginStruct saves it, or the parent's next delta would
    // be counted from the wrong field.
    void fieldStruct(std::int16_t id) { header(id, structure), beginStruct(); }
    // A struct as a list element, or the outermost one.
    void beginStruct() { lastIds_.push_back(lastId_), lastId_ = 0; }
    void endStruct()
    {
        // The zero byte ends the struct's fields; then the parent's last id returns. An open
        // struct must exist, as the stack is popped unchecked.
        bytes_.push_back(0);
        lastId_ = lastIds_.back();
        lastIds_.pop_back();
    }
    void elementI32(std::int32_t value) { varint(zigzag(value)); }
    void string(const std::string& value) { varint(value.size()), bytes_.append(value); }

    const std::string& bytes() const { return bytes_; }

private:
    // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become
    // 0, 1, 2, 3.
    static std::uint64_t zigzag(std::int64_t value)
    {
        return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    }

    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
    // 0x02.
    void varint(std::uint64_t value)
    {
        while (value >= 0x80) {
            bytes_.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        bytes_.push_back(static_cast<char>(value));
    }

    void header(std::int16_t id, Type type)
    {
        // A step of 1 to 15 fits beside the type in one byte: i32 field 3 after field 1 gives
        // 0x25. Otherwise the type stands alone and the full id follows.
        const int delta = id - lastId_;
        if (delta > 0 && delta <= 15) {
            bytes_.push_back(static_cast<char>(delta << 4 | type));
        } else {
            bytes_.push_back(static_cast<char>(type));
            varint(zigzag(id));
        }
        lastId_ = id;
    }

    std::string bytes_;
    std::int16_t lastId_ = 0;
    std::vector<std::int16_t> lastIds_;
};

template <class Value>
void appendLittleEndian(std::string& out, Value value)
{
    // The bytes are copied as they lie in memory, so a big-endian host must fail to compile.
    static_assert(std::endian::native == std::endian::little);
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    out.append(raw, sizeof value);
}

struct ColumnLayout {
    std::int32_t type;
    std::size_t rows;
    std::string page; // the plain-encoded values
};

ColumnLayout layOut(const ParquetColumn& column)
{
    ColumnLayout layout;
    if (const auto* texts = std::get_if<std::vector<std::string>>(&column.values)) {
        layout = {byteArrayType, texts->size(), {}};
        for (const auto& text : *texts) {
            // Text carries its byte length in four bytes before it: "ab" becomes 02 00 00 00 61
            // 62.
            appendLittleEndian(layout.page, static_cast<std::uint32_t>(text.size()));
            layout.page.append(text);
        }
    } else if (const auto* integers = std::get_if<std::vector<std::int64_t>>(&column.values)) {
        layout = {int64Type, integers->size(), {}};
        for (const auto value : *integers)
            appendLittleEndian(layout.page, value);
    } else {
        const auto& doubles = std::get<std::vector<double>>(column.values);
        layout = {doubleType, doubles.size(), {}};
        for (const auto value : doubles)
            appendLittleEndian(layout.page, value);
    }
    return layout;
}

std::string pageHeader(const ColumnLayout& layout)
{
    CompactWriter header;
    header.beginStruct();
    header.fieldI32(1, dataPage);
    // Uncompressed and compressed size are equal, as no codec runs; neither counts this header.
    header.fieldI32(2, static_cast<std::int32_t>(layout.page.size()));
    header.fieldI32(3, static_cast<std::int32_t>(layout.page.size()));
    header.fieldStruct(5);
    header.fieldI32(1, static_cast<std::int32_t>(layout.rows));
    header.fieldI32(2, plainEncoding);
    header.fieldI32(3, rleEncoding);
    header.fieldI32(4, rleEncoding);
    header.endStruct();
    header.endStruct();
    return header.bytes();
}

} // namespace

std::string parquetFile(const std::vector<ParquetColumn>& columns)
{
    const std::string magic = "PAR1";
    std::string file = magic;
    struct Chunk {
        ColumnLayout layout;
        std::int64_t offset;
        std::int64_t size;
    };
    std::vector<Chunk> chunks;
    for (const auto& column : columns) {
        auto layout = layOut(column);
        // The row group states one row count for all its columns, so each is held to the first
        // one's length.
        if (!chunks.empty() && layout.rows != chunks.front().layout.rows)
            throw std::invalid_argument("parquet columns of different lengths");
        // Taken before appending, so it points at the page header; the first column's is 4, just
        // after the magic.
        const auto offset = static_cast<std::int64_t>(file.size());
        file.append(pageHeader(layout)).append(layout.page);
        chunks.push_back({std::move(layout), offset, static_cast<std::int64_t>(file.size()) - offset});
    }
    const auto rows = static_cast<std::int64_t>(chunks.empty() ? 0 : chunks.front().layout.rows);

    CompactWriter footer;
    footer.beginStruct();
    footer.fieldI32(1, 1); // version
    // The schema is a flat list with the root first, so two columns make three elements.
    footer.fieldList(2, CompactWriter::structure, columns.size() + 1);
    footer.beginStruct(); // the root of the schema
    footer.fieldString(4, "schema");
    footer.fieldI32(5, static_cast<std::int32_t>(columns.size()));
    footer.endStruct();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        footer.beginStruct();
        footer.fieldI32(1, chunks[i].layout.type);
        footer.fieldI32(3, required);
        footer.fieldString(4, columns[i].name);
        // Without this mark readers would take the text for raw bytes.
        if (chunks[i].layout.type == byteArrayType)
            footer.fieldI32(6, utf8);
        footer.endStruct();
    }
    footer.fieldI64(3, rows);
    footer.fieldList(4, CompactWriter::structure, 1);
    footer.beginStruct(); // the one row group
    footer.fieldList(1, CompactWriter::structure, chunks.size());
    std::int64_t totalSize = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const auto& chunk = chunks[i];
        totalSize += chunk.size;
        footer.beginStruct();
        footer.fieldI64(2, chunk.offset);
        footer.fieldStruct(3);
        footer.fieldI32(1, chunk.layout.type);
        footer.fieldList(2, CompactWriter::i32, 2);
        footer.elementI32(plainEncoding);
        footer.elementI32(rleEncoding);
        footer.fieldList(3, CompactWriter::binary, 1);
        footer.string(columns[i].name);
        footer.fieldI32(4, uncompressed);
        footer.fieldI64(5, rows);
        // Both chunk sizes include the page header, unlike the sizes inside that header.
        footer.fieldI64(6, chunk.size);
        footer.fieldI64(7, chunk.size);
        footer.fieldI64(9, chunk.offset);
        footer.endStruct();
        footer.endStruct();
    }
    footer.fieldI64(2, totalSize);
    footer.fieldI64(3, rows);
    footer.endStruct();
    footer.fieldString(6, "vantrel-fake-market");
    footer.endStruct();

    file.append(footer.bytes());
    // A reader starts from the end: the magic, then the four bytes before it, whose length leads
    // back to the footer's start.
    appendLittleEndian(file, static_cast<std::uint32_t>(footer.bytes().size()));
    return file.append(magic);
}

} // namespace vantrel::fakemarket
