#!/usr/bin/env python3
"""Writes content/templates/levels/LevelNN.json and the models content/models/lvl_*.json from the
level definitions in levels/LevelNN.json beside this file: data only, one file a level. Rows of
bays, aisles and gates are regular enough that a few numbers keep every level consistent.
`--out DIR` writes into another content folder (the tests compare the two). Run levelcheck
afterwards. Compass names: north is +z, east is +x; yaw in degrees from +z towards +x.
"par" (the autopilot's median seconds to complete, from ./prove-levels --write-par) and "hint" (a
line shown at the start of the drive) go onto the level's root. "look" picks the surroundings, ground
and sky (LOOKS below); "bays" may add bays by place (with "garage": true a lock-up round it, "y" for
one on a dock), "lockups" shut garages beside them, "docks" low platforms up ramps. Two obstacles
standing inside each other are refused, naming both."""
import argparse
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "content")

# The car the levels are built for; the bay markers are placed so that this car, standing anywhere
# inside the bay's painted outline, covers all four with its parking sensor.
CAR_W, CAR_L = 1.8, 4.2
MARKER = 0.3
TRIGGER_H = 2.5  # gates and bounds reach from the ground past every car's roof

WHITE = [0.93, 0.93, 0.9]
YELLOW = [0.98, 0.78, 0.12]
KERB = [0.72, 0.7, 0.66]
PAVEMENT = [0.62, 0.6, 0.57]
ASPHALT = [0.36, 0.35, 0.34]
HEDGE = [0.2, 0.4, 0.17]


def r3(v):
    """Rounded to the millimetre, whole numbers without a fraction."""
    out = []
    for x in v:
        x = round(float(x), 3) + 0.0
        out.append(int(x) if x == int(x) else x)
    return out


def yaw_rotate(x, z, yaw):
    """Turns (x, z) about the vertical by `yaw` degrees, as the runtime turns children."""
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


def to_local(parent_pos, parent_yaw, world):
    dx, dz = world[0] - parent_pos[0], world[2] - parent_pos[2]
    lx, lz = yaw_rotate(dx, dz, -parent_yaw)
    return [lx, world[1] - parent_pos[1], lz]


def obj(name, pos=None, yaw=None, scale=None, comps=None, children=None, tag=None, active=None, template=None):
    o = {}
    if template:
        o["template"] = template
    o["name"] = name
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None and any(pos):
        o["position"] = r3(pos)
    if yaw:
        o["rotation"] = r3([0, yaw, 0])
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mesh, material="ModelColors", color=None, emission=None, shadows=None):
    c = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if color is not None:
        c["color"] = r3(color) if len(color) == 3 else [round(x, 3) for x in color]
    if emission is not None:
        c["emission"] = r3(emission)
    if shadows is not None:
        c["castShadows"] = shadows
    return c


def box_collider(trigger=False, center=None, size=None):
    c = {"type": "BoxCollider"}
    if center:
        c["center"] = r3(center)
    if size:
        c["size"] = r3(size)
    if trigger:
        c["isTrigger"] = True
    return c


def flat(name, x0, x1, z0, z1, top, height, mesh_comp):
    """A box spanning x0..x1, z0..z1 with its top at `top`."""
    return obj(name, [(x0 + x1) / 2, top - height / 2, (z0 + z1) / 2], scale=[x1 - x0, height, z1 - z0], comps=[mesh_comp])


def volume(name, tag, x0, x1, z0, z1):
    """An invisible trigger from the ground up."""
    return obj(name, [(x0 + x1) / 2, TRIGGER_H / 2, (z0 + z1) / 2], scale=[x1 - x0, TRIGGER_H, z1 - z0],
               comps=[box_collider(trigger=True)], tag=tag)


def wall(name, x0, x1, z0, z1, height, hedge):
    mesh = renderer("roundedCube", "Grass", HEDGE) if hedge else renderer("cube", "Concrete")
    return obj(name, [(x0 + x1) / 2, height / 2, (z0 + z1) / 2], scale=[x1 - x0, height, z1 - z0],
               comps=[mesh, box_collider()])


# ---- obstacles seen from above -------------------------------------------------------------------

OVERLAP_ALLOWED = 0.01  # solid obstacles may touch, as the level checker allows
_solids = {}


def footprints(template, pos, yaw):
    """The outlines (four (x, z) corners each) of the solid box colliders on a template's root, placed."""
    if template not in _solids:
        with open(os.path.join(ROOT, "templates", template + ".json")) as f:
            root = json.load(f)["objects"][0]
        _solids[template] = [(c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])) for c in root.get("components", [])
                             if c.get("type") == "BoxCollider" and not c.get("isTrigger")]
    out = []
    for centre, size in _solids[template]:
        corners = []
        for sx, sz in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            dx, dz = yaw_rotate(centre[0] + sx * size[0] / 2, centre[2] + sz * size[2] / 2, yaw)
            corners.append((pos[0] + dx, pos[2] + dz))
        out.append(corners)
    return out


def overlap(a, b):
    """How far two rectangles reach into each other along the axis that parts them best; <= 0 apart."""
    least = float("inf")
    for poly in (a, b):
        for i in range(2):
            ex, ez = poly[i + 1][0] - poly[i][0], poly[i + 1][1] - poly[i][1]
            n = math.hypot(ex, ez)
            if n < 1e-9:
                continue
            ax, az = -ez / n, ex / n
            pa = [x * ax + z * az for x, z in a]
            pb = [x * ax + z * az for x, z in b]
            least = min(least, min(max(pa), max(pb)) - max(min(pa), min(pb)))
    return least


# ---- painted ground: one merged model a level --------------------------------------------------

class Paint:
    def __init__(self):
        self.parts = []

    def box(self, name, x0, x1, z0, z1, top, height, color):
        self.parts.append({"name": name, "shape": "box", "size": r3([x1 - x0, height, z1 - z0]),
                           "position": r3([(x0 + x1) / 2, top - height / 2, (z0 + z1) / 2]), "color": color})

    def turned(self, name, cx, cz, w, d, yaw, top, color):
        self.parts.append({"name": name, "shape": "box", "size": r3([w, 0.02, d]), "position": r3([cx, top - 0.01, cz]),
                           "rotation": r3([0, yaw, 0]), "color": color})

    def turned_box(self, name, cx, cz, w, d, yaw, top, height, color):
        self.parts.append({"name": name, "shape": "box", "size": r3([w, height, d]), "position": r3([cx, top - height / 2, cz]),
                           "rotation": r3([0, yaw, 0]), "color": color})

    def line(self, name, cx, cz, w, d, color=WHITE):
        self.box(name, cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2, 0.02, 0.02, color)

    def row(self, name, row):
        """White separators between the slots of a row, and its back line."""
        for i in range(row.count + 1):
            cx, cz = row.point(i - 0.5, 0.0)
            self.turned(f"{name} line {i}", cx, cz, 0.12, row.length, row.yaw, 0.02, WHITE)
        bx, bz = row.point((row.count - 1) / 2, row.length / 2)
        self.turned(f"{name} back", bx, bz, row.count * row.width + 0.12, 0.12, row.yaw, 0.02, WHITE)

    def arrow(self, name, cx, cz, yaw, color=WHITE):
        """A lane arrow 3.6 m long pointing along `yaw`."""
        def at(lx, lz):
            dx, dz = yaw_rotate(lx, lz, yaw)
            return cx + dx, cz + dz
        sx, sz = at(0, -0.4)
        self.turned(f"{name} shaft", sx, sz, 0.3, 2.6, yaw, 0.02, color)
        for side in (-1, 1):
            hx, hz = at(side * 0.42, 1.0)
            self.turned(f"{name} head {'left' if side < 0 else 'right'}", hx, hz, 0.3, 1.4, yaw - side * 40, 0.02, color)

    def write(self, path):
        with open(path, "w") as f:
            f.write('{"parts": [\n')
            f.write(",\n".join("  " + json.dumps(p) for p in self.parts))
            f.write("\n]}\n")


# ---- rows, bays and the rest of a level's content ---------------------------------------------

class Row:
    """Slots side by side. `yaw` turns the row so that local +z points from the entry into the slot;
    slot 0 lies at `origin` (the middle of its entry line) and the rest follow along local +x."""

    def __init__(self, origin, yaw, width, length, count):
        self.origin, self.yaw, self.width, self.length, self.count = origin, yaw, width, length, count

    def point(self, slot, depth):
        """World (x, z) of slot `slot` (fractional allowed), `depth` metres in from its middle."""
        lx, lz = yaw_rotate(slot * self.width, self.length / 2 + depth, self.yaw)
        return self.origin[0] + lx, self.origin[1] + lz

    def centre(self, slot):
        x, z = self.point(slot, 0.0)
        return [x, 0.0, z]


def bay(name, centre, yaw, width, length, active, reverse=False, done=(), marks=None):
    """A target bay: its first child, shown when the gauge fills, holds the green fill (and, in the
    last bay, the exit gate); then the glowing panel, the yellow outline, and the four corner
    markers placed where a car inside the outline covers them all (inside `marks` metres of it
    when given: a kerbside gap is longer than the place a car must stand in)."""
    mx = (CAR_W + MARKER) / 2 - (width - CAR_W) / 2
    mz = (CAR_L + MARKER) / 2 - ((marks or length) - CAR_L) / 2
    w, l = width, length
    filled = obj("Filled", [0, 0.0395, 0], scale=[w - 0.3, 0.005, l - 0.3],
                 comps=[renderer("cube", "Glow", [0.25, 0.9, 0.35, 0.55], [0.1, 0.55, 0.15], False)])
    children = [
        obj("Done", active=False, children=[filled] + [to_bay(e, centre, yaw) for e in done]),
        obj("Glow", [0, 0.0335, 0], scale=[w - 0.3, 0.005, l - 0.3],
            comps=[renderer("cube", "Glow", [1.0, 0.85, 0.25, 0.35], [0.45, 0.34, 0.05], False)]),
        obj("LineLeft", [-w / 2, 0.02, 0], scale=[0.15, 0.02, l + 0.15], comps=[renderer("cube", "LineYellow", shadows=False)]),
        obj("LineRight", [w / 2, 0.02, 0], scale=[0.15, 0.02, l + 0.15], comps=[renderer("cube", "LineYellow", shadows=False)]),
        obj("LineBack", [0, 0.02, l / 2], scale=[w, 0.02, 0.15], comps=[renderer("cube", "LineYellow", shadows=False)]),
        obj("LineFront", [0, 0.02, -l / 2], scale=[w, 0.02, 0.15], comps=[renderer("cube", "LineYellow", shadows=False)]),
    ]
    for tag, sx, sz in (("P1", -1, 1), ("P2", 1, 1), ("P3", 1, -1), ("P4", -1, -1)):
        children.append(obj(tag, [sx * mx, 0.75, sz * mz], tag=tag,
                            comps=[box_collider(trigger=True, size=[MARKER, 1.5, MARKER])]))
    if reverse:
        children.append(obj("ReverseMark", [0, 0.0, 0], comps=[renderer("model:lvl_reverse_mark", shadows=False)]))
    return obj(name, centre, yaw, children=children, active=None if active else False)


def to_bay(child, centre, yaw):
    """Re-expresses a child given in world terms in its bay's frame."""
    child = dict(child)
    child["position"] = r3(to_local(centre, yaw, child["position"]))
    if "rotation" in child:
        child["rotation"] = r3([0, child["rotation"][1] - yaw, 0])
    elif yaw:
        child["rotation"] = r3([0, -yaw, 0])
    return child


def posts(width, height):
    """Two solid posts either side of a road `width` wide: the car bumps them but loses nothing."""
    return [obj(name, [side * (width / 2 + 0.15), height / 2, 0], scale=[0.24, height, 0.24],
                comps=[renderer("cylinder", "Concrete", [0.9, 0.9, 0.88]), box_collider()])
            for name, side in (("PostLeft", -1), ("PostRight", 1))]


def gate_parts(width):
    """A translucent curtain across the road between two posts."""
    return [obj("Curtain", [0, 1.25, 0], scale=[width, 2.5, 0.06],
                comps=[renderer("cube", "Glow", [0.3, 1.0, 0.45, 0.22], [0.1, 0.45, 0.15], False)])] + posts(width, 3.0)


def checkpoint(centre, yaw, width, respawn, respawn_yaw):
    """A gate across the road: child 0 the respawn point, child 1 the effect shown when passed."""
    return obj("Checkpoint", centre, yaw, tag="life",
               comps=[box_collider(trigger=True, center=[0, TRIGGER_H / 2, 0], size=[width, TRIGGER_H, 1.0])],
               children=[
                   obj("Respawn", to_local(centre, yaw, respawn), respawn_yaw - yaw),
                   obj("PickupEffect", [0, 0, 0], active=False, scale=[width / 8, 1, 1],
                       comps=[renderer("model:lvl_checkpoint_ring", "Glow", [0.35, 1.0, 0.5], [0.2, 0.8, 0.3], False)]),
               ] + gate_parts(width))


def finish(centre, yaw, width):
    """The exit: child 0 the effect shown when reached, then the chequered line and a banner on posts."""
    return obj("Finish", centre, yaw, tag="finish",
               comps=[box_collider(trigger=True, center=[0, TRIGGER_H / 2, 0], size=[width, TRIGGER_H, 1.0])],
               children=[
                   obj("FinishBurst", [0, 0, 0], active=False, scale=[width / 8, 1, 1],
                       comps=[renderer("model:lvl_finish_burst", "Glow", [1.0, 0.85, 0.3], [0.7, 0.55, 0.1], False)]),
                   obj("FinishLine", [0, 0, 0], scale=[width / 8, 1, 1], comps=[renderer("model:lvl_finish_line", shadows=False)]),
                   obj("FinishBanner", [0, 0, 0], scale=[width / 8, 1, 1], comps=[renderer("model:lvl_finish_banner")]),
               ] + posts(width, 4.2))


# ---- looks: what surrounds the lot and what it is made of ---------------------------------------

# Asphalt between the outer bands and the kerb: a car parked in an outer row or at a kerbside gap
# stands clear of out-of-bounds by what the checker asks (0.8 m).
APRON = 0.8
LARGEST_CAR = (1.88, 4.6)
GARAGE = (2.9, 6.0)  # inside a lock-up: room to back in without touching a wall
DOCK_HEIGHT = 0.18  # a loading dock's platform: up a ramp, yet low enough that nothing counts it as a wall  # width and length of the largest car the game offers
KERB_MARKS = 1.15  # a kerbside gap's markers sit as in the tightest bay, however long the gap

LOOKS = {
    # asphalt, pavement, kerb, ground under everything, boundary kind and height, line colour
    "lot": {"asphalt": ASPHALT, "pavement": PAVEMENT, "kerb": KERB, "ground": None, "boundary": "hedge", "height": 1.4},
    "street": {"asphalt": [0.3, 0.3, 0.31], "pavement": [0.66, 0.62, 0.56], "kerb": [0.8, 0.78, 0.74], "ground": None,
               "boundary": "wall", "height": 1.2},
    "deck": {"asphalt": [0.5, 0.5, 0.52], "pavement": [0.58, 0.58, 0.6], "kerb": [0.86, 0.74, 0.18], "ground": [0.44, 0.45, 0.47],
             "boundary": "wall", "height": 1.1},
    "harbour": {"asphalt": [0.33, 0.34, 0.36], "pavement": [0.55, 0.5, 0.42], "kerb": [0.85, 0.72, 0.2], "ground": [0.12, 0.32, 0.5],
                "boundary": "wall", "height": 0.9},
    "night": {"asphalt": [0.16, 0.17, 0.2], "pavement": [0.3, 0.3, 0.34], "kerb": [0.45, 0.45, 0.5], "ground": [0.1, 0.16, 0.12],
              "boundary": "hedge", "height": 1.4,
              # a deep blue sky and a dim, cool moon; the lanterns do the rest
              "sky": {"zenithColor": [0.03, 0.05, 0.14, 1], "horizonColor": [0.13, 0.15, 0.28, 1],
                      "sunColor": [0.62, 0.7, 0.95, 1], "sunIntensity": 0.5,
                      "ambient": [0.2, 0.22, 0.32, 1]}},
    # The quay after dark, a lit ferry waiting beyond the south wall.
    "ferry": {"asphalt": [0.2, 0.21, 0.24], "pavement": [0.34, 0.32, 0.3], "kerb": [0.75, 0.62, 0.18], "ground": [0.03, 0.08, 0.16],
              "boundary": "wall", "height": 0.9,
              "sky": {"zenithColor": [0.02, 0.04, 0.11, 1], "horizonColor": [0.1, 0.15, 0.26, 1],
                      "sunColor": [0.6, 0.68, 0.95, 1], "sunIntensity": 0.45, "ambient": [0.18, 0.22, 0.3, 1]}},
    # A works yard under a pale sky: sheds, a row of lock-up garages, a loading dock.
    "depot": {"asphalt": [0.42, 0.41, 0.39], "pavement": [0.52, 0.5, 0.46], "kerb": [0.7, 0.68, 0.62], "ground": [0.47, 0.45, 0.4],
              "boundary": "wall", "height": 1.6,
              "sky": {"zenithColor": [0.45, 0.55, 0.68, 1], "horizonColor": [0.83, 0.85, 0.86, 1],
                      "sunColor": [1.0, 0.97, 0.92, 1], "sunIntensity": 0.9, "ambient": [0.43, 0.44, 0.47, 1]}},
    # The roof of a tower at sunset, the city's towers lighting up around it.
    "rooftop": {"asphalt": [0.4, 0.4, 0.43], "pavement": [0.55, 0.53, 0.52], "kerb": [0.92, 0.92, 0.9], "ground": [0.3, 0.31, 0.34],
                "boundary": "wall", "height": 1.1,
                "sky": {"zenithColor": [0.22, 0.26, 0.55, 1], "horizonColor": [1.0, 0.62, 0.38, 1],
                        "sunColor": [1.0, 0.74, 0.52, 1], "sunIntensity": 0.85, "ambient": [0.46, 0.39, 0.43, 1]}},
}


class Level:
    """One level built from its definition: rows and aisles laid out, then bays, obstacles, gates."""

    def __init__(self, number, d):
        self.number, self.d = number, d
        self.look = LOOKS[d.get("look", "lot")]
        self.paint = Paint()
        self.decor, self.lit = Paint(), Paint()  # scenery merged into one model each: plain and glowing
        self.scenery, self.hurdles, self.counts = [], [], {}
        self.footprints = []  # (obstacle name, its solid outlines seen from above)
        self.rows, self.bands = {}, {}
        scale = d.get("bayScale")
        self.bay_w, self.bay_l = (LARGEST_CAR[0] * scale, LARGEST_CAR[1] * scale) if scale else d["bay"]
        self.x0, self.x1, self.z0, self.z1 = d.get("lot", [0, 0, 0, 0])
        self.targets = {}  # bay number -> bay description
        self.layout()

    # Coordinates in a definition are numbers or names: a band's name is the z of its middle
    # ("a1"), with ".s"/".n" its south and north edges; "west"/"east" the x of the end aisles'
    # middles (".w"/".e" their edges); "+1.5" or "-2" after a name shifts it.
    def at(self, v, axis):
        if not isinstance(v, str):
            return float(v)
        off = 0.0
        for sign in ("+", "-"):
            if sign in v[1:]:
                i = v.index(sign, 1)
                v, off = v[:i], float(v[i:])
                break
        name, _, edge = v.partition(".")
        lo, hi = self.bands[name]
        if axis == "x" and name not in ("west", "east"):
            raise ValueError(f"Level{self.number:02d}: '{v}' names a band, not an x")
        value = {"": (lo + hi) / 2, "s": lo, "w": lo, "n": hi, "e": hi}[edge]
        return value + off

    def xz(self, p):
        return self.at(p[0], "x"), self.at(p[1], "z")

    def layout(self):
        lay = self.d.get("layout")
        if not lay:
            return
        self.x0, self.x1 = lay["x"]
        end = lay.get("end", 7.0)
        self.bands["west"] = (self.x0, self.x0 + end)
        self.bands["east"] = (self.x1 - end, self.x1)
        self.z0 = lay["z0"]
        z = self.z0 + APRON
        for band in lay["bands"]:
            if "aisle" in band:
                depth = band["aisle"]
            elif "kerb" in band:
                depth = band.get("depth", 2.6)
            else:
                depth = self.bay_l
            self.bands[band["name"]] = (z, z + depth)
            if "row" in band:
                self.pattern_row(band, z, z + depth)
            elif "kerb" in band:
                self.pattern_kerb(band, z, z + depth)
            z += depth
        self.z1 = z + APRON

    def pattern_row(self, band, zs, zn):
        """A row of slots read west to east: '.' free, h/s/v a parked car (capital: turned round),
        x a cone in the slot, digits the bays to park in nose first, letters a-e to reverse into."""
        pattern, w = band["pattern"], self.bay_w
        n = len(pattern)
        west = band.get("cx", (self.x0 + self.x1) / 2) - n * w / 2
        north = band["row"] == "north"  # entered heading north, from the aisle to its south
        row = Row((west + w / 2, zs) if north else (west + n * w - w / 2, zn), 0 if north else 180, w, self.bay_l, n)
        self.rows[band["name"]] = row
        self.paint.row(band["name"], row)
        kinds = {"h": "ParkedHatchback", "s": "ParkedSaloon", "v": "ParkedVan"}
        for i, c in enumerate(pattern):
            slot = i if north else n - 1 - i
            if c.lower() in kinds:
                self.hurdle("props/" + kinds[c.lower()], row.centre(slot), row.yaw + (180 if c.isupper() else 0))
            elif c == "x":
                self.hurdle("props/HurdleCone", row.centre(slot))
            elif c.isdigit() or c in "abcde":
                number = int(c) if c.isdigit() else "abcde".index(c) + 1
                self.targets[number] = {"centre": row.centre(slot), "yaw": row.yaw, "size": (w, self.bay_l),
                                        "reverse": not c.isdigit()}

    def pattern_kerb(self, band, zs, zn):
        """Parallel gaps along a kerb, read west to east, `gap` metres each: h/s/v parked cars, digits
        the gaps to reverse into after driving past them (eastwards, or westwards with "pass": "west")."""
        pattern, gap = band["kerb"], band.get("gap", 6.6)
        n = len(pattern)
        west = band.get("cx", (self.x0 + self.x1) / 2) - n * gap / 2
        zc = (zs + zn) / 2
        edge = zn if band.get("side", "south") == "south" else zs
        self.paint.line(band["name"] + " edge", (self.x0 + self.x1) / 2, edge, self.x1 - self.x0, 0.12)
        for i in range(n + 1):
            self.paint.line(f"{band['name']} mark {i}", west + i * gap, edge + (-0.55 if edge == zn else 0.55), 0.12, 1.0)
        kinds = {"h": "ParkedHatchback", "s": "ParkedSaloon", "v": "ParkedVan"}
        east_pass = band.get("pass", "east") == "east"
        for i, c in enumerate(pattern):
            x = west + (i + 0.5) * gap
            if c.lower() in kinds:
                self.hurdle("props/" + kinds[c.lower()], [x, 0, zc], 90 if c.islower() else -90)
            elif c.isdigit():
                self.targets[int(c)] = {"centre": [x, 0, zc], "yaw": -90 if east_pass else 90,
                                        "size": (band.get("depth", 2.6), gap), "reverse": True,
                                        "marks": LARGEST_CAR[1] * KERB_MARKS}

    def hurdle(self, template, pos, yaw=0):
        kind = template.split("/")[-1]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        name = f"{kind}{self.counts[kind]}"
        mine = footprints(template, pos, yaw)
        for other, theirs in self.footprints:
            depth = max((overlap(a, b) for a in mine for b in theirs), default=0.0)
            if depth > OVERLAP_ALLOWED:
                raise ValueError(f"Level{self.number:02d}: obstacle {name} at ({pos[0]:.2f}, {pos[2]:.2f}) overlaps {other} "
                                 f"by {depth:.2f} m; solid obstacles may touch but not stand inside each other")
        self.footprints.append((name, mine))
        self.hurdles.append(obj(name, pos, yaw, template=template))

    def prop(self, template, pos, yaw=0):
        kind = template.split("/")[-1]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.scenery.append(obj(f"{kind}{self.counts[kind]}", pos, yaw, template=template))

    def garage(self, name, centre, yaw, size, shut=False):
        """A lock-up round a bay: walls either side and at the back (bumped, not a life), a lintel over
        the open front, or a shut door; drawn in the level's merged scenery, the walls' colliders on
        their own."""
        w, l = size
        t, h = 0.2, 2.3
        walls = [("WallLeft", -(w / 2 + t / 2), 0, t, l + t), ("WallRight", w / 2 + t / 2, 0, t, l + t),
                 ("WallBack", 0, l / 2 + t / 2, w + 2 * t, t)]
        if shut:
            walls.append(("Door", 0, -l / 2 - t / 2, w, t))
        for part, lx, lz, sx, sz in walls:
            dx, dz = yaw_rotate(lx, lz, yaw)
            cx, cz = centre[0] + dx, centre[2] + dz
            self.scenery.append(obj(f"{name}{part}", [cx, h / 2, cz], yaw, scale=[sx, h, sz], comps=[box_collider()]))
            self.decor.turned_box(f"{name} {part}", cx, cz, sx, sz, yaw, h, h, [0.5, 0.56, 0.62] if part == "Door" else [0.72, 0.66, 0.58])
        dx, dz = yaw_rotate(0, -l / 2 + 0.15, yaw)
        self.decor.turned_box(f"{name} lintel", centre[0] + dx, centre[2] + dz, w + 2 * t, 0.3, yaw, 2.9, 0.6, [0.55, 0.3, 0.22])
        dx, dz = yaw_rotate(0, l / 2 - 0.3, yaw)
        self.decor.turned_box(f"{name} roof", centre[0] + dx * 0.5, centre[2] + dz * 0.5, w + 2 * t, l * 0.5, yaw, 2.9, 0.2,
                              [0.45, 0.44, 0.42])

    def dock(self, i, d):
        """A loading dock: a platform `height` up (below what the planner and checker count as a
        wall), reached up ramps at its ends along its own z."""
        x, z = self.xz(d["at"])
        yaw, (w, l), h, ramp = d.get("yaw", 0), d["size"], d.get("height", DOCK_HEIGHT), d.get("ramp", 3.0)
        slope = math.atan2(h, ramp)
        t = 0.3
        parts = [obj("Platform", [0, h - 0.25, 0], scale=[w, 0.5, l],
                     comps=[renderer("cube", "Concrete", [0.62, 0.6, 0.55]), box_collider()])]
        for end, sign in (("RampSouth", -1), ("RampNorth", 1)):
            if d.get("ramps", "both") not in ("both", "north" if sign > 0 else "south"):
                continue
            length = math.hypot(ramp, h)
            # The ramp's top face runs from the ground at its far end up to the platform's edge.
            mz = sign * (l / 2 + ramp / 2)
            cy = h / 2 - (t / 2) * math.cos(slope)
            cz = mz - sign * (t / 2) * math.sin(slope)
            parts.append({"name": end, "position": r3([0, cy, cz]), "rotation": r3([math.degrees(slope) * sign, 0, 0]),
                          "scale": r3([w, t, length]),
                          "components": [renderer("cube", "Concrete", [0.86, 0.72, 0.2]), box_collider()]})
        self.scenery.append(obj(f"Dock{i + 1}", [x, 0, z], yaw, children=parts))

    def solid(self, name, x0, x1, z0, z1, height, color, material="Concrete"):
        """Scenery the car bumps into without losing a life: walls, pillars, containers."""
        self.scenery.append(obj(name, [(x0 + x1) / 2, height / 2, (z0 + z1) / 2], scale=[x1 - x0, height, z1 - z0],
                                comps=[renderer("cube", material, color), box_collider()]))

    # ---- the parts every level has -------------------------------------------------------------

    def enclosure(self):
        """Kerbs and pavements painted round the lot, out-of-bounds over the pavements, a solid
        boundary 0.9 m (hedge) or 0.6 m (wall) thick behind them."""
        x0, x1, z0, z1 = self.x0, self.x1, self.z0, self.z1
        look = self.look
        self.paint.box("asphalt", x0, x1, z0, z1, 0.01, 0.11, look["asphalt"])
        k, p = 0.3, 3.0
        kerb, pave = look["kerb"], look["pavement"]
        self.paint.box("kerb west", x0 - k, x0, z0 - k, z1 + k, 0.15, 0.25, kerb)
        self.paint.box("kerb east", x1, x1 + k, z0 - k, z1 + k, 0.15, 0.25, kerb)
        self.paint.box("kerb south", x0, x1, z0 - k, z0, 0.15, 0.25, kerb)
        self.paint.box("kerb north", x0, x1, z1, z1 + k, 0.15, 0.25, kerb)
        self.paint.box("pavement west", x0 - p, x0 - k, z0 - p, z1 + p, 0.1, 0.2, pave)
        self.paint.box("pavement east", x1 + k, x1 + p, z0 - p, z1 + p, 0.1, 0.2, pave)
        self.paint.box("pavement south", x0 - k, x1 + k, z0 - p, z0 - k, 0.1, 0.2, pave)
        self.paint.box("pavement north", x0 - k, x1 + k, z1 + k, z1 + p, 0.1, 0.2, pave)
        hedge = look["boundary"] == "hedge"
        t, height = (0.9 if hedge else 0.6), look["height"]
        kind = "Hedge" if hedge else "Wall"
        bounds = [
            wall(f"{kind}West", x0 - p - t, x0 - p, z0 - p - t, z1 + p + t, height, hedge),
            wall(f"{kind}East", x1 + p, x1 + p + t, z0 - p - t, z1 + p + t, height, hedge),
            wall(f"{kind}South", x0 - p, x1 + p, z0 - p - t, z0 - p, height, hedge),
            wall(f"{kind}North", x0 - p, x1 + p, z1 + p, z1 + p + t, height, hedge),
            volume("OffWest", "GO", x0 - p, x0, z0 - p, z1 + p),
            volume("OffEast", "GO", x1, x1 + p, z0 - p, z1 + p),
            volume("OffSouth", "GO", x0, x1, z0 - p, z0),
            volume("OffNorth", "GO", x0, x1, z1, z1 + p),
        ]
        for i, rect in enumerate(self.d.get("islands", [])):
            ix0, ix1 = self.at(rect[0], "x"), self.at(rect[1], "x")
            iz0, iz1 = self.at(rect[2], "z"), self.at(rect[3], "z")
            self.paint.box(f"island {i} kerb", ix0 - 0.3, ix1 + 0.3, iz0 - 0.3, iz1 + 0.3, 0.15, 0.25, kerb)
            self.paint.box(f"island {i} lawn", ix0, ix1, iz0, iz1, 0.17, 0.2, [0.34, 0.55, 0.25])
            bounds.append(volume(f"OffIsland{i + 1}", "GO", ix0, ix1, iz0, iz1))
            if ix1 - ix0 > 4 and iz1 - iz0 > 4:
                cx, cz = (ix0 + ix1) / 2, (iz0 + iz1) / 2
                along_x = ix1 - ix0 > iz1 - iz0
                span = (ix1 - ix0 if along_x else iz1 - iz0) - 4
                for j in range(max(1, int(span // 9) + 1)):
                    f = -span / 2 + (span * j / max(1, int(span // 9)) if span >= 9 else span / 2)
                    self.prop("props/Tree", [cx + f, 0, cz] if along_x else [cx, 0, cz + f])
        return bounds

    def surroundings(self):
        """What stands outside the boundary, by look: it tells the levels apart at a glance."""
        x0, x1, z0, z1 = self.x0, self.x1, self.z0, self.z1
        look = self.d.get("look", "lot")
        out = 3.0 + 0.9 + 0.4
        # Lamps along the long sides, every 24 m or so.
        sx, sz = self.xz(self.d["start"][0:2])
        for side, x, yaw in (("w", x0 - out, 90), ("e", x1 + out, -90)):
            n = max(2, int((z1 - z0) // 24) + 1)
            for i in range(n):
                z = z0 + (z1 - z0) * (i + 0.5) / n
                if abs(x - sx) < 16 and abs(z - sz) < 4:
                    continue  # it would stand in the follow camera's view at the start
                self.prop("props/LampPost", [x, 0, z], yaw)
        if look in ("lot", "night"):
            for i, (fx, fz) in enumerate(((-0.2, -1), (0.3, -1), (0.8, -1), (-1, 0.25), (-1, 0.7), (1, 0.15), (1, 0.6),
                                          (0.1, 1), (0.6, 1))):
                x = x0 - 10 if fx == -1 else x1 + 10 if fx == 1 else x0 + (x1 - x0) * fx
                z = z0 - 10 if fz == -1 else z1 + 10 if fz == 1 else z0 + (z1 - z0) * fz
                self.prop("props/Tree", [x, 0, z])
        if look in ("street", "lot"):
            for i, fx in enumerate((0.2, 0.55, 0.85)):
                self.prop("props/Building", [x0 + (x1 - x0) * fx, 0, z1 + 16], 0 if i % 2 else 180)
        if look == "street":
            for fx in (0.3, 0.75):
                self.prop("props/Building", [x0 + (x1 - x0) * fx, 0, z0 - 16], 180)
            for fz in (0.3, 0.75):
                self.prop("props/Building", [x0 - 16, 0, z0 + (z1 - z0) * fz], 90)
        if look == "deck":
            # Pillars in the walls' line, a stair core and a ramp wall: the deck of a car park.
            n = max(2, int((x1 - x0) // 12))
            for i in range(n + 1):
                x = x0 - 3.3 + (x1 - x0 + 6.6) * i / n
                for z, name in ((z0 - 3.3, "PillarSouth"), (z1 + 3.3, "PillarNorth")):
                    self.solid(f"{name}{i + 1}", x - 0.45, x + 0.45, z - 0.45, z + 0.45, 3.2, [0.75, 0.74, 0.72])
            self.solid("StairCore", x1 + 5, x1 + 11, z1 - 8, z1 + 2, 9.0, [0.62, 0.6, 0.58])
            self.solid("RampWall", x0 - 12, x0 - 5, z0, z1, 2.4, [0.66, 0.65, 0.62])
            self.solid("UpperDeck", x0 - 14, x1 + 14, z1 + 14, z1 + 30, 0.6, [0.7, 0.7, 0.7])
        if look == "harbour":
            # Containers stacked along the north, a crane leg pair, bollards at the quay edge.
            colours = [[0.75, 0.22, 0.16], [0.15, 0.38, 0.66], [0.2, 0.55, 0.3], [0.85, 0.6, 0.15]]
            n = max(2, int((x1 - x0) // 7))
            for i in range(n):
                x = x0 + (x1 - x0) * (i + 0.5) / n
                for level_ in range(1 + i % 2):
                    c = colours[(i + level_) % 4]
                    self.scenery.append(obj(f"Container{i + 1}_{level_ + 1}", [x, 1.3 + level_ * 2.6, z1 + 9],
                                            scale=[6.0, 2.6, 2.5], comps=[renderer("cube", "Concrete", c)]))
            for x in (x0 + (x1 - x0) * 0.3, x0 + (x1 - x0) * 0.7):
                self.scenery.append(obj(f"CraneLeg{len(self.scenery)}", [x, 9, z0 - 12], scale=[1.2, 18, 1.2],
                                        comps=[renderer("cube", "Concrete", [0.9, 0.55, 0.1])]))
            self.scenery.append(obj("CraneBoom", [(x0 + x1) / 2, 18.5, z0 - 12], scale=[(x1 - x0) * 0.5, 1.2, 1.6],
                                    comps=[renderer("cube", "Concrete", [0.9, 0.55, 0.1])]))
        if look == "ferry":
            self.ferry(x0, x1, z0 - 3.0 - 0.6)
        if look == "depot":
            self.sheds(x0, x1, z0, z1)
        if look == "rooftop":
            self.towers(x0, x1, z0, z1)
        if look in ("night", "ferry"):
            # Glowing lamp heads over the lot: lit after dark.
            for i, fx in enumerate((0.25, 0.5, 0.75)):
                for j, fz in enumerate((0.3, 0.7)):
                    if look == "night":
                        self.scenery.append(obj(f"Lantern{i * 2 + j + 1}", [x0 + (x1 - x0) * fx, 6.5, z0 + (z1 - z0) * fz],
                                                scale=[0.5, 0.5, 0.5],
                                                comps=[renderer("sphere", "Glow", [1.0, 0.85, 0.5], [1.0, 0.75, 0.35], False)]))
                    else:
                        x, z = x0 + (x1 - x0) * fx, z0 + (z1 - z0) * fz
                        self.lit.box(f"lamp {i} {j}", x - 0.35, x + 0.35, z - 0.35, z + 0.35, 6.8, 0.4, [1.0, 0.82, 0.5])

    def ferry(self, x0, x1, quay):
        """A ferry moored along the quay: hull, decks, bridge and funnel, rows of lit windows."""
        d, lit = self.decor, self.lit
        s0, s1 = quay - 16.0, quay - 6.0
        d.box("ferry hull", x0 + 4, x1 - 4, s0, s1, 4.0, 5.0, [0.1, 0.15, 0.32])
        d.box("ferry waterline", x0 + 4, x1 - 4, s1 - 0.02, s1 + 0.02, 0.5, 0.5, [0.7, 0.12, 0.1])
        d.box("ferry deck", x0 + 10, x1 - 14, s0 + 1, s1 - 1, 7.2, 3.2, [0.92, 0.92, 0.9])
        d.box("ferry bridge", x1 - 30, x1 - 18, s0 + 1.5, s1 - 1.5, 9.6, 2.4, [0.95, 0.95, 0.93])
        d.box("ferry funnel", x1 - 40, x1 - 36, s0 + 3, s1 - 3, 12.5, 5.3, [0.8, 0.2, 0.16])
        for row, y in enumerate((4.9, 6.3)):
            n = int((x1 - x0 - 26) // 3)
            for i in range(n):
                wx = x0 + 11 + i * 3
                lit.box(f"ferry window {row} {i}", wx, wx + 1.8, s1 - 1.04, s1 - 0.96, y + 0.4, 0.8, [1.0, 0.86, 0.55])
        lit.box("ferry bridge windows", x1 - 29, x1 - 19, s1 - 1.54, s1 - 1.46, 9.2, 0.7, [0.9, 0.95, 1.0])

    def sheds(self, x0, x1, z0, z1):
        """Sheds of corrugated sheet round the yard, roller doors shut, a chimney."""
        d = self.decor
        colours = [[0.55, 0.6, 0.62], [0.62, 0.5, 0.36], [0.46, 0.55, 0.48]]
        n = max(2, int((x1 - x0) // 22))
        for i in range(n):
            a, b = x0 + (x1 - x0) * i / n + 1, x0 + (x1 - x0) * (i + 1) / n - 1
            c = colours[i % 3]
            d.box(f"shed {i}", a, b, z1 + 7, z1 + 22, 7.0, 7.0, c)
            d.box(f"shed {i} roof", a - 0.3, b + 0.3, z1 + 6.7, z1 + 22.3, 7.4, 0.4, [0.35, 0.36, 0.38])
            for j in range(2):
                m = a + (b - a) * (j + 1) / 3
                d.box(f"shed {i} door {j}", m - 2, m + 2, z1 + 6.9, z1 + 7.0, 4.5, 4.5, [0.78, 0.76, 0.7])
        for side, x in (("west", x0 - 18), ("east", x1 + 18)):
            d.box(f"shed {side}", x - 8, x + 8, z0 + 4, z1 - 4, 6.0, 6.0, colours[1 if side == "west" else 2])
        d.box("chimney", x1 + 8, x1 + 10, z1 + 12, z1 + 14, 18.0, 18.0, [0.6, 0.35, 0.28])

    def towers(self, x0, x1, z0, z1):
        """Towers round the roof, their windows lit by the evening; plant on the roof beyond the parapet."""
        d, lit = self.decor, self.lit
        spots = [(x0 - 30, z0 + (z1 - z0) * 0.2, 14, 38), (x0 - 34, z1 - 4, 18, 52), (x0 + (x1 - x0) * 0.3, z1 + 34, 22, 46),
                 (x1 - 6, z1 + 40, 16, 64), (x1 + 32, z0 + (z1 - z0) * 0.6, 16, 42), (x1 + 30, z0 - 12, 20, 30),
                 (x0 + (x1 - x0) * 0.55, z0 - 36, 24, 56)]
        for i, (cx, cz, w, h) in enumerate(spots):
            c = [0.3 + 0.05 * (i % 3), 0.32 + 0.04 * (i % 2), 0.4]
            d.box(f"tower {i}", cx - w / 2, cx + w / 2, cz - w / 2, cz + w / 2, h, h, c)
            # Window bands on the face towards the lot.
            facing_x = abs(cx - (x0 + x1) / 2) > abs(cz - (z0 + z1) / 2)
            for k in range(int(h // 4) - 1):
                y = 4 + k * 4
                if facing_x:
                    fx = cx + w / 2 + 0.05 if cx < x0 else cx - w / 2 - 0.05
                    lit.box(f"tower {i} band {k}", fx - 0.05, fx + 0.05, cz - w / 2 + 1.5, cz + w / 2 - 1.5, y + 1.2, 1.2, [1.0, 0.8, 0.5])
                else:
                    fz = cz + w / 2 + 0.05 if cz < z0 else cz - w / 2 - 0.05
                    lit.box(f"tower {i} band {k}", cx - w / 2 + 1.5, cx + w / 2 - 1.5, fz - 0.05, fz + 0.05, y + 1.2, 1.2, [1.0, 0.8, 0.5])
        for i, fx in enumerate((0.2, 0.45, 0.8)):
            x = x0 + (x1 - x0) * fx
            d.box(f"plant {i}", x - 2, x + 2, z1 + 6, z1 + 9, 2.2, 2.2, [0.72, 0.72, 0.7])
        d.box("water tank", x1 + 6, x1 + 10, z0 + 6, z0 + 10, 5.0, 5.0, [0.55, 0.42, 0.3])
        d.box("lift housing", x0 - 12, x0 - 6, z0 + 4, z0 + 12, 4.0, 4.0, [0.78, 0.76, 0.72])

    def build_bays(self):
        """Bays from the row patterns and the explicit list, in parking order; the exit gate waits in
        the last bay's done group, so no level is won by driving through without parking."""
        for i, b in enumerate(self.d.get("bays", [])):
            if "row" in b:
                row = self.rows[b["row"]]
                self.targets[i + 1] = {"centre": row.centre(b["slot"]), "yaw": row.yaw,
                                       "size": (row.width, row.length), "reverse": b.get("reverse", False)}
            else:
                x, z = self.xz(b["at"])
                size = tuple(b.get("size", GARAGE if b.get("garage") else (self.bay_w, self.bay_l)))
                self.targets[b.get("number", i + 1)] = {"centre": [x, b.get("y", 0.0), z], "yaw": b["yaw"], "size": size,
                                                        "reverse": b.get("reverse", False)}
                if b.get("garage"):
                    self.garage(f"Garage{b.get('number', i + 1)}", [x, 0, z], b["yaw"], size)
        numbers = sorted(self.targets)
        if numbers != list(range(1, len(numbers) + 1)):
            raise ValueError(f"Level{self.number:02d}: bays numbered {numbers}; expected 1 to {len(numbers)}")
        f = self.d["finish"]
        fx, fz = self.xz(f["at"])
        exit_gate = finish([fx, 0, fz], f["heading"], f.get("width", 7.0))
        out = []
        for n in numbers:
            t = self.targets[n]
            out.append(bay(f"Bay{n}", t["centre"], t["yaw"], t["size"][0], t["size"][1], n == 1, t["reverse"],
                           done=[exit_gate] if n == numbers[-1] else [], marks=t.get("marks")))
        return out

    def route_spawns(self):
        """Cash along the aisles, where every route runs: evenly spread, clear of obstacles and gates."""
        taken = [(h["position"][0], h["position"][2]) for h in self.hurdles if "position" in h]
        taken += [tuple(self.xz(c["at"])) for c in self.d.get("checkpoints", [])]
        out = []
        for name, (lo, hi) in self.bands.items():
            if name in ("west", "east") or not any(b["name"] == name and "aisle" in b for b in self.d["layout"]["bands"]):
                continue
            z = (lo + hi) / 2
            for i in range(5):
                x = self.x0 + 9 + (self.x1 - self.x0 - 18) * (i + 0.5) / 5
                if all(math.hypot(x - tx, z - tz) > 3.0 for tx, tz in taken):
                    out.append((x, z + (1.2 if i % 3 == 1 else 0.0)))
        return out

    def checkpoints(self):
        out = []
        for i, c in enumerate(self.d.get("checkpoints", [])):
            x, z = self.xz(c["at"])
            heading = c["heading"]
            width = c.get("width")
            if width is None:  # across the band or end aisle it stands in
                name = c["at"][0] if heading % 180 == 0 else c["at"][1]
                name = name.partition(".")[0].split("+")[0].split("-")[0] if isinstance(name, str) else None
                lo, hi = self.bands[name] if name in self.bands else (0, 8)
                width = hi - lo
            rx, rz = x + 3.0 * math.sin(math.radians(heading)), z + 3.0 * math.cos(math.radians(heading))
            gate = checkpoint([x, 0, z], heading, width, [rx, 0, rz], heading)
            gate["name"] = f"Checkpoint{i + 1}"
            out.append(gate)
        return out

    def write(self, root):
        d = self.d
        for h in d.get("hurdles", []):
            x, z = self.xz(h[1:3])
            self.hurdle("props/" + h[0], [x, 0, z], h[3] if len(h) > 3 else 0)
        for p in d.get("props", []):
            x, z = self.xz(p[1:3])
            self.prop("props/" + p[0], [x, 0, z], p[3] if len(p) > 3 else 0)
        for name, row in d.get("rows", {}).items():
            self.rows[name] = Row(row["origin"], row["yaw"], self.bay_w, self.bay_l, row["count"])
            self.paint.row(name + " row", self.rows[name])
        for p in d.get("parked", []):
            row = self.rows[p["row"]]
            kinds = p.get("kinds", ["ParkedHatchback", "ParkedSaloon", "ParkedVan"])
            for i, slot in enumerate(p["slots"]):
                self.hurdle("props/" + kinds[i % len(kinds)], row.centre(slot), row.yaw + (180 if slot in p.get("flip", []) else 0))
        for i, ln in enumerate(d.get("lines", [])):
            x, z = self.xz(ln[0:2])
            self.paint.line(f"line {i}", x, z, ln[2], ln[3])
        for i, a in enumerate(d.get("arrows", [])):
            x, z = self.xz(a[0:2])
            self.paint.arrow(f"arrow {i}", x, z, a[2])
        bounds = self.enclosure()
        self.surroundings()
        for i, dk in enumerate(d.get("docks", [])):
            self.dock(i, dk)
        for i, g in enumerate(d.get("lockups", [])):  # shut garages beside the open ones
            x, z = self.xz(g["at"])
            self.garage(f"Lockup{i + 1}", [x, 0, z], g.get("yaw", 0), tuple(g.get("size", GARAGE)), shut=True)
        bays = self.build_bays()
        name = f"Level{self.number:02d}"
        paint_model = f"lvl_{self.number:02d}_paint"
        self.paint.write(os.path.join(root, "models", paint_model + ".json"))
        ground = renderer("cube", "Grass", self.look["ground"], shadows=False)
        children = [flat("Ground", -75, 75, -75, 75, 0.0, 0.5, ground),
                    obj("PaintedGround", [0, 0, 0], comps=[renderer("model:" + paint_model, shadows=False)])]
        children[0]["components"].append(box_collider())
        children += bounds
        children.append(obj("TotalParkings", [0, 0, 0], children=bays))
        sx, sz = self.xz(d["start"][0:2])
        children.append(obj("PlayerStart", [sx, 0, sz], d["start"][2], tag="PlayerPos"))
        children += self.checkpoints()
        spawns = [self.xz(s) for s in d["spawns"]] if "spawns" in d else self.route_spawns()
        children.append(obj("CashSpawnPoints", [0, 0, 0],
                            children=[obj(f"Cash{i + 1}", [x, 0.6, z]) for i, (x, z) in enumerate(spawns)]))
        children.append(obj("Obstacles", [0, 0, 0], children=self.hurdles))
        for part, paint, comp in (("decor", self.decor, lambda m: renderer(m, shadows=False)),
                                  ("lit", self.lit, lambda m: renderer(m, "Glow", [1, 1, 1], [0.9, 0.75, 0.45], False))):
            if paint.parts:
                model = f"lvl_{self.number:02d}_{part}"
                paint.write(os.path.join(root, "models", model + ".json"))
                self.scenery.append(obj("Decor" if part == "decor" else "Lights", comps=[comp("model:" + model)]))
        children.append(obj("Scenery", [0, 0, 0], children=self.scenery))
        if "sky" in self.look:
            children.append(obj("Sky", comps=[{"type": "LevelSky", **self.look["sky"]}]))
        on_root = []
        if "par" in d:
            on_root.append({"type": "LevelPar", "seconds": d["par"]})
        if "hint" in d:
            on_root.append({"type": "LevelHint", "text": d["hint"]})
        level = obj(name, [0, 0, 0], comps=on_root, children=children)
        with open(os.path.join(root, "templates", "levels", name + ".json"), "w") as f:
            f.write('{"objects": [\n' + dump(level, 1) + "\n]}\n")


def dump(o, depth):
    """One object a line, children indented under their parent."""
    pad = "  " * depth
    head = {k: v for k, v in o.items() if k != "children"}
    text = json.dumps(head)
    if "children" not in o:
        return pad + text
    inner = ",\n".join(dump(c, depth + 1) for c in o["children"])
    return pad + text[:-1] + ', "children": [\n' + inner + "\n" + pad + "]}"


def shared_models(root):
    """Models every level uses: the checkpoint ring, the finish line, banner and burst, the reverse mark."""
    ring = Paint()
    for i in range(24):
        a = 2 * math.pi * i / 24
        ring.parts.append({"name": f"segment {i}", "shape": "box", "size": [0.62, 0.14, 0.14],
                           "position": r3([2.2 * math.cos(a), 1.3 + 2.2 * math.sin(a), 0]),
                           "rotation": r3([0, 0, math.degrees(a) + 90]), "color": [1, 1, 1]})
    ring.write(os.path.join(root, "models", "lvl_checkpoint_ring.json"))

    line = Paint()
    for i in range(16):
        for j in range(2):
            color = [0.1, 0.1, 0.1] if (i + j) % 2 else [0.95, 0.95, 0.95]
            line.box(f"square {i} {j}", -4 + i * 0.5, -3.5 + i * 0.5, -0.5 + j * 0.5, j * 0.5, 0.025, 0.02, color)
    line.write(os.path.join(root, "models", "lvl_finish_line.json"))

    banner = Paint()
    for i in range(16):
        for j in range(2):
            color = [0.1, 0.1, 0.1] if (i + j) % 2 else [0.95, 0.95, 0.95]
            banner.parts.append({"name": f"banner {i} {j}", "shape": "box", "size": [0.5, 0.3, 0.08],
                                 "position": r3([-3.75 + i * 0.5, 3.75 + j * 0.3, 0]), "color": color})
    banner.write(os.path.join(root, "models", "lvl_finish_banner.json"))

    burst = Paint()
    for i in range(12):
        a = 2 * math.pi * i / 12
        burst.parts.append({"name": f"ray {i}", "shape": "box", "size": [0.18, 3.2, 0.18],
                            "position": r3([3.6 * math.cos(a), 1.6, 1.8 * math.sin(a)]), "color": [1, 1, 1]})
    burst.write(os.path.join(root, "models", "lvl_finish_burst.json"))

    mark = Paint()
    for k, z in enumerate((-1.6, -0.6)):  # two chevrons pointing into the bay
        for side in (-1, 1):
            mark.turned(f"chevron {k} {'left' if side < 0 else 'right'}", side * 0.38, z, 0.22, 1.1, -side * 45, 0.05, YELLOW)
    # A block letter R, read from the entry.
    for name, x0, x1, z0, z1 in (("R stem", 0.35, 0.55, 0.3, 2.1), ("R top", -0.15, 0.55, 1.9, 2.1),
                                 ("R bowl", -0.35, -0.15, 1.3, 2.1), ("R waist", -0.15, 0.55, 1.2, 1.4)):
        mark.box(name, x0, x1, z0, z1, 0.05, 0.02, YELLOW)
    mark.turned("R leg", -0.05, 0.75, 0.2, 1.08, 34, 0.05, YELLOW)
    mark.write(os.path.join(root, "models", "lvl_reverse_mark.json"))

    # The guide arrow of the driving scene: two chevrons pointing along +z.
    arrow = Paint()
    for k, z in enumerate((-0.5, 0.5)):
        for side in (-1, 1):
            arrow.turned(f"chevron {k} {'left' if side < 0 else 'right'}", side * 0.42, z, 0.28, 1.25, -side * 45, 0.04, [1, 1, 1])
    arrow.write(os.path.join(root, "models", "guide_arrow.json"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ROOT, help="the content folder to write into (default: the game's)")
    parser.add_argument("--definitions", default=os.path.join(HERE, "levels"),
                        help="the folder of level definitions (default: levels/ beside this file)")
    parser.add_argument("levels", nargs="*", help="level numbers to write (default: every definition)")
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "templates", "levels"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "models"), exist_ok=True)
    shared_models(args.out)
    folder = args.definitions
    for file in sorted(os.listdir(folder)):
        if not (file.startswith("Level") and file.endswith(".json")):
            continue
        number = int(file[5:-5])
        if args.levels and str(number) not in args.levels and f"{number:02d}" not in args.levels:
            continue
        with open(os.path.join(folder, file)) as f:
            definition = json.load(f)
        try:
            Level(number, definition).write(args.out)
        except ValueError as e:
            raise SystemExit(f"levelgen: {e}")


if __name__ == "__main__":
    main()
