// Writes the program's three sounds as 16-bit mono WAV files:
//   BrindlewaxPic1.wav  a soft wooden click (a command starts),
//   BrindlewaxPic2.wav  a two-note chime (an operation has finished),
//   BrindlewaxPic3.wav  a short falling glide (undo / redo).
// Usage: make_sounds FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Samples per second; the header fields and every sound's length come from it, e.g. the 0.06 s
// click holds 1323 samples, the 0.45 s chime 9922 and the 0.18 s glide 3969.
constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

// Writes the low `bytes` bytes of v, least significant first, which is the little-endian order WAV
// fields use; e.g. Put(f, 16, 2) writes 0x10 then 0x00.
void Put(std::ofstream& f, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes the canonical 44-byte header and then the samples. It returns false if the file cannot be
// opened, and also if any later write failed, since the stream state is tested only at the end.
bool WriteWav(const std::string& path, const std::vector<double>& s) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    // Each 16-bit mono sample takes two bytes. The RIFF size written next is this count plus the
    // 36 header bytes that follow that field.
    const std::uint32_t data = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    Put(f, 36 + data, 4);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    // Format chunk: 16 bytes long, PCM (1), one channel, the rate, 44100 bytes per second (rate x
    // 2), blocks of 2 bytes and 16 bits per sample.
    Put(f, 16, 4);
    Put(f, 1, 2);
    Put(f, 1, 2);
    Put(f, Rate, 4);
    Put(f, Rate * 2, 4);
    Put(f, 2, 2);
    Put(f, 16, 2);
    f.write("data", 4);
    Put(f, data, 4);
    for (double v : s) {
        // Clamps to [-1, 1] and scales by 32000, leaving headroom below the int16 limit; e.g. 0.5
        // becomes 16000 and -0.5 becomes -16000. The uint16 cast keeps the two's-complement bits
        // for Put.
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        Put(f, static_cast<std::uint16_t>(q), 2);
    }
    return static_cast<bool>(f);
}

// A bell-like partial: sine with an exponential decay and a short attack.
double Tone(double t, double freq, double decay) {
    // Ramps linearly from 0 to 1 over the first 4 ms (about 88 samples), so a tone starts from
    // silence instead of jumping.
    const double attack = std::min(1.0, t / 0.004);
    return attack * std::exp(-t * decay) * std::sin(2 * Pi * freq * t);
}

std::vector<double> Click() {
    std::vector<double> s(static_cast<int>(Rate * 0.06));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        // Both partials decay quickly, at rates of 90 and 70 per second. By the end at 0.06 s the
        // 1800 Hz partial has fallen to e^-5.4, about 0.5% of its start.
        s[i] = 0.45 * Tone(t, 1800, 90) + 0.25 * Tone(t, 900, 70);
    }
    return s;
}

std::vector<double> Chime() {
    std::vector<double> s(static_cast<int>(Rate * 0.45));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        double v = 0.3 * Tone(t, 880, 9) + 0.08 * Tone(t, 1760, 14);
        // The second note starts 0.09 s in (about 1985 samples), and its time is shifted so that
        // its attack starts at zero. 1318.5 and 2637 Hz are its fundamental and octave, as 880 and
        // 1760 Hz are for the first note.
        if (t > 0.09) v += 0.3 * Tone(t - 0.09, 1318.5, 9) + 0.06 * Tone(t - 0.09, 2637, 14);
        s[i] = v;
    }
    return s;
}

std::vector<double> Glide() {
    std::vector<double> s(static_cast<int>(Rate * 0.18));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / Rate;
        const double freq = 1100 - 2200 * t;
        // Phase is accumulated sample by sample because computing sin(2π·freq·t) with a changing
        // freq would sweep at twice the intended rate. The frequency falls linearly from 1100 Hz
        // to about 704 Hz at 0.18 s.
        phase += 2 * Pi * freq / Rate;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t * 14);
        s[i] = 0.35 * env * std::sin(phase);
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sounds FOLDER\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    // The && chain stops at the first failed write, so the later files are not attempted.
    const bool ok = WriteWav(dir + "/BrindlewaxPic1.wav", Click()) && WriteWav(dir + "/BrindlewaxPic2.wav", Chime()) &&
                    WriteWav(dir + "/BrindlewaxPic3.wav", Glide());
    if (!ok) std::fputs("make_sounds: cannot write the sound files\n", stderr);
    // Exit code 2 means wrong arguments and 1 means a file could not be written.
    return ok ? 0 : 1;
}
