// Fold rare threads, in the window and on pattern files.
#include <algorithm>

#include "image/FoldColours.h"
#include "model/files/SafeFiles.h"
#include "model/pattern/PatternFile.h"
#include "model/pattern/Steps.h"
#include "model/work/Operations.h"

namespace bw {
namespace {

// Largest pattern file read: a 999 x 999 grid of single runs and 255 long records is far less.
constexpr qint64 MaxPatternFileBytes = 64 * 1024 * 1024;

}  // namespace

std::vector<FoldedThread> RareThreads(const PatternModel& model, int minStitches) {
    std::vector<FoldedThread> out;
    const int n = model.ThreadCount();
    if (n < 1) return out;
    const std::vector<std::int64_t> counts = StitchCounts(model);
    std::vector<FoldItem> items;
    for (int r = 1; r <= n; ++r)
        items.push_back({SwapRedBlue(static_cast<std::uint32_t>(model.Threads[std::size_t(r)].Colours[0])) & 0xFFFFFF,
                         counts[std::size_t(r)]});
    const std::vector<int> into = PlanFold(items, minStitches);
    for (int r = 1; r <= n; ++r) {
        const int target = into[std::size_t(r - 1)] + 1;
        if (target == r) continue;
        const PatternThread& t = model.Threads[std::size_t(r)];
        out.push_back({r, t.References[0], t.Names[0], static_cast<WindowColour>(t.Colours[0]) & 0xFFFFFF,
                       counts[std::size_t(r)], target});
    }
    return out;
}

namespace {

// The model alone (a pattern file): the cells of the threads that go move to their targets and
// the records left are renumbered without gaps.
void FoldModel(PatternModel& model, const std::vector<FoldedThread>& going) {
    const std::size_t n = model.Threads.size();
    std::vector<std::uint32_t> target(n);
    for (std::size_t r = 0; r < n; ++r) target[r] = static_cast<std::uint32_t>(r);
    for (const FoldedThread& f : going) target[std::size_t(f.record)] = static_cast<std::uint32_t>(f.into);
    std::vector<std::uint32_t> number(n, 0);
    std::vector<PatternThread> kept;
    for (std::size_t r = 0; r < n; ++r) {
        if (target[r] != r) continue;
        number[r] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(model.Threads[r]);
    }
    const int w = std::clamp<int>(model.PatternWidth, 0, StitchGridSide);
    const int h = std::clamp<int>(model.PatternHeight, 0, StitchGridSide);
    // Bytes 0..3 of a cell are its four quarters, each holding a record number.
    for (int y = 0; y < h; ++y) {
        StitchCell* row = model.StitchGrid.data() + std::size_t(y) * StitchGridSide;
        for (int x = 0; x < w; ++x)
            for (int q = 0; q < 4; ++q) {
                std::uint8_t& t = row[x].b[std::size_t(q)];
                if (t < n) t = static_cast<std::uint8_t>(number[target[t]]);
            }
    }
    model.Threads = std::move(kept);
    std::vector<std::pair<WindowColour, int>> pairs;
    for (std::size_t r = 1; r < model.Threads.size(); ++r)
        pairs.emplace_back(static_cast<WindowColour>(model.Threads[r].Colours[0]), static_cast<int>(r));
    model.Lookup.Rebuild(std::move(pairs));
}

}  // namespace

OpResult FoldRareThreads(Work& work, const WorkEnv& env, int minStitches, std::vector<FoldedThread>* folded,
                         const Progress& progress) {
    if (folded) folded->clear();
    if (minStitches < MinFoldStitches || minStitches > MaxFoldStitches)
        return OpResult::Refused(
            QStringLiteral("K must be %1..%2, not %3").arg(MinFoldStitches).arg(MaxFoldStitches).arg(minStitches));
    const bool converted = work.pattern.IsConverted() && !work.picture.Empty();
    if (!converted && work.model.ThreadCount() < 1)
        return OpResult::Refused(QStringLiteral("there is no pattern to fold; convert the picture first"));
    std::vector<FoldedThread> going = RareThreads(work.model, minStitches);
    if (going.empty())
        return OpResult::Refused(QStringLiteral("no thread has fewer than %1 stitches").arg(minStitches));

    if (!converted) {
        FoldModel(work.model, going);
    } else {
        if (!work.folder.isEmpty()) {
            StepWork steps = work.Steps();
            QString why;
            if (!SaveStep(steps, false, true, &why)) {
                OpResult r = OpResult::Failure(why.isEmpty() ? QStringLiteral("the step could not be written") : why);
                r.stepNotWritten = true;
                return r;
            }
        }
        // The picture: every stitch of a thread that goes takes the colour of the thread that stays.
        std::vector<ColourMove> moves;
        const auto& threads = work.model.Threads;
        auto pixelColour = [&](int record) {
            return SwapRedBlue(static_cast<std::uint32_t>(threads[std::size_t(record)].Colours[0])) & 0xFFFFFF;
        };
        for (const FoldedThread& f : going) moves.push_back({pixelColour(f.record), pixelColour(f.into)});
        RecolourPixels(work.picture, moves);
        // The entries: each entry of a thread that goes takes the thread of its target's first entry
        // (the model's records follow the thread list, one per "reference TAB name").
        const std::vector<ThreadListItem> items = ThreadListItems(work.pattern);
        const int count = std::clamp<int>(work.pattern.ColourCount, 0, MaxThreads);
        auto textOf = [](const ThreadRecord& e) { return e.Reference + QLatin1Char('\t') + e.Name; };
        for (const FoldedThread& f : going) {
            if (f.record < 1 || f.into < 1 || std::size_t(f.into) > items.size() ||
                std::size_t(f.record) > items.size())
                continue;
            const QString& goingText = items[std::size_t(f.record - 1)].text;
            const QString& intoText = items[std::size_t(f.into - 1)].text;
            const ThreadRecord* into = nullptr;
            for (int i = 0; i < count && !into; ++i)
                if (textOf(work.pattern.Threads[std::size_t(i)]) == intoText)
                    into = &work.pattern.Threads[std::size_t(i)];
            if (!into) continue;
            const ThreadRecord thread = *into;
            for (int i = 0; i < count; ++i) {
                ThreadRecord& e = work.pattern.Threads[std::size_t(i)];
                if (textOf(e) != goingText) continue;
                e.ThreadColour = thread.ThreadColour;
                e.Red = thread.Red;
                e.Green = thread.Green;
                e.Blue = thread.Blue;
                e.Reference = thread.Reference;
                e.Name = thread.Name;
            }
        }
        RebuildPatternModel(work, env, progress);
    }
    work.saved = false;
    if (folded) *folded = std::move(going);
    return {};
}

OpResult FoldPatternFile(const WorkEnv& env, int minStitches, const QString& input, const QString& output,
                         std::vector<FoldedThread>* folded) {
    if (minStitches < MinFoldStitches || minStitches > MaxFoldStitches)
        return OpResult::Refused(
            QStringLiteral("K must be %1..%2, not %3").arg(MinFoldStitches).arg(MaxFoldStitches).arg(minStitches));
    // Regular files only, capped: a pipe or a device never holds the fold up.
    QByteArray bytes;
    QString error;
    if (!ReadFileBytes(input, MaxPatternFileBytes, bytes, &error)) return OpResult::Failure(error);
    PatternFileContents f;
    QString why;
    if (!ParsePatternFile(bytes, f, &why))
        return OpResult::Failure(QStringLiteral("%1: not a pattern file: %2").arg(input, why));

    Work work;
    WorkFromPatternFile(f, work);
    const PatternModel& m = work.model;

    // A pattern without rare threads is written as it is: the output is there either way.
    if (!RareThreads(m, minStitches).empty()) {
        const OpResult result = FoldRareThreads(work, env, minStitches, folded);
        if (!result.Ok()) return OpResult{result.status, QStringLiteral("%1: %2").arg(input, result.error)};
    } else if (folded) {
        folded->clear();
    }
    // The notes already start with the line of the program that wrote them.
    if (!WritePatternFile(output, m, work.info, QString(), &why))
        return OpResult::Failure(QStringLiteral("%1: cannot be written (%2)").arg(output, why));
    return {};
}

}  // namespace bw
