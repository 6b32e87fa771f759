// The interface's type: every scene's labels, panels opened too, fit their boxes on screens from
// 4:3 to 21:9, measured with the TrueType face the window bakes; the advert overlay never shows
// a placement's name.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <imgui.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "frontend/hud/FontCheck.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/ItemIcons.h"
#include "frontend/hud/RewardIcons.h"
#include "frontend/hud/TypeSet.h"
#include "frontend/picture/Picture.h"
#include "tests/support/Panels.h"

namespace fs = std::filesystem;

namespace {

// Width to height these are about 1.33, 1.78 and 2.37. The heights differ too (768, 720, 1080), so
// a test that walks them meets more than one interface scale as well as more than one shape.
const eng::Vec2 kScreens[] = {{1024, 768}, {1280, 720}, {2560, 1080}};

/// Every object that holds a widget shown, with all above it: panels, questions, death screens.
void showEveryPanel(eng::GameObject& o) {
    bool holds = o.getComponentInChildren<eng::Widget>() != nullptr;
    // A branch with no widget in it keeps the state the scene gave it. A holder passes through its
    // descendants, so the whole chain from a root down to each widget is switched on, parent
    // before child.
    if (!holds) return;
    o.setActive(true);
    for (eng::GameObject* c : o.children())
        showEveryPanel(*c);
}

TEST(Type, ATrueTypeFaceIsFound) {
    EXPECT_FALSE(fe::findFontFile("", false).empty()) << "the font package is missing";
    // The lookup alone is not enough: the face must also bake into an atlas. The text in message
    // is printed only when the build fails.
    ImFontAtlas atlas;
    fe::TypeSet type;
    std::string message;
    EXPECT_TRUE(type.build(atlas, {1280, 720}, RODAZ_DATA_DIR, message)) << message;
    EXPECT_TRUE(type.trueType());
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs `check` in a child process: a font that takes the whole process down fails the case
/// instead of the test program. Its answer, or how it died.
std::string inChild(const std::function<std::string()>& check) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string said = check();
        _exit(::write(fds[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        said.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return "died of signal " + std::to_string(WTERMSIG(status));
    return said;
}

// A damaged DejaVu Sans beside the data or in the user's font folder is passed over with one line
// naming it, and the next face found is baked: nothing of a bad file reaches the atlas.
TEST(Type, ADamagedFontIsPassedOverWithOneLineNamingIt) {
    const std::string good = fe::findFontFile("", false);
    ASSERT_FALSE(good.empty()) << "the font package is missing";
    const std::string font = fileBytes(good);
    ASSERT_GT(font.size(), 100000u);
    std::string noise(font.size(), '\0');
    eng::Random dice(7);
    for (char& c : noise)
        c = static_cast<char>(dice.range(0, 256));
    std::string scrambledTables = font;
    for (size_t i = 12 + 16 * 4; i < 4096 && i < scrambledTables.size(); ++i)
        scrambledTables[i] = noise[i];
    const struct {
        const char* what;
        std::string bytes;
    } damages[] = {
        {"empty", ""},
        {"cut at 50 KB", font.substr(0, 50 * 1024)},
        {"cut at 1 KB", font.substr(0, 1024)},
        {"random bytes", noise},
        {"its first tables scrambled", scrambledTables},
    };
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    for (const auto& d : damages)
        for (const bool inHome : {false, true}) {
            SCOPED_TRACE(std::string(d.what) + (inHome ? " in ~/.local/share/fonts" : " in the data folder"));
            const fs::path dir = fs::temp_directory_path() / ("rodaz-fonts-" + std::to_string(::getpid()));
            fs::remove_all(dir);
            const fs::path folder = inHome ? dir / ".local/share/fonts" : dir / "data/fonts";
            fs::create_directories(folder);
            fs::create_directories(dir / "data");
            std::ofstream(folder / "DejaVuSans.ttf", std::ios::binary) << d.bytes;
            const std::string damaged = (folder / "DejaVuSans.ttf").string();
            const std::string said = inChild([&] {
                if (inHome) ::setenv("HOME", dir.c_str(), 1);
                ImFontAtlas atlas;
                fe::TypeSet type;
                std::string message;
                const bool quiet = type.build(atlas, {1280, 720}, (dir / "data").string(), message);
                const std::string found = fe::findFontFile((dir / "data").string(), false);
                return std::string(quiet ? "quiet" : "said") + "|" +
                       (type.trueType() ? "truetype" : "built-in") + "|" + found + "|" + message;
            });
            ::setenv("HOME", savedHome.c_str(), 1);
            EXPECT_EQ(said.rfind("said|truetype|", 0), 0u) << said;
            EXPECT_EQ(said.find(damaged + "|"), std::string::npos) << "the damaged file was taken: " << said;
            const size_t message = said.rfind('|');
            const std::string lines = message == std::string::npos ? "" : said.substr(message + 1);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 0) << "one line: " << lines;
            EXPECT_NE(lines.find("font '" + damaged + "' passed over: "), std::string::npos) << lines;
            fs::remove_all(dir);
        }
    // The tables alone tell most damage apart from a good font.
    EXPECT_EQ(fe::fontTableProblem(font), "");
    EXPECT_NE(fe::fontTableProblem(font.substr(0, 50 * 1024)).find("past the end"), std::string::npos);
}

TEST(Type, FacesAreBakedForTheScreenNotScaled) {
    ImFontAtlas atlas;
    fe::TypeSet type;
    std::string message;
    type.build(atlas, {1280, 720}, RODAZ_DATA_DIR, message);
    // At 1280x720 the interface scale is 1, so a request for 22 gives a face baked at 22 px.
    EXPECT_FLOAT_EQ(type.face(22)->FontSize, 22);
    // Ten pixels in 1280 is a change of under one per cent, which the set tolerates, so dragging a
    // window edge a little does not bake the fonts again.
    EXPECT_FALSE(type.needsRebuild({1290, 725}));
    ASSERT_TRUE(type.needsRebuild({2560, 1440}));
    // The same set and atlas are built a second time, and the face is asked for afresh afterwards
    // instead of being kept from the first build.
    type.build(atlas, {2560, 1440}, RODAZ_DATA_DIR, message);
    EXPECT_FLOAT_EQ(type.face(44)->FontSize, 44) << "body type on a screen twice as large is baked at 44 px";
    // A box too narrow for the largest size takes a smaller baked face, not a squeezed one.
    fe::TypeSet::Fit f = type.fit("Refills and gems", 72, {200, 100});
    EXPECT_LE(f.extent.x, 200);
    // Sixteen characters at 72 px do not fit 200 px of width, so the fit has to step down to a
    // smaller size.
    EXPECT_LT(f.size, 72);
    // The baked size and the size reported must agree, or the text would be scaled when drawn and
    // the measured extent would belong to another face.
    EXPECT_FLOAT_EQ(f.font->FontSize, f.size);
}

// The faces are baked once for each screen, and each scene in the build order is then loaded,
// opened up and measured with them. The label goes through the set's own fit, so a failure means
// that even the size it settled on is too large for the box.
TEST(Type, NoLabelOverflowsItsBoxInAnySceneAtAnyAspect) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    std::vector<std::string> scenes = rt->world.buildOrder();
    // An empty build order would let the loops below pass without measuring a single label.
    ASSERT_FALSE(scenes.empty());
    int checked = 0;
    for (eng::Vec2 screen : kScreens) {
        ImFontAtlas atlas;
        fe::TypeSet type;
        std::string message;
        ASSERT_TRUE(type.build(atlas, screen, RODAZ_DATA_DIR, message)) << message;
        const float scale = pic::uiScale(screen);
        for (const std::string& name : scenes) {
            ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
            // One frame runs before the panels are switched on, so the labels are those the scene
            // shows after its first update. No step follows, so no rule gets the chance to hide
            // the panels again before they are measured.
            rt->world.step(1.0f / 60);
            for (eng::GameObject* root : rt->world.scene().roots())
                showEveryPanel(*root);
            // The loop binds to a data member of the temporary picture, which keeps the whole
            // picture alive until the loop ends. Going through a function that returned a
            // reference would not.
            for (const pic::Element& e : pic::buildPicture(rt->world, screen).elements) {
                if (e.label.empty()) continue;
                eng::Vec2 box{e.rect.width(), e.rect.height()};
                float want = 0;
                if (e.kind == pic::Element::Kind::Text) {
                    // The cast is unchecked: it relies on an element of kind Text having an
                    // eng::Text as its widget.
                    want = fe::textSize(*static_cast<const eng::Text*>(e.widget), scale);
                } else if (e.kind == pic::Element::Kind::Button) {
                    // The size is worked out from the whole button before the box is narrowed to
                    // the part that holds the label. Swapping these two lines would derive the
                    // size from the smaller box.
                    want = fe::buttonLabelSize(box, scale);
                    box = fe::buttonLabelBox(box);
                } else {
                    continue;
                }
                fe::TypeSet::Fit f = type.fit(e.label, want, box);
                ++checked;
                const std::string where = name + " " + e.widget->gameObject().path() + " \"" + e.label +
                                          "\" at " + std::to_string(int(screen.x)) + "x" +
                                          std::to_string(int(screen.y));
                // Half a pixel of slack absorbs rounding in the measured width.
                EXPECT_LE(f.extent.x, box.x + 0.5f) << where << " is wider than its box";
                // Only 85 per cent of the line's height has to fit. In a box 17 px high an extent
                // of 20 counts as 17 and passes, while one of 21 counts as 17.85 and fails against
                // 17.5.
                EXPECT_LE(f.extent.y * 0.85f, box.y + 0.5f) << where << " is taller than its box";
            }
        }
    }
    // The count runs over the three screens together, so it takes at least 34 labels on some
    // screen to get past it. It catches a scene walk that finds almost nothing.
    EXPECT_GT(checked, 100) << "the scenes' labels were not reached";
}

// The search starts at the parent, so the object that carries the carousel does not count as being
// inside it; its descendants at every depth do.
bool inCarousel(const eng::GameObject& o) {
    for (const eng::GameObject* a = o.parent(); a; a = a->parent())
        if (a->getComponent<eng::Carousel>()) return true;
    return false;
}

/// What a player sees of each screen, as it opens and with each of its panels opened alone: the
/// buttons a tap reaches and every label lie wholly on the screen, and no two buttons a tap
/// reaches share a spot, from 4:3 to 21:9.
TEST(Layout, EveryScreenAndPanelLiesOnTheScreenWithNoButtonOverAnother) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    int looked = 0;
    for (const std::string& name : rt->world.buildOrder()) {
        ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
        rt->world.step(1.0f / 60);
        std::vector<eng::GameObject*> panels{nullptr};
        for (eng::GameObject* root : rt->world.scene().roots())
            testkit::hiddenPanels(*root, panels);
        for (eng::GameObject* panel : panels) {
            testkit::PanelOpened opened(panel);
            testkit::openAsTheGameDoes(rt->world, panel, opened);
            eng::GameObject* card = testkit::cardOf(panel);
            for (eng::Vec2 screen : {eng::Vec2{1024, 768}, eng::Vec2{1280, 720}, eng::Vec2{2560, 1080}}) {
                const std::string where = name + (panel ? " with " + panel->path() : std::string()) + " at " +
                                          std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
                const pic::Rect shown{{0, 0}, screen};
                const pic::Picture p = pic::buildPicture(rt->world, screen);
                std::vector<const pic::Element*> reached;
                for (const pic::Element& e : p.elements) {
                    const bool button = e.kind == pic::Element::Kind::Button && e.tapReachable;
                    const bool label = e.kind == pic::Element::Kind::Text && !e.label.empty();
                    if (!(button || label) || inCarousel(e.widget->gameObject())) continue;
                    // A page of a strip beyond the screen's edge is out of sight, not cut.
                    const bool beyond = e.rect.max.x <= 0 || e.rect.min.x >= screen.x;
                    EXPECT_TRUE(beyond || shown.containsRect(e.rect, 1))
                        << where << ": " << e.widget->gameObject().path() << " \"" << e.label
                        << "\" runs off the screen";
                    if (button) reached.push_back(&e);
                }
                // A card is all on its backdrop, which stands in the middle of the screen when it
                // does not fill it.
                const pic::Element* backdrop = nullptr;
                if (panel)
                    for (const pic::Element& e : p.elements)
                        if (&e.widget->gameObject() == card) backdrop = &e;
                if (backdrop && backdrop->rect.width() < screen.x - 1) {
                    EXPECT_NEAR(backdrop->rect.center().x, screen.x / 2, 1) << where << ": off the middle";
                    for (const pic::Element& e : p.elements) {
                        const std::string path = e.widget->gameObject().path();
                        if (&e != backdrop && path.rfind(panel->path() + "/", 0) == 0) {
                            EXPECT_TRUE(backdrop->rect.containsRect(e.rect))
                                << where << ": " << path << " stands off its backdrop";
                        }
                    }
                }
                for (size_t i = 0; i < reached.size(); ++i)
                    for (size_t j = i + 1; j < reached.size(); ++j) {
                        const pic::Rect& a = reached[i]->rect;
                        const pic::Rect& b = reached[j]->rect;
                        const bool overlap = a.min.x < b.max.x - 1 && b.min.x < a.max.x - 1 &&
                                             a.min.y < b.max.y - 1 && b.min.y < a.max.y - 1;
                        EXPECT_FALSE(overlap)
                            << where << ": " << reached[i]->widget->gameObject().path() << " and "
                            << reached[j]->widget->gameObject().path() << " share a spot";
                    }
                ++looked;
            }
        }
    }
    EXPECT_GT(looked, 200) << "the screens and their panels were looked at";
}

/// A picture of the whole screen (a menu's background, a fade, a flash) fills every shape of
/// screen, with no bars of another colour at the sides of a wide one; and a panel on such a
/// picture (a question, the settings, a death screen) leaves nothing beside it that still takes
/// a tap or a key.
TEST(Layout, WholeScreenPicturesFillEveryScreenAndLeaveNothingBesideThemReachable) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    int looked = 0;
    for (const std::string& name : rt->world.buildOrder()) {
        ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
        rt->world.step(1.0f / 60);
        for (eng::GameObject* root : rt->world.scene().roots())
            showEveryPanel(*root);
        for (eng::Vec2 screen : kScreens)
            for (const pic::Element& e : pic::buildPicture(rt->world, screen).elements) {
                const auto* image = dynamic_cast<const eng::Image*>(e.widget);
                if (!image || image->size.x < 1280 || image->size.y < 720) continue;
                EXPECT_TRUE(e.rect.containsRect({{0, 0}, screen}))
                    << name << " " << e.widget->gameObject().path() << " leaves bars at " << int(screen.x)
                    << "x" << int(screen.y);
            }
        ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
        rt->world.step(1.0f / 60);
        std::vector<eng::GameObject*> panels;
        for (eng::GameObject* root : rt->world.scene().roots())
            testkit::hiddenPanels(*root, panels);
        eng::GameObject* play = rt->world.scene().find("LevelPanel/NormalCanvas");
        eng::GameObject* tour = rt->world.scene().find("LevelPanel/CinematicCanvas");
        for (eng::GameObject* panel : panels) {
            bool whole = false;
            for (eng::GameObject* c : panel->children())
                if (const auto* image = c->getComponent<eng::Image>())
                    whole = whole || (image->size.x >= 1280 && image->size.y >= 720);
            if (!whole || !panel->getComponentInChildren<eng::Button>()) continue;
            testkit::PanelOpened opened(panel);
            // Every panel of a level opens over the play layer hidden, and none during the
            // opening tour.
            opened.hide(play);
            opened.hide(tour);
            for (eng::Vec2 screen : kScreens) {
                for (const pic::Element& e : pic::buildPicture(rt->world, screen).elements) {
                    const std::string path = e.widget->gameObject().path();
                    if (e.kind != pic::Element::Kind::Button || !e.tapReachable) continue;
                    EXPECT_EQ(path.rfind(panel->path() + "/", 0), 0u)
                        << name << " with " << panel->path() << " at " << int(screen.x) << "x"
                        << int(screen.y) << ": " << path << " beside it takes taps";
                }
                ++looked;
            }
        }
    }
    EXPECT_GT(looked, 20) << "the questions, the settings and the death screens were opened";
}

// The pause menu stands in the middle of the screen at every aspect, everything of it on its
// backdrop, in every level that has one.
TEST(Layout, ThePauseMenuIsCentredAtEveryAspect) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    int checked = 0;
    for (const std::string& name : rt->world.buildOrder()) {
        if (name.rfind("Lvl", 0) != 0) continue;
        ASSERT_TRUE(rt->world.loadSceneNow(name, error)) << error;
        rt->world.step(1.0f / 60);
        eng::GameObject* menu = rt->world.scene().find("LevelPanel/PauseMenu");
        // A level without the menu is passed over here and shows up as a shortfall in the count at
        // the end.
        if (!menu) continue;
        // Nothing switches the menu off again, since the next level replaces the scene.
        menu->setActive(true);
        for (eng::Vec2 screen :
             {eng::Vec2{1024, 768}, eng::Vec2{1280, 720}, eng::Vec2{1920, 1080}, eng::Vec2{2560, 1080}}) {
            const std::string where =
                name + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            const pic::Picture shown = pic::buildPicture(rt->world, screen);
            const pic::Element* backdrop = nullptr;
            for (const pic::Element& e : shown.elements)
                if (e.widget->gameObject().path() == "LevelPanel/PauseMenu/Backdrop") backdrop = &e;
            // This stops the test, because the lines below read through the pointer.
            ASSERT_TRUE(backdrop) << where;
            EXPECT_NEAR(backdrop->rect.center().x, screen.x / 2, 1) << where;
            // Up and down, the backdrop only has to keep clear of both edges; the middle is
            // checked sideways.
            EXPECT_GT(backdrop->rect.min.y, 0) << where;
            EXPECT_LT(backdrop->rect.max.y, screen.y) << where;
            for (const pic::Element& e : shown.elements) {
                // Only the menu's direct children are compared, so a label nested under one of its
                // buttons is not looked at by itself.
                if (&e == backdrop || e.widget->gameObject().parent() != menu) continue;
                EXPECT_TRUE(backdrop->rect.containsRect(e.rect))
                    << where << ": " << e.widget->gameObject().path();
            }
            ++checked;
        }
    }
    // Eight levels at four screens each make 32.
    EXPECT_GE(checked, 8 * 4) << "every level has the pause menu";
}

TEST(Type, TheAdvertSaysWhatItBringsNeverItsPlacement) {
    const eng::Words english = eng::Words::load(RODAZ_DATA_DIR, "en");
    for (const char* placement : {"Rewarded_Android", "Rewarded_Revive", "Interstitial_Android", "Other"}) {
        fe::AdvertCard c = fe::advertCard(english, placement, 2.2);
        for (const std::string& line : {c.title, c.promise, c.countdown})
            EXPECT_EQ(line.find(placement), std::string::npos) << line;
        EXPECT_EQ(c.title, "Advertisement");
        EXPECT_NE(c.countdown.find("3 s"), std::string::npos) << c.countdown;
    }
    EXPECT_NE(fe::advertCard(english, "Rewarded_Android", 1).promise.find("400 coins"), std::string::npos);
}

/// The description line of an item picture: a "...Description" text beside it or under it.
const eng::Text* descriptionOf(const eng::GameObject& picture) {
    auto look = [](const std::vector<eng::GameObject*>& objects) -> const eng::Text* {
        for (const eng::GameObject* o : objects) {
            const std::string& n = o->name();
            // "Description" has 11 letters. The length is checked first because a shorter name
            // would make the unsigned subtraction wrap round, and compare would throw.
            if (n.size() >= 11 && n.compare(n.size() - 11, 11, "Description") == 0)
                if (auto* t = o->getComponent<eng::Text>(); t && !t->text.empty()) return t;
        }
        return nullptr;
    };
    // The picture's own children come first, then those of its parent. A root picture has no
    // parent, so nothing beside it is searched.
    if (auto* t = look(picture.children())) return t;
    return picture.parent() ? look(picture.parent()->children()) : nullptr;
}

void collectImages(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    // Hidden objects are gathered too, so an item on a tab that is closed at the start still has
    // to have its icon and description.
    if (o.getComponent<eng::Image>()) out.push_back(&o);
    for (eng::GameObject* c : o.children())
        collectImages(*c, out);
}

TEST(StoreItems, EveryItemHasItsOwnIconAndADescription) {
    const std::vector<std::string> shop = {"flask-health", "flask-energy", "gem-white",
                                           "gem-yellow",   "gem-green",    "gem-blue"};
    const std::vector<std::string> upgrades = {"chest", "arm", "leg", "sword"};
    struct Case {
        const char* scene;
        bool shop, upgrades;
    } cases[] = {{"UltraStore", true, true},
                 {"NewStore", true, true},
                 {"OldStore", true, false},
                 {"NewUpgrades", false, true},
                 {"OldUpgrades", false, true}};
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    for (const Case& c : cases) {
        ASSERT_TRUE(rt->world.loadSceneNow(c.scene, error)) << error;
        std::vector<eng::GameObject*> images;
        for (eng::GameObject* root : rt->world.scene().roots())
            collectImages(*root, images);
        std::set<std::string> drawn;
        for (eng::GameObject* o : images) {
            const auto* img = o->getComponent<eng::Image>();
            if (!fe::isItemIcon(img->picture)) continue; // a badge or a plain tile
            // The name is noted before thumbnails are passed over, so an item that appears only as
            // a thumbnail still counts as drawn.
            drawn.insert(img->picture);
            // The thumbnails beside the large picture share its description.
            const std::string& n = o->name();
            if (n.rfind("Previous", 0) == 0 || n.rfind("Next", 0) == 0) continue;
            const eng::Text* d = descriptionOf(*o);
            EXPECT_TRUE(d) << c.scene << " " << o->path() << " has no description";
        }
        std::vector<std::string> want;
        if (c.shop) want.insert(want.end(), shop.begin(), shop.end());
        if (c.upgrades) want.insert(want.end(), upgrades.begin(), upgrades.end());
        // Only missing icons fail; a scene may draw others besides the ones listed for it.
        for (const std::string& w : want)
            EXPECT_TRUE(drawn.count(w)) << c.scene << " does not draw " << w;
    }
    // Six shop items and four upgrades make ten, so an icon added to the set without a place in
    // these lists fails here.
    EXPECT_EQ(fe::itemIconNames().size(), shop.size() + upgrades.size());
}

TEST(StoreItems, TheIconsAreToldApart) {
    // Each picture draws something of its own: same-coloured items differ in shape.
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {200, 200};
    // Without this ImGui would write its settings file into the folder the tests run in.
    io.IniFilename = nullptr;
    unsigned char* px;
    int w, h;
    // The pixels are not used. Asking for them builds the font atlas, which has to be done before
    // NewFrame as there is no renderer here to do it.
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    ImGui::NewFrame();
    std::set<std::vector<float>> shapes;
    for (const std::string& name : fe::itemIconNames()) {
        // Each icon gets a list of its own, so the vertices read back are its alone. The reset
        // gives the new list its first draw command, which drawing needs.
        ImDrawList dl(ImGui::GetDrawListSharedData());
        dl._ResetForNewFrame();
        dl.PushClipRectFullScreen();
        ASSERT_TRUE(fe::drawItemIcon(&dl, name, {0, 0}, {100, 100}));
        // The signature is x, y and packed colour for each vertex in drawing order. Each icon is
        // drawn into the same box, so two names with the same drawing give equal signatures and
        // the second insert fails.
        std::vector<float> sig;
        for (const ImDrawVert& v : dl.VtxBuffer)
            sig.insert(sig.end(), {v.pos.x, v.pos.y, static_cast<float>(v.col)});
        EXPECT_FALSE(sig.empty()) << name;
        EXPECT_TRUE(shapes.insert(sig).second) << name << " looks like another item";
    }
    ImDrawList dl(ImGui::GetDrawListSharedData());
    EXPECT_FALSE(fe::drawItemIcon(&dl, "no-such-picture", {0, 0}, {1, 1}));
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
}

// The reward screen's five pictures each show what they hold, and no two look alike.
TEST(RewardIcons, EachRewardIsDrawnAsWhatItHolds) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Reward", error)) << error;
    std::set<std::string> named;
    for (const char* image :
         {"RewardImage1", "RewardImage2", "RewardImage3", "RewardImage4", "BigRewardImage1"}) {
        const eng::GameObject* o = rt->world.scene().find("Rewards/" + std::string(image));
        ASSERT_TRUE(o) << image;
        const auto* img = o->getComponent<eng::Image>();
        ASSERT_TRUE(img) << image;
        EXPECT_TRUE(fe::isRewardIcon(img->picture)) << image << " is a plain square";
        named.insert(img->picture);
    }
    EXPECT_EQ(named.size(), fe::rewardIconNames().size()) << "each picture its own";

    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {200, 200};
    io.IniFilename = nullptr;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    ImGui::NewFrame();
    std::set<std::vector<float>> shapes;
    for (const std::string& name : fe::rewardIconNames()) {
        ImDrawList dl(ImGui::GetDrawListSharedData());
        dl._ResetForNewFrame();
        dl.PushClipRectFullScreen();
        ASSERT_TRUE(fe::drawRewardIcon(&dl, name, {0, 0}, {140, 100}));
        std::vector<float> sig;
        for (const ImDrawVert& v : dl.VtxBuffer) {
            sig.insert(sig.end(), {v.pos.x, v.pos.y, static_cast<float>(v.col)});
            EXPECT_TRUE(v.pos.x >= -1 && v.pos.x <= 141 && v.pos.y >= -1 && v.pos.y <= 101)
                << name << " leaves its box";
        }
        EXPECT_FALSE(sig.empty()) << name;
        EXPECT_TRUE(shapes.insert(sig).second) << name << " looks like another reward";
    }
    ImDrawList dl(ImGui::GetDrawListSharedData());
    EXPECT_FALSE(fe::drawRewardIcon(&dl, "gem-blue", {0, 0}, {1, 1}))
        << "a store item is not a reward picture";
    ImGui::EndFrame();
    ImGui::DestroyContext(ctx);
}

} // namespace

#endif
