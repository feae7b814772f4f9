#!/usr/bin/env python3
"""Builds the art of the things on the track: the 35 foods (content/prefabs/Items/FoodNN.json), the
skull, the hurdles, and the models of the track enemies and the boss (content/prefabs/Enemies).
Only each prefab's Model (or, for hurdles, its drawn pieces) is rewritten: colliders, behaviours
and labels stay as they are. Shapes come from scripts/make-insects.py.

Rerun: python3 scripts/make-track-items.py   (--check: fail if a file is stale)
"""

import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("make_insects", os.path.join(HERE, "make-insects.py"))
mk = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(mk)
mesh, node, hook, mix, swing = mk.mesh, mk.node, mk.hook, mk.mix, mk.swing
ROOT = mk.ROOT
ITEMS = os.path.join(ROOT, "content", "prefabs", "Items")
ENEMIES = os.path.join(ROOT, "content", "prefabs", "Enemies")

# Seven foods in turn, in five colourings as the levels climb: a fruit of level n is kind
# (n - 1) % 7 in colouring (n - 1) // 7.
FOOD_KINDS = ["apple", "pear", "cherries", "strawberry", "orange", "grapes", "mushroom"]
FOOD_COLOURS = {
    "apple": ["#E8352E", "#8CCB3A", "#F2C14E", "#B8233A", "#F08A4B"],
    "pear": ["#C9D84A", "#E8C15A", "#A9C23F", "#D99A3E", "#8FB54A"],
    "cherries": ["#C2102E", "#8E0B25", "#E83B52", "#F2C14E", "#6D0A1F"],
    "strawberry": ["#E5283B", "#F25470", "#C81E30", "#FF7A8A", "#B3122A"],
    "orange": ["#F7931E", "#FFB43B", "#F26A1B", "#FFD166", "#E55B13"],
    "grapes": ["#6B2E8F", "#9ACD32", "#4B1F6B", "#C2A1E0", "#2E8B57"],
    "mushroom": ["#D7263D", "#B5651D", "#F4A259", "#7B4B94", "#3E8EDE"],
}
LEAF = "#3FAE49"
STEM = "#6B4226"


def food_model(kind, col, s):
    """Parts of one food, s its size (the old fruit's diameter)."""
    parts = []
    if kind == "apple":
        parts.append(mesh("Fruit", "Sphere", col, scale=(s, s * 0.92, s)))
        parts.append(mesh("Dimple", "Sphere", mix(col, "#000000", 0.35),
                          pos=(0, s * 0.43, 0), scale=(s * 0.22, s * 0.08, s * 0.22)))
        parts.append(mesh("Stem", "Limb", STEM, pos=(0, s * 0.62, 0),
                          scale=(s * 0.06, s * 0.22, s * 0.06), rot=[180, 0, 10]))
        parts.append(mesh("Leaf", "Wing", LEAF, pos=(0, s * 0.56, 0),
                          scale=(s * 0.3, 1, s * 0.5), rot=[-30, 60, 0]))
    elif kind == "pear":
        parts.append(mesh("Fruit", "Egg", col, pos=(0, s * 0.05, 0),
                          scale=(s * 0.95, s * 0.95, s * 1.25), rot=[-90, 0, 0]))
        parts.append(mesh("Neck", "Sphere", col, pos=(0, s * 0.48, 0), scale=(s * 0.5,) * 3))
        parts.append(mesh("Stem", "Limb", STEM, pos=(0, s * 0.9, 0),
                          scale=(s * 0.06, s * 0.2, s * 0.06), rot=[180, 0, -15]))
        parts.append(mesh("Leaf", "Wing", LEAF, pos=(0, s * 0.82, 0),
                          scale=(s * 0.25, 1, s * 0.45), rot=[-25, -50, 0]))
    elif kind == "cherries":
        for n, x in (("Fruit", -1), ("Twin", 1)):
            parts.append(mesh(n, "Sphere", col, pos=(x * s * 0.27, -s * 0.1, 0),
                              scale=(s * 0.55,) * 3))
            parts.append(mesh(n + "Stem", "Limb", STEM, pos=(x * s * 0.27, s * 0.15, 0),
                              scale=(s * 0.05, s * 0.62, s * 0.05), rot=[180, 0, x * 25]))
        parts.append(mesh("Leaf", "Wing", LEAF, pos=(0, s * 0.7, 0),
                          scale=(s * 0.25, 1, s * 0.5), rot=[-20, 90, 0]))
    elif kind == "strawberry":
        parts.append(mesh("Fruit", "Egg", col, pos=(0, -s * 0.05, 0),
                          scale=(s * 0.9, s * 0.9, s * 1.05), rot=[90, 0, 0]))
        for i in range(5):
            a = i * 2.4
            y = -0.2 + 0.08 * (i % 3)
            r = 0.42 - 0.12 * abs(y + 0.1)
            parts.append(mesh("Seed%d" % i, "Sphere", "#F7E27A",
                              pos=(s * r * math.sin(a), s * y, s * r * math.cos(a)),
                              scale=(s * 0.06,) * 3, emission=0.2))
        parts.append(mesh("Leaf", "Dome", LEAF, pos=(0, s * 0.44, 0),
                          scale=(s * 0.62, s * 0.18, s * 0.62)))
        parts.append(mesh("Stem", "Limb", STEM, pos=(0, s * 0.62, 0),
                          scale=(s * 0.06, s * 0.16, s * 0.06), rot=[180, 0, 0]))
    elif kind == "orange":
        parts.append(mesh("Fruit", "Sphere", col, scale=(s,) * 3))
        parts.append(mesh("Navel", "Sphere", mix(col, "#5A3A10", 0.4), pos=(0, s * 0.47, 0),
                          scale=(s * 0.12, s * 0.06, s * 0.12)))
        parts.append(mesh("Leaf", "Wing", LEAF, pos=(0, s * 0.47, 0),
                          scale=(s * 0.32, 1, s * 0.55), rot=[-15, 20, 0]))
    elif kind == "grapes":
        at = [(0, 0.25, 0), (-0.2, 0.12, 0.1), (0.2, 0.12, 0.1), (0, 0.12, -0.2), (-0.1, -0.05, 0),
              (0.12, -0.05, -0.05), (0, -0.22, 0.05), (0.05, 0.3, 0.12)]
        for i, (x, y, z) in enumerate(at):
            parts.append(mesh("Fruit" if i == 0 else "Grape%d" % i, "Sphere",
                              mix(col, "#FFFFFF", 0.12 * (i % 2)), pos=(s * x, s * y, s * z),
                              scale=(s * 0.34,) * 3))
        parts.append(mesh("Stem", "Limb", STEM, pos=(0, s * 0.58, 0),
                          scale=(s * 0.06, s * 0.22, s * 0.06), rot=[180, 0, 0]))
        parts.append(mesh("Leaf", "Wing", LEAF, pos=(0, s * 0.5, 0),
                          scale=(s * 0.4, 1, s * 0.55), rot=[-20, 30, 0]))
    else:  # mushroom
        parts.append(mesh("Stalk", "Cylinder", "#F3EBDD", pos=(0, -s * 0.15, 0),
                          scale=(s * 0.34, s * 0.3, s * 0.34)))
        parts.append(mesh("Fruit", "Dome", col, pos=(0, s * 0.1, 0),
                          scale=(s * 1.1, s * 0.8, s * 1.1)))
        for i, (x, z) in enumerate([(0, 0), (0.25, 0.12), (-0.22, 0.15), (0.05, -0.27),
                                    (-0.2, -0.15)]):
            y = 0.1 + 0.4 * math.sqrt(max(0.0, 1 - (x * x + z * z) / 0.3)) * 0.98
            parts.append(mesh("Spot%d" % i, "Sphere", "#FFFFFF", pos=(s * x, s * y, s * z),
                              scale=(s * 0.14, s * 0.05, s * 0.14)))
    return parts


def set_model_children(prefab, name, children):
    model = next(c for c in prefab["children"] if c["name"] == name)
    model["children"] = children
    return model


def food(path, k):
    header, prefab = mk.read_json(path)
    model = next(c for c in prefab["children"] if c["name"] == "Model")
    s = 0.57 + 0.02 * k  # the fruit grows with its level
    kind = FOOD_KINDS[k % len(FOOD_KINDS)]
    model["children"] = food_model(kind, FOOD_COLOURS[kind][k // len(FOOD_KINDS)], s)
    return header, prefab


def skull(path):
    header, prefab = mk.read_json(path)
    bone, dark = "#EFE6D2", "#2A2420"
    parts = [
        mesh("Cranium", "Sphere", bone, pos=(0, 0.06, 0.04), scale=(0.7, 0.62, 0.72)),
        mesh("Jaw", "Dome", bone, pos=(0, -0.3, -0.12), scale=(0.46, 0.2, 0.4), rot=[180, 0, 0]),
    ]
    for n, s in (("EyeL", -1), ("EyeR", 1)):
        parts.append(mesh(n, "Sphere", dark, pos=(s * 0.15, 0.0, -0.27), scale=(0.2, 0.2, 0.12)))
    parts.append(mesh("Nose", "Cone", dark, pos=(0, -0.13, -0.34), scale=(0.08, 0.09, 0.06),
                      rot=[-90, 0, 180]))
    parts.append(mesh("Teeth", "Cube", bone, pos=(0, -0.3, -0.31), scale=(0.28, 0.07, 0.05)))
    parts.append(mesh("Gap", "Cube", dark, pos=(0, -0.3, -0.335), scale=(0.01, 0.07, 0.01)))
    old = next(c for c in prefab["children"] if c["name"] == "Model")
    glow = next((c for c in old.get("children", []) if c["name"] == "Glow"), None)
    if glow:
        parts.append(glow)
    set_model_children(prefab, "Model", parts)
    return header, prefab


def replace_pieces(prefab, keep, pieces):
    """The prefab's drawn children give way to pieces; the others (keep) stay, in order."""
    prefab["children"] = pieces + [c for c in prefab.get("children", []) if c["name"] in keep]


def hurdle(path):
    """A fallen log across the track. The Wall keeps its place and size (layouts may hang a
    collider on it) but draws nothing itself."""
    header, prefab = mk.read_json(path)
    bark, wood = "#7A5230", "#C89B6D"
    wall = next(c for c in prefab["children"] if c["name"] == "Wall")
    wall["components"] = [c for c in wall.get("components", []) if c["type"] != "MeshRenderer"]
    log = mesh("Log", "Cylinder", bark, pos=(0, 0.48, 0), scale=(0.92, 1.12, 0.92),
               rot=[0, 0, 90])
    log["children"] = [
        mesh("RingL", "Cylinder", wood, pos=(0, -1.0, 0), scale=(0.88, 0.02, 0.88)),
        mesh("RingR", "Cylinder", wood, pos=(0, 1.0, 0), scale=(0.88, 0.02, 0.88)),
        mesh("Knot", "Sphere", mix(bark, "#000000", 0.3), pos=(0.45, 0.2, -0.1),
             scale=(0.2, 0.25, 0.2)),
    ]
    moss = mesh("Stripe", "Sphere", "#5E9E3A", pos=(0.4, 0.95, -0.05), scale=(0.6, 0.14, 0.4))
    tuft = mesh("Moss", "Sphere", "#77B84A", pos=(-0.5, 0.93, 0.05), scale=(0.45, 0.12, 0.35))
    prefab["children"] = [wall, log, moss, tuft] + [
        c for c in prefab["children"] if c["name"] not in ("Wall", "Stripe", "Log", "Moss")]
    return header, prefab


def spike_hurdle(path):
    header, prefab = mk.read_json(path)
    pieces = [mesh("Base", "Dome", "#6E5A3A", pos=(0, 0.0, 0), scale=(2.5, 0.22, 1.05))]
    for i in range(5):
        x = -0.96 + 0.48 * i
        lean = (i - 2) * 8
        spike = hook("Spike%d" % i, [x, 0.05, 0], [math.sin(math.radians(lean)), 1, 0.15],
                     [0, 0, -1], 0.75, 0.3, "#C9C2B0")
        spike["children"] = [mesh("Tip", "Cone", "#8E2A1E", pos=(0, 0.85, 0.2),
                                  scale=(0.3, 0.3, 0.3))]
        pieces.append(spike)
    replace_pieces(prefab, (), pieces)
    return header, prefab


def enemy_model(path, family, palette, scale, name="Model", keep_rotation=True):
    """A track enemy's model wears an insect family's art, legs swinging with its animator."""
    header, prefab = mk.read_json(path)
    f = dict(palette)
    f["family"] = family
    f.setdefault("extras", [])

    def find(n):
        if n.get("name") == name:
            return n
        for c in n.get("children", []):
            r = find(c)
            if r:
                return r
        return None

    model = find(prefab)
    art = node("Art", [0, 0.3, 0], [0, 0, 0] if keep_rotation else [0, 180, 0],
               [scale, scale, scale], [], mk.body_nodes(f, 0, False))
    model["children"] = [art]
    return header, prefab


def gate(path, up):
    """A leafy arch with a glowing pane and an arrow: up and green evolves, down and red
    devolves. The Label stays."""
    header, prefab = mk.read_json(path)
    glow = "#3DBE5A" if up else "#E0413A"
    stalk = "#4F7A2E" if up else "#7A3A2E"
    pieces = []
    for n, sx in (("PostL", -1), ("PostR", 1)):
        post = mesh(n, "Capsule", stalk, pos=(sx * 0.8, 1.2, 0), scale=(0.16, 1.2, 0.16))
        post["children"] = [mesh("Bud", "Sphere", glow, pos=(0, 1.0, 0), scale=(2.2, 0.35, 2.2),
                                 emission=0.4)]
        pieces.append(post)
    beam = mesh("Beam", "Capsule", stalk, pos=(0, 2.4, 0), scale=(0.18, 0.95, 0.18),
                rot=[0, 0, 90])
    pieces.append(beam)
    pieces.append(mesh("Sill", "Cube", mix(glow, "#000000", 0.3), pos=(0, 0.02, 0),
                       scale=(1.6, 0.04, 0.5)))
    pieces.append(mesh("Pane", "Quad", glow, pos=(0, 1.25, 0), scale=(1.5, 2.3, 1), alpha=0.22,
                       shading="Unlit"))
    # The arrow: a head and a shaft, on top of the beam where the label leaves it in view.
    turn = [0, 0, 0] if up else [0, 0, 180]
    arrow = node("Arrow", [0, 2.9, 0], turn, None, [], [
        mesh("Head", "Cone", glow, pos=(0, 0.12, 0), scale=(0.45, 0.3, 0.12), emission=0.6),
        mesh("Shaft", "Cube", glow, pos=(0, -0.12, 0), scale=(0.16, 0.26, 0.08), emission=0.6),
    ])
    pieces.append(arrow)
    prefab["children"] = pieces + [c for c in prefab["children"] if c["name"] == "Label"]
    for piece in pieces:
        if piece["name"] == "Pane":
            piece["components"][0]["transparent"] = True
    return header, prefab


def fatal_hurdle(path):
    """The spinning blade gets teeth round its rim, turning with it."""
    header, prefab = mk.read_json(path)
    blade = next(c for c in prefab["children"] if c["name"] == "Blade")
    keep = [c for c in blade.get("children", []) if c["name"] in ("Disc", "Hub")]
    teeth = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        rot = mk.orient([0, 1, 0], [math.sin(a), 0, math.cos(a)], [0, 0, 1],
                        [math.cos(a), 0, -math.sin(a)])
        teeth.append(mesh("Tooth%d" % i, "Cone", "#D8D8D8", pos=(0.95 * math.sin(a), 0,
                                                                0.95 * math.cos(a)),
                          scale=(0.16, 0.24, 0.05), rot=rot))
    blade["children"] = keep + teeth
    return header, prefab


ENEMY_PALETTE = {"body": "#3A3F47", "second": "#D9462B", "limbs": "#22262B", "eyes": "#FF5A3A",
                 "extras": ["glow"]}
BOSS_PALETTE = {"body": "#5B2333", "second": "#F2A541", "limbs": "#2E1119", "eyes": "#FFD23F",
                "extras": ["glow"]}


def main():
    check = "--check" in sys.argv[1:]
    outputs = {}
    for k in range(35):
        p = os.path.join(ITEMS, "Food%02d.json" % (k + 1))
        outputs[p] = mk.dump(*food(p, k))
    outputs[os.path.join(ITEMS, "Skull.json")] = mk.dump(*skull(os.path.join(ITEMS, "Skull.json")))
    outputs[os.path.join(ITEMS, "Hurdle.json")] = mk.dump(*hurdle(os.path.join(ITEMS,
                                                                              "Hurdle.json")))
    p = os.path.join(ITEMS, "SpikeHurdle.json")
    outputs[p] = mk.dump(*spike_hurdle(p))
    for n, up in (("GateUp", True), ("GateDown", False)):
        p = os.path.join(ITEMS, n + ".json")
        outputs[p] = mk.dump(*gate(p, up))
    p = os.path.join(ITEMS, "FatalHurdle.json")
    outputs[p] = mk.dump(*fatal_hurdle(p))
    for n in ("Runner", "Leaper"):
        p = os.path.join(ENEMIES, n + ".json")
        outputs[p] = mk.dump(*enemy_model(p, "ant", ENEMY_PALETTE, 0.75))
    p = os.path.join(ENEMIES, "TrackBoss.json")
    outputs[p] = mk.dump(*enemy_model(p, "scorpion", BOSS_PALETTE, 1.35, keep_rotation=False))
    return mk.write_outputs(outputs, check)


if __name__ == "__main__":
    sys.exit(main())
