#!/usr/bin/env python3
"""Writes one scenario a level: a coin advert and a revive advert that fail to load or to show
leave the level paused, and the pause panel is there to resume it; the next advert still pays.
Uses the level table of the screens generator. Run it again after changing either."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens"))
from make_screens import LEVELS, PL, write  # noqa: E402

RESUME = "LevelPanel/PauseMenu/Resume"


def stuck_until_resumed(at, placement, how, back=True):
    """After a failed advert: still paused, and a tap or a key reaches the way back to play."""
    failed = "Error showing Ad Unit " if how == "noFill" else "Show failed for Ad Unit "
    s = [{"at": at, "expect": "log", "contains": failed + placement, "count": 1},
         {"at": at, "expect": "timeScale", "is": 0, "comment": "the failed advert leaves the level paused"},
         {"at": at, "expect": f"picture:ui/{RESUME}.reachable", "is": True,
          "comment": "and the pause panel is there to resume it"},
         {"at": at, "expect": f"picture:ui/{RESUME}.keyed", "is": True},
         {"at": at, "expect": "picture:ui/LevelPanel.reachableInside", "atLeast": 1,
          "comment": "never a paused level that no tap reaches"},
         {"at": at + 0.1, "press": RESUME},
         {"at": at + 0.2, "expect": "LevelPanel/ButtonsScript.OnPause", "is": False},
         {"at": at + 0.2, "expect": "timeScale", "is": 1},
         {"at": at + 0.2, "expect": "LevelPanel/PauseMenu.active", "is": False}]
    if back:
        s.append({"at": at + 0.2, "expect": f"{PL}.active", "is": True})
    return s


def fail_next(at, placement, how):
    if how == "noFill":
        return [{"at": at, "ads": "noFill", "on": placement}]
    return [{"at": at, "ads": "fill", "on": placement}, {"at": at, "ads": "failNextShow"}]


def coin_advert(t):
    s = []
    for how in ("noFill", "failNextShow"):
        s += fail_next(t, "Rewarded_Android", how)
        s += [{"at": t, "expect": f"picture:ui/{PL}/CoinAdvert.reachable", "is": True},
              {"at": t + 0.1, "press": f"{PL}/CoinAdvert"},
              {"at": t + 0.2, "expect": "LevelPanel/ButtonsScript.OnPause", "is": True}]
        s += stuck_until_resumed(t + 1.6, "Rewarded_Android", how)
        t += 2.0
    # A third try is watched to the end and pays; nothing is left paused or open.
    s += [{"at": t, "ads": "fill", "on": "Rewarded_Android"},
          {"at": t + 0.1, "press": f"{PL}/CoinAdvert"},
          {"at": t + 1.5, "expect": "log", "contains": "Ad show started: Rewarded_Android", "count": 1},
          {"at": t + 1.6, "ads": "complete"},
          {"at": t + 1.8, "expect": "store.Coin", "is": 400},
          {"at": t + 1.8, "expect": "timeScale", "is": 1},
          {"at": t + 1.8, "expect": "LevelPanel/PauseMenu.active", "is": False},
          {"at": t + 1.8, "expect": f"{PL}.active", "is": True}]
    return s, t + 2.0


def revive_advert(t, back):
    s = []
    for how in ("failNextShow", "noFill"):
        s += [{"at": t, "set": "Rodaz/PlayerAttributes.AmountHealth", "value": 0.05},
              {"at": t, "call": "PlayerAttributes.TakeDamageFromSoldier", "on": "Rodaz"},
              {"at": t + 0.1, "expect": "DeathScreen/DeathCanvas.active", "is": True}]
        s += fail_next(t + 0.1, "Rewarded_Revive", how)
        s += [{"at": t + 0.2, "press": "DeathScreen/DeathCanvas/AdvertReviveButton"},
              {"at": t + 0.3, "expect": "Rodaz/PlayerAttributes.IsDead", "is": False,
               "comment": "the revive comes first, the advert after"}]
        s += stuck_until_resumed(t + 1.7, "Rewarded_Revive", how, back)
        t += 2.1
    # Dead once more, the death screen still offers both ways out.
    s += [{"at": t, "set": "Rodaz/PlayerAttributes.AmountHealth", "value": 0.05},
          {"at": t, "call": "PlayerAttributes.TakeDamageFromSoldier", "on": "Rodaz"},
          {"at": t + 0.1, "expect": "picture:ui/DeathScreen/DeathCanvas/AdvertReviveButton.reachable", "is": True},
          {"at": t + 0.1, "expect": "picture:ui/DeathScreen/DeathCanvas/GiveUpButton.reachable", "is": True},
          {"at": t + 0.2, "press": "DeathScreen/DeathCanvas/GiveUpButton"},
          {"at": t + 0.3, "expect": "log", "contains": "Player Will Die", "count": 1},
          {"at": t + 0.3, "expect": "errors", "count": 4, "comment": "the four advert failures, nothing else"}]
    return s


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for scene, (settings, t, before) in LEVELS.items():
        coin, t = coin_advert(t)
        steps = before + coin + revive_advert(t, scene != "Lvl8")
        comment = (scene + ": a coin or revive advert that fails to load or to show leaves the level paused "
                   "with the pause panel to resume it; the next advert still pays.")
        write(os.path.join(here, f"{scene.lower()}_advert_fails.json"), comment, scene, settings, steps)
