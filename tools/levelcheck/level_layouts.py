#!/usr/bin/env python3
"""Writes content/templates/levels/LevelNN.json and the models content/models/lvl_*.json from the
layouts below: bays, rows and gates are regular enough that a few numbers keep every level
consistent. Run levelcheck afterwards. Compass names: north is +z, east is +x."""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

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

    def line(self, name, cx, cz, w, d, color=WHITE):
        self.box(name, cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2, 0.02, 0.02, color)

    def lot(self, x0, x1, z0, z1, kerb=0.3, pavement=2.7):
        """Asphalt, a kerb all round and a pavement out to the boundary."""
        self.box("asphalt", x0, x1, z0, z1, 0.01, 0.11, ASPHALT)
        k, p = kerb, kerb + pavement
        self.box("kerb west", x0 - k, x0, z0 - k, z1 + k, 0.15, 0.25, KERB)
        self.box("kerb east", x1, x1 + k, z0 - k, z1 + k, 0.15, 0.25, KERB)
        self.box("kerb south", x0, x1, z0 - k, z0, 0.15, 0.25, KERB)
        self.box("kerb north", x0, x1, z1, z1 + k, 0.15, 0.25, KERB)
        self.box("pavement west", x0 - p, x0 - k, z0 - p, z1 + p, 0.1, 0.2, PAVEMENT)
        self.box("pavement east", x1 + k, x1 + p, z0 - p, z1 + p, 0.1, 0.2, PAVEMENT)
        self.box("pavement south", x0 - k, x1 + k, z0 - p, z0 - k, 0.1, 0.2, PAVEMENT)
        self.box("pavement north", x0 - k, x1 + k, z1 + k, z1 + p, 0.1, 0.2, PAVEMENT)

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

    def write(self, file):
        with open(os.path.join(ROOT, "models", file), "w") as f:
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


def bay(name, centre, yaw, width, length, active, reverse=False, extra=()):
    """A target bay: its first child lights when the gauge fills, then the glowing panel, the yellow
    outline, and the four corner markers placed where a car inside the outline covers them all."""
    mx = (CAR_W + MARKER) / 2 - (width - CAR_W) / 2
    mz = (CAR_L + MARKER) / 2 - (length - CAR_L) / 2
    w, l = width, length
    children = [
        obj("Filled", [0, 0.0395, 0], scale=[w - 0.3, 0.005, l - 0.3], active=False,
            comps=[renderer("cube", "Glow", [0.25, 0.9, 0.35, 0.55], [0.1, 0.55, 0.15], False)]),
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
    for e in extra:
        children.append(to_bay(e, centre, yaw))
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


class Level:
    def __init__(self, number):
        self.number = number
        self.paint = Paint()
        self.scenery = []
        self.hurdles = []
        self.counts = {}

    def hurdle(self, template, pos, yaw=0):
        kind = template.split("/")[-1]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.hurdles.append(obj(f"{kind}{self.counts[kind]}", pos, yaw, template=template))

    def parked(self, row, slots, kinds=("ParkedHatchback", "ParkedSaloon", "ParkedVan"), flip=()):
        for i, slot in enumerate(slots):
            kind = kinds[i % len(kinds)]
            self.hurdle(f"props/{kind}", row.centre(slot), row.yaw + (180 if slot in flip else 0))

    def prop(self, template, pos, yaw=0, name=None):
        kind = name or template.split("/")[-1]
        self.counts[kind] = self.counts.get(kind, 0) + 1
        self.scenery.append(obj(f"{kind}{self.counts[kind]}", pos, yaw, template=template))

    def write(self, ground, bounds, bays, start, start_yaw, cp, spawns):
        name = f"Level{self.number:02d}"
        paint_model = f"lvl_{self.number:02d}_paint"
        self.paint.write(paint_model + ".json")
        children = [
            flat("Ground", -ground / 2, ground / 2, -ground / 2, ground / 2, 0.0, 0.5,
                 renderer("cube", "Grass", shadows=False)),
            obj("PaintedGround", [0, 0, 0], comps=[renderer("model:" + paint_model, shadows=False)]),
        ]
        children[0]["components"].append(box_collider())
        children += bounds
        children.append(obj("TotalParkings", [0, 0, 0], children=bays))
        children.append(obj("PlayerStart", start, start_yaw, tag="PlayerPos"))
        children.append(cp)
        children.append(obj("CashSpawnPoints", [0, 0, 0],
                            children=[obj(f"Cash{i + 1}", [x, 0.6, z]) for i, (x, z) in enumerate(spawns)]))
        children.append(obj("Obstacles", [0, 0, 0], children=self.hurdles))
        children.append(obj("Scenery", [0, 0, 0], children=self.scenery))
        root = obj(name, [0, 0, 0], children=children)
        with open(os.path.join(ROOT, "templates", "levels", name + ".json"), "w") as f:
            f.write('{"objects": [\n' + dump(root, 1) + "\n]}\n")


def dump(o, depth):
    """One object a line, children indented under their parent."""
    pad = "  " * depth
    head = {k: v for k, v in o.items() if k != "children"}
    text = json.dumps(head)
    if "children" not in o:
        return pad + text
    inner = ",\n".join(dump(c, depth + 1) for c in o["children"])
    return pad + text[:-1] + ', "children": [\n' + inner + "\n" + pad + "]}"


def enclosure(level, x0, x1, z0, z1, hedge, height, extra_go=()):
    """Kerbs and pavements painted round the lot, out-of-bounds over the pavements, a solid
    boundary 0.9 m (hedge) or 0.6 m (wall) thick behind them."""
    level.paint.lot(x0, x1, z0, z1)
    p, t = 3.0, 0.9 if hedge else 0.6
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
    return bounds + list(extra_go)


def lamps(level, points):
    for x, z, yaw in points:
        level.prop("props/LampPost", [x, 0, z], yaw)


# ---- Level00: the tutorial ----------------------------------------------------------------------
# A wide 54 x 66 m lot. One bay straight ahead of the start, a checkpoint gate on the way, parked
# cars and road works well away from the route, the exit on the east side.

def level00():
    L = Level(0)
    W, LEN = 2.5, 5.9
    north = Row((-18.75, 26.5), 0, W, LEN, 16)   # entered heading north
    south = Row((18.75, -26.5), 180, W, LEN, 16)  # entered heading south; slot 0 at the east end
    bounds = enclosure(L, -27, 27, -33, 33, hedge=True, height=1.4)
    for name, row in (("north row", north), ("south row", south)):
        L.paint.row(name, row)
    L.paint.arrow("arrow start", 1.25, -2.0, 0)
    L.paint.arrow("arrow gate", 1.25, 14.0, 0)
    L.paint.arrow("arrow exit", 18.0, 0.0, 90)

    L.parked(north, [1, 3, 4, 12, 14], flip=(3, 12))
    L.parked(south, [0, 2, 13, 15], kinds=("ParkedSaloon", "ParkedVan", "ParkedHatchback"), flip=(2,))
    for z in (4.0, 7.0, 10.0):
        L.hurdle("props/HurdleCone", [-18.0, 0, z])
    L.hurdle("props/HurdlePlanter", [16.0, 0, 5.0], 90)
    L.hurdle("props/HurdlePlanter", [16.0, 0, 12.0], 90)

    target = north.centre(8)
    exit_gate = finish([24.0, 0, 0.0], 90, 8.0)
    bays = [bay("Bay1", target, north.yaw, W, LEN, True, extra=[exit_gate])]
    cp = checkpoint([1.25, 0, 6.0], 0, 14.0, [1.25, 0, 9.0], 0)

    lamps(L, [(-28.6, -15, 90), (-28.6, 15, 90), (28.6, -15, -90), (28.6, 15, -90)])
    for x, z in ((-38, -22), (-38, 4), (-37, 26), (38, -20), (37, 8), (38, 28)):
        L.prop("props/Tree", [x, 0, z])
    L.prop("props/Building", [-14, 0, 47])
    L.prop("props/Building", [14, 0, 48], 180)
    L.prop("props/ParkingSign", [-4.0, 0, -34.8])
    spawns = [(1.25, -4.0), (1.25, 2.0), (1.25, 12.0), (3.8, 15.5), (1.25, 18.0), (-1.4, 21.5), (1.25, 24.0)]
    L.write(150, bounds, bays, [1.25, 0, -10.0], 0, cp, spawns)


# ---- Level01: three bays, a chicane ------------------------------------------------------------
# A 60 x 60 m lot round a planted island. Park nose-first on the west side, then on the island's
# west face between two cars; a checkpoint at the north end before a barrier chicane down the east
# lane and the last bay on the east side; the exit gate crosses the south lane.

def level01():
    L = Level(1)
    W, LEN = 2.45, 5.7
    west = Row((-23.7, -28.175), -90, W, LEN, 24)       # slot 0 at the south end, entered heading west
    island_w = Row((-10.7, 15.925), 90, W, LEN, 14)     # entered heading east; slot 0 at the north end
    island_e = Row((10.7, -15.925), -90, W, LEN, 14)    # entered heading west; slot 0 at the south end
    east = Row((23.7, 28.175), 90, W, LEN, 24)          # entered heading east; slot 0 at the north end
    island_go = volume("OffIsland", "GO", -4.4, 4.4, -17.4, 17.4)
    bounds = enclosure(L, -30, 30, -30, 30, hedge=True, height=1.4, extra_go=[island_go])
    L.paint.box("island kerb", -4.7, 4.7, -17.7, 17.7, 0.15, 0.25, KERB)
    L.paint.box("island lawn", -4.4, 4.4, -17.4, 17.4, 0.17, 0.2, [0.34, 0.55, 0.25])
    for name, row in (("west row", west), ("island west row", island_w), ("island east row", island_e), ("east row", east)):
        L.paint.row(name, row)
    L.paint.arrow("arrow west lane", -17.2, -16.0, 0)
    L.paint.arrow("arrow north lane", -2.0, 23.85, 90)
    L.paint.arrow("arrow east lane", 17.2, 14.0, 180)
    L.paint.arrow("arrow south lane", 6.0, -23.85, -90)

    # Slot numbers count from each row's slot 0 (see the rows above).
    # Parked cars are the dearest thing to draw (about 0.5 ms each on llvmpipe): a dozen a level.
    L.parked(west, [3, 11, 17])
    L.parked(island_w, [2, 4, 10], kinds=("ParkedSaloon", "ParkedHatchback"), flip=(10,))
    L.parked(island_e, [3, 10], kinds=("ParkedVan", "ParkedHatchback"))
    L.parked(east, [8, 18, 22], kinds=("ParkedSaloon", "ParkedVan", "ParkedHatchback"), flip=(8,))
    L.hurdle("props/HurdleCone", [-14.0, 0, -12.0])
    L.hurdle("props/HurdleCone", [-14.0, 0, -9.5])
    for x in (11.9, 13.9, 15.9):
        L.hurdle("props/HurdleBarrier", [x, 0, 8.0])
    for x in (18.5, 20.5, 22.5):
        L.hurdle("props/HurdleBarrier", [x, 0, 0.0])
    L.hurdle("props/HurdleCone", [17.4, 0, 9.4])
    L.hurdle("props/HurdleCone", [17.0, 0, -1.4])
    for x, z in ((-14, 28.9), (14, 28.9), (-14, -28.9), (14, -28.9)):
        L.hurdle("props/HurdlePlanter", [x, 0, z])

    exit_gate = finish([-2.0, 0, -23.85], 90, 12.3)
    bays = [
        bay("Bay1", west.centre(10), west.yaw, W, LEN, True),
        bay("Bay2", island_w.centre(3), island_w.yaw, W, LEN, False),
        bay("Bay3", east.centre(19), east.yaw, W, LEN, False, extra=[exit_gate]),
    ]
    cp = checkpoint([0.0, 0, 23.85], 90, 12.3, [4.0, 0, 23.85], 90)

    for z in (-10.0, 0.0, 10.0):
        L.prop("props/Tree", [0, 0, z])
    lamps(L, [(-31.6, -12, 90), (-31.6, 12, 90), (31.6, -12, -90), (31.6, 12, -90)])
    for x, z in ((-40, -18), (-40, 14), (40, -10), (40, 22), (-20, 40), (22, -40)):
        L.prop("props/Tree", [x, 0, z])
    L.prop("props/Building", [8, 0, 44])
    L.prop("props/ParkingSign", [-20.0, 0, -31.8])
    spawns = [(-17.2, -14.0), (-19.5, 2.0), (-16.0, 14.0), (-6.0, 24.0), (7.0, 21.5), (20.3, 12.0),
              (14.0, 4.0), (19.0, -8.0), (10.0, -24.0)]
    L.write(150, bounds, bays, [-17.2, 0, -24.0], 0, cp, spawns)


# ---- Level02: a narrow block, two bays taken in reverse ----------------------------------------
# A 62 x 34 m block with 6.8 m aisles. Park nose-first in the central row from the south aisle,
# pass the checkpoint, reverse into a kerbside gap between parked cars, round the east end through
# a barrier chicane and reverse into the north row; the exit gate crosses the north aisle.

def level02():
    L = Level(2)
    W, LEN = 2.35, 5.5
    north = Row((-22.325, 10.9), 0, W, LEN, 20)      # entered heading north; slot 0 at the west end
    central_n = Row((22.325, 4.0), 180, W, LEN, 20)  # entered heading south; slot 0 at the east end
    central_s = Row((-22.325, -7.0), 0, W, LEN, 20)  # entered heading north; slot 0 at the west end
    bounds = enclosure(L, -31, 31, -17, 17, hedge=False, height=1.2)
    for name, row in (("north row", north), ("central north row", central_n), ("central south row", central_s)):
        L.paint.row(name, row)
    # The kerbside lane: 2.6 m wide, a white edge line, gaps 6.6 m long.
    L.paint.line("kerbside edge", 0.0, -13.75, 62.0, 0.12)
    for x in (-20.7, -14.1, -7.5, -0.9, 5.7, 12.3, 18.9, 25.5):
        L.paint.line(f"kerbside mark {x}", x, -14.3, 0.12, 1.0)
    L.paint.arrow("arrow south aisle", -18.0, -10.4, 90)
    L.paint.arrow("arrow east aisle", 27.25, -6.0, 0)
    L.paint.arrow("arrow north aisle", 18.0, 7.45, -90)

    L.parked(north, [4, 10, 13, 17], flip=(4,))
    L.parked(central_n, [3, 12], kinds=("ParkedSaloon", "ParkedHatchback"))
    L.parked(central_s, [1, 6, 14], kinds=("ParkedHatchback", "ParkedSaloon", "ParkedVan"))
    for x, kind, yaw in ((-4.2, "ParkedVan", 90), (2.4, "ParkedHatchback", 90), (15.6, "ParkedSaloon", -90)):
        L.hurdle(f"props/{kind}", [x, 0, -15.1], yaw)
    L.hurdle("props/HurdleCone", [-16.0, 0, -8.0])
    L.hurdle("props/HurdleCone", [-14.0, 0, -12.8])
    L.hurdle("props/HurdleCone", [12.0, 0, -8.0])
    L.hurdle("props/HurdleBarrier", [29.8, 0, -4.0])
    L.hurdle("props/HurdleBarrier", [24.7, 0, 2.5])
    L.hurdle("props/HurdlePlanter", [-24.3, 0, -1.5], 90)

    exit_gate = finish([-20.0, 0, 7.45], 90, 6.9)
    bays = [
        bay("Bay1", central_s.centre(5), central_s.yaw, W, LEN, True),
        # Turned so that its chevrons point the way a car backs in after driving past it eastwards.
        bay("Bay2", [9.0, 0, -15.1], -90, 2.6, 6.6, False, reverse=True),
        bay("Bay3", north.centre(12), north.yaw, W, LEN, False, reverse=True, extra=[exit_gate]),
    ]
    cp = checkpoint([-2.0, 0, -10.4], 90, 6.8, [1.0, 0, -10.4], 90)

    lamps(L, [(-33.6, -6, 90), (-33.6, 8, 90), (33.6, -6, -90), (33.6, 8, -90), (-10, 18.6, 180), (10, -18.6, 0)])
    for x, z in ((-42, -12), (-42, 12), (42, -14), (42, 10), (0, 27), (-24, -27), (24, 27)):
        L.prop("props/Tree", [x, 0, z])
    L.prop("props/Building", [-16, 0, 31])
    L.prop("props/Building", [18, 0, -31], 180)
    spawns = [(-20.0, -10.4), (-15.0, -10.4), (-5.0, -9.2), (5.0, -10.4), (18.0, -11.5), (27.5, -8.0),
              (27.0, 6.0), (15.0, 7.5), (-6.0, 8.5)]
    L.write(150, bounds, bays, [-27.25, 0, -10.4], 90, cp, spawns)


def shared_models():
    """Models every level uses: the checkpoint ring, the finish line, banner and burst, the reverse mark."""
    ring = Paint()
    for i in range(24):
        a = 2 * math.pi * i / 24
        ring.parts.append({"name": f"segment {i}", "shape": "box", "size": [0.62, 0.14, 0.14],
                           "position": r3([2.2 * math.cos(a), 1.3 + 2.2 * math.sin(a), 0]),
                           "rotation": r3([0, 0, math.degrees(a) + 90]), "color": [1, 1, 1]})
    ring.write("lvl_checkpoint_ring.json")

    line = Paint()
    for i in range(16):
        for j in range(2):
            color = [0.1, 0.1, 0.1] if (i + j) % 2 else [0.95, 0.95, 0.95]
            line.box(f"square {i} {j}", -4 + i * 0.5, -3.5 + i * 0.5, -0.5 + j * 0.5, j * 0.5, 0.025, 0.02, color)
    line.write("lvl_finish_line.json")

    banner = Paint()
    for i in range(16):
        for j in range(2):
            color = [0.1, 0.1, 0.1] if (i + j) % 2 else [0.95, 0.95, 0.95]
            banner.parts.append({"name": f"banner {i} {j}", "shape": "box", "size": [0.5, 0.3, 0.08],
                                 "position": r3([-3.75 + i * 0.5, 3.75 + j * 0.3, 0]), "color": color})
    banner.write("lvl_finish_banner.json")

    burst = Paint()
    for i in range(12):
        a = 2 * math.pi * i / 12
        burst.parts.append({"name": f"ray {i}", "shape": "box", "size": [0.18, 3.2, 0.18],
                            "position": r3([3.6 * math.cos(a), 1.6, 1.8 * math.sin(a)]), "color": [1, 1, 1]})
    burst.write("lvl_finish_burst.json")

    mark = Paint()
    for k, z in enumerate((-1.6, -0.6)):  # two chevrons pointing into the bay
        for side in (-1, 1):
            mark.turned(f"chevron {k} {'left' if side < 0 else 'right'}", side * 0.38, z, 0.22, 1.1, -side * 45, 0.05, YELLOW)
    # A block letter R, read from the entry.
    for name, x0, x1, z0, z1 in (("R stem", 0.35, 0.55, 0.3, 2.1), ("R top", -0.15, 0.55, 1.9, 2.1),
                                 ("R bowl", -0.35, -0.15, 1.3, 2.1), ("R waist", -0.15, 0.55, 1.2, 1.4)):
        mark.box(name, x0, x1, z0, z1, 0.05, 0.02, YELLOW)
    mark.turned("R leg", -0.05, 0.75, 0.2, 1.08, 34, 0.05, YELLOW)
    mark.write("lvl_reverse_mark.json")


if __name__ == "__main__":
    os.makedirs(os.path.join(ROOT, "templates", "levels"), exist_ok=True)
    shared_models()
    level00()
    level01()
    level02()
