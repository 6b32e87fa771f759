#include "frontend/Settings.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/services/Store.h"
#include "frontend/Type.h"
#include "frontend/picture/Picture.h"

namespace fe {

// Walks the stored entries instead of asking for each key, so an absent key leaves the member's
// initial value. A stored volume of 140 loads as 100.
PlayerSettings PlayerSettings::load(const eng::Store& store) {
    PlayerSettings s;
    for (const auto& [key, value] : store.all()) {
        if (key == kMusicKey) s.music = std::clamp(value, 0, 100);
        if (key == kEffectsKey) s.effects = std::clamp(value, 0, 100);
        if (key == kFullScreenKey) s.fullScreen = value != 0;
    }
    return s;
}

void PlayerSettings::save(eng::Store& store) const {
    store.setInts({{kMusicKey, music}, {kEffectsKey, effects}, {kFullScreenKey, fullScreen ? 1 : 0}});
}

bool drawSettingsControls(eng::World& world, PlayerSettings& settings, eng::Vec2 screen,
                          const TypeSet& type) {
    if (!world.hasScene()) return false;
    const eng::GameObject* panel = world.scene().find("Settings");
    if (!panel || !panel->activeInHierarchy() || !panel->findChild("EraseProgress")) return false;
    // A question over the panel (erase? quit?) has the screen to itself.
    for (const char* ask : {"ResetConfirm", "QuitConfirm"})
        if (const eng::GameObject* q = world.scene().find(ask); q && q->activeInHierarchy()) return false;
    const float s = pic::uiScale(screen);
    ImFont* font = type.face(TypeSet::kBody * s);
    if (!font) return false;
    // Between the screens' buttons and the erase, in the panel's middle band.
    const ImVec2 size{620 * s, 142 * s};
    ImGui::SetNextWindowPos({(screen.x - size.x) / 2, screen.y / 2 + 78 * s});
    ImGui::SetNextWindowSize(size);
    ImGui::PushFont(font);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 12 * s);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {18 * s, 10 * s});
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {10 * s, 5 * s});
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {12 * s, 10 * s});
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 18 * s);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(24, 26, 40, 235));
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, IM_COL32(250, 215, 120, 255));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, IM_COL32(255, 235, 160, 255));
    ImGui::PushStyleColor(ImGuiCol_CheckMark, IM_COL32(250, 215, 120, 255));
    bool changed = false;
    ImGui::Begin("Sound and screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    const float label = 170 * s;
    auto slider = [&](const char* name, const char* id, int& value) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(name);
        ImGui::SameLine(label);
        ImGui::SetNextItemWidth(-1);
        changed |= ImGui::SliderInt(id, &value, 0, 100, "%d %%");
    };
    slider("Music", "##music", settings.music);
    slider("Effects", "##effects", settings.effects);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Full screen");
    ImGui::SameLine(label);
    changed |= ImGui::Checkbox("##fullscreen", &settings.fullScreen);
    ImGui::SameLine();
    ImGui::TextDisabled("(F11)");
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(5);
    ImGui::PopFont();
    return changed;
}

} // namespace fe
