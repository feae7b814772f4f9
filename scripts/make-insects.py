#!/usr/bin/env python3
"""Builds the insect forms (content/prefabs/Insects/InsectNN.json) and the track creatures'
models (content/prefabs/Items/CreatureNN.json) from the table in scripts/insect-forms.json.

Each form keeps what the game looks up: the Animator on the root, Body with Segment00..13 in
body order (each showing a Shell, the eating ripple scales them), the Head with its HeadGear set,
and the Aura ring last. Legs, wings and antennae carry a PartSwing the desktop drawing turns.

Rerun after editing the table: python3 scripts/make-insects.py   (--check: fail if stale)
"""

import copy
import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FORMS = os.path.join(ROOT, "scripts", "insect-forms.json")
INSECTS = os.path.join(ROOT, "content", "prefabs", "Insects")
ITEMS = os.path.join(ROOT, "content", "prefabs", "Items")
SEGMENTS = 14
GROUND = -0.33  # the floor in Body space (Body stands 0.35 above the form's root)
# Track creatures are many at once: built simple, with one-piece legs and every other shell.
SIMPLE = False

# ---------------------------------------------------------------- rotations (engine's Euler:
# Z first, then X, then Y, in degrees), kept as 3×3 matrices.


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(a, v):
    return [sum(a[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(a):
    return [[a[j][i] for j in range(3)] for i in range(3)]


def rot_axis(axis, deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    if axis == "x":
        return [[1, 0, 0], [0, c, -s], [0, s, c]]
    if axis == "y":
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def euler_mat(e):
    return mat_mul(rot_axis("y", e[1]), mat_mul(rot_axis("x", e[0]), rot_axis("z", e[2])))


def mat_euler(r):
    sx = max(-1.0, min(1.0, -r[1][2]))
    x = math.degrees(math.asin(sx))
    if abs(sx) < 0.9999:
        y = math.degrees(math.atan2(r[0][2], r[2][2]))
        z = math.degrees(math.atan2(r[1][0], r[1][1]))
    else:
        y = math.degrees(math.atan2(-r[2][0], r[0][0]))
        z = 0.0
    return [x, y, z]


def norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def frame(a, b):
    """Orthonormal columns: a, then b made square to it, then their cross."""
    a = norm(a)
    d = sum(x * y for x, y in zip(a, b))
    b = norm([y - d * x for x, y in zip(a, b)])
    c = cross(a, b)
    return [[a[i], b[i], c[i]] for i in range(3)]


def orient(local_a, world_a, local_b, world_b):
    """The rotation taking local_a to world_a, and local_b as near world_b as it can."""
    return mat_mul(frame(world_a, world_b), transpose(frame(local_a, local_b)))


def side_hint(d):
    """Any direction not along d."""
    return [0, 0, 1] if abs(norm(d)[2]) < 0.9 else [1, 0, 0]


def r3(v):
    return [round(c, 4) + 0.0 for c in v]


# ---------------------------------------------------------------- nodes


def colour(hex_rgb, alpha=1.0):
    h = hex_rgb.lstrip("#")
    return "#" + h[:6].upper() + "%02X" % int(round(alpha * 255))


def mix(a, b, t):
    ca = [int(a.lstrip("#")[i : i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b.lstrip("#")[i : i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join("%02X" % int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def node(name, pos=None, rot=None, scale=None, components=None, children=None):
    n = {"name": name}
    if pos is not None:
        n["position"] = r3(pos)
    if rot is not None:
        e = mat_euler(rot) if isinstance(rot[0], list) else rot
        if any(abs(c) > 1e-4 for c in e):
            n["rotation"] = r3(e)
    if scale is not None:
        n["scale"] = r3(scale)
    n["components"] = components or []
    if children:
        n["children"] = children
    return n


def renderer(mesh, col, alpha=1.0, shading="Smooth", emission=0.0):
    m = {"color": colour(col, alpha), "shading": shading}
    if emission:
        m["emission"] = emission
    return {"type": "MeshRenderer", "mesh": mesh, "material": m}


def mesh(name, kind, col, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, **kw):
    return node(name, list(pos), rot, list(scale), [renderer(kind, col, **kw)])


def swing(axis, angle, phase, rate=1.0, always=False):
    s = {"type": "PartSwing", "axis": r3(norm(axis)), "angle": angle, "phase": phase}
    if rate != 1.0:
        s["rate"] = rate
    if always:
        s["always"] = True
    return s


# ---------------------------------------------------------------- parts


def leg(name, hip, femur_dir, tibia_dir, femur_len, thick, col, phase, foot=None, swing_deg=22):
    """A jointed leg: hip joint at hip (Body space), femur along femur_dir, tibia along tibia_dir
    down to the floor (or to foot length when given). Swings forward and back about the body's
    up while walking, the knee lifting a quarter cycle ahead."""
    hip_rot = orient([0, -1, 0], femur_dir, [0, 0, 1], side_hint(femur_dir))
    knee_world = [h + femur_len * d for h, d in zip(hip, norm(femur_dir))]
    td = norm(tibia_dir)
    tibia_len = foot if foot else max(0.08, (knee_world[1] - GROUND) / max(0.2, -td[1]))
    if SIMPLE:
        tip = [k + tibia_len * d for k, d in zip(knee_world, td)]
        reach = [t - h for t, h in zip(tip, hip)]
        length = math.sqrt(sum(c * c for c in reach))
        rot = orient([0, -1, 0], reach, [0, 0, 1], side_hint(reach))
        return node(name, hip, rot, [thick, length, thick], [renderer("Limb", col)])
    knee_rot = mat_mul(transpose(hip_rot), orient([0, -1, 0], td, [0, 0, 1], side_hint(td)))
    up_local = mat_vec(transpose(hip_rot), [0, 1, 0])
    knee_axis = mat_vec(transpose(mat_mul(hip_rot, knee_rot)), [0, 0, 1])
    tibia = mesh("Tibia", "Limb", col, scale=(thick * 0.8, tibia_len, thick * 0.8))
    claw = mesh("Foot", "Sphere", mix(col, "#000000", 0.3), pos=(0, -tibia_len, 0),
                scale=(thick * 0.9,) * 3)
    knee = node("Knee", [0, -femur_len, 0], knee_rot, None,
                [swing(knee_axis, 10, phase + 0.25)], [tibia, claw])
    femur = mesh("Femur", "Limb", col, scale=(thick, femur_len, thick))
    return node(name, hip, hip_rot, None, [swing(up_local, swing_deg, phase)], [femur, knee])


def leg_pair(hip, width, fwd, spread, lift, femur_len, thick, col, phase, reach=0.55, swing_deg=22):
    """LegL and LegR on one segment: fwd tilts them forward (+) or back (-), spread how far out
    the femur rises, reach how far out the tibia lands."""
    out = []
    for name, s in (("LegL", -1), ("LegR", 1)):
        fd = [s * math.cos(math.radians(lift)), math.sin(math.radians(lift)), fwd]
        td = [s * reach, -1.0, fwd * 0.6]
        p = [s * width, hip[1], hip[2]]
        ph = phase if s < 0 else phase + 0.5
        out.append(leg(name, p, fd, td, femur_len * spread, thick, col, ph, swing_deg=swing_deg))
    return out


def antennae(head_scale, base, direction, length, col, elbow=None, thick=0.05, clubbed=False):
    """AntennaL0/R0 from the head (Body-space sizes, placed under the head), and their second
    pieces AntennaL1/R1 when elbowed."""
    out = []
    for n, s in (("L", -1), ("R", 1)):
        d = [s * direction[0], direction[1], direction[2]]
        rot = orient([0, -1, 0], d, [0, 0, 1], side_hint(d))
        up_local = mat_vec(transpose(rot), [0, 1, 0])
        kids = [mesh("Stalk", "Limb", col, scale=(thick / head_scale, length / head_scale,
                                                 thick / head_scale))]
        if elbow:
            e = [s * elbow[0], elbow[1], elbow[2]]
            erot = mat_mul(transpose(rot), orient([0, -1, 0], e, [0, 0, 1], side_hint(e)))
            tip = [mesh("Stalk", "Limb", col, scale=(thick * 0.8 / head_scale, length * 0.9 /
                                                     head_scale, thick * 0.8 / head_scale))]
            if clubbed:
                tip.append(mesh("Club", "Sphere", col, pos=(0, -length * 0.9 / head_scale, 0),
                                scale=(thick * 2.4 / head_scale,) * 3))
            kids.append(node("Antenna" + n + "1", [0, -length / head_scale, 0], erot, None,
                             [swing([1, 0, 0], 8, 0.3 if s < 0 else 0.8, 1.0, True)], tip))
        elif clubbed:
            kids.append(mesh("Club", "Sphere", col, pos=(0, -length / head_scale, 0),
                             scale=(thick * 2.4 / head_scale,) * 3))
        p = [s * base[0] / head_scale, base[1] / head_scale, base[2] / head_scale]
        out.append(node("Antenna" + n + "0", p, rot, None,
                        [swing(up_local, 6, 0.0 if s < 0 else 0.5, 1.0, True)], kids))
    return out


def eyes(head_scale, at, size, col, glow=False, shine=True):
    out = []
    for n, s in (("L", -1), ("R", 1)):
        kids = []
        if shine:
            kids.append(mesh("Shine", "Sphere", "#FFFFFF", pos=(0.12 * -s, 0.22, 0.3),
                             scale=(0.28, 0.28, 0.28), shading="Unlit"))
        e = mesh("Eye" + n, "Sphere", col, pos=[s * at[0] / head_scale, at[1] / head_scale,
                                                 at[2] / head_scale],
                 scale=[c / head_scale for c in size], emission=0.7 if glow else 0.0)
        if kids:
            e["children"] = kids
        out.append(e)
    return out


def hook(name, base, direction, curve, length, width, col, **kw):
    """A horn, mandible or stinger from base (in its parent's units) pointing along direction
    and curving toward curve."""
    rot = orient([0, 1, 0], direction, [0, 0, 1], curve)
    return mesh(name, "Hook", col, pos=base, scale=(width, length, width), rot=rot, **kw)


def mandibles(head_scale, at, length, width, col, spread=0.35, curve_in=True, names=("MandibleL",
                                                                                   "MandibleR")):
    out = []
    for n, s in zip(names, (-1, 1)):
        d = [s * spread, -0.1, 1.0]
        c = [-s * 1.0, 0, 0] if curve_in else [s * 1.0, 0.2, 0]
        out.append(hook(n, [s * at[0] / head_scale, at[1] / head_scale, at[2] / head_scale], d, c,
                        length / head_scale, width / head_scale, col))
    return out


def wing(name, root, direction, up, length, width, col, alpha, phase, flap=0.0, rate=4.0,
         flap_axis=None):
    rot = orient([0, 0, -1], direction, [0, 1, 0], up)
    comps = [renderer("Wing", col, alpha)]
    if flap:
        axis = flap_axis or mat_vec(transpose(rot), [0, 0, 1])
        comps.append(swing(axis, flap, phase, rate, True))
    return node(name, root, rot, [width, 1.0, length], comps)


def wing_pair(prefix, root, direction, up, length, width, col, alpha, phase, flap=0.0, rate=4.0):
    out = []
    for n, s in (("L", -1), ("R", 1)):
        d = [s * direction[0], direction[1], direction[2]]
        u = [s * up[0], up[1], up[2]]
        fa = None
        if flap:
            # Beat about the body's length, the way a wing hinges at its root.
            rot = orient([0, 0, -1], d, [0, 1, 0], u)
            fa = mat_vec(transpose(rot), [0, 0, 1])
        out.append(wing(prefix + n, [s * root[0], root[1], root[2]], d, u, length, width, col,
                        alpha, phase, flap, rate, [c * -s for c in fa] if fa else None))
    return out


# ---------------------------------------------------------------- body plans
# Each returns (segments, head). segments: 14 dicts with pos, shell (kind, scale, colour, extra
# shell fields) and parts (child nodes). head: pos, scale, mesh and children.


def seg(pos, kind, scale, col, parts=None, shell_pos=None, shell_rot=None, **kw):
    return {"pos": pos, "kind": kind, "scale": scale, "col": col, "parts": parts or [],
            "shell_pos": shell_pos, "shell_rot": shell_rot, "kw": kw}


def caterpillar(f, k):
    segs = []
    for i in range(SEGMENTS):
        t = i / (SEGMENTS - 1)
        r = 0.5 - 0.18 * t * t
        y = 0.04 * math.sin(i * 0.9)
        col = f["body"] if i % 2 == 0 else mix(f["body"], f["second"], 0.45)
        parts = []
        if i < 3:
            parts = leg_pair([0, -0.12, 0], r * 0.55, 0.2, 1.0, -35, 0.16, 0.09, f["limbs"],
                             0.5 * (i % 2), reach=0.2, swing_deg=16)
        elif i in (6, 7, 8, 9, 13):
            for n, s in (("ProlegL", -1), ("ProlegR", 1)):
                parts.append(mesh(n, "Capsule", f["limbs"], pos=(s * r * 0.6, -r * 0.55, 0),
                                  scale=(0.12, 0.07, 0.12)))
        if "spots" in f["extras"] and i % 2 == 1:
            for n, s in (("SpotL", -1), ("SpotR", 1)):
                parts.append(mesh(n, "Sphere", f["second"], pos=(s * r * 0.45, r * 0.72, 0),
                                  scale=(0.13, 0.07, 0.13)))
        if "horn" in f["extras"] and i == SEGMENTS - 1:
            parts.append(hook("TailHorn", [0, r * 0.7, -0.05], [0, 1, -0.8], [0, 0, -1], 0.35,
                              0.09, f["second"]))
        segs.append(seg([0, y - (0.5 - r) * 0.6, -0.2 * i - 0.05], "Sphere",
                        [r * 1.25, r * 1.1, 0.34], col, parts))
    hs = 0.55
    kids = eyes(hs, [0.15, 0.1, 0.2], [0.1, 0.1, 0.1], f["eyes"])
    kids += antennae(hs, [0.1, 0.22, 0.14], [0.35, 1.0, 0.6], 0.14, f["limbs"], clubbed=True)
    kids += mandibles(hs, [0.07, -0.12, 0.22], 0.08, 0.06, f["limbs"])
    head = {"pos": [0, 0.02, 0.38], "scale": hs, "mesh": "Sphere", "face": [0.6, 0.58, 0.55],
            "col": mix(f["body"], "#000000", 0.15), "children": kids}
    return segs, head


def ant(f, k):
    segs = []
    # A narrow three-piece thorax, the waist node, then a gaster of overlapping rings.
    thorax = [([0, 0.06, 0.0], [0.34, 0.3, 0.34]), ([0, 0.04, -0.2], [0.3, 0.26, 0.3]),
              ([0, 0.05, -0.38], [0.3, 0.28, 0.28])]
    for i, (p, s) in enumerate(thorax):
        parts = leg_pair([0, -0.02, 0], 0.12, [0.6, 0.0, -0.6][i], 1.0, 25, 0.42, 0.06,
                         f["limbs"], 0.5 * (i % 2), reach=0.45)
        segs.append(seg(p, "Egg", s, f["body"], parts))
    segs.append(seg([0, 0.1, -0.54], "Sphere", [0.16, 0.2, 0.16], f["second"]))
    for j in range(10):
        t = (j + 0.5) / 10
        r = 0.62 * math.sin(math.pi * (0.12 + 0.8 * t))
        col = f["second"] if j % 3 == 2 else f["body"]
        parts = []
        if "stinger" in f["extras"] and j == 9:
            parts.append(hook("Stinger", [0, 0, -0.1], [0, -0.3, -1], [0, -1, 0], 0.22, 0.07,
                              f["limbs"]))
        segs.append(seg([0, 0.12 + 0.1 * t, -0.7 - 0.085 * j], "Sphere",
                        [r * 0.95, r * 0.85, 0.3], col, parts))
    hs = 0.6
    kids = eyes(hs, [0.2, 0.08, 0.12], [0.14, 0.16, 0.14], f["eyes"])
    kids += antennae(hs, [0.09, 0.2, 0.2], [0.3, 1.0, 0.8], 0.3, f["limbs"],
                     elbow=[0.5, 0.4, 1.0], thick=0.045)
    kids += mandibles(hs, [0.1, -0.1, 0.24], 0.22, 0.1, f["limbs"], spread=0.5)
    head = {"pos": [0, 0.1, 0.3], "scale": hs, "mesh": "Egg", "face": [0.72, 0.6, 0.62],
            "col": f["body"], "children": kids}
    return segs, head


def ladybird(f, k):
    segs = []
    dark = f["body"]
    for i in range(SEGMENTS):
        t = i / (SEGMENTS - 1)
        r = 0.5 * math.sin(math.pi * (0.2 + 0.7 * t)) + 0.1
        parts = []
        if i in (1, 3, 5):
            parts = leg_pair([0, -0.1, 0], r * 0.5, [0.5, 0.0, -0.5][(i - 1) // 2], 1.0, 5, 0.26,
                             0.07, f["limbs"], 0.5 * (((i - 1) // 2) % 2), reach=0.4)
        if i == 1:
            # The wing cases: two domes meeting on the midline, spotted.
            for n, s in (("ElytronL", -1), ("ElytronR", 1)):
                spots = []
                if "spots" in f["extras"]:
                    for j, (sx, sz) in enumerate([(0.1, 0.25), (0.25, -0.05), (0.05, -0.3),
                                                  (0.28, 0.25)]):
                        spots.append(mesh("Spot%d" % j, "Sphere", dark,
                                          pos=(s * sx, 0.42 - 0.25 * (sx * sx + sz * sz), sz),
                                          scale=(0.2, 0.08, 0.2)))
                e = mesh(n, "Dome", f["second"], pos=(s * 0.25, -0.02, -0.42),
                         scale=(0.52, 0.8, 1.08))
                # The spots sit on the case's unit dome, so their sizes are in its units.
                if spots:
                    e["children"] = spots
                parts.append(e)
            if "wings" in f["extras"]:
                parts += wing_pair("Wing", [0.08, 0.25, -0.1], [0.8, 0.1, -1], [0, 1, 0], 0.8,
                                   0.36, "#D8E8FF", 0.4, 0.0, flap=18, rate=4)
        segs.append(seg([0, 0.02, -0.07 * i], "Sphere", [r * 1.5, r * 0.7, 0.3], dark, parts))
    hs = 0.45
    kids = eyes(hs, [0.14, 0.06, 0.12], [0.08, 0.08, 0.08], "#101010")
    for n, s in (("PatchL", -1), ("PatchR", 1)):
        kids.append(mesh(n, "Sphere", f["eyes"], pos=(s * 0.12 / hs, 0.16 / hs, 0.02 / hs),
                         scale=(0.12 / hs, 0.06 / hs, 0.12 / hs)))
    kids += antennae(hs, [0.08, 0.1, 0.16], [0.4, 0.4, 1.0], 0.14, f["limbs"], clubbed=True)
    head = {"pos": [0, -0.02, 0.2], "scale": hs, "mesh": "Sphere", "face": [0.7, 0.55, 0.6],
            "col": dark, "children": kids}
    return segs, head


def bee(f, k):
    segs = []
    fuzzy = mix(f["body"], "#FFFFFF", 0.12)
    for i in range(3):
        parts = leg_pair([0, -0.08, 0], 0.14, [0.5, 0.0, -0.5][i], 1.0, 10, 0.3, 0.055,
                         f["limbs"], 0.5 * (i % 2), reach=0.35)
        if i == 1:
            parts += wing_pair("Wing", [0.12, 0.22, 0.05], [0.7, 0.35, -1], [0, 1, 0.2], 0.75,
                               0.36, "#E4F1FF", 0.42, 0.0, flap=28, rate=5)
            parts += wing_pair("HindWing", [0.12, 0.2, -0.08], [0.9, 0.25, -1], [0, 1, 0.2], 0.5,
                               0.26, "#E4F1FF", 0.38, 0.1, flap=28, rate=5)
        segs.append(seg([0, 0.08, -0.14 * i], "Sphere", [0.46, 0.44, 0.3], fuzzy if i != 1 else
                        mix(f["body"], f["second"], 0.5), parts))
    segs.append(seg([0, 0.06, -0.36], "Sphere", [0.16, 0.16, 0.16], f["second"]))
    for j in range(10):
        t = (j + 0.5) / 10
        r = 0.62 * math.sin(math.pi * (0.15 + 0.78 * t))
        parts = []
        if "stinger" in f["extras"] and j == 9:
            parts.append(hook("Stinger", [0, -0.02, -0.06], [0, -0.15, -1], [0, -1, 0], 0.24,
                              0.07, "#1A1A1A"))
        segs.append(seg([0, 0.02 - 0.06 * t, -0.5 - 0.09 * j], "Egg", [r, r * 0.9, 0.24],
                        f["body"] if j % 2 == 0 else f["second"], parts))
    hs = 0.5
    kids = eyes(hs, [0.15, 0.06, 0.1], [0.13, 0.22, 0.14], f["eyes"])
    kids += antennae(hs, [0.06, 0.14, 0.2], [0.25, 1.0, 0.7], 0.2, f["second"],
                     elbow=[0.4, 0.5, 1.0], thick=0.04)
    kids += mandibles(hs, [0.06, -0.14, 0.16], 0.1, 0.06, f["second"])
    head = {"pos": [0, 0.06, 0.25], "scale": hs, "mesh": "Sphere", "face": [0.78, 0.7, 0.55],
            "col": f["second"], "children": kids}
    return segs, head


def dragonfly(f, k):
    segs = []
    for i in range(3):
        parts = leg_pair([0, -0.1, 0], 0.1, [0.6, 0.2, -0.2][i], 1.0, -20, 0.26, 0.045,
                         f["limbs"], 0.5 * (i % 2), reach=0.3)
        if i == 0:
            parts += wing_pair("Wing", [0.1, 0.22, 0.0], [1, 0.08, 0.12], [0, 1, 0], 1.25, 0.3,
                               f["second"], 0.35, 0.0, flap=24, rate=4)
        if i == 2:
            parts += wing_pair("HindWing", [0.1, 0.2, 0.0], [1, 0.05, -0.15], [0, 1, 0], 1.15,
                               0.34, f["second"], 0.35, 0.25, flap=24, rate=4)
        segs.append(seg([0, 0.12, -0.14 * i], "Egg", [0.34, 0.38, 0.3], f["body"], parts))
    for j in range(11):
        t = j / 10
        r = 0.15 - 0.04 * t
        col = f["body"] if j % 2 == 0 else mix(f["body"], "#000000", 0.35)
        segs.append(seg([0, 0.12 - 0.03 * t, -0.4 - 0.22 * j], "Capsule", [r, 0.14, r],
                        col, shell_rot=[90, 0, 0]))
    segs[-1]["parts"].append(node("Tail", [0, 0, -0.08], None, None, [], [
        hook("ClaspL", [-0.03, 0, 0], [-0.3, 0, -1], [1, 0, 0], 0.12, 0.05, f["limbs"]),
        hook("ClaspR", [0.03, 0, 0], [0.3, 0, -1], [-1, 0, 0], 0.12, 0.05, f["limbs"])]))
    hs = 0.5
    kids = eyes(hs, [0.13, 0.06, 0.06], [0.26, 0.26, 0.26], f["eyes"])
    kids += antennae(hs, [0.04, 0.1, 0.2], [0.2, 0.6, 1.0], 0.08, f["limbs"], thick=0.03)
    kids += mandibles(hs, [0.05, -0.12, 0.16], 0.07, 0.05, f["limbs"])
    head = {"pos": [0, 0.14, 0.2], "scale": hs, "mesh": "Sphere", "face": [0.5, 0.44, 0.42],
            "col": f["body"], "children": kids}
    return segs, head


def beetle(f, k, horn=None, stag=False):
    segs = []
    shine = mix(f["body"], "#FFFFFF", 0.08)
    # The pronotum, then a long oval body under the wing cases.
    for i in range(SEGMENTS):
        parts = []
        if i == 0:
            s = seg([0, 0.06, 0.02], "Dome", [0.8, 0.5, 0.42], f["body"], shell_pos=[0, -0.08, 0])
        else:
            t = (i - 1) / (SEGMENTS - 2)
            r = 0.62 * math.sin(math.pi * (0.1 + 0.85 * t)) + 0.08
            s = seg([0, 0.0, -0.12 - 0.085 * (i - 1)], "Sphere", [r * 1.25, r * 0.6, 0.3],
                    mix(f["body"], "#000000", 0.4))
        if i in (0, 2, 4):
            j = [0, 2, 4].index(i)
            parts += leg_pair([0, -0.08, 0], 0.2, [0.6, 0.0, -0.6][j], 1.0, 15, 0.32, 0.07,
                              f["limbs"], 0.5 * (j % 2), reach=0.5)
        if i == 1:
            for n, sd in (("ElytronL", -1), ("ElytronR", 1)):
                parts.append(mesh(n, "Dome", shine, pos=(sd * 0.205, 0.0, -0.5),
                                  scale=(0.41, 0.62, 1.05)))
                parts.append(mesh("Sheen" + n[-1], "Sphere", f["second"],
                                  pos=(sd * 0.2, 0.26, -0.3), scale=(0.16, 0.05, 0.5),
                                  emission=0.15))
        if i == 13 and "stinger" in f["extras"]:
            parts.append(hook("Stinger", [0, 0, -0.1], [0, -0.2, -1], [0, -1, 0], 0.22, 0.07,
                              f["limbs"]))
        if i == 0 and horn == "rhino":
            parts.append(hook("ThoraxHorn", [0, 0.26, 0.05], [0, 1.0, 0.8], [0, -0.3, 1], 0.7,
                              0.22, f["second"]))
        s["parts"] = parts
        segs.append(s)
    hs = 0.45
    kids = eyes(hs, [0.16, 0.04, 0.1], [0.1, 0.1, 0.1], f["eyes"])
    kids += antennae(hs, [0.12, 0.06, 0.16], [0.7, 0.3, 1.0], 0.2, f["limbs"],
                     elbow=[0.3, 0.1, 1.0], thick=0.035, clubbed=True)
    if stag:
        # Antler jaws: long, forked, curving in at the tips.
        for n, s in (("MandibleL", -1), ("MandibleR", 1)):
            j = hook(n, [s * 0.16 / hs, 0.04 / hs, 0.14 / hs], [s * 0.5, 0.3, 1.0], [-s, 0, 0],
                     0.95 / hs, 0.2 / hs, f["second"])
            j["children"] = [hook("Tine", [0, 0.45, 0.05], [-s * 0.6, 0.3, 0.8], [0, 1, 0],
                                  0.35, 0.5, f["second"])]
            kids.append(j)
    else:
        kids += mandibles(hs, [0.1, -0.06, 0.18], 0.16, 0.08, f["limbs"])
    if horn == "rhino":
        kids.append(hook("HornL", [0, 0.06 / hs, 0.2 / hs], [0, 0.9, 1.0], [0, 1, -0.6],
                         1.0 / hs, 0.26 / hs, f["second"]))
        kids.append(hook("HornR", [0, 0.16 / hs, 0.06 / hs], [0, 1, 0.3], [0, 0, -1],
                         0.3 / hs, 0.12 / hs, f["second"]))
    head = {"pos": [0, -0.02, 0.3], "scale": hs, "mesh": "Sphere", "face": [0.72, 0.5, 0.6],
            "col": f["body"], "children": kids}
    return segs, head


def mantis(f, k):
    segs = []
    # A long neck rising to the head, then a slim abdomen under folded wings.
    neck = [([0, 0.1, 0.0], 0.22), ([0, 0.24, 0.16], 0.16), ([0, 0.38, 0.3], 0.15)]
    for i, (p, r) in enumerate(neck):
        parts = []
        if i == 1:
            # The raptorial forelegs: held up and folded, spined.
            for n, s in (("LegL", -1), ("LegR", 1)):
                fd = [s * 0.25, -0.3, 1.0]
                l = leg(n, [s * 0.1, 0.0, 0.0], fd, [s * 0.15, 0.9, -0.5], 0.5, 0.13,
                        f["limbs"], 0.0 if s < 0 else 0.5, foot=0.45, swing_deg=10)
                segs_spine = mesh("Spine", "Hook", f["second"], pos=(0, -0.2, 0),
                                  scale=(0.04, 0.08, 0.04), rot=[0, 0, 90 * s])
                if "children" in l:
                    l["children"][0]["children"] = [segs_spine]
                parts.append(l)
        rot = orient([0, 0, 1], [0, 0.8, 0.9], [0, 1, 0], [0, 1, 0])
        segs.append(seg(p, "Capsule", [r, 0.13, r], f["body"], parts,
                        shell_rot=mat_mul(rot, rot_axis("x", 90))))
    for j in range(11):
        t = j / 10
        r = 0.3 * math.sin(math.pi * (0.2 + 0.75 * t)) + 0.08
        parts = []
        if j in (0, 2):
            parts = leg_pair([0, -0.05, 0], 0.1, [0.3, -0.8][j // 2], 1.0, 30, 0.45, 0.05,
                             f["limbs"], 0.25 + 0.5 * (j // 2), reach=0.5)
        if j == 0 and "wings" in f["extras"]:
            for n, s in (("WingL", -1), ("WingR", 1)):
                parts.append(wing(n, [s * 0.06, 0.16, 0.05], [s * 0.08, -0.08, -1], [0, 1, 0],
                                  1.2, 0.26, f["second"], 0.6, 0.0))
        if j == 10 and "stinger" in f["extras"]:
            parts.append(hook("Stinger", [0, 0, -0.1], [0, 0.1, -1], [0, -1, 0], 0.2, 0.06,
                              f["limbs"]))
        segs.append(seg([0, 0.06 - 0.02 * t, -0.16 - 0.12 * j], "Sphere", [r, r * 0.7, 0.24],
                        f["body"] if j % 2 == 0 else mix(f["body"], f["second"], 0.3), parts))
    hs = 0.42
    kids = eyes(hs, [0.17, 0.06, 0.02], [0.13, 0.15, 0.13], f["eyes"])
    kids += antennae(hs, [0.05, 0.12, 0.1], [0.4, 1.0, 0.6], 0.45, f["limbs"], thick=0.025)
    kids += mandibles(hs, [0.04, -0.14, 0.12], 0.08, 0.05, f["limbs"])
    head = {"pos": [0, 0.5, 0.44], "scale": hs, "mesh": "Egg", "face": [0.85, 0.55, 0.42],
            "col": f["body"], "children": kids, "face_rot": [60, 0, 0]}
    return segs, head


def locust(f, k):
    segs = []
    for i in range(SEGMENTS):
        t = i / (SEGMENTS - 1)
        r = 0.34 - 0.14 * t
        parts = []
        if i in (0, 1):
            parts = leg_pair([0, -0.08, 0], 0.12, [0.5, 0.1][i], 1.0, -10, 0.24, 0.05, f["limbs"],
                             0.5 * i, reach=0.3)
        if i == 3:
            # The jumping legs: a thick thigh raised along the body, the shin folded under it.
            for n, s in (("LegL", -1), ("LegR", 1)):
                l = leg(n, [s * 0.12, 0.02, 0], [s * 0.35, 0.7, -1.0], [s * 0.15, -1.0, -0.1],
                        0.78, 0.15, f["limbs"], 0.0 if s < 0 else 0.5, swing_deg=8)
                thigh = l["children"][0] if "children" in l else l
                thigh["components"][0]["material"]["color"] = colour(f["second"])
                parts.append(l)
        if i == 1 and "wings" in f["extras"]:
            for n, s in (("WingL", -1), ("WingR", 1)):
                parts.append(wing(n, [s * 0.1, 0.24, 0.0], [s * 0.08, -0.05, -1], [s * 0.6, 1, 0],
                                  1.5, 0.3, mix(f["body"], f["second"], 0.3), 0.85, 0.0))
        if "spots" in f["extras"] and i % 3 == 1:
            parts.append(mesh("Band", "Sphere", f["second"], pos=(0, r * 0.4, 0),
                              scale=(r * 1.6, r * 0.9, 0.12)))
        if i == 13 and "stinger" in f["extras"]:
            parts.append(hook("Stinger", [0, 0.02, -0.06], [0, 0.5, -1], [0, -1, 0], 0.22, 0.06,
                              f["limbs"]))
        col = f["body"] if i % 2 == 0 else mix(f["body"], "#000000", 0.12)
        segs.append(seg([0, 0.06 - 0.04 * t, -0.12 * i], "Sphere", [r * 1.1, r * 1.2, 0.3],
                        col, parts))
    hs = 0.52
    kids = eyes(hs, [0.17, 0.1, 0.06], [0.12, 0.16, 0.14], f["eyes"])
    kids += antennae(hs, [0.06, 0.2, 0.18], [0.35, 0.5, 1.0], 0.5, f["limbs"], thick=0.03)
    kids += mandibles(hs, [0.07, -0.2, 0.14], 0.1, 0.07, f["limbs"])
    head = {"pos": [0, 0.1, 0.26], "scale": hs, "mesh": "Egg", "face": [0.55, 0.72, 0.5],
            "col": f["body"], "children": kids, "face_rot": [-20, 0, 0]}
    return segs, head


def scorpion(f, k, titan=False):
    segs = []
    plate = f["body"]
    for i in range(7):
        t = i / 6
        r = 0.42 + 0.08 * math.sin(math.pi * t)
        parts = []
        if 1 <= i <= 4:
            j = i - 1
            parts = leg_pair([0, -0.04, 0], r * 0.8, [0.7, 0.25, -0.25, -0.7][j], 1.0, 30, 0.38,
                             0.065, f["limbs"], 0.5 * (j % 2), reach=0.6)
        if titan and i == 2:
            parts += wing_pair("Wing", [0.15, 0.22, 0.0], [1, 0.5, -0.7], [0, 1, 0], 1.3, 0.5,
                               f["second"], 0.45, 0.0, flap=26, rate=4)
        if titan and i == 0:
            parts.append(hook("ThoraxHorn", [0, 0.16, 0.1], [0, 0.7, 1.0], [0, 1, 0], 0.42, 0.2,
                              f["second"]))
        segs.append(seg([0, 0.02, -0.14 * i], "Sphere", [r * 1.9, 0.3, 0.34],
                        plate if i % 2 == 0 else mix(plate, f["second"], 0.25), parts))
    # The tail rises from the back and curls forward over the body.
    for j in range(7):
        a = math.radians(20 + 24 * j)
        c = [0, 0.05 + 0.75 * math.sin(a) * (0.8 + 0.04 * j), -0.9 - 0.55 * math.cos(a) + 0.05 * j]
        r = 0.26 - 0.015 * j
        parts = []
        if j == 6:
            parts.append(mesh("Bulb", "Egg", f["second"], pos=(0, 0.06, 0.06),
                              scale=(0.24, 0.24, 0.3), rot=[-40, 0, 0],
                              emission=0.35 if "glow" in f["extras"] else 0.0))
            parts.append(hook("Stinger", [0, 0.0, 0.22], [0, -0.9, 0.6], [0, 0, -1], 0.3, 0.1,
                              f["limbs"]))
        rot = rot_axis("x", -math.degrees(a) + 90)
        segs.append(seg(c, "Sphere", [r, r, 0.3], plate if j % 2 == 0 else
                        mix(plate, f["second"], 0.35), parts, shell_rot=rot))
    hs = 0.5
    kids = eyes(hs, [0.07, 0.14, 0.12], [0.07, 0.07, 0.07], f["eyes"], glow="glow" in f["extras"])
    # Pincers on jointed arms, held forward.
    for n, s in (("ClawL", -1), ("ClawR", 1)):
        arm_rot = orient([0, -1, 0], [s * 0.8, 0.1, 1.0], [0, 0, 1], [0, 1, 0])
        up_local = mat_vec(transpose(arm_rot), [0, 1, 0])
        hand = mesh("Hand", "Egg", f["second"] if titan else mix(plate, f["second"], 0.3),
                    pos=(0, -0.5 / hs * 0.0 - 0.0, 0), scale=(0.3 / hs, 0.22 / hs, 0.42 / hs))
        fingers = [hook("FingerA", [s * 0.05 / hs, 0, 0.18 / hs], [-s * 0.2, 0, 1], [-s, 0, 0],
                        0.3 / hs, 0.12 / hs, f["limbs"]),
                   hook("FingerB", [-s * 0.05 / hs, 0, 0.18 / hs], [s * 0.25, 0, 1], [s, 0, 0],
                        0.26 / hs, 0.1 / hs, f["limbs"])]
        wrist_rot = mat_mul(transpose(arm_rot), orient([0, 0, 1], [-s * 0.5, 0, 1], [0, 1, 0],
                                                       [0, 1, 0]))
        wrist = node("Wrist", [0, -0.4 / hs, 0], wrist_rot, None, [], [hand] + fingers)
        kids.append(node(n, [s * 0.2 / hs, -0.04 / hs, 0.1 / hs], arm_rot, None,
                         [swing(up_local, 8, 0.0 if s < 0 else 0.5, 1.0, True)],
                         [mesh("Arm", "Limb", f["limbs"], scale=(0.12 / hs, 0.4 / hs, 0.12 / hs)),
                          wrist]))
    if titan:
        kids += mandibles(hs, [0.08, -0.04, 0.2], 0.22, 0.1, f["second"])
        kids.append(hook("HornL", [0, 0.12 / hs, 0.18 / hs], [0, 0.7, 1.0], [0, 1, -0.4],
                         0.6 / hs, 0.2 / hs, f["second"], emission=0.2))
        kids.append(hook("HornR", [0, 0.2 / hs, 0.0], [0, 1, -0.2], [0, 0, 1], 0.3 / hs,
                         0.12 / hs, f["second"], emission=0.2))
    kids += antennae(hs, [0.05, 0.1, 0.2], [0.3, 0.4, 1.0], 0.14, f["limbs"], thick=0.025)
    head = {"pos": [0, 0.04, 0.2], "scale": hs, "mesh": "Dome", "face": [0.8, 0.6, 0.6],
            "col": plate, "children": kids, "face_pos": [0, -0.12, 0]}
    if titan and "spots" in f["extras"]:
        for i in range(0, 7, 2):
            segs[i]["parts"].append(mesh("Stud", "Sphere", f["second"], pos=(0, 0.14, 0),
                                         scale=(0.14, 0.08, 0.14), emission=0.3))
    return segs, head


PLANS = {
    "caterpillar": caterpillar,
    "ant": ant,
    "ladybird": ladybird,
    "bee": bee,
    "dragonfly": dragonfly,
    "beetle": beetle,
    "stag": lambda f, k: beetle(f, k, stag=True),
    "rhino": lambda f, k: beetle(f, k, horn="rhino"),
    "mantis": mantis,
    "locust": locust,
    "scorpion": scorpion,
    "titan": lambda f, k: scorpion(f, k, titan=True),
}

# ---------------------------------------------------------------- whole prefabs

ANIMATOR = {
    "type": "Animator",
    "controller": {
        "parameters": [{"name": n, "type": t} for n, t in [
            ("Walk", "Trigger"), ("Value", "Float"), ("Jump", "Bool"), ("Type", "Int"),
            ("SubType", "Int"), ("Revive", "Trigger"), ("DoAction", "Trigger"),
            ("ActionIndex", "Int"), ("Eat", "Trigger")]],
        "states": [{"name": "Idle", "length": 1.2}, {"name": "Walk", "length": 0.6},
                   {"name": "Jump", "loop": False, "length": 0.8},
                   {"name": "Eat", "loop": False, "length": 0.3}],
        "transitions": [
            {"from": "Any", "to": "Walk", "conditions": [{"mode": "If", "parameter": "Walk"}],
             "canTransitionToSelf": False},
            {"from": "Any", "to": "Jump", "conditions": [{"mode": "If", "parameter": "Jump"}],
             "canTransitionToSelf": False},
            {"from": "Jump", "to": "Walk",
             "conditions": [{"mode": "IfNot", "parameter": "Jump"}]},
            {"from": "Any", "to": "Eat", "conditions": [{"mode": "If", "parameter": "Eat"}]},
            {"from": "Eat", "to": "Walk", "hasExitTime": True, "exitTime": 1.0},
        ],
        "defaultState": "Idle",
    },
}


def body_nodes(f, k, head_gear):
    segs, head = PLANS[f["family"]](f, k)
    assert len(segs) == SEGMENTS, f["family"]
    children = []
    for i, s in enumerate(segs):
        scale = list(s["scale"])
        if SIMPLE and i % 2 == 1:
            if s["parts"]:
                children.append(node("Segment%02d" % i, s["pos"], None, None, [], s["parts"]))
            continue
        if SIMPLE and i + 1 < len(segs):
            # This shell stands for its neighbour too: longer, reaching half way to it.
            gap = math.dist(s["pos"], segs[i + 1]["pos"])
            scale[2] = max(scale[2], scale[2] * 0.5 + gap * 1.1)
        if SIMPLE and not s["parts"] and s["shell_pos"] is None:
            # Nothing hangs on it: the segment draws its shell itself, one object fewer.
            children.append(node("Segment%02d" % i, s["pos"], s["shell_rot"], scale,
                                 [renderer(s["kind"], s["col"], **s["kw"])]))
            continue
        shell = mesh("Shell", s["kind"], s["col"], pos=s["shell_pos"] or (0, 0, 0),
                     scale=scale, rot=s["shell_rot"], **s["kw"])
        if s["shell_pos"] is None:
            del shell["position"]
        children.append(node("Segment%02d" % i, s["pos"], None, None, [], [shell] + s["parts"]))
    hs = head["scale"]
    face = mesh("Face", head["mesh"], head["col"], pos=head.get("face_pos", (0, 0, 0)),
                scale=head["face"], rot=head.get("face_rot"))
    kids = [face] + head["children"]
    if head_gear:
        kids.append({"name": "HeadGear", "prefab": "HeadGear/HeadGearSet"})
    children.append(node("Head", head["pos"], None, [hs, hs, hs], [], kids))
    return children


def insect(f, k):
    n = k + 1
    scale = round(0.585 + 0.035 * k, 4)
    ring = {
        "type": "ParticleSystem", "loop": True, "duration": 1.0, "rateOverTime": 24,
        "burstCount": 0, "startLifetime": 0.9, "startSpeed": 2.5, "startSize": 0.2,
        "gravity": 0, "startColor": colour(mix(f["body"], "#FFFFFF", 0.45)),
        "endColor": colour(f["body"], 0.0), "maxParticles": 60, "shape": "Sparkle",
    }
    aura = {"name": "Aura", "children": [{"name": "DetectArea", "active": False, "children": [
        {"name": "Ring", "rotation": [90, 0, 0], "components": [ring]}]}]}
    prefab = {
        "name": "Insect%02d" % n,
        "active": False,
        "scale": [scale, scale, scale],
        "components": [copy.deepcopy(ANIMATOR)],
        "children": [{"name": "Body", "position": [0, 0.35, 0],
                      "children": body_nodes(f, k, True)}, aura],
    }
    header = ("// Insect form %d (%s), generated by scripts/make-insects.py from "
              "scripts/insect-forms.json: edit those and rerun.\n" % (n, f["family"]))
    return header, prefab


# Details a creature seen on the track goes without: there are many of them at once.
CREATURE_SKIPS = ("Foot", "Shine", "ProlegL", "ProlegR", "Club", "Sheen", "Stud", "Tine",
                  "FingerB", "HindWing", "PatchL", "PatchR", "Spine", "AntennaL1", "AntennaR1",
                  "Band", "Tail", "Dimple")


def creature_art(n):
    """Creatures have no animator to drive a swing, and fewer small parts."""
    if isinstance(n, list):
        return [creature_art(c) for c in n if not c["name"].startswith(CREATURE_SKIPS)]
    if isinstance(n, dict):
        if "components" in n:
            n["components"] = [c for c in n["components"] if c.get("type") != "PartSwing"]
        kids = [c for c in n.get("children", []) if not c["name"].startswith(CREATURE_SKIPS)]
        if "children" in n:
            n["children"] = kids
        for c in kids:
            creature_art(c)
    return n


def read_json(path):
    text = open(path).read()
    lines = text.split("\n")
    head = []
    while lines and lines[0].startswith("//"):
        head.append(lines.pop(0))
    return "\n".join(head) + ("\n" if head else ""), json.loads("\n".join(lines))


def creature(path, f, k):
    """The track creature of level k + 1 wears the art of form k + 1, small, on its Model."""
    header, prefab = read_json(path)
    model = next(c for c in prefab["children"] if c["name"] == "Model")
    global SIMPLE
    SIMPLE = True
    try:
        art = node("Art", [0, 0.3, 0.25], None, [0.62, 0.62, 0.62], [],
                   creature_art(body_nodes(f, k, False)))
    finally:
        SIMPLE = False
    model["children"] = [art]
    return header, prefab


def dump(header, prefab):
    return header + json.dumps(prefab, indent=1) + "\n"


def write_outputs(outputs, check):
    """Writes each path's text where it differs; with check, only says which are stale (exit 1)."""
    stale = []
    for path, text in outputs.items():
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(path)
            if not check:
                with open(path, "w") as out:
                    out.write(text)
    if check and stale:
        print("stale: " + ", ".join(os.path.relpath(p, ROOT) for p in stale))
        return 1
    print("%s %d of %d files" % ("would change" if check else "wrote", len(stale), len(outputs)))
    return 0


def main():
    check = "--check" in sys.argv[1:]
    forms = json.load(open(FORMS))["forms"]
    assert len(forms) == 35
    outputs = {}
    for k, f in enumerate(forms):
        outputs[os.path.join(INSECTS, "Insect%02d.json" % (k + 1))] = dump(*insect(f, k))
        cpath = os.path.join(ITEMS, "Creature%02d.json" % (k + 1))
        outputs[cpath] = dump(*creature(cpath, f, k))
    return write_outputs(outputs, check)


if __name__ == "__main__":
    sys.exit(main())
