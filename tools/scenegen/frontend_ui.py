"""Building blocks shared by the front-end scene generators: UI objects in the 1280x720
reference space (origin top-left, anchors as fractions of the parent), the screens' common
pieces (title, back button, coin pill, dialogs, loading screen) and the scene file writer."""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
TITLE, BUTTON, BODY = 56, 32, 24
SHADE_TEXT = [0.05, 0.1, 0.2, 0.9]


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchor": list(anchor), "position": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def stretch(inset=0, layer=None):
    r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-2 * inset, -2 * inset]}
    if layer:
        r["layer"] = layer
    return r


def backdrop(o):
    """Marks an image as a surface that carries what lies on it and is drawn after it (the layout
    check); a panel whose contents are its siblings, a bar, a screen's picture."""
    o["components"][0]["layer"] = "backdrop"
    return o


def obj(name, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def text(name, value, anchor=(0.5, 0.5), pos=(0, 0), size=(400, 40), font=BODY, bold=True, align=None,
         color=None, outline=0, pivot=None, active=True, fill=False):
    t = {"type": "Text", "text": value, "fontSize": font}
    if not bold:
        t["bold"] = False
    if align:
        t["align"] = align
    if color:
        t["color"] = color
    if outline:
        t["outline"] = outline
        t["outlineColor"] = SHADE_TEXT
    r = stretch() if fill else rect(anchor, pos, size, pivot)
    return obj(name, [r, t], active=active)


def image(name, sprite, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, color=None, children=(),
          active=True, raycast=None, fill_method=None, fill=False, components=()):
    img = {"type": "Image", "sprite": sprite}
    if color:
        img["color"] = color
    if raycast is not None:
        img["raycastTarget"] = raycast
    if fill_method:
        img["fillMethod"] = fill_method
    r = stretch() if fill else rect(anchor, pos, size, pivot)
    return obj(name, [r, img, *components], children, active=active)


def call(target, handler, arg=None):
    b = {"target": target, "call": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def button(name, sprite, anchor, pos, size, calls=(), label=None, font=BUTTON, pivot=None, active=True,
           children=(), interactable=True, components=(), main=False):
    """`main`: the screen's (or panel's) main action, where the keyboard's focus starts."""
    b = {"type": "Button"}
    if calls:
        b["onClick"] = list(calls)
    if not interactable:
        b["interactable"] = False
    if main:
        b["mainAction"] = True
    kids = list(children)
    if label is not None:
        kids.insert(0, text(name + "Label", label, font=font, outline=2, fill=True))
    return obj(name, [rect(anchor, pos, size, pivot), {"type": "Image", "sprite": sprite}, *components, b], kids,
               active=active)


def back_action(*calls):
    """The back key (Escape, a phone's back button) runs these when this object is the topmost that answers it."""
    return {"type": "BackAction", "onBack": list(calls)}


def switch(target):
    return {"type": "ActiveSwitch", "target": target}


def round_button(name, sprite, anchor, pos, calls, caption=None, pivot=None, size=96):
    kids = []
    if caption:
        kids.append(text(name + "Caption", caption, anchor=(0.5, 1), pos=(0, 6), size=(160, 28), font=18,
                         outline=2, pivot=(0.5, 0)))
    return button(name, sprite, anchor, pos, (size, size), calls, pivot=pivot, children=kids)


def coin_pill(name="CoinBalance"):
    """The balance top-right, as on every screen where coins are earned or spent."""
    return {"name": name, "template": "ui/CoinBalance"}


def dialog(path, name, title, body, buttons, size=(720, 400), active=False, extra_children=()):
    """A dark card over a shade; the back key and the close button hide it."""
    w, h = size
    card = backdrop(image(name + "Card", "panel", size=size, children=[
        text(name + "Title", title, anchor=(0.5, 0), pos=(0, 64), size=(w - 220, 64), font=38, outline=2),
        text(name + "Body", body, anchor=(0.5, 0.5), pos=(0, -10), size=(w - 80, 130), font=BODY, bold=False,
             color=[0.9, 0.92, 0.96, 1]),
        button(name + "Close", "icon_close", (1, 0), (-20, 20), (72, 72), [call(path, "ActiveSwitch.Hide")],
               pivot=(1, 0)),
        *buttons, *extra_children]))
    return obj(name, [stretch(layer="shade"), {"type": "Image", "sprite": "shade"}, switch(path),
                      back_action(call(path, "ActiveSwitch.Hide"))], [card], active=active)


def loading_screen(name, fill_name=None, hint=None, hints=(), active=False):
    """Covers the screen while the next scene loads; with `fill_name`, a bar that follows the load."""
    kids = [text(name + "Title", "LOADING\u2026", anchor=(0.5, 0.5), pos=(0, -80), size=(600, 70), font=TITLE, outline=3)]
    if fill_name:
        kids.append(image(name + "Track", "loading_track", anchor=(0.5, 0.5), pos=(0, 20), size=(640, 36), raycast=False,
                          children=[image(fill_name, "loading_fill", pos=(0, 0), size=(632, 28),
                                          fill_method="horizontal", raycast=False)]))
    if hint:
        kids.append(text(name + "Hint", hint, pos=(0, 110), size=(900, 80), font=BODY, bold=False))
    if hints:
        kids.append(obj("LoadingHints", [rect((0.5, 0.5), (0, 120), (900, 90))],
                        [text("Hint%d" % i, h, font=26, bold=False, fill=True, active=False, outline=0)
                         for i, h in enumerate(hints)]))
    return obj(name, [stretch(layer="shade"), {"type": "Image", "sprite": "loading_bg"}], kids, active=active)


def read_scene(name):
    with open(os.path.join(ROOT, "content", "scenes", name + ".json")) as f:
        return json.load(f)["objects"]


def menu_backdrop(names=("Sun", "Lot", "Parked", "Props")):
    """The main menu's lot, light and props, so the screens share one place."""
    return [o for o in read_scene("MainMenu") if o.get("name") in names]


def write_scene(name, objects):
    path = os.path.join(ROOT, "content", "scenes", name + ".json")
    with open(path, "w") as f:
        json.dump({"objects": objects}, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))
