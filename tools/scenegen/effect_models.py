#!/usr/bin/env python3
"""Writes the models of the cash pickups and the crash burst into content/models/:
cash_coin_<value>.json for the ten pickup values (a gold coin standing up, its value in
seven-segment digits on both faces, so it reads from the driving camera as it turns) and
crash_burst.json (orange and yellow spikes with a hot core)."""
import json
import math
import os

here = os.path.dirname(os.path.abspath(__file__))
models = os.path.join(here, "..", "..", "content", "models")

GOLD = [1.0, 0.78, 0.16]
RIM = [0.85, 0.55, 0.05]
INK = [0.45, 0.22, 0.02]
RADIUS, THICK = 0.55, 0.12

# Segments a..g of a digit 0.2 wide and 0.38 tall, centred: (x, y, horizontal?)
W, H, T = 0.2, 0.38, 0.055
SEG = {"a": (0, H / 2, True), "b": (W / 2, H / 4, False), "c": (W / 2, -H / 4, False), "d": (0, -H / 2, True),
       "e": (-W / 2, -H / 4, False), "f": (-W / 2, H / 4, False), "g": (0, 0, True)}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}

def digits(value, face):
    """Boxes for the value's digits on one face (+1 front, -1 back, mirrored so it reads from there)."""
    text = str(value)
    gap = W + 0.1
    parts = []
    for i, ch in enumerate(text):
        cx = (i - (len(text) - 1) / 2) * gap
        for s in DIGITS[ch]:
            x, y, horizontal = SEG[s]
            size = [W, T, 0.03] if horizontal else [T, H / 2, 0.03]
            px = (cx + x) * face
            parts.append({"name": "digit %d %s %s" % (i, s, "front" if face > 0 else "back"), "shape": "box", "size": size,
                          "position": [round(px, 4), round(y + 0.6, 4), round(face * (THICK / 2 + 0.012), 4)], "color": INK})
    return parts

def coin(value):
    parts = [
        {"name": "rim", "shape": "cylinder", "radius": RADIUS, "height": THICK, "segments": 24, "rotation": [90, 0, 0],
         "position": [0, 0.6, 0], "color": RIM},
        {"name": "face", "shape": "cylinder", "radius": RADIUS * 0.86, "height": THICK + 0.02, "segments": 24,
         "rotation": [90, 0, 0], "position": [0, 0.6, 0], "color": GOLD},
    ]
    return {"parts": parts + digits(value, 1) + digits(value, -1)}

def burst():
    parts = [{"name": "core", "shape": "sphere", "radius": 0.45, "rings": 6, "segments": 10, "position": [0, 0.2, 0],
              "color": [1.0, 0.95, 0.6]}]
    n = 0
    for ring, (tilt, count, length) in enumerate([(15, 8, 1.5), (45, 7, 1.2), (75, 5, 0.9)]):
        for k in range(count):
            yaw = 360.0 * k / count + ring * 20
            colour = [1.0, 0.45, 0.08] if (k + ring) % 2 == 0 else [1.0, 0.8, 0.15]
            up = math.radians(tilt)
            d = [math.cos(up) * math.sin(math.radians(yaw)), math.sin(up), math.cos(up) * math.cos(math.radians(yaw))]
            parts.append({"name": "spike %d" % n, "shape": "cone", "radius": 0.16, "height": length, "segments": 6,
                          # the cone points up (+y): tip it over towards its direction
                          "rotation": [round(90 - tilt, 2), round(yaw, 2), 0],
                          "position": [round(d[0] * length * 0.5, 3), round(0.2 + d[1] * length * 0.5, 3),
                                       round(d[2] * length * 0.5, 3)], "color": colour})
            n += 1
    return {"parts": parts}

def write(name, model):
    path = os.path.join(models, name + ".json")
    with open(path, "w") as f:
        json.dump(model, f, indent=None, separators=(", ", ": "))
        f.write("\n")

for v in range(5, 55, 5):
    write("cash_coin_%d" % v, coin(v))
write("crash_burst", burst())
print("wrote the pickup and crash models in", os.path.normpath(models))
