#include "game/DataRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <variant>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/media/Effects.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/enemies/EnemyHealth.h"
#include "game/heroine/PlayerAttributes.h"
#include "game/heroine/PlayerMovement.h"
#include "game/heroine/ResetKatiya.h"
#include "game/menus/ButtonsScript.h"

namespace game {

namespace {

using eng::GameObject;

/// A level scene as the rules see it.
struct Level {
    eng::Scene& scene;
    const std::string& file;
    eng::ContentLibrary& content;
    std::vector<std::string>& messages;
    // Null when no LevelPanel copy with a ButtonsScript was found or its link is unset, so a rule
    // must allow for that.
    GameObject* playLayer = nullptr; // the panel's NormalCanvas

    void report(const GameObject* o, const std::string& rule, const std::string& detail) const {
        reportAt(o ? o->path() : std::string(), rule, detail);
    }
    /// For an object known by its path in the file ("" for the scene).
    void reportAt(const std::string& path, const std::string& rule, const std::string& detail) const {
        messages.push_back(file + ": " + (path.empty() ? std::string("the scene") : "object '" + path + "'") +
                           ": " + rule + ": " + detail);
    }
};

// The check gets its own wording back as an argument, so the table is the one place where a rule's
// text stands.
struct DataRule {
    const char* says;
    void (*check)(const Level&, const char* says);
};

// One parent switched off is enough to make the object inactive, whatever its own flag says.
bool activeAtLoad(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// The root counts as within itself; a null root gives false for every object.
bool within(const GameObject& o, const GameObject* root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

template <class F> void eachObject(const Level& l, F&& f) {
    for (auto& o : l.scene.objects())
        if (!o->isDestroyed()) f(*o);
}

// ---- the rules -------------------------------------------------------------------------------

void enemiesLinkABar(const Level& l, const char* says) {
    eachObject(l, [&](GameObject& o) {
        for (auto& c : o.components()) {
            // The cast also accepts classes derived from HealthCore. The bar is then looked up by
            // field name, so a component without a HealthBar field passes.
            if (!dynamic_cast<HealthCore*>(c.get())) continue;
            const eng::FieldInfo* bar = c->typeInfo()->field("HealthBar");
            // An unset link shows as a null in the written value.
            if (bar && bar->write(*c).is_null())
                l.report(&o, says, c->typeInfo()->name + ".HealthBar names no bar image");
        }
    });
}

void usesTheSharedParts(const Level& l, const char* says) {
    GameObject* panel = nullptr;
    GameObject* death = nullptr;
    eachObject(l, [&](GameObject& o) {
        std::string t = l.content.templateOf(o);
        if (t == "LevelPanel" && !panel) panel = &o;
        if (t == "DeathScreen" && !death) death = &o;
    });
    // The checks below need both objects, so a missing one ends the rule with a single message.
    if (!panel) return l.report(nullptr, says, "no copy of the LevelPanel template");
    if (!death) return l.report(nullptr, says, "no copy of the DeathScreen template");
    auto* buttons = panel->getComponent<ButtonsScript>();
    GameObject* layer = buttons ? buttons->NormalCanvas.get() : nullptr;
    if (!layer || l.content.templateOf(*layer) != "PlayLayer")
        l.report(panel, says, "ButtonsScript.NormalCanvas is not a copy of the PlayLayer template");
    auto* screen = death->getComponent<ResetKatiya>();
    // Skipped without a layer, which has just been reported. Both scripts must name the very same
    // object; another copy of the same template is not enough.
    if (screen && layer && screen->NormalCanvas.get() != layer)
        l.report(death, says,
                 "ResetKatiya.NormalCanvas hides something else than the pause does ('" + layer->path() +
                     "')");
}

void controlsInThePlayLayer(const Level& l, const char* says) {
    if (!l.playLayer) return; // told by the shared-parts rule
    eachObject(l, [&](GameObject& o) {
        if (within(o, l.playLayer)) return;
        if (o.getComponent<eng::Joystick>()) l.report(&o, says, "a stick outside the play layer");
        for (auto* b : o.getComponents<eng::Button>()) {
            // A button without a target is judged by its own object.
            GameObject* t = b->target ? b->target.get() : &o;
            if (t->getComponent<PlayerMovement>() || t->getComponent<PlayerAttributes>())
                l.report(&o, says,
                         "a control of the heroine outside the play layer ('" + l.playLayer->path() + "')");
        }
    });
}

/// The screen a button shows with: its nearest parent switched off at load (a menu, a death
/// screen) or the play layer, else the scene itself.
const GameObject* screenOf(const Level& l, const GameObject& o) {
    // The walk starts at the button's own object, so a button that is itself switched off is its
    // own screen. A closed menu inside the play layer is met before the layer and wins.
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf() || p == l.playLayer) return p;
    return nullptr;
}

void buttonsHaveAKey(const Level& l, const char* says) {
    // The number keys 1 to 9 go to the screen's buttons without a key of their own, the highest
    // layer first.
    constexpr size_t kNumberKeys = 9;
    std::vector<std::pair<const GameObject*, eng::Button*>> buttons;
    eachObject(l, [&](GameObject& o) {
        for (auto* b : o.getComponents<eng::Button>())
            buttons.push_back({screenOf(l, o), b});
    });
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](auto& a, auto& b) { return a.second->layer > b.second->layer; });
    std::map<const GameObject*, size_t> numbered;
    for (auto& [screen, b] : buttons) {
        if (!b->key.empty()) continue; // its own key reaches it, and no number does
        size_t rank = numbered[screen]++;
        if (rank >= kNumberKeys)
            l.report(&b->gameObject(), says,
                     "no key, and it is past the nine number keys of its screen ('" +
                         (screen ? screen->path() : std::string("the scene")) + "')");
    }
}

/// Walls: solid boxes that stand from the start, neither characters nor barriers (a barrier
/// falls during play: the walls alone must close the floor).
std::vector<eng::Box> wallsOf(const Level& l) {
    std::vector<eng::Box> walls;
    eachObject(l, [&](GameObject& o) {
        if (!activeAtLoad(o) || o.getComponent<eng::Animator>() || o.getComponent<eng::NavAgent>() ||
            o.getComponent<eng::CharacterMotor>() || o.getComponent<eng::NavObstacle>())
            return;
        for (auto* c : o.getComponents<eng::BoxCollider>()) {
            if (c->isTrigger || !c->enabled()) continue;
            eng::Shape s = c->worldShape();
            // Other shapes do not count as walls. The box must also reach into the heights between
            // 0.2 and 1.5: one spanning 0 to 1 counts, while a slab with its top at 0.1 or a beam
            // starting at 2 does not.
            if (auto* box = std::get_if<eng::Box>(&s))
                if (box->center.y - box->halfExtents.y < 1.5f && box->center.y + box->halfExtents.y > 0.2f)
                    walls.push_back(*box);
        }
    });
    return walls;
}

// Turns the offset from the centre back by the box's yaw, then compares it with the half extents,
// edges included; height plays no part. With a yaw of 90 and half extents of 2 by 0.5, the offset
// (0, 1.5) becomes (1.5, 0) and lies inside.
bool inBox(const eng::Box& b, float x, float z) {
    float a = -b.yawDegrees * 3.14159265f / 180.0f;
    float dx = x - b.center.x, dz = z - b.center.z;
    float lx = dx * std::cos(a) - dz * std::sin(a), lz = dx * std::sin(a) + dz * std::cos(a);
    return std::abs(lx) <= b.halfExtents.x && std::abs(lz) <= b.halfExtents.z;
}

// Marks grid cells as wall, floor or neither, then floods outward from the heroine's start.
// Touching a cell that is neither gives a message for the floor she left.
void floorsAreClosed(const Level& l, const char* says) {
    struct Rect {
        GameObject* o;
        float x0, z0, x1, z1;
    };
    std::vector<Rect> floors;
    eachObject(l, [&](GameObject& o) {
        if (auto* g = o.getComponent<eng::Ground>(); g && activeAtLoad(o)) {
            eng::Vec3 p = o.position();
            // A floor is taken as a rectangle along the axes, centred on its object.
            floors.push_back(
                {&o, p.x - g->size.x / 2, p.z - g->size.z / 2, p.x + g->size.x / 2, p.z + g->size.z / 2});
        }
    });
    if (floors.empty()) return;
    std::vector<eng::Box> walls = wallsOf(l);
    // Half-metre cells over the floors and a margin: the heroine may walk every cell that no
    // wall covers; reaching one that no floor holds means she walks off.
    constexpr float kCell = 0.5f, kMargin = 3.0f;
    float x0 = floors[0].x0, z0 = floors[0].z0, x1 = floors[0].x1, z1 = floors[0].z1;
    for (auto& f : floors) {
        x0 = std::min(x0, f.x0), z0 = std::min(z0, f.z0), x1 = std::max(x1, f.x1), z1 = std::max(z1, f.z1);
    }
    // The margin puts cells without a floor around the outermost edges, so the flood has something
    // to step onto. A single 10 by 10 floor becomes 16 by 16, which gives 33 cells a side.
    x0 -= kMargin, z0 -= kMargin, x1 += kMargin, z1 += kMargin;
    const int nx = static_cast<int>((x1 - x0) / kCell) + 1, nz = static_cast<int>((z1 - z0) / kCell) + 1;
    auto cx = [&](int i) { return x0 + (static_cast<float>(i) + 0.5f) * kCell; };
    auto cz = [&](int k) { return z0 + (static_cast<float>(k) + 0.5f) * kCell; };
    enum : char { Off, Floor, Wall };
    std::vector<char> cell(static_cast<size_t>(nx) * static_cast<size_t>(nz), Off);
    // Stays -1 for wall cells and for cells off the floors.
    std::vector<int> floorOf(cell.size(), -1);
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            size_t at = static_cast<size_t>(k) * static_cast<size_t>(nx) + static_cast<size_t>(i);
            float x = cx(i), z = cz(k);
            // Walls come first, so a wall standing on a floor blocks its cells.
            if (std::any_of(walls.begin(), walls.end(), [&](auto& w) { return inBox(w, x, z); })) {
                cell[at] = Wall;
                continue;
            }
            // Where floors overlap, the first one found owns the cell. Stepping from one floor
            // onto an adjoining one is no break, as both cells are Floor.
            for (size_t f = 0; f < floors.size(); ++f)
                if (x >= floors[f].x0 && x <= floors[f].x1 && z >= floors[f].z0 && z <= floors[f].z1) {
                    cell[at] = Floor;
                    floorOf[at] = static_cast<int>(f);
                    break;
                }
        }
    // From where the heroine stands, through every cell no wall covers: stepping from a floor
    // cell onto one that no floor holds is walking off that floor.
    GameObject* heroine = nullptr;
    eachObject(l, [&](GameObject& o) {
        if (!heroine && o.getComponent<PlayerAttributes>()) heroine = &o;
    });
    if (!heroine) return;
    auto cellAt = [&](float x, float z) {
        // The reverse of cx and cz: with x0 at -8, an x of 0 falls in cell 16, whose centre is
        // 0.25.
        return std::pair<int, int>{static_cast<int>((x - x0) / kCell), static_cast<int>((z - z0) / kCell)};
    };
    auto index = [&](int i, int k) {
        return static_cast<size_t>(k) * static_cast<size_t>(nx) + static_cast<size_t>(i);
    };
    std::vector<char> seen(cell.size(), 0);
    std::deque<std::pair<int, int>> todo;
    auto [hi, hk] = cellAt(heroine->position().x, heroine->position().z);
    // The bounds are tested before the cell is read. A start inside a wall is reported as well,
    // since the flood has to begin on a floor cell.
    if (hi < 0 || hk < 0 || hi >= nx || hk >= nz || cell[index(hi, hk)] != Floor)
        return l.report(heroine, says, "the heroine does not start on a floor");
    todo.push_back({hi, hk});
    // Cells are marked when queued, not when taken out, so none enters the queue twice.
    seen[index(hi, hk)] = 1;
    std::vector<char> told(floors.size(), 0);
    while (!todo.empty()) {
        auto [i, k] = todo.front();
        todo.pop_front();
        // No diagonal steps: the flood cannot slip between two wall cells that touch only at a
        // corner.
        const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& d : step) {
            int a = i + d[0], b = k + d[1];
            if (a < 0 || b < 0 || a >= nx || b >= nz) continue;
            size_t at = index(a, b);
            if (seen[at] || cell[at] == Wall) continue;
            seen[at] = 1;
            if (cell[at] == Off) {
                // Only floor cells are queued, so the cell being left has a valid floor index here
                // and not -1.
                size_t f = static_cast<size_t>(floorOf[index(i, k)]);
                if (cell[index(i, k)] == Floor && !told[f]) {
                    char where[64];
                    std::snprintf(where, sizeof where, "(%.1f, %.1f)", static_cast<double>(cx(a)),
                                  static_cast<double>(cz(b)));
                    l.report(floors[f].o, says, std::string("the heroine can walk off it near ") + where);
                    told[f] = 1;
                }
                continue; // one message a floor
            }
            todo.push_back({a, b});
        }
    }
}

void switchedOnEffectsPlay(const Level& l, const char* says) {
    eachObject(l, [&](GameObject& o) {
        if (activeAtLoad(o)) return; // only what a rule switches on later
        for (auto* e : o.getComponents<eng::ParticleEffect>()) {
            // The chain stops at the first thing wrong, so an effect gives at most one message. A
            // duration of 0 passes.
            if (!e->enabled())
                l.report(&o, says, "its ParticleEffect is disabled");
            else if (!e->playOnStart)
                l.report(&o, says, "its ParticleEffect does not play when switched on");
            else if (e->duration < 0)
                l.report(&o, says, "its ParticleEffect has a negative duration");
            else if (e->color.a <= 0)
                l.report(&o, says, "its ParticleEffect is fully transparent");
        }
    });
}

/// What a copy of template `name` starts as, in the words of a scene entry: the template it is
/// itself built on first, its own entry over that.
eng::Json templateContent(eng::ContentLibrary& content, const std::string& name, int depth = 0);

/// `entry` said over `base`, as the loader reads it: a component of a type the base has sets its
/// fields, a child of a name it has changes that child, anything else is added.
eng::Json overlay(eng::ContentLibrary& content, eng::Json base, const eng::Json& entry, int depth) {
    for (const char* key : {"tag", "active", "position", "rotation", "scale"})
        if (entry.contains(key)) base[key] = entry[key];
    if (entry.contains("components") && entry["components"].is_array())
        for (auto& c : entry["components"]) {
            eng::Json* same = nullptr;
            if (base.contains("components"))
                for (auto& b : base["components"])
                    if (b.value("type", "") == c.value("type", "")) same = &b;
            if (!same)
                base["components"].push_back(c);
            else
                for (auto& [k, v] : c.items())
                    (*same)[k] = v;
        }
    if (entry.contains("children") && entry["children"].is_array())
        for (auto& ch : entry["children"]) {
            eng::Json* same = nullptr;
            if (!ch.contains("template") && base.contains("children"))
                for (auto& b : base["children"])
                    if (b.value("name", "") == ch.value("name", "")) same = &b;
            if (same)
                *same = overlay(content, *same, ch, depth);
            else if (ch.contains("template") && ch["template"].is_string())
                base["children"].push_back(
                    overlay(content, templateContent(content, ch["template"], depth + 1), ch, depth + 1));
            else
                base["children"].push_back(ch);
        }
    return base;
}

eng::Json templateContent(eng::ContentLibrary& content, const std::string& name, int depth) {
    std::string error;
    const eng::JsonDocument* doc = depth > 16 ? nullptr : content.templateDocPublic(name, error);
    if (!doc || !doc->root.is_object()) return eng::Json::object(); // the build has told
    const eng::Json& t = doc->root;
    if (t.contains("template") && t["template"].is_string())
        return overlay(content, templateContent(content, t["template"], depth + 1), t, depth + 1);
    return overlay(content, eng::Json::object(), t, depth);
}

const eng::Json* childNamed(const eng::Json& o, const std::string& name) {
    if (o.contains("children"))
        for (auto& c : o["children"])
            if (c.value("name", "") == name) return &c;
    return nullptr;
}

/// True when a scene's value says what the template's does: the same value, or the same object
/// named from the scene's root through the copy ("Squad1/Bar" for the template's "Bar").
bool saysTheSame(const eng::Json& mine, const eng::Json& theirs, const std::string& copyPath) {
    if (mine == theirs) return true;
    return mine.is_string() && theirs.is_string() && theirs != "." &&
           mine.get<std::string>() == copyPath + "/" + theirs.get<std::string>();
}

/// An entry of a template copy (or a part of it named again) against what its template gives.
void sayOnlyWhatDiffers(const Level& l, const char* says, const eng::Json& entry, const eng::Json& given,
                        const std::string& path, const std::string& copyPath, const std::string& name) {
    for (const char* key : {"tag", "active", "position", "rotation", "scale"})
        if (entry.contains(key) && given.contains(key) && entry[key] == given[key])
            l.reportAt(path, says, std::string(key) + " is what template '" + name + "' gives");
    if (entry.contains("components") && entry["components"].is_array())
        for (auto& c : entry["components"]) {
            if (!c.is_object() || !given.contains("components")) continue;
            for (auto& g : given["components"]) {
                if (g.value("type", "") != c.value("type", "")) continue;
                for (auto& [k, v] : c.items())
                    if (k != "type" && g.contains(k) && saysTheSame(v, g[k], copyPath))
                        l.reportAt(path, says,
                                   g.value("type", "") + "." + k + " is what template '" + name + "' gives");
            }
        }
    if (entry.contains("children") && entry["children"].is_array())
        for (auto& ch : entry["children"])
            if (ch.is_object() && !ch.contains("template"))
                if (const eng::Json* part = childNamed(given, ch.value("name", "")))
                    sayOnlyWhatDiffers(l, says, ch, *part, path + "/" + ch.value("name", ""), copyPath, name);
}

void copiesSayOnlyWhatDiffers(const Level& l, const char* says) {
    eng::JsonDocument doc;
    std::string error;
    if (!l.content.sceneDocument(l.scene.name(), doc, error) || !doc.root.contains("objects")) return;
    // The children each template's copies add, to tell one that an earlier copy added already.
    std::map<std::string, std::map<std::string, std::string>> added; // template -> child text -> copy
    auto visit = [&](auto& self, const eng::Json& entry, const std::string& parent) -> void {
        if (!entry.is_object()) return;
        const bool copy = entry.contains("template") && entry["template"].is_string();
        const std::string name = copy ? entry["template"].get<std::string>() : std::string();
        const std::string path =
            (parent.empty() ? "" : parent + "/") + entry.value("name", copy ? name : std::string());
        eng::Json given;
        if (copy) {
            given = templateContent(l.content, name);
            sayOnlyWhatDiffers(l, says, entry, given, path, path, name);
        }
        if (!entry.contains("children") || !entry["children"].is_array()) return;
        for (auto& ch : entry["children"]) {
            if (copy && ch.is_object() && !ch.contains("template") &&
                !childNamed(given, ch.value("name", ""))) {
                auto [at, first] = added[name].emplace(ch.dump(), path);
                if (!first)
                    l.reportAt(path + "/" + ch.value("name", ""), says,
                               "'" + at->second + "' adds this child too: template '" + name +
                                   "' can give it to every copy");
            }
            self(self, ch, path);
        }
    };
    for (auto& o : doc.root["objects"])
        visit(visit, o, "");
}

// The rules, in the words a message gives. Add a line and its function to add a rule.
const DataRule kRules[] = {
    {"every enemy with a health component links a bar", enemiesLinkABar},
    {"every level scene uses the shared parts", usesTheSharedParts},
    {"every control lies in the play layer", controlsInThePlayLayer},
    {"every button on screen has a key path", buttonsHaveAKey},
    {"every walkable floor is closed", floorsAreClosed},
    {"every effect that a rule switches on can play", switchedOnEffectsPlay},
    {"a template copy says only what differs from its template", copiesSayOnlyWhatDiffers},
};

/// A level scene: one of the build order in which the heroine plays.
bool isLevel(eng::Scene& scene) {
    if (scene.buildNumber() < 0) return false;
    for (auto& o : scene.objects())
        if (o->getComponent<PlayerAttributes>()) return true;
    return false;
}

} // namespace

void addDataRules(eng::ContentLibrary& content) {
    // The lambda keeps a reference to the library, which must therefore outlive the check.
    content.addSceneCheck(
        [&content](eng::Scene& scene, const std::string& file, std::vector<std::string>& out) {
            if (!isLevel(scene)) return;
            Level l{scene, file, content, out};
            // The play layer has to be set before the rules run, since the control and button
            // rules read it. The first matching panel decides.
            for (auto& o : scene.objects())
                if (auto* b = o->getComponent<ButtonsScript>(); b && content.templateOf(*o) == "LevelPanel") {
                    l.playLayer = b->NormalCanvas.get();
                    break;
                }
            for (const DataRule& rule : kRules)
                rule.check(l, rule.says);
        });
}

} // namespace game
