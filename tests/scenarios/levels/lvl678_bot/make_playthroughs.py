#!/usr/bin/env python3
"""Writes the playthrough scenarios of levels 6, 7 and 8 (lvl6/, lvl7/, lvl8/playthrough.json).

They are long timelines of what a player does: walk with the stick, strike, take a refill, go
round the spot where the fallen dropped their coins. Run this again after changing a scene's
layout or the fighting numbers, then check the runs still pass.
"""
import json
import math
from pathlib import Path

HERE = Path(__file__).resolve().parent
SPEED = 4.0  # the heroine's jog, scene units a second


class Timeline:
    def __init__(self):
        self.steps = []

    def at(self, t, **step):
        self.steps.append({"at": round(t, 2), **step})

    def expect(self, t, path, **want):
        self.at(t, expect=path, **want)

    def walk(self, t, dist, direction=(0, 1), release=True):
        """Pushes the stick for as long as `dist` takes; returns when she has stopped."""
        self.at(t, stick=list(direction))
        t += dist / SPEED
        if release:
            self.at(t, stick=[0, 0])
        return t + 0.1

    def fight(self, t, seconds, refill_every=4.0):
        """Strikes as fast as the buttons answer, with a health refill now and then."""
        end, refill = t + seconds, t + refill_every
        while t < end:
            self.at(t, press="LevelPanel/NormalCanvas/AttackButton")
            if t >= refill:
                self.at(t, press="LevelPanel/NormalCanvas/HealthRefillButton")
                refill += refill_every
            t = round(t + 0.35, 2)
        return end

    def sweep(self, t, r=2.3):
        """Waits for the last coins to come down, then goes once round the ring they lie on."""
        t = self.walk(t + 1.0, r, (1, 0)) - 0.1
        n = 24
        for k in range(n):
            a = math.pi / 2 + (k + 0.5) * 2 * math.pi / n
            self.at(t, stick=[round(math.cos(a), 3), round(math.sin(a), 3)])
            t += 2 * math.pi * r / n / SPEED
        self.at(t, stick=[0, 0])
        return self.walk(t + 0.05, r, (-1, 0))

    def write(self, folder, **head):
        steps = sorted(self.steps, key=lambda s: s["at"])
        lines = ["{"] + ['  "%s": %s,' % (k, json.dumps(v)) for k, v in head.items()]
        lines += ['  "steps": [', ",\n".join("    " + json.dumps(s) for s in steps), "  ]", "}"]
        (HERE.parent / folder / "playthrough.json").write_text("\n".join(lines) + "\n")


def level6():
    p = Timeline()
    count = lambda t, n: p.expect(t, "GMLevel6.EnemiesKilledCount", **{"is": n})
    t = 0.5
    p.expect(t, "Barrier1.active", **{"is": True})
    p.expect(t, "Portal.active", **{"is": False})
    t = p.walk(t, 10)  # area 1
    t = p.sweep(p.fight(t, 12))
    count(t, 4)
    p.expect(t, "Barrier1.active", **{"is": False})
    p.expect(t, "Barrier2.active", **{"is": True})
    t = p.walk(t, 20)  # area 2
    t = p.sweep(p.fight(t, 12))
    count(t, 10)
    t = p.walk(t, 15)  # area 3: three waves
    t = p.sweep(p.fight(t, 24))
    count(t, 22)
    p.expect(t, "Barrier2.active", **{"is": False})
    p.expect(t, "Barrier3.active", **{"is": True})
    t = p.walk(t, 25)  # area 4
    t = p.sweep(p.fight(t, 10))
    count(t, 25)
    p.expect(t, "Barrier3.active", **{"is": True})
    t = p.walk(t, 15)  # area 5
    t = p.sweep(p.fight(t, 12))
    count(t, 31)
    p.expect(t, "Barrier3.active", **{"is": False})
    p.expect(t, "Portal.active", **{"is": False})
    t = p.walk(t, 25)  # area 6: its gate shuts behind her
    p.expect(t + 0.2, "Area6Gate.active", **{"is": True})
    t = p.sweep(p.fight(t, 24))
    p.expect(t, "GMLevel6.EnemiesKilledCount", atLeast=32)
    p.expect(t, "Portal.active", **{"is": True})
    p.expect(t, "scene", **{"is": "Lvl6"})
    p.expect(t, "store.Level", **{"is": 5})
    t = p.walk(t, 25, release=False)  # through the portal
    p.expect(t + 0.5, "scene", **{"is": "Lvl7"})
    p.expect(t + 0.5, "sceneNumber", **{"is": 18})
    p.expect(t + 0.5, "store.Level", **{"is": 6})
    p.expect(t + 0.5, "errors", count=0)
    p.write("lvl6", comment="Level 6 as a player plays it: into each area, strike until the waves are down, pick up "
            "the coins, on through the barriers as they open, and out through the portal: \"Level\" 6 saved and "
            "level 7 loaded.", scene="Lvl6", fps=50, store={"Health": 200, "Level": 5},
            values={"LevelChecking.level": 5})


def level7():
    p = Timeline()
    t = 0.5
    p.expect(t, "Fountain.active", **{"is": False})
    p.expect(t, "Portal.active", **{"is": False})
    p.expect(t, "Asmodeous/AsmodeousAI.CanChasePlayer", **{"is": True})
    p.expect(t, "Tani/TaniAI.CanChasePlayer", **{"is": False})
    t = p.walk(t, 9)  # Asmodeous comes to meet her
    t = p.sweep(p.fight(t, 14))
    p.expect(t, "Asmodeous.exists", **{"is": False})
    t = p.walk(t, 19.5)  # up to Tani
    t = p.sweep(p.fight(t, 40))
    p.expect(t, "Tani.exists", **{"is": False})
    p.expect(t, "Portal.active", **{"is": True})
    for gp in ["GP1", "GP2", "GP3", "GP4"]:  # normal strikes step on every one of her marks
        p.expect(t, "Guardians/" + gp + ".active", **{"is": True})
    p.expect(t, "store.Level", **{"is": 6})
    t = p.walk(t, 30, release=False)  # the next level takes over mid-stride
    p.expect(t + 0.5, "scene", **{"is": "Lvl8"})
    p.expect(t + 0.5, "sceneNumber", **{"is": 20})
    p.expect(t + 0.5, "store.Level", **{"is": 7})
    p.expect(t + 0.5, "errors", count=0)
    p.write("lvl7", comment="Level 7 as a player plays it: Asmodeous, then Tani through her four changes of place, "
            "out through the way her fall opens: \"Level\" 7 saved and level 8 loaded.", scene="Lvl7", fps=50,
            store={"Health": 200, "Level": 6}, values={"LevelChecking.level": 6})


def level8():
    p = Timeline()
    p.expect(0.5, "LevelPanel/NormalCanvas.active", **{"is": False})
    p.expect(0.5, "Karvash/KarvashAI.enabled", **{"is": False})
    p.expect(0.5, "GMLevel8.PlayCinematic2", **{"is": False})
    p.expect(14.0, "OpeningDialogue.active", **{"is": True})
    p.expect(14.0, "Karvash/KarvashCinematic.CanWalk", **{"is": False})
    for t in [14.5, 15.5, 16.5]:
        p.at(t, call="Flowchart.Advance", on="OpeningDialogue")
    p.expect(16.8, "LevelPanel/NormalCanvas.active", **{"is": True})
    p.expect(16.8, "KarvashBar.active", **{"is": True})
    p.expect(16.8, "Karvash/KarvashAI.enabled", **{"is": True})
    p.expect(16.8, "KarvashCamera/Camera.enabled", **{"is": False})
    p.expect(16.8, "Karvash/KarvashCinematic.enabled", **{"is": False})
    # She walks up to him and strikes until the fight ends.
    p.at(17.0, stick=[0, 1])
    p.at(18.9, stick=[0, 0])
    t = 19.0
    while t < 28:
        p.at(t, press="LevelPanel/NormalCanvas/AttackButton")
        t += 0.35
    p.expect(30.0, "GMLevel8.PlayCinematic2", **{"is": True})
    # Her half health ended it, Karvash still standing.
    p.expect(30.0, "Rodaz/PlayerAttributes.AmountHealth", atMost=0.5)
    p.expect(30.0, "Karvash/EnemyHealth.IsDead", **{"is": False})
    p.expect(30.0, "FinalCamera.active", **{"is": True})
    p.expect(30.0, "ClosingDialogue.active", **{"is": True})
    p.expect(30.0, "LevelPanel/NormalCanvas.active", **{"is": False})
    p.expect(30.0, "Karvash/KarvashAI.enabled", **{"is": False})
    p.expect(30.0, "Rodaz.position", near=[6.5, 0, 10], within=0.05)
    p.expect(30.0, "Karvash.position", near=[9.5, 0, 10], within=0.05)
    for t in [31, 32, 33]:
        p.at(t, call="Flowchart.Advance", on="ClosingDialogue")
    p.expect(33.2, "Fade.active", **{"is": True})
    p.expect(34.5, "scene", **{"is": "Lvl8"})
    p.expect(36.0, "scene", **{"is": "Credits"})
    p.expect(36.0, "store.Level", **{"is": 7})
    p.expect(36.0, "errors", count=0)
    p.write("lvl8", comment="Level 8 as a player plays it: the walk-in, the opening dialogue, the fight, the final "
            "cinematic, the closing dialogue and the fade to the credits. Finishing level 8 saves nothing.",
            scene="Lvl8", fps=30, store={"Health": 20, "Level": 7}, values={"LevelChecking.level": 7})


if __name__ == "__main__":
    level6()
    level7()
    level8()
