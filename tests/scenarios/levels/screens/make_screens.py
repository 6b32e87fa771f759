#!/usr/bin/env python3
"""Writes two scenarios a level: the pause menu, the death screen and the advert revive, each
over a hidden play layer; and trying again from the death screen. Run it again after changing
the tables below."""
import json
import os

PL = "LevelPanel/NormalCanvas"
CONTROLS = ["Stick", "AttackButton", "PowerButton", "BlockButton", "HealthRefillButton", "ManaRefillButton"]

OPENING8 = [{"at": t, "call": "Flowchart.Advance", "on": "OpeningDialogue"} for t in (14.0, 14.5, 15.0)]

# scene: (settings that skip what opens the level, when play has begun, steps that get there).
# In level 8 a heroine that low on health starts the final cinematic, which keeps the controls.
LEVELS = {
    "Lvl1": ({"values": {"StartTour.CinematicPlayed": True}}, 0.5, []),
    "Lvl1Interlude": ({}, 4.5, []),
    "Lvl2": ({"values": {"StartTourLv2.CinematicPlayed": True}}, 0.5, []),
    "Lvl3": ({}, 0.5, []),
    "Lvl4": ({}, 0.5, []),
    "Lvl5": ({}, 0.5, []),
    "Lvl6": ({}, 0.5, []),
    "Lvl7": ({}, 0.5, []),
    "Lvl8": ({}, 16.0, OPENING8),
}


def hidden(at, what):
    return [{"at": at, "expect": f"{PL}/{c}.active", "is": False, "comment": f"{what}: no control is live"}
            if i == 0 else {"at": at, "expect": f"{PL}/{c}.active", "is": False} for i, c in enumerate(CONTROLS)]


def steps(t, before, back):
    s = before + [{"at": t, "expect": f"{PL}.active", "is": True},
         {"at": t, "press": f"{PL}/PauseButton"},
         {"at": t + 0.1, "expect": "LevelPanel/PauseMenu.active", "is": True},
         {"at": t + 0.1, "expect": "timeScale", "is": 0}]
    s += hidden(t + 0.1, "paused")
    s += [{"at": t + 0.1, "expect": f"picture:ui/{PL}.reachableInside", "is": 0, "comment": "no tap reaches the play layer"},
          {"at": t + 0.1, "expect": "picture:ui/LevelPanel/PauseMenu/Resume.keyed", "is": True}]
    s += [{"at": t + 0.2, "press": "LevelPanel/PauseMenu/Resume"},
          {"at": t + 0.3, "expect": f"{PL}.active", "is": True},
          {"at": t + 0.4, "set": "Rodaz/PlayerAttributes.AmountHealth", "value": 0.05},
          {"at": t + 0.4, "call": "PlayerAttributes.TakeDamageFromSoldier", "on": "Rodaz"},
          {"at": t + 0.5, "expect": "DeathScreen/DeathCanvas.active", "is": True}]
    s += hidden(t + 0.5, "on the death screen")
    s += [{"at": t + 0.5, "expect": f"picture:ui/{PL}.reachableInside", "is": 0},
          {"at": t + 0.5, "expect": "picture:ui/DeathScreen/DeathCanvas/AdvertReviveButton.keyed", "is": True,
           "comment": "a key reaches both ways out"},
          {"at": t + 0.5, "expect": "picture:ui/DeathScreen/DeathCanvas/GiveUpButton.keyed", "is": True}]
    s += [{"at": t + 0.6, "press": "DeathScreen/DeathCanvas/AdvertReviveButton"},
          {"at": t + 0.7, "expect": "Rodaz/PlayerAttributes.IsDead", "is": False},
          {"at": t + 0.7, "expect": "DeathScreen/DeathCanvas.active", "is": False},
          {"at": t + 0.7, "expect": "LevelPanel/ButtonsScript.OnPause", "is": True, "comment": "the advert holds the pause"},
          {"at": t + 2.4, "expect": "log", "contains": "Ad show started: Rewarded_Revive", "count": 1,
           "comment": "the advert revive plays its advert"},
          {"at": t + 2.6, "ads": "complete"},
          {"at": t + 2.8, "expect": "LevelPanel/ButtonsScript.OnPause", "is": False},
          {"at": t + 2.8, "expect": "errors", "count": 0}]
    if back:
        s.append({"at": t + 2.8, "expect": f"{PL}.active", "is": True, "comment": "revived, the play layer is back"})
    return s


# scene: (the tour's seen flag, if it has one; when play has begun). Level 8 is left out: the
# final cinematic starts at half health, before she can fall.
TRY_AGAIN = {
    "Lvl1": ("StartTour", 0.5),
    "Lvl1Interlude": (None, 4.5),
    "Lvl2": ("StartTourLv2", 0.5),
    "Lvl3": (None, 0.5),
    "Lvl4": (None, 0.5),
    "Lvl5": (None, 0.5),
    "Lvl6": (None, 0.5),
    "Lvl7": (None, 0.5),
}


def start_of(scene):
    """Where the scene places her."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "..", "..", "data", "scenes", scene + ".json")) as f:
        for o in json.load(f)["objects"]:
            if o.get("name") == "Rodaz":
                return o.get("position", [0, 0, 0])
    raise SystemExit(scene + " has no Rodaz")


def try_again_steps(scene, tour, t):
    s = []
    if tour:
        s += [{"at": 0.2, "expect": f"{tour}.CinematicPlayed", "is": True, "comment": "the tour is seen once"},
              {"at": 0.2, "expect": "TourCamera.active", "is": True},
              {"at": 0.3, "press": "LevelPanel/CinematicCanvas/SkipButton"}]
    s += [{"at": t, "place": "Rodaz", "position": [p + 0.5 for p in start_of(scene)]},
          {"at": t, "set": "store.Coin", "value": 120},
          {"at": t + 0.1, "set": "Rodaz/PlayerAttributes.AmountHealth", "value": 0.05},
          {"at": t + 0.1, "call": "PlayerAttributes.TakeDamageFromSoldier", "on": "Rodaz"},
          {"at": t + 0.2, "expect": "DeathScreen/DeathCanvas.active", "is": True},
          {"at": t + 0.2, "expect": "picture:ui/DeathScreen/DeathCanvas/TryAgainButton.keyed", "is": True,
           "comment": "a tap or a key tries again"},
          {"at": t + 0.2, "expect": "picture:ui/DeathScreen/DeathCanvas/TryAgainButton.label", "is": "Try again"},
          {"at": t + 0.3, "press": "DeathScreen/DeathCanvas/TryAgainButton"},
          {"at": t + 0.4, "expect": "scene", "is": scene, "comment": "the same level, from its start"},
          {"at": t + 0.4, "expect": "Rodaz.position", "near": start_of(scene), "within": 0.05},
          {"at": t + 0.4, "expect": "Rodaz/PlayerAttributes.IsDead", "is": False},
          {"at": t + 0.4, "expect": "Rodaz/PlayerAttributes.AmountHealth", "is": 1},
          {"at": t + 0.4, "expect": "DeathScreen/DeathCanvas.active", "is": False},
          {"at": t + 0.4, "expect": "ResetKatiya.Revived", "is": True},
          {"at": t + 0.4, "expect": "store.Coin", "is": 120, "comment": "what she picked up is kept"}]
    if tour:
        s += [{"at": t + 0.4, "expect": "TourCamera.active", "is": False, "comment": "the tour she saw is skipped"},
              {"at": t + 0.4, "expect": "LevelPanel/CinematicCanvas.active", "is": False},
              {"at": t + 0.4, "expect": f"picture:ui/{PL}/PauseButton.reachable", "is": True, "comment": "she is in play at once"}]
    s += [{"at": t + 0.6, "expect": "log", "contains": "Player Will Die", "count": 0, "comment": "trying again is not giving up"},
          {"at": t + 0.6, "expect": "errors", "count": 0}]
    return s


def write(path, comment, scene, settings, steps_):
    """One scenario file in the layout these generators share: a step a line."""
    lines = ["{", f'  "comment": {json.dumps(comment)},', f'  "scene": "{scene}",', '  "fps": 50,', '  "store": {"WhiteGem": 0},']
    for k, v in settings.items():
        lines.append(f"  {json.dumps(k)}: {json.dumps(v)},")
    lines.append('  "steps": [')
    lines.append(",\n".join("    " + json.dumps(x) for x in steps_))
    lines += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for scene, (settings, t, before) in LEVELS.items():
        back = scene != "Lvl8"
        comment = scene + ": the pause menu and the death screen each hide the whole play layer; the advert revive shows the revive advert, then revives."
        write(os.path.join(here, f"{scene.lower()}_screens.json"), comment, scene, settings, steps(t, before, back))
    for scene, (tour, t) in TRY_AGAIN.items():
        comment = scene + ": Try again on the death screen starts the level over where it starts, the tour skipped if it was seen; nothing is given up."
        write(os.path.join(here, f"{scene.lower()}_try_again.json"), comment, scene, {}, try_again_steps(scene, tour, t))
