/*
 * Checks MenuRules, which turns an AvailabilityInput (picture, project, tool and conversion state)
 * into rules that enable or show menu items. Outcome flattens the rules into string keys. Each
 * case lists only the keys it cares about, and each of those keys must be present with the
 * expected value.
 */
#include <gtest/gtest.h>

#include <map>

#include "ui/main/Availability.h"

using namespace bw;

namespace {

// The outcome of the rules keyed "F4" (File item 4 enabled), "T99 shown" (Tools item 99 visible).
std::map<std::string, bool> Outcome(const AvailabilityInput& in) {
    std::map<std::string, bool> out;
    // The letter is picked by the numeric value of r.array, so these four cover arrays 0 to 3
    // only.
    const char letters[] = {'F', 'T', 'O', 'H'};
    for (const MenuRule& r : MenuRules(in)) {
        std::string key(1, letters[static_cast<int>(r.array)]);
        key += std::to_string(r.index);
        if (r.visibility) key += " shown";
        // out[key] would keep only the later of two rules for the same item and kind, so a
        // duplicate fails the test.
        EXPECT_FALSE(out.count(key)) << key << " has two rules";
        out[key] = r.on;
    }
    return out;
}

AvailabilityInput Picture(const char* path, int w = 100, int h = 100) {
    AvailabilityInput in;
    in.picturePath = QString::fromLatin1(path);
    in.pictureWidth = w;
    // The size defaults to 100 x 100, well above the 11 x 11 that the sizing case accepts for T14.
    in.pictureHeight = h;
    return in;
}

}  // namespace

TEST(Availability, MenuRulesFollowTheState) {
    struct Case {
        const char* name;
        AvailabilityInput in;
        std::map<std::string, bool> expected;
    };
    AvailabilityInput clipboard = Picture("<clp>");
    AvailabilityInput file = Picture("/home/u/cat.jpg");
    file.clipboardHasBitmap = true;
    AvailabilityInput blank = Picture("<fil>");
    blank.projectPath = QStringLiteral("<prj>");
    blank.workSaved = false;
    AvailabilityInput reloaded = Picture("<fil>");
    reloaded.projectPath = QStringLiteral("/home/u/cat.bwp");
    // changed copies reloaded and then adds unsaved work, two steps and a redo snapshot; the case
    // expects these to enable F9, T1, T2 and H6.
    AvailabilityInput changed = reloaded;
    changed.workSaved = false;
    changed.stepCounter = 2;
    changed.redoSnapshotExists = true;
    AvailabilityInput converted = Picture("<fil>");
    converted.converted = true;
    AvailabilityInput freeHand = Picture("<fil>");
    freeHand.activeTool = ToolCode::FreeHand;
    freeHand.selectionPoints = 3;
    // This is freeHand with one point fewer: F70 and F71 show at three points and hide at two.
    AvailabilityInput twoPoints = freeHand;
    twoPoints.selectionPoints = 2;
    AvailabilityInput rotation = Picture("<fil>");
    rotation.activeTool = ToolCode::Rotation;

    // The 10 x 200 and 11 x 11 cases pin T14's lower bound: a width of 10 disables it despite the
    // tall height, and 11 on both sides enables it.
    const Case cases[] = {
        {"nothing loaded",
         AvailabilityInput{},
         {{"F2", false},
          {"F4", false},
          {"F5", false},
          {"F6", false},
          {"F9", false},
          {"F10", false},
          {"F12", false},
          {"T1", false},
          {"T2", false},
          {"T14", false},
          {"H6", false},
          {"O9", true}}},
        {"from the clipboard", clipboard, {{"F4", false}, {"F5", true}, {"F6", true}, {"F10", true}}},
        {"from a file, a bitmap on the clipboard", file, {{"F2", true}, {"F4", true}, {"F5", true}}},
        {"blank template", blank, {{"F4", false}, {"F9", false}, {"F10", true}}},
        {"right after reloading a project", reloaded, {{"F9", false}}},
        {"a project changed since", changed, {{"F9", true}, {"T1", true}, {"T2", true}, {"H6", true}}},
        {"10 x 200 is too narrow to size", Picture("<fil>", 10, 200), {{"T14", false}}},
        {"11 x 11 can be sized", Picture("<fil>", 11, 11), {{"T14", true}}},
        {"not converted",
         Picture("<fil>"),
         {{"T3 shown", true},
          {"T4 shown", true},
          {"T15 shown", true},
          {"T98 shown", true},
          {"T99 shown", true},
          {"T200 shown", false},
          {"T201 shown", false},
          {"T202 shown", false},
          {"O20 shown", false},
          {"O21 shown", false},
          {"F12", false},
          {"F13", false},
          {"F16", false},
          {"F17", false}}},
        {"converted",
         converted,
         {{"T3 shown", false},
          {"T9 shown", false},
          {"T14 shown", false},
          {"T15 shown", false},
          {"T98 shown", false},
          {"T99 shown", false},
          {"T200 shown", true},
          {"T201 shown", true},
          {"T202 shown", true},
          {"O20 shown", true},
          {"O21 shown", true},
          {"F12", true},
          {"F13", true},
          {"F16", true},
          {"F17", true}}},
        {"free hand with three points", freeHand, {{"F70 shown", true}, {"F71 shown", true}}},
        {"free hand with two points", twoPoints, {{"F70 shown", false}, {"F71 shown", false}}},
        {"rotation selection", rotation, {{"O9", false}, {"F71 shown", false}}},
    };
    for (const Case& c : cases) {
        const auto out = Outcome(c.in);
        for (const auto& [key, on] : c.expected) {
            // ASSERT stops the test at the first missing key, because out.at would throw for it.
            ASSERT_TRUE(out.count(key)) << c.name << ": no rule for " << key;
            EXPECT_EQ(out.at(key), on) << c.name << ": " << key;
        }
    }
}
