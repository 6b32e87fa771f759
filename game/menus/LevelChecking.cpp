/*
 * Reads the saved level once at start, then sets the lock and play objects of levels 2 to 8 from
 * the static copy every frame, so a later change to that copy shows without a reload.
 */
#include "game/menus/LevelChecking.h"

#include "engine/services/Store.h"
#include "game/menus/MenuWidgets.h"
#include "game/vocabulary/Keys.h"

namespace game {

void LevelChecking::start() {
    level = store().getInt(keys::Level);
}

void LevelChecking::frame() {
    struct Pair {
        const eng::Ref<eng::GameObject>* play;
        const eng::Ref<eng::GameObject>* lock;
    };
    const Pair levels[] = {{&PlayLv2, &LockLv2}, {&PlayLv3, &LockLv3}, {&PlayLv4, &LockLv4},
                           {&PlayLv5, &LockLv5}, {&PlayLv6, &LockLv6}, {&PlayLv7, &LockLv7},
                           {&PlayLv8, &LockLv8}};
    for (int n = 2; n <= 8; ++n) {
        const Pair& p = levels[n - 2];
        // Level n opens once the saved level reaches n - 1: a saved 3 opens levels 2 to 4, and 0
        // locks all seven.
        if (level > n - 2) {
            ui::setActive(*p.lock, false);
            ui::setActive(*p.play, true);
        } else {
            ui::setActive(*p.lock, true);
            ui::setActive(*p.play, false);
        }
    }
}

} // namespace game
