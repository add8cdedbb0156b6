"""The cars as the front-end screens show them: the body and wheels of each driving template,
without its physics, cameras and sensors, and the figures a player chooses by."""
import json
import os

from frontend_ui import ROOT

NAMES = ["CITY HATCH", "SALOON", "ESTATE", "CITY VAN", "SPORTS"]
PRICES = [0, 600, 1500, 3000, 6000]
SHOWN = ("Body", "Shadow", "Headlight", "BrakeLight", "Wheel")


def template(i):
    with open(os.path.join(ROOT, "content", "templates", "cars", "Car%d.json" % i)) as f:
        return json.load(f)["objects"][0]


def display_car(i, name=None, components=(), active=False):
    t = template(i)
    kids = [c for c in t["children"] if c["name"].startswith(SHOWN)]
    o = {"name": name or "Car%d" % i, "children": kids}
    if components:
        o["components"] = list(components)
    if not active:
        o["active"] = False
    return o


def figures(i):
    """Top speed, acceleration (peak push at the wheels per tonne) and length, each 0..1 of the best."""
    def raw(k):
        c = template(k)["components"][0]
        push = max(t for _, t in c["torqueCurve"]) * c["gearRatios"][0] * c["finalDrive"] / c["wheelRadius"] / c["mass"]
        return c["maxSpeed"], push, c["bodySize"][2]
    every = [raw(k) for k in range(5)]
    speed, push, length = raw(i)
    return {
        "speed": (speed, speed / max(e[0] for e in every)),
        "acceleration": (push, push / max(e[1] for e in every)),
        "length": (length, length / max(e[2] for e in every)),
    }
