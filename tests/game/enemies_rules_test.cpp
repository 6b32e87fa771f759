// The enemies' tables: waypoint wrap per member and every roll's boundaries.
#include <gtest/gtest.h>

#include <string>

#include "game/enemies/BlockingBosses.h"
#include "game/enemies/ChasingBosses.h"
#include "game/enemies/FirstLevelBosses.h"
#include "game/enemies/GeopardoAI.h"
#include "game/enemies/SquadSoldiers.h"
#include "game/enemies/WaypointSoldiers.h"

namespace game {
namespace {

// Checks pure rule functions and constant tables without a game world: waypoint stepping, timing
// constants, and the functions that turn a rolled number into a move. The walk helper feeds each
// returned index back into the next call and joins the visited indices into one string, so a whole
// patrol can be compared at once. The roll tests sit on and just beside the thresholds, where a
// changed comparison would show.
std::string walk(const WaypointSoldierRule& rule, int count, int steps) {
    std::string out;
    int i = 0;
    for (int s = 0; s < steps; ++s) {
        out += std::to_string(i);
        i = nextWaypoint(rule, i, count);
    }
    return out;
}

TEST(WaypointSoldiers, IndexWrapsPerMember) {
    // Enemy2AI follows its list's length; the others wrap after index 5 whatever the list holds.
    EXPECT_EQ(walk(waypoint_rules::Enemy2, 4, 9), "012301230");
    // With six waypoints both kinds of wrap give the same path, so this case alone could not tell
    // them apart; the four-waypoint cases do.
    EXPECT_EQ(walk(waypoint_rules::Enemy2, 6, 8), "01234501");
    // A list of four still yields indices 4 and 5 here, so a caller cannot assume the result is
    // inside the list.
    EXPECT_EQ(walk(waypoint_rules::GoodSoldier, 4, 8), "01234501");
    EXPECT_EQ(walk(waypoint_rules::Enemy1, 6, 8), "01234501");
    // A designer-set start beyond the last slot goes back to 0.
    EXPECT_EQ(nextWaypoint(waypoint_rules::Enemy2, 7, 4), 0);
    // The result is 0, not 10: an index already past the end is reset by the same step that would
    // advance it.
    EXPECT_EQ(nextWaypoint(waypoint_rules::Enemy1, 9, 6), 0);
}

TEST(WaypointSoldiers, ConstantsTable) {
    struct Row {
        const WaypointSoldierRule& rule;
        float clear, coin, removal;
    } rows[] = {{waypoint_rules::Enemy2, 1.0f, 2.9f, 3.0f},
                {waypoint_rules::GoodSoldier, 0.2f, 2.9f, 3.0f},
                {waypoint_rules::EnemyLv6, 1.0f, 0.3f, 0.5f},
                {waypoint_rules::Enemy1, 1.0f, -1.0f, 3.0f}};
    // Enemy1's coin time of -1 also meets the strict ordering below, since -1 is less than 3.
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(r.rule.attackClear, r.clear);
        EXPECT_FLOAT_EQ(r.rule.coinAfter, r.coin);
        EXPECT_FLOAT_EQ(r.rule.destroyAfter, r.removal);
        // Every coin lands before its soldier is removed.
        EXPECT_LT(r.rule.coinAfter, r.rule.destroyAfter);
    }
}

// A value exactly on a threshold belongs to the upper move: Bilu at 4.99 gets CanAttack1, at 5
// CanAttack2. The top of a range must still give a move, so Geopardo at 20 stays on CanAttack4.
TEST(EnemyRolls, Boundaries) {
    struct Case {
        const char* what;
        std::string got, want;
    } cases[] = {
        {"squad 4", squadMove(4), "CanAttack1"},         {"squad 5", squadMove(5), "CanAttack2"},
        {"squad 9", squadMove(9), "CanAttack2"},         {"squad 0", squadMove(0), "CanAttack1"},
        {"chaser 4", chaserMove(4), "CanAttack1"},       {"chaser 5", chaserMove(5), "CanAttack2"},
        {"Bilu 4.99", biluMove(4.99f), "CanAttack1"},    {"Bilu 5", biluMove(5), "CanAttack2"},
        {"Bilu 10", biluMove(10), "CanAttack2"},         {"Flin 2.99", flinMove(2.99f), "CanAttack1"},
        {"Flin 3", flinMove(3), "CanAttack2"},           {"Flin 7", flinMove(7), "CanHairAttack"},
        {"Flin 10", flinMove(10), "CanHairAttack"},      {"Geopardo 0", geopardoMove(0), "CanAttack1"},
        {"Geopardo 5", geopardoMove(5), "CanAttack2"},   {"Geopardo 10", geopardoMove(10), "CanAttack3"},
        {"Geopardo 15", geopardoMove(15), "CanAttack4"}, {"Geopardo 20", geopardoMove(20), "CanAttack4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

// The reset time can depend on the move as well as the boss: Tani at 5 gives 0.75 with CanAttack1,
// but at 10 gives 0.67 with CanAttack2.
TEST(BlockingBosses, DrawsAndResets) {
    using namespace blocker_rules;
    struct Case {
        const BlockingBossRule& rule;
        float x;
        const char* parameter;
        float reset;
    } cases[] = {
        {Guena, 4.99f, "CanAttack1", 0.3f},     {Guena, 5, "CanAttack2", 0.3f},
        {Guena, 10, "CanAttack3", 0.3f},        {Guena, 15, "CanBlock", 0.3f},
        {Guena, 20, "CanBlock", 0.3f},          {Karvash, 15, "CanBlock", 0.1f},
        {Karvash, 20, "CanBlock", 0.1f},        {Karvash, 5, "CanAttack2", 0.1f},
        {Asmodeous, 15, "CanAttack2", 0.3f},    {Asmodeous, 20, "CanAttack2", 0.3f},
        {Asmodeous, 9.99f, "CanAttack1", 0.3f}, {Tani, 5, "CanAttack1", 0.75f},
        {Tani, 20, "CanAttack2", 0.67f},        {Tani, 10, "CanAttack2", 0.67f},
    };
    for (const Case& c : cases) {
        BlockerMove m = blockerMove(c.rule, c.x);
        // The parameter is a C string, so its text is compared rather than its address.
        EXPECT_STREQ(m.parameter, c.parameter) << c.x;
        EXPECT_FLOAT_EQ(m.reset, c.reset) << c.x;
    }
}

} // namespace
} // namespace game
