/*
 * Carries out the Options menu's commands on the shared settings in the application state, keeping
 * the menu ticks, the captions and the view in step after each change. Most commands change a
 * setting and then call TickOptions, so the menu shows the new state. Language and texture changes
 * reload their resources and then apply every caption again. Dialogs run through the services'
 * showModal hook when one is set, otherwise through exec.
 */
#include "ui/main/OptionCommands.h"

#include <QWidget>

#include "model/work/AppState.h"
#include "ui/common/Captions.h"
#include "ui/common/Look.h"
#include "ui/common/Services.h"
#include "ui/dialogs/SelTexture.h"
#include "ui/common/Services.h"
#include "ui/dialogs/ShCuts.h"
#include "ui/main/CommandFrame.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainView.h"
#include "ui/main/MenuIndices.h"

namespace bw {

void OptionCommands::LoadLanguage() {
    AppState& s = frame_.Context().state;
    BusyScope busy;
    // The catalogue takes the hot-key setting before it reads the file, so the captions it returns
    // match that setting.
    s.catalog.showHotKeys = s.settings.showHotKeys;
    s.catalog.LoadFile(s.folders.Sub(QStringLiteral("Languages")) + QLatin1Char('/') + s.settings.language +
                       QStringLiteral(".lng"));
}

void OptionCommands::ApplyCaptions() {
    bw::ApplyCaptions(&frame_.Window(), frame_.Context().state.catalog);
    // The window's captions come first; the number captions from the menus are applied after them,
    // so they are not overwritten.
    menus_.ApplyNumberCaptions();
}

void OptionCommands::Switch(int index) {
    AppState& s = frame_.Context().state;
    Settings& st = s.settings;
    MainView& view = frame_.View();
    switch (static_cast<OptionOpt>(index)) {
        case OptionOpt::HotKeys:
            // Captions carry the hot keys, so they are applied again; the return skips the shared
            // TickOptions at the end, which has already been called.
            st.showHotKeys = !st.showHotKeys;
            s.catalog.showHotKeys = st.showHotKeys;
            menus_.TickOptions();
            ApplyCaptions();
            return;
        case OptionOpt::Sounds: st.playSounds = !st.playSounds; break;
        case OptionOpt::CrossHair:
            // Called with x -1, the "no cross hair" position, while the old setting still holds,
            // before the switch flips.
            view.DrawCrossHair(-1, 0);
            st.crossHair = !st.crossHair;
            break;
        case OptionOpt::MagnifyingGlass:
            st.magnifyingGlass = !st.magnifyingGlass;
            menus_.TickOptions();
            // The glass and the grid show on the view, so it is redrawn at once.
            view.RedrawView();
            return;
        case OptionOpt::StayOpen: st.stayOpen = !st.stayOpen; break;
        case OptionOpt::Shortcuts: {
            ShCuts dialog(frame_.Context(), &frame_.Window());
            if (frame_.Context().services.showModal) frame_.Context().services.showModal(dialog);
            else dialog.exec();
            frame_.Window().update();
            return;
        }
        case OptionOpt::ShowGrid:
            st.showGrid = !st.showGrid;
            menus_.TickOptions();
            view.RedrawView();
            return;
        // Separators and indices that are not handled here change nothing and tick nothing.
        default: return;
    }
    menus_.TickOptions();
}

void OptionCommands::ChooseLanguage(int index) {
    AppState& s = frame_.Context().state;
    // The order matters: the name is stored, ticked and loaded before the captions are applied and
    // the view is redrawn in the new language.
    s.settings.language = menus_.LanguageName(index);
    menus_.CheckLanguage(s.settings.language);
    LoadLanguage();
    ApplyCaptions();
    frame_.View().RedrawView();
    // The start-up panel carries text, so it is drawn again only when it is showing.
    if (frame_.View().WelcomePanelShown()) frame_.View().DrawWelcomePanel();
}

void OptionCommands::ChooseTexture(int index) {
    AppState& s = frame_.Context().state;
    // Index 0 means no texture, stored as an empty name.
    s.settings.windowTexture = index == 0 ? QString() : menus_.TextureName(index);
    menus_.CheckTexture(index);
    // None drops the colours of the last texture's description (InColour stays as it is).
    if (index == 0) s.look.description = TextureDescription();
    LoadWindowTexture(s);
    ApplyCaptions();
    MainView& view = frame_.View();
    view.ClearSwatchColumn();
    view.ClearGlass();
    if (view.WelcomePanelShown()) view.DrawWelcomePanel();
    // The tool panel takes the new background when the window is laid out again.
    view.LayoutMainWindow();
}

void OptionCommands::ChooseThreadTexture() {
    AppContext& ctx = frame_.Context();
    BusyScope busy;
    // A negative value means no thread is selected; the dialog then opens on mid grey, 0x808080.
    const long long selected = frame_.View().SelectedThreadColour();
    SelTexture dialog(ctx, &frame_.Window(), selected >= 0 ? static_cast<WindowColour>(selected) : 0x808080u);
    // The busy state ends before the modal dialog, so it does not last while the user works in the
    // dialog.
    busy.End();
    ctx.services.showModal ? ctx.services.showModal(dialog) : dialog.exec();
    frame_.Window().update();
    if (ctx.state.work.pattern.IsConverted()) frame_.View().RedrawSwatchesAfresh();
}

void OptionCommands::ChooseProjectSaving(int index) {
    Settings& st = frame_.Context().state.settings;
    switch (static_cast<ProjCmp>(index)) {
        // Zip and 7z set one flag, so choosing one clears the other; one-step and framed saving
        // flip on each choice.
        case ProjCmp::Zip: st.archive7z = false; break;
        case ProjCmp::SevenZip: st.archive7z = true; break;
        case ProjCmp::OneStep: st.oneStep = !st.oneStep; break;
        case ProjCmp::SaveFramed: st.saveFramed = !st.saveFramed; break;
        default: break;
    }
    menus_.TickOptions();
}

void OptionCommands::ChooseZoom(int index) {
    AppState& s = frame_.Context().state;
    s.settings.displayZoom = index;
    menus_.TickOptions();
    // With no picture path there is nothing to redraw.
    if (!s.work.picturePath.isEmpty()) frame_.View().RedrawView();
}

}  // namespace bw
