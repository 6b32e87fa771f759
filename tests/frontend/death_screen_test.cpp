// The death screen as the picture shows it: its choices lie clear of her fallen body and of the
// fight's buttons, the revive she cannot pay for is a greyed button like the others, and one line
// says what a revive costs.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <string>

#include "app/Runtime.h"
#include "engine/content/StateDump.h"
#include "engine/core/ProcessValues.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/SceneView.h"

namespace {

const eng::Vec2 kScreen{1280, 720};

/// Where a world point lands on the screen, seen as the view sees it (engine pixels, y up).
eng::Vec2 project(const pic::Picture& p, eng::Vec3 at) {
    const fe::Mat4 vp = fe::Mat4::perspective(p.fieldOfView, kScreen.x / kScreen.y, 0.1f, 500) *
                        fe::Mat4::view(p.eye, fe::viewRotation(p));
    float c[4];
    vp.project(at, c);
    return {(c[0] / c[3] * 0.5f + 0.5f) * kScreen.x, (c[1] / c[3] * 0.5f + 0.5f) * kScreen.y};
}

bool overlap(const pic::Rect& a, const pic::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(DeathScreen, ItsChoicesLieClearOfHerAndSayWhatARevivesCosts) {
    for (const char* level : {"Lvl1", "Lvl3", "Lvl7"}) {
        SCOPED_TRACE(level);
        std::string error;
        auto rt = app::Runtime::create({RODAZ_DATA_DIR, ":memory:", 1}, error);
        ASSERT_TRUE(rt) << error;
        ASSERT_TRUE(eng::ProcessValues::instance().set("StartTour.CinematicPlayed", true, error)) << error;
        ASSERT_TRUE(rt->world.loadSceneNow(level, error)) << error;
        for (int i = 0; i < 10; ++i)
            rt->world.step(1.0f / 50);
        ASSERT_TRUE(eng::writePath(rt->world, "Rodaz/PlayerAttributes.AmountHealth", 0.05, error)) << error;
        eng::GameObject* her = rt->world.scene().find("Rodaz");
        ASSERT_TRUE(her);
        ASSERT_TRUE(eng::Button::invoke(*her, "PlayerAttributes.TakeDamageFromBoss", 0, &error)) << error;
        for (int i = 0; i < 150; ++i) // she falls; the screen shows
            rt->world.step(1.0f / 50);
        const pic::Picture p = pic::buildPicture(rt->world, kScreen);
        const eng::GameObject* canvas = rt->world.scene().find("DeathScreen/DeathCanvas");
        ASSERT_TRUE(canvas && canvas->activeInHierarchy());

        // Her body as it lies, whichever way it fell: a box round her a body's length each way,
        // from the ground to a little over the height of a body lying there, on screen.
        pic::Rect body{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        const eng::Vec3 at = her->position();
        for (float dx : {-1.8f, 1.8f})
            for (float dz : {-1.8f, 1.8f})
                for (float y : {0.0f, 0.8f}) {
                    const eng::Vec2 s = project(p, at + eng::Vec3{dx, y, dz});
                    body.min = {std::min(body.min.x, s.x), std::min(body.min.y, s.y)};
                    body.max = {std::max(body.max.x, s.x), std::max(body.max.y, s.y)};
                }
        // Where the fight's buttons were drawn (hidden now, under the death screen).
        std::vector<pic::Rect> fight;
        for (const auto& o : rt->world.scene().objects())
            if (const auto* b = o->getComponent<eng::Button>(); b && pic::actionOf(b->operation)) {
                const eng::Vec2 c = b->screenCenter(kScreen), half = b->screenSize(kScreen) * 0.5f;
                fight.push_back({c - half, c + half});
            }
        ASSERT_FALSE(fight.empty());
        int choices = 0;
        bool costSaid = false, greyedButton = false;
        for (const pic::Element& e : p.elements) {
            bool under = false;
            for (const eng::GameObject* o = &e.widget->gameObject(); o; o = o->parent())
                under = under || o == canvas;
            if (!under || e.rect.width() >= kScreen.x) continue; // the shade over the whole screen
            if (e.kind == pic::Element::Kind::Button) {
                ++choices;
                EXPECT_FALSE(overlap(e.rect, body)) << e.label << " lies over her";
                for (const pic::Rect& r : fight)
                    EXPECT_FALSE(overlap(e.rect, r)) << e.label
                                                     << " lies where a fight button was: a tap meant "
                                                        "for a blow as she falls would reach it";
                greyedButton = greyedButton || (e.greyed && e.label.find("5 gems") != std::string::npos);
            }
            if (e.kind == pic::Element::Kind::Text) {
                EXPECT_FALSE(overlap(e.rect, body)) << "'" << e.label << "' lies over her";
                costSaid = costSaid || (e.label.find("5 white gems") != std::string::npos &&
                                        e.label.find("advert") != std::string::npos);
            }
        }
        EXPECT_EQ(choices, 4) << "revive, the advert, try again, give up";
        EXPECT_TRUE(greyedButton) << "with no gems the revive is a greyed button that says its price";
        EXPECT_TRUE(costSaid) << "one line says what a revive costs, by gems or by an advert";
        eng::ProcessValues::instance().set("StartTour.CinematicPlayed", false, error);
    }
}

} // namespace

#else
TEST(Frontend, DeathScreen) {
    GTEST_SKIP() << "this build has no window (SDL2, ImGui or OpenGL missing)";
}
#endif
