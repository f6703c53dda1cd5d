// One fuzz target per reader of outside files, written once as
//
//     BW_FUZZ_TARGET { ...read `data` (`size` bytes) with the reader... }
//
// in fuzz/<name>_fuzz.cpp. The fuzz build (scripts/fuzz, clang with libFuzzer and the address
// and undefined-behaviour sanitizers) makes each file the program <name>_fuzz; the normal build
// compiles every file into the regression test, which replays tests/fuzz-regressions/<name>/
// and the seed corpus fuzz/corpus/<name>/ through the same body.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace bw::fuzz {

using TargetBody = void (*)(const std::uint8_t* data, std::size_t size);
// Registers a target of the replay build under its name; true.
bool Register(const char* name, TargetBody body);

inline QByteArrayView Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

// Writes the bytes to a scratch file of this process (for readers that take a path) and
// returns its path; the same path each time.
QString ScratchFile(const std::uint8_t* data, std::size_t size, const char* extension = "");

}  // namespace bw::fuzz

#ifdef BW_FUZZ_REPLAY
#define BW_FUZZ_TARGET                                                                                  \
    static void BwFuzzBody(const std::uint8_t* data, std::size_t size);                                 \
    [[maybe_unused]] static const bool bwFuzzRegistered = bw::fuzz::Register(BW_FUZZ_NAME, BwFuzzBody); \
    static void BwFuzzBody(const std::uint8_t* data, std::size_t size)
#else
#define BW_FUZZ_TARGET                                                                  \
    static void BwFuzzBody(const std::uint8_t* data, std::size_t size);                 \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        BwFuzzBody(data, size);                                                         \
        return 0;                                                                       \
    }                                                                                   \
    static void BwFuzzBody(const std::uint8_t* data, std::size_t size)
#endif
