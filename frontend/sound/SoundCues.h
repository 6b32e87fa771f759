#pragma once
// What a player expects to hear and the game plays no clip for, answered from the game's own
// events: a blow landed (on her, in the voice of the family that struck) or met a guard, a
// fighter fell, coins came in, an item was bought, a level was recorded, a dialogue moved on, a
// button was pressed. And the music for what shows: the levels' while the heroine is about
// (driving while a foe stands near her), the menus' otherwise, none while an advert plays. It
// only listens, so no rule depends on it.
#include <unordered_set>
#include <vector>

#include "frontend/picture/EventLog.h"
#include "frontend/picture/Picture.h"
#include "frontend/sound/Synth.h"

namespace fe {

class SoundCues {
  public:
    struct Heard {
        Cue cue;
        /// The enemy family's voice for hits and falls, 0 otherwise.
        int voice = 0;
    };

    /// What sounds for one frame's events, with the frame's picture.
    std::vector<Heard> observe(const pic::EventLog& events, const pic::Picture& picture);
    Music::Mood mood() const { return mood_; }
    /// 1 while a foe still standing is near her, 0 otherwise.
    float fight() const { return fight_; }

    /// The voice of a fighter's family by its tag: soldiers light, bosses deeper, each boss its
    /// own; -1 for one that is no fighter.
    static int voiceOf(const std::string& tag);

  private:
    std::unordered_set<uint64_t> fallen_; // this scene's, by object
    bool advert_ = false;
    Music::Mood mood_ = Music::Mood::Menu;
    float fight_ = 0;
};

} // namespace fe
