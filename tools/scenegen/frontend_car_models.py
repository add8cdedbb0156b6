#!/usr/bin/env python3
"""Splits each player car's model into the parts the paint shop repaints and the rest:
content/models/<car>_paint.json (the parts in the body's own colour, made white so the shared
material "PlayerCar" gives them their colour) and <car>_trim.json (glass, bumpers, lights).
The wheels likewise: car_tyre.json, and car_rim.json for the shared material "CarWheels" whose
glow the shop sets. The source models stay whole for the parked cars and props."""
import json
import os

from frontend_ui import ROOT

CARS = ["hatchback", "saloon", "estate", "van", "sports"]
MODELS = os.path.join(ROOT, "content", "models")


def load(name):
    with open(os.path.join(MODELS, name + ".json")) as f:
        return json.load(f)["parts"]


def write(name, parts):
    with open(os.path.join(MODELS, name + ".json"), "w") as f:
        f.write('{"parts": [\n' + ",\n".join("  " + json.dumps(p) for p in parts) + "\n]}\n")
    print("wrote content/models/%s.json" % name)


for car in CARS:
    parts = load(car)
    paint = parts[0]["color"]  # the first part is the body, in the car's own colour
    write(car + "_paint", [dict(p, color=[1, 1, 1]) for p in parts if p["color"] == paint])
    write(car + "_trim", [p for p in parts if p["color"] != paint])

wheel = load("wheel")
write("car_tyre", [p for p in wheel if p["name"] != "rim"])
# Dark, so the glow the shop sets is what the rim shows.
write("car_rim", [dict(p, color=[0.22, 0.23, 0.25]) for p in wheel if p["name"] == "rim"])
