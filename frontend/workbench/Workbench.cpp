#include "frontend/workbench/Workbench.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <sstream>

#include "engine/content/FieldList.h"
#include "engine/content/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessValues.h"
#include "engine/services/Store.h"
#include "frontend/view/Mat4.h"
#include "frontend/workbench/FieldText.h"
#include <filesystem>

namespace fe {

using eng::Json;

namespace {

constexpr float kPanelShare = 0.3f;
constexpr int kPanelMin = 460;
constexpr float kFontScale = 0.62f; // the window's font is drawn large for the game's interface

ImU32 rgba(eng::Color c) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
}

bool matches(const eng::GameObject& o, const std::string& needle) {
    if (needle.empty()) return true;
    if (lower(o.path()).find(needle) != std::string::npos || lower(o.tag()).find(needle) != std::string::npos)
        return true;
    for (auto& c : o.components())
        if (c->typeInfo() && lower(c->typeInfo()->name).find(needle) != std::string::npos) return true;
    return false;
}

std::string componentList(const eng::GameObject& o) {
    std::string s;
    for (auto& c : o.components())
        if (c->typeInfo()) s += (s.empty() ? "" : ", ") + c->typeInfo()->name;
    return s;
}

} // namespace

Workbench::Workbench(eng::World& world, EditOptions editOptions)
    : edit(world, std::move(editOptions)), world_(world),
      sceneStartValues_(std::make_shared<Json>(eng::ProcessValues::instance().dump())) {
    log_.attach(world);
    // Shared, since the world keeps the hook after the window has gone.
    auto values = sceneStartValues_;
    world.addSceneLoadHook([values](const std::string&) { *values = eng::ProcessValues::instance().dump(); });
}

bool Workbench::switchOverlays(const std::string& list, std::string& unknown) {
    std::stringstream ss(list);
    std::string name;
    while (std::getline(ss, name, ',')) {
        if (name == "all") {
            overlays.all(true);
            behindCamera = true;
        } else if (name == "colliders")
            overlays.colliders = true;
        else if (name == "navmesh")
            overlays.navMesh = true;
        else if (name == "agents")
            overlays.agents = true;
        else if (name == "waypoints")
            overlays.waypoints = true;
        else if (name == "frustum")
            overlays.frustum = true;
        else if (name == "labels")
            overlays.labels = true;
        else if (name == "behind")
            behindCamera = true;
        else if (!name.empty())
            return unknown = name, false;
    }
    return true;
}

bool Workbench::select(const std::string& path) {
    eng::GameObject* o = world_.hasScene() ? world_.scene().find(path) : nullptr;
    selected_ = o;
    return o != nullptr;
}

bool Workbench::startEditing(const std::string& scene, std::string& error) {
    const std::string name = scene.empty() && world_.hasScene() ? world_.sceneName() : scene;
    if (name.empty()) return error = "no scene to edit", false;
    if (edit.resume(name)) return true;
    if (edit.unsaved())
        return error = edit.session()->sceneName() + " has edits not saved: save or undo them first", false;
    if (!edit.open(name, error)) return false;
    overlays.navMesh = true;
    open = true;
    return true;
}

void Workbench::togglePlayFromHere() {
    if (!edit.active()) return;
    if (edit.playingFromHere()) {
        recorder.stop();
        edit.togglePlay();
        open = true; // the edit comes back with its panel
        return;
    }
    if (!edit.togglePlay()) return;
    // A recording of this play goes beside the scene's own tests, where the source tree has them.
    const std::string scene = edit.session()->sceneName();
    std::string folder = scene;
    for (char& c : folder)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::filesystem::path tests =
        std::filesystem::path(world_.dataDir()).parent_path() / "tests" / "scenarios" / "levels" / folder;
    std::error_code ec;
    if (std::filesystem::is_directory(tests, ec)) recordFile = (tests / "played_from_here.json").string();
}

int Workbench::gameWidth(int windowWidth) const {
    if (!open) return windowWidth;
    int panel = std::max(kPanelMin, static_cast<int>(windowWidth * kPanelShare));
    return std::max(1, windowWidth - panel);
}

std::vector<float> Workbench::steps(float windowSeconds) {
    if (edit.editing()) return {}; // the level stands still while it is edited
    if (!open && !recorder.recording()) return {windowSeconds};
    return clock.steps(world_.time(), windowSeconds, wholeFrames || recorder.recording());
}

void Workbench::adjustView(ViewFrame& frame) const {
    if (edit.editing()) return edit.adjustView(frame);
    if (!open || !behindCamera || !frame.hasCamera) return;
    // Back and up from the game's camera, still looking at what it looks at.
    const eng::Vec3 target = frame.eye + frame.rotation.forward() * 10.0f;
    frame.eye = frame.eye - frame.rotation.forward() * 9.0f + eng::Vec3{0, 7, 0};
    frame.rotation = eng::Quat::lookRotation(target - frame.eye);
}

// ---- panel ---------------------------------------------------------------------------------

void Workbench::draw(const ViewFrame& frame, int windowWidth, int windowHeight) {
    if (!open) return;
    const int gameW = gameWidth(windowWidth);
    drawOverlays(frame, gameW, windowHeight);

    ImGui::SetNextWindowPos({static_cast<float>(gameW), 0});
    ImGui::SetNextWindowSize({static_cast<float>(windowWidth - gameW), static_cast<float>(windowHeight)});
    ImGui::Begin("Workbench", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(kFontScale);
    drawEditSwitch();
    if (edit.editing()) {
        edit.drawPanel(overlays.navMesh, overlays.colliders);
        ImGui::End();
        return;
    }
    drawTime();
    drawRecord();
    if (!message_.empty()) ImGui::TextWrapped("%s", message_.c_str());
    if (ImGui::BeginTabBar("tabs")) {
        if (ImGui::BeginTabItem("Scene")) {
            drawTree();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Overlays")) {
            drawOverlaySwitches();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Log")) {
            drawLog();
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Values")) {
            drawValues();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

void Workbench::drawEditSwitch() {
    if (edit.playingFromHere()) {
        if (ImGui::Button("Back to the edit (F5)")) togglePlayFromHere();
        ImGui::SameLine();
        ImGui::TextWrapped("%s", edit.message().c_str());
    } else if (edit.editing()) {
        if (world_.hasScene() && ImGui::Button("Leave the edit")) edit.leave();
        // A play recorded from here can still be saved.
        drawRecordSave();
        if (recorder.stepCount() > 0 && !message_.empty()) ImGui::TextWrapped("%s", message_.c_str());
    } else if (world_.hasScene()) {
        if (ImGui::Button("Edit this scene")) {
            std::string error;
            if (!startEditing("", error)) message_ = "cannot edit: " + error;
        }
        ImGui::SameLine();
        ImGui::TextDisabled("the level stops; F5 plays the edit from there");
    }
    ImGui::Separator();
}

void Workbench::drawTime() {
    const eng::Time& t = world_.time();
    if (ImGui::Button(clock.paused ? "Play" : "Pause")) clock.paused = !clock.paused;
    ImGui::SameLine();
    if (ImGui::Button("Step frame")) clock.stepFrame();
    ImGui::SameLine();
    if (ImGui::Button("Step physics")) clock.stepPhysics();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1);
    ImGui::SliderFloat("##speed", &clock.scale, 0.1f, 1.0f, "speed %.2f");
    ImGui::Text("scene %s   frame %lld   real %.2f s   game %.2f s", world_.sceneName().c_str(),
                static_cast<long long>(t.frameCount), t.realtime, t.time);
    ImGui::Text("the game's time scale %.2f%s", t.timeScale, t.timeScale == 0 ? " (the game is paused)" : "");
}

void Workbench::drawRecord() {
    std::string error;
    if (!recorder.recording()) {
        if (ImGui::Button("Record")) {
            message_ =
                recorder.start(world_, error, sceneStartValues_.get())
                    ? "recording: the scene started over as it began; play, add expectations, then stop "
                      "and save"
                    : "cannot record: " + error;
        }
    } else {
        if (ImGui::Button("Stop")) recorder.stop();
        ImGui::SameLine();
        ImGui::Text("recording %.2f s, %zu steps", recorder.seconds(), recorder.stepCount());
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.7f);
        ImGui::InputTextWithHint("##expect", "path to expect now, e.g. Rodaz/PlayerHealth.currentHealth",
                                 expectPath_, sizeof expectPath_);
        ImGui::SameLine();
        if (ImGui::Button("Expect now"))
            message_ = recorder.expectNow(world_, expectPath_, error)
                           ? std::string("expecting ") + expectPath_
                           : error;
    }
    drawRecordSave();
    ImGui::Separator();
}

void Workbench::drawRecordSave() {
    std::string error;
    if (recorder.stepCount() > 0 || recorder.recording()) {
        if (recordShown_ != recordFile) {
            std::snprintf(recordBuffer_, sizeof recordBuffer_, "%s", recordFile.c_str());
            recordShown_ = recordFile;
        }
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.7f);
        ImGui::InputText("##file", recordBuffer_, sizeof recordBuffer_);
        ImGui::SameLine();
        if (ImGui::Button("Save scenario")) {
            recordFile = recordShown_ = recordBuffer_;
            message_ = recorder.save(recordFile, error)
                           ? "written " + recordFile + "; `rodaz run " + recordFile + "` replays it"
                           : error;
        }
    }
}

void Workbench::drawTree() {
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##search", "search names, tags, components", search_, sizeof search_);
    if (!world_.hasScene()) return;
    const std::string needle = lower(search_);
    ImGui::BeginChild("tree", {0, ImGui::GetContentRegionAvail().y * 0.42f}, true);
    eng::GameObject* selected = selected_.get();
    auto label = [](const eng::GameObject& o) {
        std::string s = o.name();
        if (!o.tag().empty() && o.tag() != "Untagged") s += "  [" + o.tag() + "]";
        return s;
    };
    auto row = [&](eng::GameObject& o, bool leaf) {
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
        if (&o == selected) flags |= ImGuiTreeNodeFlags_Selected;
        if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        bool openNode = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(o.sequence())),
                                          flags, "%s", label(o).c_str());
        if (ImGui::IsItemClicked()) selected_ = &o;
        ImGui::SameLine();
        ImGui::TextDisabled("%s", componentList(o).c_str());
        if (!o.activeInHierarchy()) ImGui::PopStyleColor();
        return openNode && !leaf;
    };
    if (!needle.empty()) {
        for (auto& o : world_.scene().objects())
            if (!o->isDestroyed() && matches(*o, needle)) row(*o, true);
    } else {
        std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
            if (row(o, o.children().empty())) {
                for (auto* c : o.children())
                    if (!c->isDestroyed()) walk(*c);
                ImGui::TreePop();
            }
        };
        for (auto& o : world_.scene().objects())
            if (!o->parent() && !o->isDestroyed()) walk(*o);
    }
    ImGui::EndChild();
    ImGui::BeginChild("object", {0, 0}, true);
    if (eng::GameObject* o = selected_.get())
        drawObject(*o);
    else
        ImGui::TextDisabled("select an object to see its fields");
    ImGui::EndChild();
}

bool Workbench::textEditor(const std::string& id, const std::string& current, std::string& entered) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%s", (editingId_ == id ? editBuffer_ : current).c_str());
    ImGui::SetNextItemWidth(-1);
    bool enter = ImGui::InputText(("##" + id).c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue);
    if (ImGui::IsItemActive()) {
        editingId_ = id;
        editBuffer_ = buf;
    } else if (editingId_ == id) {
        editingId_.clear();
    }
    if (enter) {
        entered = buf;
        editingId_.clear();
    }
    return enter;
}

void Workbench::drawObject(eng::GameObject& o) {
    const std::string path = o.path();
    // The scenario path of a value only reaches it when the path finds this very object.
    const bool reachable = world_.scene().find(path) == &o;
    ImGui::Text("%s", path.c_str());
    if (!reachable) ImGui::TextDisabled("(another object has this path: scenarios reach that one)");
    ImGui::Text("tag %s", o.tag().c_str());
    std::string error;
    // The object's own values go through the scenario paths too, where a path reaches it.
    auto setProperty = [&](const char* name, const Json& v) {
        if (reachable && !eng::writePath(world_, path + "." + name, v, error)) message_ = error;
    };
    bool active = o.activeSelf();
    if (ImGui::Checkbox("active", &active)) {
        if (reachable)
            setProperty("active", active);
        else
            o.setActive(active);
    }
    eng::Vec3 p = o.position();
    float pos[3] = {p.x, p.y, p.z};
    if (ImGui::DragFloat3("position", pos, 0.05f)) {
        if (reachable)
            setProperty("position", Json::array({pos[0], pos[1], pos[2]}));
        else
            o.setPosition({pos[0], pos[1], pos[2]});
    }
    for (auto& c : o.components()) {
        auto slots = eng::slotsOf(*c);
        if (slots.empty()) continue;
        const std::string type = slots.front().type->name;
        ImGui::PushID(c.get());
        const bool first = o.getComponentByName(type) == c.get();
        if (ImGui::CollapsingHeader(first ? type.c_str() : (type + " (not the first: no path)").c_str(),
                                    ImGuiTreeNodeFlags_DefaultOpen)) {
            if (ImGui::BeginTable("fields", recorder.recording() ? 3 : 2,
                                  ImGuiTableFlags_SizingStretchProp)) {
                for (const eng::FieldSlot& s : slots) {
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::TextUnformatted(s.name.c_str());
                    ImGui::TableNextColumn();
                    ImGui::PushID(s.name.c_str());
                    const Json value = s.read();
                    const std::string id = std::to_string(o.sequence()) + "/" + type + "." + s.name;
                    bool changed = false;
                    Json next;
                    if (s.readOnly) {
                        ImGui::TextWrapped("%s", shown(value).c_str());
                    } else if (s.kind == "bool" && value.is_boolean()) {
                        bool b = value.get<bool>();
                        if (ImGui::Checkbox("##v", &b)) changed = true, next = b;
                    } else if (s.kind == "int" && value.is_number()) {
                        int i = value.get<int>();
                        ImGui::SetNextItemWidth(-1);
                        if (ImGui::InputInt("##v", &i)) changed = true, next = i;
                    } else if (s.kind == "float" && value.is_number()) {
                        float f = value.get<float>();
                        ImGui::SetNextItemWidth(-1);
                        if (ImGui::DragFloat("##v", &f, 0.05f)) changed = true, next = f;
                    } else if (s.kind == "vec3" && value.is_array() && value.size() == 3) {
                        float v[3] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
                        ImGui::SetNextItemWidth(-1);
                        if (ImGui::DragFloat3("##v", v, 0.05f))
                            changed = true, next = Json::array({v[0], v[1], v[2]});
                    } else if (s.kind == "color" && value.is_array() && value.size() == 4) {
                        float v[4] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                                      value[3].get<float>()};
                        if (ImGui::ColorEdit4("##v", v))
                            changed = true, next = Json::array({v[0], v[1], v[2], v[3]});
                    } else {
                        // Texts, links, templates, clips and lists: typed as text; links by object
                        // path, "null" for none, lists as JSON.
                        std::string entered;
                        const bool plain =
                            s.kind == "string" || s.kind == "ref" || s.kind == "template" || s.kind == "clip";
                        if (textEditor(id, plain ? (value.is_null() ? "null" : shown(value)) : value.dump(),
                                       entered)) {
                            if (plain && s.kind != "string" && entered == "null") {
                                next = nullptr;
                                changed = true;
                            } else if (plain) {
                                next = entered;
                                changed = true;
                            } else {
                                next = Json::parse(entered, nullptr, false);
                                changed = !next.is_discarded();
                                if (!changed) message_ = type + "." + s.name + ": not JSON: " + entered;
                            }
                        }
                    }
                    if (changed && !s.write(world_, next, error))
                        message_ = type + "." + s.name + ": " + error;
                    if (recorder.recording()) {
                        ImGui::TableNextColumn();
                        if (reachable && first && ImGui::SmallButton("expect"))
                            message_ = recorder.expectNow(world_, eng::slotPath(s), error)
                                           ? "expecting " + eng::slotPath(s)
                                           : error;
                    }
                    ImGui::PopID();
                }
                ImGui::EndTable();
            }
        }
        ImGui::PopID();
    }
}

void Workbench::drawValues() {
    if (ImGui::CollapsingHeader("Process-wide values", ImGuiTreeNodeFlags_DefaultOpen)) {
        const Json values = eng::ProcessValues::instance().dump();
        for (auto& [k, v] : values.items())
            ImGui::Text("%s = %s", k.c_str(), v.dump().c_str());
    }
    if (ImGui::CollapsingHeader("Store", ImGuiTreeNodeFlags_DefaultOpen)) {
        const auto keys = world_.store().all();
        if (keys.empty()) ImGui::TextDisabled("no keys yet");
        for (auto& [k, v] : keys)
            ImGui::Text("%s = %d", k.c_str(), v);
    }
    if (ImGui::CollapsingHeader("Pending continuations", ImGuiTreeNodeFlags_DefaultOpen)) {
        auto pending = world_.pendingSteps();
        if (pending.empty()) ImGui::TextDisabled("none");
        for (auto& p : pending)
            ImGui::Text("in %6.2f s (game time %.2f)  %s", p.due - world_.time().time, p.due,
                        p.owner ? p.owner->path().c_str() : "(owner gone)");
    }
}

void Workbench::drawLog() {
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    ImGui::InputTextWithHint("##filter", "filter", logFilter_, sizeof logFilter_);
    ImGui::SameLine();
    ImGui::Checkbox("errors only", &errorsOnly_);
    ImGui::SameLine();
    if (ImGui::Button("Clear")) log_.clear();
    const std::string needle = lower(logFilter_);
    std::vector<const WorkbenchLog::Line*> shownLines;
    for (auto& l : log_.lines())
        if ((!errorsOnly_ || l.kind == eng::LogKind::Error) &&
            (needle.empty() || lower(l.text).find(needle) != std::string::npos))
            shownLines.push_back(&l);
    ImGui::BeginChild("lines", {0, 0}, true);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(shownLines.size()));
    while (clipper.Step())
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const auto* l = shownLines[static_cast<size_t>(i)];
            ImGui::TextColored(l->kind == eng::LogKind::Error ? ImVec4{1, 0.45f, 0.4f, 1}
                                                              : ImVec4{0.9f, 0.9f, 0.9f, 1},
                               "%8.2f  %s", l->time, l->text.c_str());
        }
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
}

void Workbench::drawOverlaySwitches() {
    ImGui::Checkbox("collider volumes (green triggers, red solids; bright while touched)",
                    &overlays.colliders);
    ImGui::Checkbox("navigation mesh (red under a closed barrier)", &overlays.navMesh);
    ImGui::Checkbox("agents' paths and destinations", &overlays.agents);
    ImGui::Checkbox("waypoints", &overlays.waypoints);
    ImGui::Checkbox("camera frustum", &overlays.frustum);
    ImGui::Checkbox("labels: name and animator state", &overlays.labels);
    ImGui::Checkbox("view from behind the camera", &behindCamera);
    if (ImGui::Button("All on")) overlays.all(true);
    ImGui::SameLine();
    if (ImGui::Button("All off")) overlays.all(false);
}

// ---- overlays ------------------------------------------------------------------------------

void Workbench::drawOverlays(const ViewFrame& frame, int gameW, int height) {
    eng::World& world = shownWorld();
    if (!world.hasScene() || height <= 0) return;
    const float aspect = static_cast<float>(gameW) / height;
    const eng::GameObject* selected =
        edit.editing() ? (edit.selected().empty() ? nullptr : world.scene().find(edit.selected()))
                       : selected_.get();
    gatherOverlays(world.scene(), overlays, selected, aspect, overlayScene_);
    // The same projection the renderer draws the game's part of the window with.
    const Mat4 vp =
        Mat4::perspective(frame.fieldOfView, aspect, 0.1f, 500.0f) * Mat4::view(frame.eye, frame.rotation);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    dl->PushClipRect({0, 0}, {static_cast<float>(gameW), static_cast<float>(height)});
    const float nearW = 0.1f;
    auto toScreen = [&](const float c[4]) {
        return ImVec2{(c[0] / c[3] * 0.5f + 0.5f) * gameW, (0.5f - c[1] / c[3] * 0.5f) * height};
    };
    for (const OverlayLine& l : overlayScene_.lines) {
        float a[4], b[4];
        vp.project(l.a, a);
        vp.project(l.b, b);
        if (a[3] < nearW && b[3] < nearW) continue;
        // Cut a line that passes behind the eye at the near plane.
        if (a[3] < nearW || b[3] < nearW) {
            float* behind = a[3] < nearW ? a : b;
            const float* front = a[3] < nearW ? b : a;
            float t = (nearW - behind[3]) / (front[3] - behind[3]);
            for (int i = 0; i < 4; ++i)
                behind[i] = behind[i] + (front[i] - behind[i]) * t;
        }
        dl->AddLine(toScreen(a), toScreen(b), rgba(l.color), l.width);
    }
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize() * kFontScale;
    for (const OverlayLabel& l : overlayScene_.labels) {
        float c[4];
        vp.project(l.at, c);
        if (c[3] < nearW) continue;
        ImVec2 p = toScreen(c);
        ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, l.text.c_str());
        p = {p.x - ts.x / 2, p.y - ts.y / 2};
        dl->AddRectFilled({p.x - 3, p.y - 1}, {p.x + ts.x + 3, p.y + ts.y + 1}, IM_COL32(0, 0, 0, 150), 3);
        dl->AddText(font, size, p, rgba(l.color), l.text.c_str());
    }
    edit.drawMessages(dl, vp, static_cast<float>(gameW), static_cast<float>(height), size);
    dl->PopClipRect();
}

} // namespace fe
