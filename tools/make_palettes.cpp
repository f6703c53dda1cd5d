// Makes the thread palettes and the palette keys table from the colour tables in
// data/palettes-src: one "CODE.plx" per line of PalKeys.csv, and "PalKeys.tbl".
// Numeric references are stored in the smallest number form that gives back the same text;
// any other reference is stored as text.
// Usage: make_palettes SOURCE_FOLDER PALETTES_FOLDER TABLES_FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Prints the message and ends the program with status 1, so no caller ever continues after a bad
// input.
[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "make_palettes: %s\n", message.c_str());
    std::exit(1);
}

// Appends the lowest `bytes` bytes of v, least significant first: Put(b, 0x1234, 2) adds 0x34 then
// 0x12.
void Put(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

// UTF-8 to single-byte text; the tables are plain ASCII, Latin-1 letters are kept.
std::string ToSingleByte(const std::string& utf8, const std::string& where) {
    // Only the lead bytes C2 and C3 are decoded; they cover U+0080..U+00FF, and the lead byte's
    // two low bits become the top two bits of the result. For "é", C3 A9 gives (3 << 6) | 0x29 =
    // 0xE9. A lead byte with nothing after it, or any other non-ASCII byte, stops the program.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            out += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            Die(where + ": a character outside Latin-1");
        }
    }
    return out;
}

// One length byte, then the characters with no terminator.
void PutText8(Bytes& b, const std::string& text, const std::string& where) {
    if (text.size() > 255) Die(where + ": text longer than 255 characters");
    b.push_back(static_cast<std::uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}

// The length takes two bytes, little-endian, before the characters.
void PutText16(Bytes& b, const std::string& text) {
    Put(b, static_cast<std::uint32_t>(text.size()), 2);
    b.insert(b.end(), text.begin(), text.end());
}

// The tagged form of a reference: a number when its decimal text reads back the same.
void PutReference(Bytes& b, const std::string& ref, const std::string& where) {
    // Eleven characters is enough for "-2147483648". Text with a leading zero ("007") or "-0"
    // would read back differently as a number, so it stays text.
    bool canonical = !ref.empty() && ref.size() <= 11;
    std::size_t start = ref[0] == '-' ? 1 : 0;
    if (start == ref.size()) canonical = false;
    for (std::size_t i = start; canonical && i < ref.size(); ++i) canonical = ref[i] >= '0' && ref[i] <= '9';
    if (canonical && ref[start] == '0' && ref.size() > start + 1) canonical = false;  // leading zero
    if (canonical && ref == "-0") canonical = false;
    if (canonical) {
        const long long v = std::stoll(ref);
        // The first byte is a tag: 0x00 with one byte for 0..255, 0x40 with two bytes, 0x80 with
        // four. "300" becomes 40 2C 01 and "-5" becomes 40 FB FF.
        if (v >= 0 && v <= 255) {
            b.push_back(0x00);
            b.push_back(static_cast<std::uint8_t>(v));
            return;
        }
        if (v >= -32768 && v <= 32767) {
            b.push_back(0x40);
            Put(b, static_cast<std::uint32_t>(v), 2);
            return;
        }
        if (v >= INT32_MIN && v <= INT32_MAX) {
            b.push_back(0x80);
            Put(b, static_cast<std::uint32_t>(v), 4);
            return;
        }
    }
    // The text tag keeps the length in its low six bits, so 63 is the most that fits; "007"
    // becomes C3 then its three characters.
    if (ref.size() > 63) Die(where + ": reference longer than 63 characters");
    b.push_back(static_cast<std::uint8_t>(0xC0 | ref.size()));
    b.insert(b.end(), ref.begin(), ref.end());
}

// Comma-separated fields; a field in double quotes may hold commas ("" is a quote).
std::vector<std::string> SplitCsv(const std::string& line) {
    // Starts with one empty field, so a line with no comma still yields one field. `a,"b,c"` gives
    // "a" and "b,c". A carriage return is dropped only outside quotes.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
            else if (c == '"') quoted = false;
            else fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::vector<std::string>> ReadCsv(const fs::path& path, std::size_t columns) {
    std::ifstream in(path);
    if (!in) Die(path.string() + ": cannot be read");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    int number = 0;
    // `number` counts every physical line, the header included, so error messages match the line
    // in an editor.
    while (std::getline(in, line)) {
        ++number;
        // The first line is always taken as a header and skipped.
        if (header) {
            header = false;
            continue;
        }
        if (line.empty() || line == "\r") continue;
        auto fields = SplitCsv(line);
        // Every data row must have exactly `columns` fields.
        if (fields.size() != columns)
            Die(path.string() + ":" + std::to_string(number) + ": expected " + std::to_string(columns) + " fields");
        rows.push_back(std::move(fields));
    }
    return rows;
}

int Number(const std::string& text, int low, int high, const std::string& where) {
    std::size_t used = 0;
    int v = 0;
    try {
        // std::stoi skips leading white space and throws on text it cannot read or on overflow.
        // Both cases end up in the check below.
        v = std::stoi(text, &used);
    } catch (...) {
        used = 0;
    }
    // Rejects trailing characters too: "12a" stops at 2 of 3 characters.
    if (used == 0 || used != text.size() || v < low || v > high)
        Die(where + ": \"" + text + "\" is not a number " + std::to_string(low) + "-" + std::to_string(high));
    return v;
}

void WriteAtomically(const fs::path& path, const Bytes& bytes) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) Die(temp.string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) Die(path.string() + ": " + ec.message());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_palettes SOURCE_FOLDER PALETTES_FOLDER TABLES_FOLDER\n", stderr);
        return 2;
    }
    const fs::path source = argv[1], palettes = argv[2], tables = argv[3];
    fs::create_directories(palettes);
    fs::create_directories(tables);

    // Columns are the code, three numbers 0..255, the display name, the full name and the brand.
    const auto keys = ReadCsv(source / "PalKeys.csv", 7);
    // The count must fit the two-byte field written next.
    if (keys.empty() || keys.size() > 32767) Die("PalKeys.csv: no ranges");
    Bytes table;
    // Each key adds its code, three bytes, the full name and the brand. The display name goes only
    // into the palette file.
    Put(table, static_cast<std::uint32_t>(keys.size()), 2);
    for (const auto& k : keys) {
        const std::string& code = k[0];
        const std::string where = "PalKeys.csv " + code;
        if (code.size() != 3) Die(where + ": a palette code has three characters");
        const std::string display = ToSingleByte(k[4], where), full = ToSingleByte(k[5], where),
                          brand = ToSingleByte(k[6], where);
        PutText16(table, code);
        for (int a = 1; a <= 3; ++a) table.push_back(static_cast<std::uint8_t>(Number(k[a], 0, 255, where)));
        PutText16(table, full);
        PutText16(table, brand);

        // Columns are the reference, the name, then red, green and blue.
        const auto threads = ReadCsv(source / (code + ".csv"), 5);
        if (threads.empty() || threads.size() > 32767) Die(code + ".csv: no threads");
        // The palette file starts with the three code characters, with no length before them.
        Bytes plx(code.begin(), code.end());
        PutText8(plx, display, where);
        PutText16(plx, brand);
        PutText16(plx, "Screen colours approximate the real threads.");
        Put(plx, static_cast<std::uint32_t>(threads.size()), 2);
        for (const auto& t : threads) {
            const std::string at = code + ".csv " + t[0];
            PutReference(plx, ToSingleByte(t[0], at), at);
            PutText8(plx, ToSingleByte(t[1], at), at);
            const int r = Number(t[2], 0, 255, at), g = Number(t[3], 0, 255, at), b = Number(t[4], 0, 255, at);
            // The colour is packed red lowest: r=10, g=20, b=30 gives 0x1E140A, stored as 0A 14 1E
            // 00.
            Put(plx, static_cast<std::uint32_t>(r + 256 * g + 65536 * b), 4);
        }
        WriteAtomically(palettes / (code + ".plx"), plx);
    }
    // The keys table is written only after every palette has been written.
    WriteAtomically(tables / "PalKeys.tbl", table);
    return 0;
}
