#include "frontend/sound/SoundCues.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/vocabulary/Keys.h"
#include "game/vocabulary/Tags.h"

namespace fe {

namespace {

/// Every tag a fighter with health carries, with the voice of its family.
struct Family {
    const char* tag;
    int voice;
    bool foe;
};
constexpr Family kFamilies[] = {
    {game::tags::BadEnemy, 0, true},   {game::tags::Enemy, 1, true},    {game::tags::EnemyLevel2, 2, true},
    {game::tags::GoodEnemy, 3, false}, {game::tags::Guena, 4, true},    {game::tags::Tani, 4, true},
    {game::tags::Bilu, 5, true},       {game::tags::Flin, 6, true},     {game::tags::Geopardo, 7, true},
    {game::tags::Vulkan, 8, true},     {game::tags::Dazbog, 9, true},   {game::tags::Zahak, 10, true},
    {game::tags::Asmodeous, 11, true}, {game::tags::Karvash, 11, true},
};

constexpr float kFightRange = 12; // metres: a foe this near makes the music drive

const Family* familyOf(const std::string& tag) {
    for (const Family& f : kFamilies)
        if (tag == f.tag) return &f;
    return nullptr;
}

float flatDistance(eng::Vec3 a, eng::Vec3 b) {
    eng::Vec3 d = a - b;
    d.y = 0;
    return d.length();
}

} // namespace

int SoundCues::voiceOf(const std::string& tag) {
    const Family* f = familyOf(tag);
    return f ? f->voice : -1;
}

std::vector<SoundCues::Heard> SoundCues::observe(const pic::EventLog& events, const pic::Picture& picture) {
    namespace ev = game::events;
    const pic::Figure* heroine = nullptr;
    for (const pic::Figure& f : picture.figures)
        if (f.shape == pic::Figure::Shape::Character && f.look == game::tags::Player) heroine = &f;
    const bool inLevel = heroine != nullptr;

    std::vector<Heard> out;
    for (const pic::Event& e : events.events()) {
        if (std::holds_alternative<eng::SceneLoaded>(e)) fallen_.clear();
        if (auto* l = std::get_if<ev::BlowLanded>(&e); l && l->target) {
            // A blow on a foe sounds in his family's voice; one on her in the voice of whoever struck.
            const bool onHer = l->target->tag() == game::tags::Player;
            const eng::GameObject* voiced = onHer ? l->striker.get() : l->target.get();
            if (const Family* f = voiced ? familyOf(voiced->tag()) : nullptr)
                out.push_back({Cue::Hit, f->voice});
            else if (onHer)
                out.push_back({Cue::Hit, 0}); // struck by one the game did not name: a soldier's blow
        }
        if (auto* fell = std::get_if<ev::FigureFell>(&e); fell && fell->figure) {
            fallen_.insert(fell->figure->sequence());
            if (const Family* f = familyOf(fell->figure->tag())) out.push_back({Cue::Fall, f->voice});
        }
        if (std::holds_alternative<eng::ButtonPressed>(e)) out.push_back({Cue::Button});
        if (std::holds_alternative<ev::BlowBlocked>(e)) out.push_back({Cue::Block});
        if (std::holds_alternative<ev::ItemBought>(e)) out.push_back({Cue::Purchase});
        if (std::holds_alternative<ev::LevelRecorded>(e)) out.push_back({Cue::LevelComplete});
        if (auto* p = std::get_if<ev::PurseChanged>(&e); p && p->after > p->before) {
            if (p->key == game::keys::Coin)
                out.push_back({inLevel ? Cue::Coin : Cue::Reward});
            else if (!inLevel)
                out.push_back({Cue::Reward}); // given, not bought
        }
        if (auto* d = std::get_if<eng::DialogueLineShown>(&e); d && d->index > 0)
            out.push_back({Cue::Dialogue});
        if (std::holds_alternative<ev::AdvertBegan>(e)) advert_ = true;
        if (std::holds_alternative<ev::AdvertEnded>(e)) advert_ = false;
    }
    if (!picture.advert) advert_ = false; // an advert that ended with its scene

    bool near = false;
    if (heroine)
        for (const pic::Figure& f : picture.figures) {
            if (f.shape != pic::Figure::Shape::Character) continue;
            const Family* family = familyOf(f.look);
            if (family && family->foe && !fallen_.count(f.object->sequence()) &&
                flatDistance(f.center, heroine->center) < kFightRange)
                near = true;
        }
    mood_ = advert_ ? Music::Mood::None : inLevel ? Music::Mood::Level : Music::Mood::Menu;
    fight_ = near ? 1.0f : 0.0f;
    return out;
}

} // namespace fe
