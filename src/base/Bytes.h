// Little-endian reading and writing for the program's binary files. The reader checks every
// read against what remains, so a length from the file can never take it past the end.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace bw {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype Position() const { return pos_; }
    qsizetype Remaining() const { return bytes_.size() - pos_; }
    // False once any read asked for more than remained; every later read fails too.
    bool Ok() const { return ok_; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    // `n` bytes, or an empty view (and the reader failed) when fewer remain.
    QByteArrayView Take(qsizetype n) {
        if (!Need(n)) return {};
        const QByteArrayView v = bytes_.sliced(pos_, n);
        pos_ += n;
        return v;
    }
    bool Skip(qsizetype n) {
        if (!Need(n)) return false;
        pos_ += n;
        return true;
    }

private:
    bool Need(qsizetype n) {
        if (!ok_ || n < 0 || n > Remaining()) ok_ = false;
        return ok_;
    }
    std::uint32_t Unsigned(int n) {
        if (!Need(n)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t(static_cast<std::uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += n;
        return v;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    void U8(std::uint8_t v) { out_.append(static_cast<char>(v)); }
    void U16(std::uint16_t v) { Unsigned(v, 2); }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v) { Unsigned(v, 4); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Append(QByteArrayView bytes) { out_.append(bytes); }
    QByteArray& Bytes() { return out_; }

private:
    void Unsigned(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out_.append(static_cast<char>(v >> (8 * i)));
    }
    QByteArray out_;
};

}  // namespace bw
