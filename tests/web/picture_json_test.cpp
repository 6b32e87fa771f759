// The picture the page's tests read (window.rodaz.picture()): every rectangle turned from the
// picture's pixels (origin bottom left) into CSS pixels from the top, the safe area and the
// screen's state carried, backdrops and what is out of sight told, the window's own controls
// listed, and a figure's place on the screen where the view projects it.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "engine/content/PlayerInput.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "frontend/picture/Picture.h"
#include "web/PictureJson.h"

namespace {

using nlohmann::json;

/// A phone held sideways: 844 x 390 CSS pixels at 3 device pixels each, a notch on the left.
const eng::UiScreen kPhone{{2532, 1170}, 3, {141, 102, 0, 63}};

const json* elementAt(const json& pic, const std::string& path) {
    for (const json& e : pic["elements"])
        if (e["path"] == path) return &e;
    return nullptr;
}

TEST(PictureJson, RectanglesInCssPixelsFromTheTopWithTheSafeAreaAndTheScreensState) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("NewMainMenu", error)) << error;
    rt->world.step(1.0f / 60);
    const pic::Picture picture = pic::buildPicture(rt->world, kPhone);
    const std::vector<web::OwnControl> controls{{"music", {{300, 600}, {900, 696}}}};
    const json out = json::parse(web::pictureJson(picture, "NewMainMenu", 3, controls));

    EXPECT_EQ(out["scene"], "NewMainMenu");
    EXPECT_EQ(out["width"], 844);
    EXPECT_EQ(out["height"], 390);
    EXPECT_EQ(out["pixelsPerCss"], 3);
    EXPECT_EQ(out["safe"], (json{{"left", 47}, {"right", 34}, {"top", 0}, {"bottom", 21}}));
    EXPECT_FALSE(out["portrait"]);
    EXPECT_FALSE(out["paused"]);
    ASSERT_EQ(out["elements"].size(), picture.elements.size()) << "every element the picture shows";
    for (const pic::Element& e : picture.elements) {
        const json* j = elementAt(out, e.widget->gameObject().path());
        ASSERT_TRUE(j) << e.widget->gameObject().path();
        EXPECT_NEAR((*j)["x"].get<double>(), e.rect.min.x / 3, 0.06);
        EXPECT_NEAR((*j)["y"].get<double>(), (1170 - e.rect.max.y) / 3, 0.06) << "from the top";
        EXPECT_NEAR((*j)["width"].get<double>(), e.rect.width() / 3, 0.06);
        EXPECT_EQ((*j)["reachable"], e.tapReachable);
        EXPECT_EQ((*j)["label"], e.label);
    }
    const json* play = elementAt(out, "Canvas/PlayButton");
    ASSERT_TRUE(play);
    EXPECT_EQ((*play)["kind"], "button");
    EXPECT_TRUE((*play)["inSight"]);
    EXPECT_FALSE((*play)["backdrop"]);
    bool backdrop = false;
    for (const json& e : out["elements"])
        backdrop = backdrop || (e["backdrop"] && e["width"] >= 844 && e["height"] >= 390);
    EXPECT_TRUE(backdrop) << "the menu's background is told apart as a backdrop";
    ASSERT_EQ(out["controls"].size(), 1u);
    EXPECT_EQ(out["controls"][0],
              (json{{"name", "music"}, {"x", 100}, {"y", 158}, {"width", 200}, {"height", 32}}));
}

// Upright and paused are carried; a level's heroine is placed where the camera sees her.
TEST(PictureJson, AnUprightLevelIsPausedAndItsHeroineIsOnTheScreen) {
    std::string error;
    auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
    ASSERT_TRUE(rt) << error;
    ASSERT_TRUE(rt->world.loadSceneNow("Lvl2", error)) << error;
    eng::PlayerInput player(rt->world, &rt->ads);
    for (int i = 0; i < 30; ++i)
        rt->world.step(1.0f / 60);
    ASSERT_TRUE(player.press("LevelPanel/CinematicCanvas/SkipButton", &error)) << error; // the tour
    for (int i = 0; i < 30; ++i)
        rt->world.step(1.0f / 60);
    const json sideways = json::parse(web::pictureJson(pic::buildPicture(rt->world, kPhone), "Lvl2", 3));
    const json* her = nullptr;
    for (const json& f : sideways["figures"])
        if (f["look"] == "Player") her = &f;
    ASSERT_TRUE(her);
    EXPECT_EQ((*her)["kind"], "character");
    ASSERT_TRUE((*her)["onScreen"]) << her->dump();
    EXPECT_GT((*her)["x"].get<double>(), 0);
    EXPECT_LT((*her)["x"].get<double>(), 844);
    EXPECT_GT((*her)["y"].get<double>(), 0);
    EXPECT_LT((*her)["y"].get<double>(), 390);
    ASSERT_TRUE(eng::PlayerInput(rt->world, &rt->ads).press("LevelPanel/NormalCanvas/PauseButton", &error))
        << error;
    rt->world.step(1.0f / 60);
    const json upright =
        json::parse(web::pictureJson(pic::buildPicture(rt->world, {{1170, 2532}, 3}), "Lvl2", 3));
    EXPECT_TRUE(upright["portrait"]);
    EXPECT_TRUE(upright["paused"]);
    EXPECT_EQ(upright["width"], 390);
    for (const json& e : upright["elements"])
        EXPECT_FALSE(e["reachable"]) << e["path"] << ": nothing answers upright";
}

} // namespace

#endif
