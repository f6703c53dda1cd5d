// The Options menu's commands: the switches (hot keys, sounds, cross hair, glass, stay open,
// grid), the language, the window texture, the project saving choices and the display zoom.
#pragma once

namespace bw {

class CommandFrame;
class MainMenus;

class OptionCommands {
public:
    OptionCommands(CommandFrame& frame, MainMenus& menus) : frame_(frame), menus_(menus) {}

    // Options items 6, 7, 9, 10, 12 and 21: each switches its setting.
    void Switch(int index);
    void ChooseLanguage(int index);
    void ChooseTexture(int index);
    // Threads: the thread texture dialog.
    void ChooseThreadTexture();
    void ChooseProjectSaving(int index);
    void ChooseZoom(int index);
    // Reads the language file of the setting into the catalogue (also at start-up).
    void LoadLanguage();
    // Every caption again in the current language.
    void ApplyCaptions();

private:
    CommandFrame& frame_;
    MainMenus& menus_;
};

}  // namespace bw
