// Every scene's interface on every shape of screen a phone or a desktop has: 4:3 to 32:9 on its
// side and a phone held upright, each small and large, with the notches' and the home bar's
// insets where phones have them. Through the picture, every element shown lies in the safe area,
// no two things a player reads or touches share a spot, every label fits its box, and every
// touch target is at least 48 points across. Upright, the game asks to be turned.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <imgui.h>

#include <memory>
#include <sstream>

#include "app/Runtime.h"
#include "engine/content/Words.h"
#include "engine/core/ProcessValues.h"
#include "engine/services/ConfigFile.h"
#include "engine/services/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/hud/FloatingNumbers.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/Settings.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/SceneView.h"
#include "tests/support/Panels.h"

namespace {

using eng::Insets;
using eng::UiScreen;
using eng::Vec2;

/// A screen given in points, at a density: its pixels and its insets scale with the density.
UiScreen screenOf(float w, float h, float density, Insets points = {}) {
    return {
        Vec2{w * density, h * density}, density,
        Insets{points.left * density, points.right * density, points.top * density, points.bottom * density}};
}

struct Shape {
    const char* name;
    UiScreen small, large;
};

// Phones keep their notch or camera clear at the side and their home bar at the bottom.
const Shape kShapes[] = {
    {"4:3", screenOf(640, 480, 1), screenOf(1440, 1080, 2)},
    {"16:10", screenOf(640, 400, 1), screenOf(1728, 1080, 2)},
    {"16:9", screenOf(640, 360, 1), screenOf(3840, 2160, 1)},
    {"19.5:9", screenOf(844, 390, 1, {47, 47, 0, 21}), screenOf(844, 390, 3, {47, 47, 0, 21})},
    {"20:9", screenOf(800, 360, 1, {32, 0, 0, 0}), screenOf(1067, 480, 3, {32, 0, 0, 0})},
    {"21:9", screenOf(840, 360, 1), screenOf(3440, 1440, 1)},
    {"32:9", screenOf(1280, 360, 1), screenOf(3840, 1080, 1)},
    {"9:19.5", screenOf(390, 844, 1, {0, 0, 47, 34}), screenOf(390, 844, 3, {0, 0, 47, 34})},
};

/// The smallest a touch target may be, in points (CSS pixels in a browser): about 9 mm on a phone.
constexpr float kTouchPoints = 48;

std::string sizeName(const UiScreen& s) {
    std::ostringstream out;
    out << int(s.size.x) << "x" << int(s.size.y) << "@" << s.density;
    return out.str();
}

bool overlap(const pic::Rect& a, const pic::Rect& b) {
    return a.min.x < b.max.x - 1 && b.min.x < a.max.x - 1 && a.min.y < b.max.y - 1 && b.min.y < a.max.y - 1;
}

const eng::Carousel* carouselAbove(const eng::GameObject& o) {
    for (const eng::GameObject* a = o.parent(); a; a = a->parent())
        if (auto* c = a->getComponent<eng::Carousel>()) return c;
    return nullptr;
}

/// A picture the size of the whole reference screen: a background, a shade, a fade. It fills
/// the screen, notches and all, and nobody reads it.
bool wholeScreen(const pic::Element& e) {
    const auto* img = dynamic_cast<const eng::Image*>(e.widget);
    return img && img->size.x >= UiScreen::kReference.x && img->size.y >= UiScreen::kReference.y;
}

/// Something drawn over the middle of `e`: a plain, mostly opaque picture on a higher layer.
bool drawnOver(const pic::Element& e, const pic::Picture& p) {
    for (const pic::Element& o : p.elements) {
        if (o.layer <= e.layer || o.kind != pic::Element::Kind::Image) continue;
        const auto* img = static_cast<const eng::Image*>(o.widget);
        if (img->fill == "none" && img->color.a >= 0.5f && o.rect.contains(e.rect.center())) return true;
    }
    return false;
}

/// The label a text or a button shows and the box it is fitted to, at the size it asks for.
struct Label {
    std::string text;
    float want = 0;
    Vec2 box;
};
bool labelOf(const pic::Element& e, float scale, Label& out) {
    if (e.label.empty()) return false;
    const Vec2 box{e.rect.width(), e.rect.height()};
    if (e.kind == pic::Element::Kind::Text) {
        out = {e.label, fe::textSize(*static_cast<const eng::Text*>(e.widget), scale), box};
        return true;
    }
    if (e.kind == pic::Element::Kind::Button) {
        if (!e.action.empty()) // an icon over a small line
            out = {e.label, std::clamp(box.y * 0.24f, 10.0f, 22.0f * scale), {box.x * 0.9f, box.y * 0.3f}};
        else
            out = {e.label, fe::buttonLabelSize(box, scale), fe::buttonLabelBox(box)};
        return true;
    }
    return false;
}

/// One screen's problems, each a line naming the scene, the panel, the screen and the element.
class Look {
  public:
    Look(const std::string& where, const UiScreen& screen, const fe::TypeSet& type)
        : where_(where), screen_(screen), safe_(pic::safeArea(screen)), type_(type) {}

    void inSafeArea(const std::string& what, const pic::Rect& r) {
        if (!safe_.containsRect(r, 1)) fault(what + " leaves the safe area");
    }
    /// Fits a label to its box; returns the size it is drawn at.
    Vec2 fits(const std::string& what, const std::string& text, float want, Vec2 box) {
        const fe::TypeSet::Fit f = type_.fit(text, want, box);
        if (f.extent.x > box.x + 0.5f || f.extent.y * 0.85f > box.y + 0.5f)
            fault(what + " \"" + text + "\" does not fit its box");
        return f.extent;
    }
    void touchable(const std::string& what, const pic::Rect& r) {
        const float across = screen_.points(std::min(r.width(), r.height()));
        if (across < kTouchPoints - 0.5f)
            fault(what + " is " + std::to_string(int(across)) + " points across, under " +
                  std::to_string(int(kTouchPoints)));
    }
    /// Things a player reads or touches: none may share a spot with another.
    void keepApart(const std::string& what, const pic::Rect& r) {
        for (const auto& [other, rect] : apart_)
            if (overlap(r, rect)) fault(what + " and " + other + " share a spot");
        apart_.push_back({what, r});
    }
    /// Something drawn over the rest for a moment (a number floating up): it may cover none of them.
    /// `but` names a kind of thing it may cover (a boss's plate while no boss shows).
    void coversNothing(const std::string& what, const pic::Rect& r, const std::string& but = "") {
        for (const auto& [other, rect] : apart_)
            if (overlap(r, rect) && (but.empty() || other.rfind(but, 0) != 0))
                fault(what + " lands over " + other);
    }
    void fault(const std::string& line) {
        faults.push_back(where_ + " at " + sizeName(screen_) + ": " + line);
    }

    std::vector<std::string> faults;

  private:
    std::string where_;
    UiScreen screen_;
    pic::Rect safe_;
    const fe::TypeSet& type_;
    std::vector<std::pair<std::string, pic::Rect>> apart_;
};

/// The window's own items drawn over a level while it runs: her bars, a boss's plate.
void lookAtHud(Look& look, const eng::Words& words, const pic::Picture& p, const UiScreen& screen) {
    if (!p.heroineHealth() || p.paused) return;
    const fe::Vitals v = fe::vitalsLayout(screen);
    const fe::BossPlateLayout boss = fe::bossPlateLayout(screen);
    for (auto [what, r] : {std::pair{"her health bar", v.health}, std::pair{"her power bar", v.power},
                           std::pair{"a boss's name", boss.name}, std::pair{"a boss's bar", boss.bar}}) {
        look.inSafeArea(what, r);
        look.keepApart(what, r);
    }
    look.fits("her health bar", words.say("hud.health", {{"n", "100"}}), v.health.height() * 0.85f,
              {v.health.width(), v.health.height()});
    look.fits("a boss's name", words.say("names.Asmodeous"), 30 * pic::uiScale(screen),
              {boss.name.width(), boss.name.height()});
}

/// The point `distance` metres in front of the camera that the screen shows at `at` (engine pixels).
eng::Vec3 behindScreenPoint(const pic::Picture& p, Vec2 at, float distance) {
    const Vec2 size = p.screen.size;
    const float t = std::tan(p.fieldOfView * eng::kDegToRad * 0.5f);
    const eng::Vec3 local{(at.x / size.x * 2 - 1) * t * size.x / size.y, (at.y / size.y * 2 - 1) * t, 1};
    return p.eye + fe::viewRotation(p).rotate(local * distance);
}

/// Blows landing on foes who stand where the screen shows her bars, the top's middle (a boss's
/// plate) and every button and text of the top half, and coins picked up there: each number
/// floats up clear of all of them, of the other numbers and of everything else a player reads or
/// touches, and stays in the safe area.
void lookAtNumbers(Look& look, const eng::Words& words, pic::Picture p, const UiScreen& screen,
                   const fe::TypeSet& type) {
    if (!p.hasCamera) return;
    const fe::Vitals v = fe::vitalsLayout(screen);
    const pic::Rect safe = pic::safeArea(screen);
    std::vector<Vec2> spots{v.health.center(), v.power.center(), {safe.center().x, safe.max.y - 40}};
    for (const pic::Element& e : p.elements)
        if ((e.kind == pic::Element::Kind::Button || e.kind == pic::Element::Kind::Text) &&
            e.rect.center().y > safe.center().y)
            spots.push_back(e.rect.center());
    p.hits.clear();
    for (size_t i = 0; i < spots.size(); ++i) {
        pic::Hit h;
        h.amount = 25;
        h.age = 0.3f;
        h.onHeroine = i % 2 == 0; // hers are drawn larger
        // The number is drawn over the chest's point 1.75 m up: the foe stands that far below it.
        h.position = behindScreenPoint(p, spots[i], 8) - eng::Vec3{0, 1.75f, 0};
        p.hits.push_back(h);
    }
    // And a coin picked up at each spot, its worth popping up beside the blows' numbers.
    p.coins.clear();
    for (const Vec2& spot : spots)
        p.coins.push_back({behindScreenPoint(p, spot, 8) - eng::Vec3{0, 1.2f, 0}, 25, 0});
    const std::vector<fe::FloatingNumber> hits = fe::hitNumbers(p, words, type);
    std::vector<fe::FloatingNumber> all = fe::coinNumbers(p, type, hits);
    all.insert(all.end(), hits.begin(), hits.end());
    for (size_t i = 0; i < all.size(); ++i) {
        const fe::FloatingNumber& n = all[i];
        const std::string what = "a number floating up (\"" + n.text + "\")";
        look.inSafeArea(what, n.rect());
        look.coversNothing(what, n.rect(), p.boss.boss ? "" : "a boss's");
        for (size_t j = 0; j < i; ++j)
            if (overlap(n.rect(), all[j].rect())) look.fault(what + " lands over another number");
    }
}

void lookAt(Look& look, const pic::Picture& p, const UiScreen& screen) {
    const float scale = pic::uiScale(screen);
    const pic::Rect onScreen{{0, 0}, screen.size};
    for (const pic::Element& e : p.elements) {
        const eng::GameObject& o = e.widget->gameObject();
        const std::string what = o.path() + (e.label.empty() ? "" : " \"" + e.label + "\"");
        if (wholeScreen(e)) continue;
        // A strip's page beyond the screen's edge or its viewport, or a card scrolled out of its
        // view, is out of sight; one in sight is whole.
        if (!onScreen.contains(e.rect.center()) || !e.clip.contains(e.rect.center())) continue;
        if (const eng::Carousel* c = carouselAbove(o)) {
            const pic::Element* view = p.elementOf(*c);
            if (view && !view->rect.contains(e.rect.center())) continue;
        }
        look.inSafeArea(what, e.rect);
        Label label;
        Vec2 inked;
        if (labelOf(e, scale, label)) inked = look.fits(what, label.text, label.want, label.box);
        const bool touched = e.tapReachable && e.kind != pic::Element::Kind::Carousel;
        const bool read = e.kind == pic::Element::Kind::Text && !e.label.empty() && !drawnOver(e, p);
        if (touched) {
            look.touchable(what, e.rect);
            look.keepApart(what, e.rect);
        } else if (read) {
            // A text is read where its letters are: centred in its box, the glyphs' height.
            const Vec2 c = fe::textMiddle(e, inked.x, scale), half{inked.x / 2, inked.y * 0.85f / 2};
            look.keepApart(what, {c - half, c + half});
        }
    }
}

struct Screens {
    std::vector<std::pair<UiScreen, std::unique_ptr<fe::TypeSet>>> list;
    std::vector<std::unique_ptr<ImFontAtlas>> atlases;
    explicit Screens(const eng::Words& words) {
        for (const Shape& shape : kShapes)
            for (const UiScreen& s : {shape.small, shape.large}) {
                atlases.push_back(std::make_unique<ImFontAtlas>());
                auto type = std::make_unique<fe::TypeSet>();
                type->setCharacters(words.characters());
                std::string message;
                EXPECT_TRUE(type->build(*atlases.back(), s.size, RODAZ_DATA_DIR, message)) << message;
                list.push_back({s, std::move(type)});
            }
    }
};

/// Every scene of the build order, as it opens and with each of its panels opened as the game
/// opens it, at every shape and size, in every language (French words run longer than English).
TEST(LayoutOnEveryScreen, EveryElementInTheSafeAreaNothingOverlapsEveryLabelFitsTargetsAreLarge) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    // The settings' own rows, drawn by the window over their panel.
    fe::PlayerSettings settings;
    eng::ConfigFile settingsFile("");
    fe::SettingsPanel own(rt->world, settings, settingsFile);
    own.offerResolution(true); // as a browser's page shows them
    std::vector<std::string> faults;
    int looked = 0;
    for (const std::string& code : eng::Words::available(RODAZ_DATA_DIR)) {
        rt->world.setWords(std::make_shared<eng::Words>(eng::Words::load(RODAZ_DATA_DIR, code)));
        Screens screens(*rt->world.words());
        // A new player, and one who can afford everything with every level open: each screen shows
        // its other buttons (buy, play).
        for (bool rich : {false, true})
            for (const std::string& name : rt->world.buildOrder()) {
                rt->world.store().setInts(
                    {{"Coin", rich ? 100000 : 0}, {"Level", rich ? 7 : 0}, {"WhiteGem", rich ? 9 : 0}});
                // Fresh, and past a level's first frame, when its tour hides the controls.
                auto open = [&] {
                    ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
                    for (int i = 0; i < 10; ++i)
                        rt->world.step(1.0f / 60);
                };
                open();
                std::vector<eng::GameObject*> hidden;
                for (eng::GameObject* root : rt->world.scene().roots())
                    testkit::hiddenPanels(*root, hidden);
                std::vector<std::string> panels{""};
                for (eng::GameObject* o : hidden)
                    panels.push_back(o->path());
                for (const std::string& path : panels) {
                    // A rule a panel sets off may leave the scene (a level with no heroine ends): start
                    // again.
                    if (rt->world.sceneName() != name) open();
                    eng::GameObject* panel = path.empty() ? nullptr : rt->world.scene().find(path);
                    if (!path.empty() && !panel) continue;
                    const int scenes = rt->world.scenesLoaded();
                    testkit::PanelOpened opened(panel);
                    testkit::openAsTheGameDoes(rt->world, panel, opened);
                    rt->world.step(1.0f / 60); // its rules show what they show with it (a tab's texts)
                    if (rt->world.scenesLoaded() != scenes) {
                        opened.forget();
                        continue;
                    }
                    for (const auto& [screen, type] : screens.list) {
                        const std::string where = name + (rich ? " (rich)" : "") +
                                                  (panel ? " with " + path : std::string()) + " in " + code;
                        const pic::Picture p = pic::buildPicture(rt->world, screen);
                        Look look(where, screen, *type);
                        if (screen.portrait()) {
                            // Upright: nothing of the game answers, and the card asking to turn fits.
                            for (const pic::Element& e : p.elements)
                                if (e.tapReachable)
                                    look.fault(e.widget->gameObject().path() + " answers a tap");
                            const fe::TurnCard card = fe::turnCard(screen);
                            look.inSafeArea("the turn card", card.card);
                            const float k = card.card.height() / 460;
                            look.fits("the turn card", rt->world.words()->say(fe::TurnCard::kTitle), 54 * k,
                                      {card.title.width(), card.title.height()});
                            look.fits("the turn card", rt->world.words()->say(fe::TurnCard::kLine), 30 * k,
                                      {card.line.width(), card.line.height()});
                            look.fits("the turn card", rt->world.words()->say(fe::TurnCard::kHint), 22 * k,
                                      {card.hint.width(), card.hint.height()});
                        } else {
                            lookAt(look, p, screen);
                            const char* rows[] = {"the music slider", "the effects slider",
                                                  "the full-screen switch", "the language",
                                                  "the resolution's choice"};
                            const auto controls = own.shown(screen);
                            for (size_t i = 0; i < controls.size() && i < std::size(rows); ++i) {
                                look.inSafeArea(rows[i], controls[i].rect);
                                look.touchable(rows[i], controls[i].rect);
                                look.keepApart(rows[i], controls[i].rect);
                            }
                            lookAtHud(look, *rt->world.words(), p, screen);
                            if (p.heroineHealth() && !p.paused)
                                lookAtNumbers(look, *rt->world.words(), p, screen, *type);
                        }
                        faults.insert(faults.end(), look.faults.begin(), look.faults.end());
                        ++looked;
                    }
                }
            }
    }
    // The levels' process-wide values (a tour seen, a revive) go back for the tests after this one.
    eng::ProcessValues::instance().resetAll();
    std::ostringstream all;
    for (const std::string& f : faults)
        all << f << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all.str();
    EXPECT_GT(looked, 2 * 2 * 21 * 16) << "every scene at every screen was looked at, in each language";
}

// A count and the caption before it on one row read as one ("Coins 12500"): whatever its digits,
// the caption's words end a small gap before the count's begin, and each stays in its own box.
TEST(LayoutOnEveryScreen, ACountAndItsCaptionReadTogether) {
    struct Case {
        const char* scene;
        const char* caption;
        const char* count;
    };
    const Case cases[] = {
        {"NewMainMenu", "Canvas/CoinsCaption", "Canvas/Coins"},
        {"UltraStore", "ShopScreen/CoinsCaption", "ShopScreen/Coins"},
        {"UltraStore", "ShopScreen/CostLabel", "ShopScreen/Cost"},
        {"UltraStore", "ShopScreen/OwnedLabel", "ShopScreen/Owned"},
    };
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    const UiScreen screen = screenOf(844, 390, 3, {47, 47, 0, 21});
    ImFontAtlas atlas;
    fe::TypeSet type;
    ASSERT_TRUE(type.build(atlas, screen.size, RODAZ_DATA_DIR, error)) << error;
    const float scale = pic::uiScale(screen);
    for (const Case& c : cases)
        for (int coins : {0, 12500}) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.count + " with " + std::to_string(coins) + " coins");
            rt->world.store().setInts({{"Coin", coins}});
            ASSERT_TRUE(rt->world.loadSceneNow(c.scene, error)) << error;
            rt->world.step(1.0f / 60);
            const pic::Picture p = pic::buildPicture(rt->world, screen);
            const pic::Element* caption =
                p.elementOf(*rt->world.scene().find(c.caption)->getComponent<eng::Text>());
            const pic::Element* count =
                p.elementOf(*rt->world.scene().find(c.count)->getComponent<eng::Text>());
            ASSERT_TRUE(caption && count);
            ASSERT_TRUE(pic::isCount(count->label)) << count->label;
            EXPECT_EQ(caption->align, 1);
            EXPECT_EQ(count->align, -1);
            auto ink = [&](const pic::Element& e) {
                const float w =
                    type.fit(e.label, fe::textSize(*static_cast<const eng::Text*>(e.widget), scale),
                             {e.rect.width(), e.rect.height()})
                        .extent.x;
                const float mid = fe::textMiddle(e, w, scale).x;
                return std::pair{mid - w / 2, mid + w / 2};
            };
            const auto [captionLeft, captionRight] = ink(*caption);
            const auto [countLeft, countRight] = ink(*count);
            const float gap = countLeft - captionRight;
            EXPECT_GE(gap, 4 * scale) << "they touch";
            EXPECT_LE(gap, 16 * scale) << "they stand apart";
            EXPECT_GE(captionLeft, caption->rect.min.x - 0.5f);
            EXPECT_LE(countRight, count->rect.max.x + 0.5f);
        }
}

} // namespace

#endif
