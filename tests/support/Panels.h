#pragma once
// Opening a scene's panels as its rules would, for the layout tests: every hidden object that
// holds a widget (a menu, a question, a death screen, a store's other tab), opened alone over
// what it stands on, and everything put back when it goes.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Widget.h"
#include "game/menus/ButtonsScript.h"

namespace testkit {

/// Every hidden object that holds a widget: a panel a button or a rule opens.
inline void hiddenPanels(eng::GameObject& o, std::vector<eng::GameObject*>& out) {
    if (!o.getComponentInChildren<eng::Widget>()) return;
    if (!o.activeSelf()) out.push_back(&o);
    for (eng::GameObject* c : o.children())
        hiddenPanels(*c, out);
}

/// Opens a panel as a rule would, its hidden holders shown, and hides what it stands in for;
/// puts everything back when it goes.
class PanelOpened {
  public:
    explicit PanelOpened(eng::GameObject* panel) {
        for (eng::GameObject* a = panel; a; a = a->parent())
            if (!a->activeSelf()) {
                a->setActive(true);
                opened_.push_back(a);
            }
    }
    PanelOpened(const PanelOpened&) = delete;
    PanelOpened& operator=(const PanelOpened&) = delete;
    ~PanelOpened() {
        for (auto& b : paused_)
            if (b) b->OffPauseMenu();
        for (eng::GameObject* o : closed_)
            o->setActive(true);
        for (eng::GameObject* a : opened_)
            a->setActive(false);
    }
    /// The scene it opened in is gone: nothing to put back.
    void forget() {
        opened_.clear();
        closed_.clear();
        paused_.clear();
    }
    void pause(game::ButtonsScript& panel) {
        panel.OnPauseMenu();
        paused_.push_back(&panel);
    }
    void hide(eng::GameObject* o) {
        if (!o || !o->activeSelf()) return;
        o->setActive(false);
        closed_.push_back(o);
    }

  private:
    std::vector<eng::GameObject*> opened_, closed_;
    std::vector<eng::Ref<game::ButtonsScript>> paused_;
};

/// A panel's card: its child named "Backdrop" (a menu, a question, a death screen), or null.
inline eng::GameObject* cardOf(eng::GameObject* panel) {
    if (panel)
        for (eng::GameObject* c : panel->children())
            if (c->name() == "Backdrop") return c;
    return nullptr;
}

/// Opens `panel` as the game opens it: over the play layer hidden, a card over what it stands
/// on, any other in place of the screens beside it (a store's other tab).
inline void openAsTheGameDoes(eng::World& world, eng::GameObject* panel, PanelOpened& opened) {
    if (!panel) return;
    eng::GameObject* card = cardOf(panel);
    std::vector<eng::GameObject*> beside =
        panel->parent() ? panel->parent()->children() : world.scene().roots();
    eng::GameObject* play = world.scene().find("LevelPanel/NormalCanvas");
    if (play && panel->path().rfind(play->path(), 0) != 0) beside.push_back(play);
    // A carousel's page shows alone; a screen without a card stands in for those like it beside
    // it (a tab for a tab, a tab's title for a title).
    const bool page = panel->parent() && panel->parent()->getComponent<eng::Carousel>();
    const bool active = panel->getComponentInChildren<eng::Button>() != nullptr;
    for (eng::GameObject* b : beside) {
        if (b == panel) continue;
        const bool buttons = b->getComponentInChildren<eng::Button>() != nullptr;
        const bool alike = buttons == active && panel->parent() && b->getComponentInChildren<eng::Widget>();
        if (page || ((!card || b == play) && buttons) || (!card && alike)) opened.hide(b);
    }
    // Anything else opens once the opening tour is over: skipped as its button skips it.
    eng::GameObject* tour = world.scene().find("LevelPanel/CinematicCanvas");
    if (tour && tour->activeInHierarchy() && panel != tour && panel->path().rfind(tour->path() + "/", 0) != 0)
        if (auto* skip = tour->getComponentInChildren<eng::Button>()) skip->click();
    // A panel the pause operation opens is opened by it: the layer it names hides, the game
    // pauses.
    std::vector<eng::GameObject*> all = world.scene().roots();
    for (size_t i = 0; i < all.size(); ++i) {
        for (eng::GameObject* c : all[i]->children())
            all.push_back(c);
        for (auto* b : all[i]->getComponents<game::ButtonsScript>())
            if (b->PauseMenu.get() == panel) opened.pause(*b);
    }
}

} // namespace testkit
