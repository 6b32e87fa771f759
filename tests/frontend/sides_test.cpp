// Friend and foe are told apart by shape, not by red and green alone: seen as a player with
// deuteranopia sees them (the commonest red-green colour blindness, simulated after Machado,
// Oliveira and Fernandes, 2009), a green coat and a red coat are olive and olive. So the sides
// differ in what tops the helmet (a plume, horns), how the banner is cut (square, a pennant) and
// what marks the ground (a broken pale ring under her side), and the arena's picture through the
// same filter shows the ring under her ally and none under the soldier against her.
#include <gtest/gtest.h>

#ifdef RODAZ_HAS_FRONTEND

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "frontend/gl/Screenshot.h"
#include "frontend/picture/Picture.h"
#include "frontend/view/Mat4.h"
#include "frontend/view/Pose.h"
#include "frontend/view/SceneView.h"
#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    float r, g, b;
};

float linear(float s) {
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}
float gamma(float l) {
    l = std::clamp(l, 0.0f, 1.0f);
    return l <= 0.0031308f ? 12.92f * l : 1.055f * std::pow(l, 1 / 2.4f) - 0.055f;
}

/// A colour as a deuteranope sees it (0..1, sRGB in and out).
Rgb deuteranopia(Rgb c) {
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    return {gamma(0.367322f * r + 0.860646f * g - 0.227968f * b),
            gamma(0.280085f * r + 0.672501f * g + 0.047413f * b),
            gamma(-0.011820f * r + 0.042940f * g + 0.968881f * b)};
}

/// Hue in degrees, 0 to 360.
float hue(Rgb c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b}), d = hi - lo;
    if (d <= 0) return 0;
    float h = hi == c.r   ? std::fmod((c.g - c.b) / d, 6.0f)
              : hi == c.g ? (c.b - c.r) / d + 2
                          : (c.r - c.g) / d + 4;
    return std::fmod(h * 60 + 360, 360.0f);
}
float hueApart(Rgb a, Rgb b) {
    const float d = std::fabs(hue(a) - hue(b));
    return std::min(d, 360 - d);
}

TEST(Sides, FriendAndFoeDifferInShapeWhereTheirColoursLookAlikeToADeuteranope) {
    const pic::Outfit friendly = pic::outfitFor("GoodEnemy"), foe = pic::outfitFor("BadEnemy");
    ASSERT_EQ(friendly.kind, pic::Outfit::Kind::Friend);
    ASSERT_EQ(foe.kind, pic::Outfit::Kind::Foe);
    for (const char* other : {"Enemy", "EnemyLevel2"})
        EXPECT_TRUE(pic::outfitFor(other) == foe) << other << " dresses as her foes do";
    // Their coats: apart to most eyes, olive and olive to a deuteranope.
    const Rgb green{friendly.body.r, friendly.body.g, friendly.body.b},
        red{foe.body.r, foe.body.g, foe.body.b};
    EXPECT_GT(hueApart(green, red), 90) << "red and green as most see them";
    EXPECT_LT(hueApart(deuteranopia(green), deuteranopia(red)), 20) << "one olive and another";
    // So the shapes differ, each of them.
    EXPECT_NE(friendly.crest, foe.crest);
    EXPECT_NE(friendly.flag, foe.flag);
    EXPECT_NE(friendly.mark, foe.mark);
    EXPECT_EQ(foe.mark, pic::Outfit::Mark::None) << "the broken ring is her side's";
    EXPECT_FALSE(friendly.ring) << "and never her own gold ring";

    // Built in the same pose, their figures differ in outline: parts stand where the other's don't.
    const fe::FigurePose pose = fe::poseFor("Idle", 0);
    auto outline = [&](const pic::Outfit& o) {
        std::vector<eng::Vec3> at;
        for (const fe::Solid& part : fe::buildBody(fe::Mat4{}, pose, o, 1.8f).parts)
            at.push_back(part.model.transformPoint({0, 0, 0}));
        return at;
    };
    const auto a = outline(friendly), b = outline(foe);
    auto unmatched = [](const std::vector<eng::Vec3>& from, const std::vector<eng::Vec3>& in) {
        int n = 0;
        for (const eng::Vec3& p : from)
            n += std::none_of(in.begin(), in.end(),
                              [&](const eng::Vec3& q) { return (p - q).length() < 0.03f; });
        return n;
    };
    EXPECT_GE(unmatched(b, a), 2) << "the foe's horns and pennant stand where the friend has nothing";
    EXPECT_GE(unmatched(a, b), 1) << "the friend's plume and flag stand where the foe has nothing";
}

/// Where a world point lands in a 1280 x 720 picture of the arena's camera.
void projectArena(eng::Vec3 world, int& x, int& y) {
    fe::Mat4 vp = fe::Mat4::perspective(55, 1280.0f / 720.0f, 0.1f, 500) *
                  fe::Mat4::view({0, 9, -10}, eng::Quat::fromEuler({40, 0, 0}));
    float c[4];
    vp.project(world, c);
    x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * 1280);
    y = static_cast<int>((0.5f - c[1] / c[3] * 0.5f) * 720);
}

TEST(Sides, ThroughARedGreenFilterTheArenaShowsHerAllyByTheRingUnderHim) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window is not tested";
    const fs::path png = fs::temp_directory_path() / ("rodaz_sides_" + std::to_string(::getpid()) + ".png");
    const std::string cmd = "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
                            " -s '-screen 0 1280x720x24' " + RODAZ_BIN + " --data " + RODAZ_TEST_DIR +
                            "/frontend/data play --scene FrontendArena --save :memory: --screenshot " +
                            png.string() + " --frames 30";
    fe::Screenshot shot;
    std::string output;
    for (int attempt = 0; attempt < 3 && shot.width == 0; ++attempt)
        if (testkit::runCommand(cmd, output) == 0) fe::readPng(png.string(), shot);
    fs::remove(png);
    ASSERT_EQ(shot.width, 1280) << output;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            uint8_t* p = const_cast<uint8_t*>(shot.at(x, y));
            const Rgb seen = deuteranopia({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            p[0] = uint8_t(std::lround(seen.r * 255));
            p[1] = uint8_t(std::lround(seen.g * 255));
            p[2] = uint8_t(std::lround(seen.b * 255));
        }
    if (const char* keep = std::getenv("RODAZ_SAVE_PICTURES"))
        fe::writePng((fs::path(keep) / "sides-red-green.png").string(), shot);
    auto at = [&](eng::Vec3 w) {
        int x = 0, y = 0;
        projectArena(w, x, y);
        const uint8_t* p = shot.at(std::clamp(x, 0, 1279), std::clamp(y, 0, 719));
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    };
    // The ally in green at (-2.8, 2.2) and the soldier in red at (2.6, 2.5): their chests olive both.
    EXPECT_LT(hueApart(at({-2.8f, 1.25f, 2.2f}), at({2.6f, 1.25f, 2.5f})), 25);
    // Round each one's feet, where the ring lies: pale dashes under the ally, none under the soldier.
    auto paleRound = [&](eng::Vec3 feet) {
        int pale = 0;
        for (int i = 0; i < 72; ++i) {
            const float a = i * 0.0872665f;
            const Rgb c = at(feet + eng::Vec3{std::cos(a) * 0.6f, 0.035f, std::sin(a) * 0.6f});
            pale += c.r > 0.7f && c.g > 0.7f && c.b > 0.7f;
        }
        return pale;
    };
    EXPECT_GE(paleRound({-2.8f, 0, 2.2f}), 12) << "the broken ring under her ally";
    EXPECT_LE(paleRound({2.6f, 0, 2.5f}), 2) << "nothing under the soldier against her";
}

} // namespace

#endif
