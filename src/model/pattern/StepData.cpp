#include "model/pattern/StepData.h"

#include "base/Ansi.h"
#include "base/Bytes.h"

namespace bw {
namespace {

// A text with a 16-bit length; longer texts are cut to what the length can say.
void PutText16(ByteWriter& w, const QString& text) {
    QByteArray b = ToAnsi(text);
    if (b.size() > 0xFFFF) b.truncate(0xFFFF);
    w.U16(static_cast<std::uint16_t>(b.size()));
    w.Append(b);
}

}  // namespace

QByteArray EncodeStepData(const PatternState& s) {
    ByteWriter w;
    w.I16(s.Converted);
    // Exactly three characters: shorter codes are padded with blanks.
    w.Append((ToAnsi(s.PaletteCode) + QByteArray(3, ' ')).left(3));
    QByteArray name = ToAnsi(s.PaletteName);
    if (name.size() > 255) name.truncate(255);
    w.U8(static_cast<std::uint8_t>(name.size()));
    w.Append(name);
    const int count = std::clamp<int>(s.ColourCount, 0, MaxThreads);
    w.I16(static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i) {
        const ThreadRecord& t = s.Threads[static_cast<std::size_t>(i)];
        w.U32(t.SourceColour);
        w.U32(t.ThreadColour);
        w.U8(t.Red);
        w.U8(t.Green);
        w.U8(t.Blue);
        PutText16(w, t.Reference);
        PutText16(w, t.Name);
        w.I32(t.StitchCount);
    }
    return std::move(w.Bytes());
}

bool DecodeStepData(QByteArrayView bytes, PatternState& state, QString& error) {
    ByteReader r(bytes);
    PatternState s;
    s.Converted = r.I16();
    // Read back exactly as stored: a blank can be part of a code, so none is dropped.
    s.PaletteCode = FromAnsi(r.Take(3));
    s.PaletteName = FromAnsi(r.Take(r.U8()));
    const std::int16_t count = r.I16();
    if (!r.Ok()) {
        error = QStringLiteral("the step file is cut short before its thread table");
        return false;
    }
    if (count < 0 || count > MaxThreads) {
        error = QStringLiteral("the step file names %1 colours; at most %2 are possible").arg(count).arg(MaxThreads);
        return false;
    }
    // Each entry needs at least 19 bytes: a count beyond the data is refused before reading.
    if (static_cast<qsizetype>(count) * 19 > r.Remaining()) {
        error = QStringLiteral("the step file names %1 colours but holds fewer").arg(count);
        return false;
    }
    s.ColourCount = count;
    for (int i = 0; i < count; ++i) {
        ThreadRecord& t = s.Threads[static_cast<std::size_t>(i)];
        t.SourceColour = r.U32();
        t.ThreadColour = r.U32();
        t.Red = r.U8();
        t.Green = r.U8();
        t.Blue = r.U8();
        t.Reference = FromAnsi(r.Take(r.U16()));
        t.Name = FromAnsi(r.Take(r.U16()));
        t.StitchCount = r.I32();
        if (!r.Ok()) {
            error = QStringLiteral("the step file is cut short in colour %1 of %2").arg(i + 1).arg(count);
            return false;
        }
    }
    // Entries past the count keep the state's previous (stale) contents, as the table always has.
    for (int i = count; i < MaxThreads; ++i)
        s.Threads[static_cast<std::size_t>(i)] = state.Threads[static_cast<std::size_t>(i)];
    state = std::move(s);
    return true;
}

}  // namespace bw
