#include "frontend/workbench/EditMode.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/content/FieldList.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessValues.h"
#include "engine/nav/NavAgent.h"
#include "frontend/view/EditMarks.h"
#include "frontend/workbench/FieldText.h"

namespace fe {

using eng::GameObject;
using eng::Json;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kDragStart = 4;        // pixels a press moves before it is a drag
constexpr float kOrbitPerPixel = 0.3f; // degrees
constexpr float kKeyTurn = 5, kKeyPan = 0.04f, kKeyZoom = 0.9f;

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

const ImVec4 kWarning{1, 0.55f, 0.35f, 1};

} // namespace

EditMode::EditMode(eng::World& playing, EditOptions options)
    : playingWorld_(playing), options_(std::move(options)) {}

bool EditMode::open(const std::string& scene, std::string& error) {
    auto session = std::make_unique<ed::EditSession>(playingWorld_.dataDir(), options_.addRules);
    if (!session->open(scene, error)) return false;
    session_ = std::move(session);
    on_ = true;
    if (playing_) putValuesBack(); // a play from here left for another edit ends as F5 ends it
    playing_ = false;
    selected_.clear();
    placing_.clear();
    summaries_.clear();
    cancelPress();
    camera_ = {};
    camera_.frame(session_->scene());
    message_ = "editing " + scene + ": the level stands still; F5 plays it from here";
    return true;
}

bool EditMode::resume(const std::string& scene) {
    if (!session_ || session_->sceneName() != scene) return false;
    on_ = true;
    return true;
}

void EditMode::select(const std::string& path) {
    selected_ = path;
    scrollToSelection_ = true;
    if (session_ && !path.empty())
        if (GameObject* o = session_->scene().find(path)) camera_.frameOn(o->position());
}

ed::Snap EditMode::snap() const {
    ed::Snap s;
    s.grid = gridOn_ ? grid_ : 0;
    s.toFloor = floorOn_;
    s.angle = angleOn_ ? angle_ : 0;
    return s;
}

void EditMode::putValuesBack() {
    for (auto& [name, value] : valuesBefore_.items()) {
        std::string ignored; // each was read from the same table
        eng::ProcessValues::instance().set(name, value, ignored);
    }
    valuesBefore_ = Json();
}

bool EditMode::togglePlay() {
    if (!active()) return false;
    if (playing_) {
        playing_ = false;
        putValuesBack();
        // The playing world builds the file again from now on; the next F5 hands it the edit anew.
        if (options_.playing) options_.playing->clearSceneText(session_->sceneName());
        message_ = "back in the edit, as it was";
        return true;
    }
    if (!options_.playing) {
        message_ = "nothing here can play the edit";
        return false;
    }
    cancelPress();
    session_->playIn(*options_.playing);
    valuesBefore_ = eng::ProcessValues::instance().dump(); // before the scene's own start sets any
    std::string error;
    if (!playingWorld_.loadSceneNow(session_->sceneName(), error)) {
        putValuesBack();
        message_ = "cannot play " + session_->sceneName() + ": " + error;
        return false;
    }
    playing_ = true;
    message_ = "playing the edit from here (not saved); F5 comes back to it";
    return true;
}

// ---- input ---------------------------------------------------------------------------------

void EditMode::setView(float width, float height) {
    viewW_ = std::max(1.0f, width);
    viewH_ = std::max(1.0f, height);
}

void EditMode::ray(Vec2 at, Vec3& from, Vec3& dir) const {
    camera_.ray(at.x / viewW_, at.y / viewH_, viewW_ / viewH_, from, dir);
}

std::vector<ed::Handle> EditMode::handles() const {
    if (!session_ || selected_.empty()) return {};
    GameObject* o = session_->scene().find(selected_);
    if (!o) return {};
    return ed::handlesOf(session_->scene(), selected_, tool_, camera_.handleReach(o->position()));
}

bool EditMode::groundUnder(Vec2 at, Vec3& point) {
    Vec3 from, dir;
    ray(at, from, dir);
    float height = 0;
    // The floor the ray points at: the first top of a ground it meets, else the level's zero.
    GameObject* hit = ed::pick(session_->scene(), from, dir);
    if (hit && hit->getComponent<eng::Ground>()) height = hit->position().y;
    return ed::hitHeight(from, dir, height, point);
}

void EditMode::pointer(PointerPhase phase, int id, Vec2 at) {
    if (!editing()) return;
    if (id >= 0) { // a finger
        if (phase == PointerPhase::Down) touches_[id] = at;
        if (touches_.size() >= 2) {
            // Two fingers: apart and together zoom, moved together they pan.
            if (press_.kind != Press::None) cancelPress();
            if (phase == PointerPhase::Move) touches_[id] = at;
            auto it = touches_.begin();
            const Vec2 a = it->second, b = (++it)->second;
            const float span = distance(a, b);
            const Vec2 mid = (a + b) * 0.5f;
            if (phase == PointerPhase::Move && pinch_ > 0 && span > 0) {
                camera_.zoom(pinch_ / span);
                camera_.pan(-(mid.x - pinchMid_.x) / viewH_, (mid.y - pinchMid_.y) / viewH_);
            }
            pinch_ = span;
            pinchMid_ = mid;
            if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) {
                touches_.erase(id);
                pinch_ = 0;
            }
            return;
        }
        if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) touches_.erase(id);
        hovering_ = false; // a finger lifted leaves nothing under it
    } else {
        hovering_ = phase != PointerPhase::Cancel;
        hoverAt_ = at;
    }
    switch (phase) {
    case PointerPhase::Down:
        press(id, at, shift_);
        break;
    case PointerPhase::Move:
        move(id, at);
        break;
    case PointerPhase::Up:
        release(id, at);
        break;
    case PointerPhase::Cancel:
        cancelPress();
        break;
    }
}

void EditMode::mouseButton(int button, PointerPhase phase, Vec2 at) {
    if (!editing()) return;
    const int id = -1 - button; // apart from the left button's -1
    if (phase == PointerPhase::Down) {
        cancelPress();
        press_.kind = button == 3 && !shift_ ? Press::Orbit : Press::Pan;
        press_.pointer = id;
        press_.start = press_.last = at;
    } else if (press_.pointer == id) {
        if (phase == PointerPhase::Move) move(id, at);
        if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) press_ = {};
    }
}

void EditMode::wheel(float notches) {
    if (editing()) camera_.zoom(std::pow(0.87f, notches));
}

void EditMode::press(int id, Vec2 at, bool pan) {
    cancelPress();
    press_.pointer = id;
    press_.start = press_.last = at;
    if (pan) {
        press_.kind = Press::Pan;
        return;
    }
    if (!placing_.empty()) return placeAt(at);
    const std::vector<ed::Handle> hs = handles();
    const int h = ed::pickHandle(hs, camera_, viewW_ / viewH_, at.x / viewW_, at.y / viewH_);
    if (h >= 0) {
        press_.kind = Press::Handle;
        press_.handle = hs[static_cast<size_t>(h)];
        return;
    }
    press_.kind = Press::Pending; // a click picks, a drag orbits
}

void EditMode::move(int id, Vec2 at) {
    if (press_.kind == Press::None || press_.pointer != id) return;
    const Vec2 d = at - press_.last;
    if (!press_.moved && distance(at, press_.start) < kDragStart) return;
    press_.moved = true;
    switch (press_.kind) {
    case Press::Pending:
        press_.kind = Press::Orbit;
        [[fallthrough]];
    case Press::Orbit:
        camera_.orbit(d.x * kOrbitPerPixel, d.y * kOrbitPerPixel);
        break;
    case Press::Pan:
        camera_.pan(-d.x / viewH_, d.y / viewH_);
        break;
    case Press::Handle: {
        Vec3 from, dir, to;
        ray(at, from, dir);
        if (ed::dragPoint(press_.handle, from, dir, to)) ed::preview(*session_, press_.handle, to, snap());
        break;
    }
    case Press::None:
        break;
    }
    press_.last = at;
}

void EditMode::release(int id, Vec2 at) {
    if (press_.kind == Press::None || press_.pointer != id) return;
    const Press p = press_;
    press_ = {};
    if (p.kind == Press::Pending) {
        Vec3 from, dir;
        ray(at, from, dir);
        GameObject* hit = ed::pick(session_->scene(), from, dir, &session_->record());
        selected_ = hit ? hit->path() : "";
        scrollToSelection_ = true;
        return;
    }
    if (p.kind != Press::Handle || !p.moved) return;
    Vec3 from, dir, to;
    ray(at, from, dir);
    session_->revert(); // the preview goes; the drag is one step
    if (!ed::dragPoint(p.handle, from, dir, to)) return;
    const std::string held = selected_;
    const bool ok = ed::drag(*session_, p.handle, to, snap());
    afterCommand(ok);
    if (ok) selected_ = held; // a point dragged leaves its chain's owner selected
}

int EditMode::hovered(const std::vector<ed::Handle>& hs) const {
    // Only where a press would take the handle: not during a press or a drag, nor while a click
    // places a template or Shift makes a drag pan.
    if (!hovering_ || press_.kind != Press::None || !placing_.empty() || shift_) return -1;
    return ed::pickHandle(hs, camera_, viewW_ / viewH_, hoverAt_.x / viewW_, hoverAt_.y / viewH_);
}

void EditMode::cancelPress() {
    if (press_.kind == Press::Handle && press_.moved && session_) session_->revert();
    press_ = {};
}

void EditMode::releaseAll() {
    ctrl_ = shift_ = false;
    cancelPress();
    touches_.clear();
    pinch_ = 0;
}

void EditMode::placeAt(Vec2 at) {
    Vec3 point;
    const std::string name = placing_;
    if (!shift_) placing_.clear(); // Shift places more of the same
    if (!groundUnder(at, point)) {
        message_ = "no ground there for " + name;
        return;
    }
    afterCommand(session_->addFromTemplate(name, point, "", snap()), "added " + name);
}

void EditMode::afterCommand(bool ok, const std::string& done) {
    if (!ok) {
        message_ = session_->lastError();
        return;
    }
    const std::string& focus = session_->focus();
    if (!focus.empty() || !session_->scene().find(selected_)) selected_ = focus;
    message_ = done.empty() ? (session_->steps().empty() ? "" : session_->steps()[session_->done() - 1].label)
                            : done;
}

void EditMode::undo() {
    if (!session_->canUndo()) {
        message_ = "nothing to undo";
        return;
    }
    const std::string label = session_->steps()[session_->done() - 1].label;
    message_ = session_->undo() ? "undone: " + label : session_->lastError();
    if (!session_->scene().find(selected_)) selected_.clear();
}

void EditMode::redo() {
    if (!session_->canRedo()) {
        message_ = "nothing to redo";
        return;
    }
    const std::string label = session_->steps()[session_->done()].label;
    message_ = session_->redo() ? "redone: " + label : session_->lastError();
    if (!session_->scene().find(selected_)) selected_.clear();
}

void EditMode::save() {
    std::string error;
    message_ = session_->save(error) ? "saved " + session_->content().scenePath(session_->sceneName())
                                     : "not saved: " + error;
}

void EditMode::copySelected() {
    if (selected_.empty()) return;
    afterCommand(session_->copy(selected_, {1, 0, 1}));
}

void EditMode::removeSelected() {
    if (selected_.empty()) return;
    const std::string gone = selected_;
    afterCommand(session_->remove(gone), "removed " + gone);
}

void EditMode::key(const std::string& name, bool down, bool repeat) {
    if (name == "LeftControl" || name == "RightControl") ctrl_ = down;
    if (name == "LeftShift" || name == "RightShift") shift_ = down;
    if (!down || !editing()) return;
    if (ctrl_) {
        if (repeat && name != "Z" && name != "Y") return;
        if (name == "Z") shift_ ? redo() : undo();
        if (name == "Y") redo();
        if (name == "S") save();
        if (name == "D") copySelected();
        if (name == "F") focusFind_ = true;
        if (name == "T") focusAdd_ = true;
        return;
    }
    const Vec3 ahead = [&] {
        Vec3 f = camera_.rotation().forward();
        f.y = 0;
        const float len = std::sqrt(f.x * f.x + f.z * f.z);
        return len > 1e-4f ? f * (1 / len) : Vec3{0, 0, 1};
    }();
    const Vec3 right{ahead.z, 0, -ahead.x};
    const float step = kKeyPan * 2 * camera_.distance * std::tan(camera_.fieldOfView * 0.5f * eng::kDegToRad);
    if (name == "LeftArrow") shift_ ? camera_.pan(-kKeyPan, 0) : camera_.orbit(-kKeyTurn, 0);
    if (name == "RightArrow") shift_ ? camera_.pan(kKeyPan, 0) : camera_.orbit(kKeyTurn, 0);
    if (name == "UpArrow") shift_ ? camera_.pan(0, kKeyPan) : camera_.orbit(0, kKeyTurn);
    if (name == "DownArrow") shift_ ? camera_.pan(0, -kKeyPan) : camera_.orbit(0, -kKeyTurn);
    if (name == "W") camera_.target = camera_.target + ahead * step;
    if (name == "S") camera_.target = camera_.target - ahead * step;
    if (name == "D") camera_.target = camera_.target + right * step;
    if (name == "A") camera_.target = camera_.target - right * step;
    if (name == "PageUp" || name == "E") camera_.zoom(kKeyZoom);
    if (name == "PageDown" || name == "Q") camera_.zoom(1 / kKeyZoom);
    if (repeat) return;
    if (name == "1") tool_ = ed::Tool::Move;
    if (name == "2") tool_ = ed::Tool::Turn;
    if (name == "3") tool_ = ed::Tool::Scale;
    if (name == "G") gridOn_ = !gridOn_;
    if (name == "F" && !selected_.empty()) select(selected_);
    if (name == "Home") camera_.frame(session_->scene());
    if (name == "Delete" || name == "Backspace") removeSelected();
    if (name == "Escape") {
        if (!placing_.empty())
            placing_.clear();
        else if (press_.kind != Press::None)
            cancelPress();
        else
            selected_.clear();
    }
}

// ---- the view ------------------------------------------------------------------------------

void EditMode::adjustView(ViewFrame& frame) const {
    if (!editing()) return;
    frame.hasCamera = true;
    frame.eye = camera_.eye();
    frame.rotation = camera_.rotation();
    frame.fieldOfView = camera_.fieldOfView;
    EditMarks marks;
    marks.handles = handles();
    if (press_.kind == Press::Handle)
        for (size_t i = 0; i < marks.handles.size(); ++i)
            if (marks.handles[i].kind == press_.handle.kind &&
                marks.handles[i].object == press_.handle.object &&
                (marks.handles[i].axis - press_.handle.axis).lengthSq() < 1e-6f)
                marks.held = static_cast<int>(i);
    marks.hovered = hovered(marks.handles);
    if (!selected_.empty()) marks.chains = ed::chainsOf(session_->scene(), selected_);
    addEditMarks(marks, frame);
}

void EditMode::drawMessages(ImDrawList* dl, const Mat4& vp, float width, float height, float size) {
    if (!editing()) return;
    ImFont* font = ImGui::GetFont();
    std::map<std::string, int> stacked; // each object's messages one above another
    for (const ed::EditMessage& m : session_->messages()) {
        GameObject* o = m.object.empty() ? nullptr : session_->scene().find(m.object);
        if (!o) continue;
        float c[4];
        vp.project(o->position() + Vec3{0, 2.4f, 0}, c);
        if (c[3] < 0.1f) continue;
        const int row = stacked[m.object]++;
        std::string text = m.object + ": " + m.text;
        if (text.size() > 90) text = text.substr(0, 87) + "...";
        const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
        ImVec2 p{(c[0] / c[3] * 0.5f + 0.5f) * width - ts.x / 2,
                 (0.5f - c[1] / c[3] * 0.5f) * height - ts.y / 2 - row * (ts.y + 6)};
        dl->AddRectFilled({p.x - 5, p.y - 2}, {p.x + ts.x + 5, p.y + ts.y + 2}, IM_COL32(120, 20, 10, 220),
                          4);
        dl->AddRect({p.x - 5, p.y - 2}, {p.x + ts.x + 5, p.y + ts.y + 2}, IM_COL32(255, 140, 90, 255), 4);
        dl->AddText(font, size, p, IM_COL32(255, 235, 220, 255), text.c_str());
    }
}

// ---- the panel -----------------------------------------------------------------------------

void EditMode::drawPanel(bool& navMesh, bool& colliders) {
    ed::EditSession& s = *session_;
    ImGui::Text("editing %s%s", s.sceneName().c_str(), s.unsaved() ? " (not saved)" : "");
    ImGui::SameLine();
    ImGui::TextDisabled("rules %.1f ms, navigation %.1f ms", s.checkSeconds() * 1000, s.navSeconds() * 1000);
    ImGui::BeginDisabled(!s.canUndo());
    if (ImGui::Button("Undo")) later([this] { undo(); });
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.canRedo());
    if (ImGui::Button("Redo")) later([this] { redo(); });
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Save")) later([this] { save(); });
    ImGui::SameLine();
    if (ImGui::Button("Play from here (F5)")) later([this] { togglePlay(); });
    int tool = static_cast<int>(tool_);
    ImGui::RadioButton("move (1)", &tool, 0);
    ImGui::SameLine();
    ImGui::RadioButton("turn (2)", &tool, 1);
    ImGui::SameLine();
    ImGui::RadioButton("scale (3)", &tool, 2);
    tool_ = static_cast<ed::Tool>(tool);
    ImGui::Checkbox("grid (G)", &gridOn_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    ImGui::InputFloat("m##grid", &grid_, 0, 0, "%.2f");
    grid_ = std::clamp(grid_, 0.01f, 100.0f);
    ImGui::SameLine();
    ImGui::Checkbox("on the floor", &floorOn_);
    ImGui::SameLine();
    ImGui::Checkbox("angle", &angleOn_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(60);
    ImGui::InputFloat("deg", &angle_, 0, 0, "%.0f");
    angle_ = std::clamp(angle_, 1.0f, 180.0f);
    ImGui::Checkbox("navigation mesh", &navMesh);
    ImGui::SameLine();
    ImGui::Checkbox("colliders", &colliders);
    if (!message_.empty()) ImGui::TextWrapped("%s", message_.c_str());
    ImGui::Separator();

    // Find (Ctrl+F): Enter selects the first object that matches and looks at it.
    ImGui::SetNextItemWidth(-1);
    if (focusFind_) {
        ImGui::SetKeyboardFocusHere();
        focusFind_ = false;
    }
    if (ImGui::InputTextWithHint("##find", "find an object (Ctrl+F), Enter selects it", find_, sizeof find_,
                                 ImGuiInputTextFlags_EnterReturnsTrue))
        findFirst();
    // Add (Ctrl+T): a template, placed where the view is clicked next.
    ImGui::SetNextItemWidth(-1);
    if (focusAdd_) {
        ImGui::SetKeyboardFocusHere();
        focusAdd_ = false;
    }
    const bool chosen = ImGui::InputTextWithHint("##add", "add from a template (Ctrl+T), Enter chooses", add_,
                                                 sizeof add_, ImGuiInputTextFlags_EnterReturnsTrue);
    std::vector<std::string> matches;
    for (const std::string& t : s.templates())
        if (lower(t).find(lower(add_)) != std::string::npos) matches.push_back(t);
    if (add_[0]) {
        // Each with what it is beside it, so nobody opens a file to choose.
        ImGui::BeginChild("templates", {0, ImGui::GetTextLineHeightWithSpacing() * 5}, true);
        const float beside = ImGui::GetFontSize() * 9;
        for (const std::string& t : matches) {
            if (ImGui::Selectable(t.c_str(), t == placing_)) placing_ = t;
            const ed::TemplateSummary& what = summaryOf(t);
            // The field typed into stays active; its list still answers the mouse.
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30);
                ImGui::TextUnformatted((t + ": " + what.line).c_str());
                if (!what.comment.empty()) ImGui::TextDisabled("%s", what.comment.c_str());
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
            ImGui::SameLine(beside);
            ImGui::TextDisabled("%s", what.line.c_str());
        }
        ImGui::EndChild();
    }
    if (chosen && !matches.empty()) {
        // A name typed whole wins over those it begins.
        placing_ = matches.front();
        for (const std::string& t : matches)
            if (lower(t) == lower(add_)) placing_ = t;
    }
    if (!placing_.empty()) {
        ImGui::TextColored({1, 0.85f, 0.3f, 1},
                           "click in the view where the %s goes (Shift: more, Escape: none)",
                           placing_.c_str());
        ImGui::TextDisabled("%s", summaryOf(placing_).line.c_str());
    }
    ImGui::Separator();
    drawTree();
    // What the panel asked for is done once it is drawn: a change builds the scene anew, and
    // the objects the panel was drawing from go with the old one.
    auto asked = std::move(later_);
    later_.clear();
    for (auto& f : asked)
        f();
}

void EditMode::findFirst() {
    const std::string needle = lower(find_);
    if (needle.empty()) return;
    GameObject* best = nullptr;
    for (auto& o : session_->scene().objects()) {
        if (o->isDestroyed()) continue;
        const std::string name = lower(o->name());
        if (name == needle) {
            best = o.get();
            break;
        }
        if (!best && lower(o->path()).find(needle) != std::string::npos) best = o.get();
    }
    if (!best) {
        message_ = std::string("no object matches '") + find_ + "'";
        return;
    }
    select(best->path());
}

const ed::TemplateSummary& EditMode::summaryOf(const std::string& name) {
    auto it = summaries_.find(name);
    if (it == summaries_.end())
        it = summaries_.emplace(name, ed::summarizeTemplate(session_->content(), name)).first;
    return it->second;
}

void EditMode::drawTree() {
    ed::EditSession& s = *session_;
    eng::Scene& scene = s.scene();
    const float treeHeight = ImGui::GetContentRegionAvail().y * 0.45f;
    ImGui::BeginChild("tree", {0, treeHeight}, true);
    std::string reparent, under; // a drop this frame: what goes under what ("" the top)
    bool dropped = false;
    auto dropOn = [&](const std::string& target) {
        if (ImGui::BeginDragDropTarget()) {
            if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload("rodaz-object")) {
                reparent.assign(static_cast<const char*>(p->Data), static_cast<size_t>(p->DataSize));
                under = target;
                dropped = true;
            }
            ImGui::EndDragDropTarget();
        }
    };
    ImGui::TextDisabled("(the top: drop an object here to move it out of its parent)");
    dropOn("");
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        const std::string path = o.path();
        const bool leaf = o.children().empty();
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
        if (leaf) flags |= ImGuiTreeNodeFlags_Leaf;
        if (path == selected_) flags |= ImGuiTreeNodeFlags_Selected;
        if (!selected_.empty() && selected_.rfind(path + "/", 0) == 0)
            ImGui::SetNextItemOpen(true, ImGuiCond_Always); // the selection shows in the tree
        const bool warned = !s.messagesFor(path).empty();
        if (warned)
            ImGui::PushStyleColor(ImGuiCol_Text, kWarning);
        else if (!o.activeInHierarchy())
            ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
        const bool inherited = s.record().inherited(o);
        std::string label = o.name();
        if (inherited) label += "  (template part)";
        if (warned) label += "  !";
        const bool opened = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<uintptr_t>(o.sequence())),
                                              flags, "%s", label.c_str());
        if (warned || !o.activeInHierarchy()) ImGui::PopStyleColor();
        if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = path;
        if (path == selected_ && scrollToSelection_) {
            ImGui::SetScrollHereY();
            scrollToSelection_ = false;
        }
        if (!inherited && ImGui::BeginDragDropSource()) {
            ImGui::SetDragDropPayload("rodaz-object", path.data(), path.size());
            ImGui::Text("move %s under ...", path.c_str());
            ImGui::EndDragDropSource();
        }
        dropOn(path);
        if (ImGui::BeginPopupContextItem()) {
            selected_ = path;
            if (ImGui::MenuItem("Copy", "Ctrl+D")) later([this] { copySelected(); });
            if (ImGui::MenuItem("Remove", "Delete")) later([this] { removeSelected(); });
            if (o.parent() && ImGui::MenuItem("Move to the top")) {
                reparent = path;
                under.clear();
                dropped = true;
            }
            if (ImGui::MenuItem("Look at it", "F")) select(path);
            ImGui::EndPopup();
        }
        if (opened) {
            for (GameObject* c : o.children())
                if (!c->isDestroyed()) walk(*c);
            ImGui::TreePop();
        }
    };
    for (GameObject* r : scene.roots())
        if (!r->isDestroyed()) walk(*r);
    ImGui::EndChild();
    if (dropped) later([this, reparent, under] { afterCommand(session_->reparent(reparent, under)); });

    ImGui::BeginChild("object", {0, 0}, true);
    GameObject* o = selected_.empty() ? nullptr : s.scene().find(selected_);
    if (o)
        drawObject(*o);
    else
        ImGui::TextDisabled("click an object in the view or the tree");
    // What the rules say of the scene as a whole, and of every object.
    const auto& all = s.messages();
    if (ImGui::CollapsingHeader(
            ("Rules: " + std::to_string(all.size()) + " message" + (all.size() == 1 ? "" : "s")).c_str(),
            all.empty() ? 0 : ImGuiTreeNodeFlags_DefaultOpen)) {
        if (all.empty()) ImGui::TextDisabled("every rule holds and the navigation builds");
        for (size_t i = 0; i < all.size(); ++i) {
            const ed::EditMessage& m = all[i];
            ImGui::PushID(static_cast<int>(i));
            const std::string line = (m.object.empty() ? "the scene" : m.object) + ": " + m.text;
            ImGui::PushStyleColor(ImGuiCol_Text, kWarning);
            if (ImGui::Selectable(line.c_str(), false) && !m.object.empty()) select(m.object);
            ImGui::PopStyleColor();
            ImGui::PopID();
        }
    }
    if (ImGui::CollapsingHeader(
            ("History: " + std::to_string(s.done()) + " of " + std::to_string(s.steps().size())).c_str())) {
        for (size_t i = s.steps().size(); i-- > 0;)
            ImGui::TextColored(i < s.done() ? ImVec4{0.9f, 0.9f, 0.9f, 1} : ImVec4{0.5f, 0.5f, 0.5f, 1},
                               "%s%s", s.steps()[i].label.c_str(), i < s.done() ? "" : "  (undone)");
    }
    ImGui::EndChild();
}

bool EditMode::typedField(const eng::FieldSlot& s, const std::string& id, Json& next) {
    const Json value = s.read();
    const ImGuiInputTextFlags enter = ImGuiInputTextFlags_EnterReturnsTrue;
    ImGui::SetNextItemWidth(-1);
    if (s.readOnly) {
        ImGui::TextWrapped("%s", shown(value).c_str());
        return false;
    }
    if (s.kind == "bool" && value.is_boolean()) {
        bool b = value.get<bool>();
        if (!ImGui::Checkbox("##v", &b)) return false;
        next = b;
        return true;
    }
    if (s.kind == "int" && value.is_number()) {
        int i = value.get<int>();
        if (!ImGui::InputInt("##v", &i, 0, 0, enter)) return false;
        next = i;
        return true;
    }
    if (s.kind == "float" && value.is_number()) {
        float f = value.get<float>();
        if (!ImGui::InputFloat("##v", &f, 0, 0, "%.3f", enter)) return false;
        next = f;
        return true;
    }
    if (s.kind == "vec3" && value.is_array() && value.size() == 3) {
        float v[3] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        if (!ImGui::InputFloat3("##v", v, "%.3f", enter)) return false;
        next = Json::array({v[0], v[1], v[2]});
        return true;
    }
    if (s.kind == "color" && value.is_array() && value.size() == 4) {
        float v[4] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                      value[3].get<float>()};
        ImGui::ColorEdit4("##v", v);
        if (!ImGui::IsItemDeactivatedAfterEdit()) return false;
        next = Json::array({v[0], v[1], v[2], v[3]});
        return true;
    }
    // Texts, links by object path ("null" for none), templates, clips; lists as JSON.
    const bool plain = s.kind == "string" || s.kind == "ref" || s.kind == "template" || s.kind == "clip";
    const std::string current = plain ? (value.is_null() ? "null" : shown(value)) : value.dump();
    char buf[1024];
    std::snprintf(buf, sizeof buf, "%s", (editingId_ == id ? editBuffer_ : current).c_str());
    const bool entered = ImGui::InputText("##v", buf, sizeof buf, enter);
    if (ImGui::IsItemActive()) {
        editingId_ = id;
        editBuffer_ = buf;
    } else if (editingId_ == id) {
        editingId_.clear();
    }
    if (!entered) return false;
    editingId_.clear();
    if (plain) {
        next = s.kind != "string" && std::string(buf) == "null" ? Json(nullptr) : Json(buf);
        return true;
    }
    next = Json::parse(buf, nullptr, false);
    if (next.is_discarded()) {
        message_ = s.type->name + "." + s.name + ": not JSON: " + buf;
        return false;
    }
    return true;
}

void EditMode::drawObject(GameObject& o) {
    ed::EditSession& s = *session_;
    const std::string path = o.path();
    const ImGuiInputTextFlags enter = ImGuiInputTextFlags_EnterReturnsTrue;
    ImGui::Text("%s", path.c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Copy")) later([this] { copySelected(); });
    ImGui::SameLine();
    if (ImGui::SmallButton("Remove")) later([this] { removeSelected(); });
    if (!s.record().templateOf(o).empty()) {
        ImGui::SameLine();
        ImGui::TextDisabled("a copy of %s", s.record().templateOf(o).c_str());
    }
    for (const ed::EditMessage* m : s.messagesFor(path))
        ImGui::TextColored(kWarning, "%s", m->text.c_str());
    if (ImGui::BeginTable("own", 2, ImGuiTableFlags_SizingStretchProp)) {
        auto row = [](const char* name) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(name);
            ImGui::TableNextColumn();
            ImGui::SetNextItemWidth(-1);
        };
        row("name");
        char name[256];
        std::snprintf(name, sizeof name, "%s", (editingId_ == "name" ? editBuffer_ : o.name()).c_str());
        const bool renamed = ImGui::InputText("##name", name, sizeof name, enter);
        if (ImGui::IsItemActive())
            editingId_ = "name", editBuffer_ = name;
        else if (editingId_ == "name")
            editingId_.clear();
        if (renamed) {
            editingId_.clear();
            later([this, path, n = std::string(name)] { afterCommand(session_->rename(path, n)); });
        }
        row("active");
        bool active = o.activeSelf();
        if (ImGui::Checkbox("##active", &active))
            later([this, path, active] { afterCommand(session_->setActive(path, active)); });
        row("position");
        const Vec3 p = o.position();
        float pos[3] = {p.x, p.y, p.z};
        if (ImGui::InputFloat3("##position", pos, "%.3f", enter))
            later([this, path, to = Vec3{pos[0], pos[1], pos[2]}] {
                afterCommand(session_->moveTo(path, to));
            });
        row("turn");
        const Vec3 e = o.localRotation().euler();
        float turn[3] = {e.x, e.y, e.z};
        if (ImGui::InputFloat3("##turn", turn, "%.1f", enter))
            later([this, path, to = Vec3{turn[0], turn[1], turn[2]}] {
                afterCommand(session_->turnTo(path, to));
            });
        row("scale");
        const Vec3 sc = o.localScale();
        float scale[3] = {sc.x, sc.y, sc.z};
        if (ImGui::InputFloat3("##scale", scale, "%.3f", enter))
            later([this, path, to = Vec3{scale[0], scale[1], scale[2]}] {
                afterCommand(session_->scaleTo(path, to));
            });
        ImGui::EndTable();
    }
    ImGui::TextDisabled("numbers are typed and take effect on Enter");
    for (auto& c : o.components()) {
        auto slots = eng::slotsOf(*c);
        if (slots.empty()) continue;
        const std::string type = slots.front().type->name;
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen) &&
            ImGui::BeginTable("fields", 2, ImGuiTableFlags_SizingStretchProp)) {
            for (const eng::FieldSlot& slot : slots) {
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(slot.name.c_str());
                ImGui::TableNextColumn();
                ImGui::PushID(slot.name.c_str());
                Json next;
                if (typedField(slot, path + "/" + type + "." + slot.name, next))
                    later([this, path, field = type + "." + slot.name, next] {
                        afterCommand(session_->setField(path, field, next));
                    });
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
        ImGui::PopID();
    }
}

} // namespace fe
