#include "model/palette/DistinctThreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_set>

#include "image/ColourDifference.h"

namespace bw {
namespace {

constexpr PixelColour RgbMask = 0x00FFFFFF;

// How many chosen threads, nearest in plain CIELAB, a colour weighs by CIEDE2000; and how many
// threads of the range, nearest to a group's mean, the group tries. The two differences disagree
// mostly among near neighbours, so a few of them suffice.
constexpr int AssignSieve = 4;
constexpr int UpdateSieve = 6;
// A chosen thread farther than this many times the nearest one in plain CIELAB is not weighed:
// CIEDE2000 shrinks chroma differences of bright colours, but seldom by more than that.
constexpr float SieveRatio2 = 3.0f * 3.0f;
// The seeding weighs every colour against every candidate when that takes at most this many
// differences, and the bins of nearest threads otherwise.
constexpr std::size_t ExactSeedBudget = 40000;
// Sweeps of swapping a seed for a better thread; most gain comes in the first.
constexpr int SwapSweeps = 3;
// The passes settle within a handful; the cap bounds the time on unlucky pictures.
constexpr int MaxPasses = 8;
// A photo has nearly as many colours as pixels; the passes run over boxes of 8 x 8 x 8 channel
// values (each at the mean of its colours) once there are more colours than this, and only the
// last assignment weighs every colour itself.
constexpr std::size_t BoxFrom = 4096;

// The picture's distinct colours (marker excluded), sorted, with their pixel counts.
struct Colours {
    std::vector<PixelColour> colour;
    std::vector<std::uint32_t> count;
    std::vector<Lab> lab;
    std::size_t Size() const { return colour.size(); }
};

Colours Histogram(const PixelBuffer& picture) {
    std::vector<PixelColour> pixels;
    pixels.reserve(picture.pixels.size());
    for (PixelColour c : picture.pixels)
        if ((c & RgbMask) != BackgroundMarker) pixels.push_back(c & RgbMask);
    std::sort(pixels.begin(), pixels.end());
    Colours h;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
        h.colour.push_back(pixels[i]);
        h.count.push_back(static_cast<std::uint32_t>(j - i));
        i = j;
    }
    h.lab.reserve(h.Size());
    for (PixelColour c : h.colour) h.lab.push_back(PixelToLab(c));
    return h;
}

// The colours gathered into boxes of 8 values a channel, each at the weighted mean of its own
// colours in CIELAB (the `colour` field holds the box's key).
Colours Boxes(const Colours& h) {
    std::vector<std::uint32_t> at(1 << 15, 0xFFFFFFFF);
    Colours boxes;
    std::vector<std::array<double, 3>> sum;
    for (std::size_t i = 0; i < h.Size(); ++i) {
        const PixelColour c = h.colour[i];
        const std::uint32_t key = ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F);
        if (at[key] == 0xFFFFFFFF) {
            at[key] = static_cast<std::uint32_t>(boxes.colour.size());
            boxes.colour.push_back(key);
            boxes.count.push_back(0);
            sum.push_back({0, 0, 0});
        }
        const std::size_t b = at[key];
        const double w = h.count[i];
        boxes.count[b] += h.count[i];
        sum[b][0] += w * h.lab[i].L;
        sum[b][1] += w * h.lab[i].a;
        sum[b][2] += w * h.lab[i].b;
    }
    for (std::size_t b = 0; b < boxes.Size(); ++b) {
        const double w = boxes.count[b];
        boxes.lab.push_back({float(sum[b][0] / w), float(sum[b][1] / w), float(sum[b][2] / w)});
    }
    return boxes;
}

// The threads a picture can use: one per colour, in range order.
struct Range {
    std::vector<int> thread;  // palette numbers 1..M
    std::vector<PixelColour> colour;
    std::vector<Lab> lab;
    int Size() const { return static_cast<int>(thread.size()); }
};

Range RangeOf(const LoadedPalette& palette) {
    Range r;
    std::unordered_set<WindowColour> seen;
    for (std::size_t i = 0; i < palette.Threads.size(); ++i) {
        const WindowColour c = palette.Threads[i].Colour & RgbMask;
        // A thread in the marker's colour would turn its stitches into background.
        if ((SwapRedBlue(c) & RgbMask) == BackgroundMarker || !seen.insert(c).second) continue;
        r.thread.push_back(static_cast<int>(i) + 1);
        r.colour.push_back(SwapRedBlue(c) & RgbMask);
        r.lab.push_back(PixelToLab(r.colour.back()));
    }
    return r;
}

// The `limit` items nearest to `target` in plain CIELAB among `labs[items[...]]`, nearest first;
// equal distances keep the earlier item.
template <typename Items>
int NearestFew(const Lab& target, const std::vector<Lab>& labs, const Items& items, int limit, int* out) {
    std::array<float, 16> dist{};
    int kept = 0;
    for (int item : items) {
        const float d = LabDistance2(target, labs[std::size_t(item)]);
        if (kept == limit && d >= dist[std::size_t(kept - 1)]) continue;
        int at = kept < limit ? kept++ : kept - 1;
        while (at > 0 && dist[std::size_t(at - 1)] > d) {
            dist[std::size_t(at)] = dist[std::size_t(at - 1)];
            out[at] = out[at - 1];
            --at;
        }
        dist[std::size_t(at)] = d;
        out[at] = item;
    }
    return kept;
}

// The nearest of all `labs` to each of `targets` in plain CIELAB (the first on equal distances),
// over separate component arrays so that the inner loop vectorises.
std::vector<int> NearestOfAll(const std::vector<Lab>& targets, const std::vector<Lab>& labs) {
    const std::size_t m = labs.size();
    std::vector<float> l(m), a(m), b(m), d(m);
    for (std::size_t j = 0; j < m; ++j) {
        l[j] = labs[j].L;
        a[j] = labs[j].a;
        b[j] = labs[j].b;
    }
    std::vector<int> out(targets.size(), 0);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Lab& t = targets[i];
        for (std::size_t j = 0; j < m; ++j) {
            const float dl = l[j] - t.L, da = a[j] - t.a, db = b[j] - t.b;
            d[j] = dl * dl + da * da + db * db;
        }
        out[i] = static_cast<int>(std::min_element(d.begin(), d.end()) - d.begin());
    }
    return out;
}

// A counting range 0..n-1 usable as `items`.
struct Iota {
    int n;
    struct It {
        int v;
        int operator*() const { return v; }
        It& operator++() {
            ++v;
            return *this;
        }
        bool operator!=(const It& o) const { return v != o.v; }
    };
    It begin() const { return {0}; }
    It end() const { return {n}; }
};

class Chooser {
public:
    Chooser(const Colours& exact, const Range& r, int n)
        : exact_(exact), r_(r), n_(n), held_(std::size_t(r.Size()), -1) {}

    void Run(const std::function<void(float)>& progress) {
        const Colours boxes = exact_.Size() > BoxFrom ? Boxes(exact_) : Colours{};
        h_ = boxes.Size() >= std::size_t(n_) ? &boxes : &exact_;
        Seed();
        for (int pass = 0; pass < MaxPasses; ++pass) {
            Assign();
            bool changed = FillEmpty();
            changed = Update() || changed;
            if (progress) progress(float(pass + 1) / float(MaxPasses + 1));
            if (!changed) break;
        }
        h_ = &exact_;
        Assign();
        FillEmpty();
    }

    // The range position of each group's thread, and per colour its group and difference.
    const std::vector<int>& Chosen() const { return chosen_; }
    const std::vector<int>& GroupOf() const { return group_; }
    const std::vector<double>& Difference() const { return diff_; }

private:
    void Hold(int groupIndex, int position) {
        if (chosen_[std::size_t(groupIndex)] >= 0) held_[std::size_t(chosen_[std::size_t(groupIndex)])] = -1;
        chosen_[std::size_t(groupIndex)] = position;
        held_[std::size_t(position)] = groupIndex;
    }

    // Greedy facility location over the bins of nearest threads.
    void Seed() {
        const std::size_t k = h_->Size();
        const int m = r_.Size();
        std::vector<double> weight(static_cast<std::size_t>(m), 0);
        std::vector<std::array<double, 3>> sum(static_cast<std::size_t>(m), {0, 0, 0});
        const std::vector<int> bin = NearestOfAll(h_->lab, r_.lab);
        for (std::size_t i = 0; i < k; ++i) {
            const int nearest = bin[i];
            const double w = h_->count[i];
            weight[std::size_t(nearest)] += w;
            sum[std::size_t(nearest)][0] += w * h_->lab[i].L;
            sum[std::size_t(nearest)][1] += w * h_->lab[i].a;
            sum[std::size_t(nearest)][2] += w * h_->lab[i].b;
        }
        std::vector<Lab> binLab;
        std::vector<double> binWeight;
        std::vector<int> facilities;
        for (int j = 0; j < m; ++j) {
            if (weight[std::size_t(j)] == 0) continue;
            const double w = weight[std::size_t(j)];
            const auto& s = sum[std::size_t(j)];
            binLab.push_back({float(s[0] / w), float(s[1] / w), float(s[2] / w)});
            binWeight.push_back(w);
            facilities.push_back(j);
        }
        // Too few bins for n threads: every thread of the range may serve.
        if (static_cast<int>(facilities.size()) < n_) {
            facilities.resize(std::size_t(m));
            std::iota(facilities.begin(), facilities.end(), 0);
        }
        // Few enough colours: they serve as the clients themselves, not their bins' means.
        if (k * facilities.size() <= ExactSeedBudget) {
            binLab = h_->lab;
            binWeight.assign(h_->count.begin(), h_->count.end());
        }
        const std::size_t b = binLab.size(), f = facilities.size();
        std::vector<float> d(b * f);
        for (std::size_t i = 0; i < b; ++i)
            for (std::size_t j = 0; j < f; ++j)
                d[i * f + j] = float(Ciede2000(binLab[i], r_.lab[std::size_t(facilities[j])]));
        // Before the first choice every bin is as far as can be.
        std::vector<float> current(b, 1000.0f);
        std::vector<bool> used(f, false);
        chosen_.assign(static_cast<std::size_t>(n_), -1);
        std::vector<std::size_t> picks;
        for (int g = 0; g < n_; ++g) {
            double bestGain = -1;
            std::size_t best = 0;
            for (std::size_t j = 0; j < f; ++j) {
                if (used[j]) continue;
                double gain = 0;
                for (std::size_t i = 0; i < b; ++i) {
                    const float better = current[i] - d[i * f + j];
                    if (better > 0) gain += binWeight[i] * better;
                }
                if (gain > bestGain) {
                    bestGain = gain;
                    best = j;
                }
            }
            used[best] = true;
            for (std::size_t i = 0; i < b; ++i) current[i] = std::min(current[i], d[i * f + best]);
            picks.push_back(best);
        }
        // The greedy order can strand an early choice; each choice is swapped for the unused
        // thread that serves the bins better while one does.
        std::vector<float> without(b);
        for (int sweep = 0; sweep < SwapSweeps; ++sweep) {
            bool improved = false;
            for (int g = 0; g < n_; ++g) {
                std::fill(without.begin(), without.end(), 1000.0f);
                for (int other = 0; other < n_; ++other) {
                    if (other == g) continue;
                    const std::size_t j = picks[std::size_t(other)];
                    for (std::size_t i = 0; i < b; ++i) without[i] = std::min(without[i], d[i * f + j]);
                }
                auto cost = [&](std::size_t j) {
                    double c = 0;
                    for (std::size_t i = 0; i < b; ++i) c += binWeight[i] * std::min(without[i], d[i * f + j]);
                    return c;
                };
                double least = cost(picks[std::size_t(g)]);
                std::size_t best = picks[std::size_t(g)];
                for (std::size_t j = 0; j < f; ++j) {
                    if (used[j]) continue;
                    const double c = cost(j);
                    // A swap must gain more than rounding noise, or the sweeps could cycle.
                    if (c < least * (1 - 1e-6)) {
                        least = c;
                        best = j;
                    }
                }
                if (best != picks[std::size_t(g)]) {
                    used[picks[std::size_t(g)]] = false;
                    used[best] = true;
                    picks[std::size_t(g)] = best;
                    improved = true;
                }
            }
            if (!improved) break;
        }
        for (int g = 0; g < n_; ++g) Hold(g, facilities[picks[std::size_t(g)]]);
    }

    // Each colour to the chosen thread that looks nearest.
    void Assign() {
        const std::size_t k = h_->Size();
        group_.resize(k);
        diff_.resize(k);
        std::vector<Lab> chosenLab(static_cast<std::size_t>(n_));
        for (int g = 0; g < n_; ++g) chosenLab[std::size_t(g)] = r_.lab[std::size_t(chosen_[std::size_t(g)])];
        std::array<int, AssignSieve> near{};
        for (std::size_t i = 0; i < k; ++i) {
            const int found = NearestFew(h_->lab[i], chosenLab, Iota{n_}, AssignSieve, near.data());
            const float limit = LabDistance2(h_->lab[i], chosenLab[std::size_t(near[0])]) * SieveRatio2;
            double best = 0;
            int bestGroup = -1;
            for (int c = 0; c < found; ++c) {
                const int g = near[std::size_t(c)];
                if (c > 0 && LabDistance2(h_->lab[i], chosenLab[std::size_t(g)]) > limit) break;
                const double d = Ciede2000(h_->lab[i], chosenLab[std::size_t(g)]);
                if (bestGroup < 0 || d < best ||
                    (d == best && chosen_[std::size_t(g)] < chosen_[std::size_t(bestGroup)])) {
                    best = d;
                    bestGroup = g;
                }
            }
            group_[i] = bestGroup;
            diff_[i] = best;
        }
    }

    std::vector<int> GroupSizes() const {
        std::vector<int> size(static_cast<std::size_t>(n_), 0);
        for (int g : group_) ++size[std::size_t(g)];
        return size;
    }

    // The thread of the range, among those not held by another group and nearest `lab`, with
    // the least difference to `lab`.
    int FreeThreadFor(const Lab& lab, int groupIndex) const {
        std::vector<int> free;
        free.reserve(std::size_t(r_.Size()));
        for (int j = 0; j < r_.Size(); ++j)
            if (held_[std::size_t(j)] < 0 || held_[std::size_t(j)] == groupIndex) free.push_back(j);
        std::array<int, UpdateSieve> near{};
        const int found = NearestFew(lab, r_.lab, free, UpdateSieve, near.data());
        int best = -1;
        double least = 0;
        for (int c = 0; c < found; ++c) {
            const double d = Ciede2000(lab, r_.lab[std::size_t(near[std::size_t(c)])]);
            if (best < 0 || d < least || (d == least && near[std::size_t(c)] < best)) {
                least = d;
                best = near[std::size_t(c)];
            }
        }
        return best;
    }

    // A group without colours takes the colour that fits its thread worst (from a group that
    // keeps others) and the free thread that suits that colour.
    bool FillEmpty() {
        std::vector<int> size = GroupSizes();
        bool changed = false;
        for (int g = 0; g < n_; ++g) {
            if (size[std::size_t(g)] > 0) continue;
            std::size_t worst = 0;
            double worstCost = -1;
            for (std::size_t i = 0; i < h_->Size(); ++i) {
                if (size[std::size_t(group_[i])] < 2) continue;
                const double cost = h_->count[i] * diff_[i];
                if (cost > worstCost) {
                    worstCost = cost;
                    worst = i;
                }
            }
            Hold(g, FreeThreadFor(h_->lab[worst], g));
            --size[std::size_t(group_[worst])];
            ++size[std::size_t(g)];
            group_[worst] = g;
            diff_[worst] = Ciede2000(h_->lab[worst], r_.lab[std::size_t(chosen_[std::size_t(g)])]);
            changed = true;
        }
        return changed;
    }

    // Each group takes the free thread that suits its colours best, heavier groups first.
    bool Update() {
        const std::size_t k = h_->Size();
        std::vector<std::vector<std::size_t>> members(static_cast<std::size_t>(n_));
        std::vector<double> weight(static_cast<std::size_t>(n_), 0);
        std::vector<std::array<double, 3>> sum(static_cast<std::size_t>(n_), {0, 0, 0});
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t g = std::size_t(group_[i]);
            members[g].push_back(i);
            const double w = h_->count[i];
            weight[g] += w;
            sum[g][0] += w * h_->lab[i].L;
            sum[g][1] += w * h_->lab[i].a;
            sum[g][2] += w * h_->lab[i].b;
        }
        std::vector<int> order(static_cast<std::size_t>(n_));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return weight[std::size_t(a)] > weight[std::size_t(b)]; });
        bool changed = false;
        std::vector<int> free;
        std::array<int, UpdateSieve + 1> near{};
        for (int g : order) {
            const double w = weight[std::size_t(g)];
            if (w == 0) continue;
            const auto& s = sum[std::size_t(g)];
            const Lab mean{float(s[0] / w), float(s[1] / w), float(s[2] / w)};
            free.clear();
            for (int j = 0; j < r_.Size(); ++j)
                if (held_[std::size_t(j)] < 0) free.push_back(j);
            int found = NearestFew(mean, r_.lab, free, UpdateSieve, near.data());
            near[std::size_t(found++)] = chosen_[std::size_t(g)];
            int best = -1;
            double least = 0;
            for (int c = 0; c < found; ++c) {
                const int j = near[std::size_t(c)];
                const Lab& t = r_.lab[std::size_t(j)];
                double cost = 0;
                // The sum only grows: a candidate already worse than the best is dropped early.
                for (std::size_t i : members[std::size_t(g)]) {
                    cost += h_->count[i] * Ciede2000(h_->lab[i], t);
                    if (best >= 0 && cost > least) break;
                }
                if (best < 0 || cost < least || (cost == least && j < best)) {
                    least = cost;
                    best = j;
                }
            }
            if (best != chosen_[std::size_t(g)]) {
                Hold(g, best);
                changed = true;
            }
        }
        return changed;
    }

    const Colours& exact_;
    const Colours* h_ = nullptr;  // the colours the passes run over: exact_ or its boxes
    const Range& r_;
    const int n_;
    std::vector<int> held_;     // per range position: the group holding it, -1 when free
    std::vector<int> chosen_;   // per group: its thread's range position
    std::vector<int> group_;    // per colour
    std::vector<double> diff_;  // per colour: CIEDE2000 to its group's thread
};

// Every colour with a thread of its own (as many threads as colours): the assignment of least
// total difference, each colour weighed by its stitches, so that a large area never gives up its
// near thread for a small one (the Hungarian method with potentials, rows the colours, columns
// the range). The difference is CIEDE2000 plus the plain CIELAB distance: CIEDE2000 alone
// forgives a vivid thread for a dull colour (a brick red taken by a bright coral), which the
// eye does not once the area is large. Returns per colour its range position.
std::vector<int> AssignByArea(const Colours& h, const Range& r) {
    const std::size_t n = h.Size(), m = std::size_t(r.Size());
    std::vector<double> cost(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j)
            cost[i * m + j] = double(h.count[i]) *
                              (Ciede2000(h.lab[i], r.lab[j]) + std::sqrt(double(LabDistance2(h.lab[i], r.lab[j]))));
    const double inf = std::numeric_limits<double>::infinity();
    // 1-based rows and columns; column 0 is the free start of each augmenting path.
    std::vector<double> u(n + 1, 0), v(m + 1, 0), least(m + 1);
    std::vector<std::size_t> rowOf(m + 1, 0), way(m + 1, 0);
    std::vector<char> used(m + 1);
    for (std::size_t i = 1; i <= n; ++i) {
        rowOf[0] = i;
        std::size_t col = 0;
        std::fill(least.begin(), least.end(), inf);
        std::fill(used.begin(), used.end(), 0);
        do {
            used[col] = 1;
            const std::size_t row = rowOf[col];
            double delta = inf;
            std::size_t next = 0;
            for (std::size_t j = 1; j <= m; ++j) {
                if (used[j]) continue;
                const double c = cost[(row - 1) * m + (j - 1)] - u[row] - v[j];
                if (c < least[j]) {
                    least[j] = c;
                    way[j] = col;
                }
                if (least[j] < delta) {
                    delta = least[j];
                    next = j;
                }
            }
            for (std::size_t j = 0; j <= m; ++j) {
                if (used[j]) {
                    u[rowOf[j]] += delta;
                    v[j] -= delta;
                } else {
                    least[j] -= delta;
                }
            }
            col = next;
        } while (rowOf[col] != 0);
        do {
            const std::size_t previous = way[col];
            rowOf[col] = rowOf[previous];
            col = previous;
        } while (col != 0);
    }
    std::vector<int> position(n, 0);
    for (std::size_t j = 1; j <= m; ++j)
        if (rowOf[j] != 0) position[rowOf[j] - 1] = static_cast<int>(j - 1);
    return position;
}

}  // namespace

int DistinctThreadColours(const LoadedPalette& palette) { return RangeOf(palette).Size(); }

DistinctProblem ReduceToDistinctThreads(PixelBuffer& picture, const LoadedPalette& palette, int n, DistinctThreads& out,
                                        const std::function<void(float)>& progress) {
    out = {};
    const Range range = RangeOf(palette);
    if (n < 1 || n > range.Size()) return DistinctProblem::BadCount;
    const Colours h = Histogram(picture);
    out.pictureColours = static_cast<int>(h.Size());
    if (out.pictureColours < n) return DistinctProblem::TooFewColours;

    std::vector<int> chosen, group;
    std::vector<double> diff;
    if (out.pictureColours == n) {
        // One thread a colour: the exact assignment, weighed by area.
        chosen = AssignByArea(h, range);
        group.resize(h.Size());
        diff.resize(h.Size());
        for (std::size_t i = 0; i < h.Size(); ++i) {
            group[i] = static_cast<int>(i);
            diff[i] = Ciede2000(h.lab[i], range.lab[std::size_t(chosen[i])]);
        }
    } else {
        Chooser chooser(h, range, n);
        chooser.Run(progress);
        chosen = chooser.Chosen();
        group = chooser.GroupOf();
        diff = chooser.Difference();
    }

    double total = 0, pixels = 0;
    for (std::size_t i = 0; i < h.Size(); ++i) {
        total += h.count[i] * diff[i];
        pixels += h.count[i];
    }
    out.meanDifference = pixels > 0 ? total / pixels : 0;
    for (int position : chosen) out.threads.push_back(range.thread[std::size_t(position)]);
    std::sort(out.threads.begin(), out.threads.end());

    // Runs of one colour are common: the last colour found needs no search.
    PixelColour lastIn = BackgroundMarker, lastOut = BackgroundMarker;
    for (PixelColour& p : picture.pixels) {
        const PixelColour c = p & RgbMask;
        if (c == BackgroundMarker) continue;
        if (c != lastIn) {
            const std::size_t i = std::size_t(std::lower_bound(h.colour.begin(), h.colour.end(), c) - h.colour.begin());
            lastIn = c;
            lastOut = range.colour[std::size_t(chosen[std::size_t(group[i])])];
        }
        p = lastOut;
    }
    if (progress) progress(1.0f);
    return DistinctProblem::None;
}

}  // namespace bw
