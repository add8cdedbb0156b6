#!/usr/bin/env python3
"""Writes content/scenes/GamePlay.json: the driving scene's controller, light, sounds and
head-up display. The HUD is regular enough that generating it keeps names and layout consistent."""
import json
import os

def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchor": anchor, "position": pos, "size": size}
    if pivot:
        r["pivot"] = pivot
    return r

def stretch(layer=None):
    r = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}
    if layer:
        r["layer"] = layer
    return r

def backdrop(o):
    """Marks an image as a surface that carries what is drawn on it (the layout check)."""
    o["components"][0]["layer"] = "backdrop"
    return o

def label(text, size=32, name="Label", color=None, outline=0):
    t = {"type": "Text", "text": text, "fontSize": size}
    if color:
        t["color"] = color
    if outline:
        t["outline"] = outline
    return {"name": name, "components": [stretch(), t]}

def button(name, anchor, pos, size, sprite, text=None, pivot=None, calls=(), active=True, text_size=30, main=False):
    """`main`: the panel's main action, where the keyboard's focus starts."""
    comps = [rect(anchor, pos, size, pivot), {"type": "Image", "sprite": sprite}]
    b = {"type": "Button"}
    if main:
        b["mainAction"] = True
    if calls:
        b["onClick"] = [dict(target=t, call=c, **({"arg": a} if a is not None else {})) for t, c, a in calls]
    comps.append(b)
    o = {"name": name, "components": comps}
    if not active:
        o["active"] = False
    if text:
        o["children"] = [label(text, text_size)]
    return o

def image(name, anchor, pos, size, sprite, pivot=None, color=None, active=True, children=None, extra=None):
    img = {"type": "Image", "sprite": sprite}
    if color:
        img["color"] = color
    if extra:
        img.update(extra)
    o = {"name": name, "components": [rect(anchor, pos, size, pivot), img]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o

def slider(name, anchor, pos, lo, hi, value, call, width=420):
    return {"name": name, "components": [rect(anchor, pos, [width, 44]),
            {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value,
             "onValueChanged": [{"target": "GameController", "call": call}]}]}

here = os.path.dirname(os.path.abspath(__file__))
content = os.path.join(here, "..", "..", "content")
levels = ["levels/" + f[:-5] for f in sorted(os.listdir(os.path.join(content, "templates", "levels")))
          if f.startswith("Level") and f.endswith(".json")]
GC = "GameController"
def pedal(name, anchor, pos, size, sprite, pivot):
    # Held, not clicked: a button with no bindings is something a finger can hold.
    return button(name, anchor, pos, size, sprite, pivot=pivot)

def wheel(name, corner=(0, 1), pos=(40, -40), size=250):
    return {"name": name, "components": [rect(list(corner), list(pos), [size, size], list(corner)), {"type": "SteeringWheelControl"}]}

# Every control starts active: the touch controls bind them by name as they wake, then the
# controller shows the stored layout and the controls show the steering mode's own.
# Layout 0: wheel bottom-left, brake and gas bottom-right (gas outermost, taller).
layout0 = [
    wheel("Steering Wheel"),
    pedal("Brake", [1, 1], [-200, -40], [130, 150], "hud_brake", [1, 1]),
    pedal("Gas", [1, 1], [-40, -40], [130, 210], "hud_gas", [1, 1]),
    pedal("Left", [0, 1], [40, -40], [130, 130], "hud_left", [0, 1]),
    pedal("Right", [0, 1], [200, -40], [130, 130], "hud_right", [0, 1]),
]
# Layout 1, for the other hand: brake and gas bottom-left (gas outermost), the wheel or the
# arrows bottom-right, the wheel a little smaller so the gear buttons above it stay clear.
layout1 = [
    wheel("Steering Wheel UI2", (1, 1), (-40, -40), 230),
    pedal("LeftUI2", [1, 1], [-210, -40], [140, 140], "hud_left", [1, 1]),
    pedal("RightUI2", [1, 1], [-40, -40], [140, 140], "hud_right", [1, 1]),
    pedal("BrakeUI2", [0, 1], [210, -40], [140, 140], "hud_brake", [0, 1]),
    pedal("GasUI2", [0, 1], [40, -40], [140, 200], "hud_gas", [0, 1]),
]
# Placed by the row's layout: as many as the level has bays, centred under the gauge.
bay_marks = []
for i in range(5):
    bay_marks.append(image("Bay%d" % (i + 1), [0.5, 0.5], [0, 0], [44, 44], "hud_bay", pivot=[0, 0.5],
                           active=False, children=[image("Done", [0.5, 0.5], [0, 0], [44, 44], "hud_bay_done", active=False)]))
def range_labels(name, x, y, low, high, width=420):
    """The ends of a slider's range, with units, under it."""
    small = {"fontSize": 18, "bold": False, "color": [1, 1, 1, 0.75]}
    return [{"name": name + "Min", "components": [rect([0, 0], [x - width / 2, y + 24], [160, 22], [0, 0]),
                                                  {"type": "Text", "text": low, "align": "left", **small}]},
            {"name": name + "Max", "components": [rect([0, 0], [x + width / 2, y + 24], [160, 22], [1, 0]),
                                                  {"type": "Text", "text": high, "align": "right", **small}]}]

settings_panel = {
    "name": "SettingsPanel", "active": False,
    "components": [stretch("shade"), {"type": "Image", "sprite": "shade"}],
    "children": [
        backdrop(image("Card", [0.5, 0.5], [0, 0], [760, 600], "panel", children=[
            {"name": "Title", "components": [rect([0.5, 0], [0, 50], [500, 60]), {"type": "Text", "text": "SETTINGS", "fontSize": 44}]},
            {"name": "VolumeLabel", "components": [rect([0, 0], [150, 120], [220, 40]), {"type": "Text", "text": "Volume", "fontSize": 26, "align": "left"}]},
            slider("AudioSlider", [0, 0], [470, 120], 0, 1, 1, "GamePlay.AudioSliderValue"),
            {"name": "SteeringLabel", "components": [rect([0, 0], [150, 200], [220, 40]), {"type": "Text", "text": "Steering", "fontSize": 26, "align": "left"}]},
            slider("SteeringSlider", [0, 0], [470, 200], 60, 180, 60, "GamePlay.SteeringMoveSpeed"),
            *range_labels("Steering", 470, 200, "60 km/h", "180 km/h"),
            {"name": "ViewLabel", "components": [rect([0, 0], [150, 290], [220, 40]), {"type": "Text", "text": "View", "fontSize": 26, "align": "left"}]},
            slider("FovSlider", [0, 0], [470, 290], 45, 80, 60, "GamePlay._mainCamera_FOV"),
            *range_labels("View", 470, 290, "45\u00b0 near", "80\u00b0 wide"),
            button("UIButtons", [0, 0], [260, 400], [200, 72], "selector_off", "Buttons", calls=[(GC, "GamePlay.ChangeController", 1)], text_size=26),
            button("SteeringButton", [0, 0], [500, 400], [200, 72], "selector_on", "Wheel", calls=[(GC, "GamePlay.ChangeController", 0)], text_size=26),
            button("ShadowON", [0, 0], [260, 490], [200, 72], "selector_off", "Shadows on", calls=[(GC, "GamePlay.shadowsON_Btn", None)], text_size=24),
            button("ShadowOFF", [0, 0], [500, 490], [200, 72], "selector_on", "Shadows off", calls=[(GC, "GamePlay.shadowsOFF_Btn", None)], text_size=24),
            button("CloseSettings", [1, 0], [-20, 20], [64, 64], "icon_close", pivot=[1, 0], calls=[("Canvas/SettingsPanel", "ActiveSwitch.Hide", None)]),
        ])),
    ],
}
settings_panel["components"].append({"type": "ActiveSwitch", "target": "Canvas/SettingsPanel"})
settings_panel["components"].append({"type": "BackAction", "onBack": [{"target": "Canvas/SettingsPanel", "call": "ActiveSwitch.Hide"}]})
def text(name, anchor, pos, size, words, font=32, color=None, outline=0):
    t = {"type": "Text", "text": words, "fontSize": font}
    if color:
        t["color"] = color
    if outline:
        t["outline"] = outline
    return {"name": name, "components": [rect(anchor, pos, size), t]}

def back(*calls):
    return {"type": "BackAction", "onBack": [dict(target=t, call=c, **({"arg": a} if a is not None else {})) for t, c, a in calls]}

def panel(name, title, card, children, title_color=None, title_size=54, on_back=None):
    """A modal panel: the shade takes every touch under it, the card holds title and buttons; the
    back key closes it unless it says otherwise."""
    return {"name": name, "active": False, "components": [stretch("shade"), {"type": "Image", "sprite": "shade"},
                                                          {"type": "ActiveSwitch", "target": "Canvas/" + name},
                                                          back(*(on_back or [hide(name)]))],
            "children": [backdrop(image("Card", [0.5, 0.5], [0, 0], card, "panel", children=[
                text("Title", [0.5, 0], [0, 64], [card[0] - 60, 70], title, title_size, title_color, outline=2), *children]))]}

def hide(panel_name):
    return ("Canvas/" + panel_name, "ActiveSwitch.Hide", None)

def show(panel_name):
    return ("Canvas/" + panel_name, "ActiveSwitch.Show", None)

def gp(handler, arg=None):
    return (GC, "GamePlay." + handler, arg)

def row(names_calls, y, width=200, height=84, gap=24, first_sprite="button_orange", sprite="button_grey", text_size=30,
        main=True):
    """Buttons side by side under the card's middle; the first is the main action (unless `main` is off)."""
    total = len(names_calls) * width + (len(names_calls) - 1) * gap
    out = []
    for i, (name, words, calls) in enumerate(names_calls):
        x = -total / 2 + width / 2 + i * (width + gap)
        out.append(button(name, [0.5, 0], [x, y], [width, height], first_sprite if i == 0 else sprite, words,
                          calls=calls, text_size=text_size, main=main and i == 0))
    return out

def offer(name, title, body, watch_call):
    return panel(name, title, [640, 400], title_size=44, children=[
        text("Body", [0.5, 0], [0, 160], [600, 80], body, 28),
        *row([("Watch", "\u25b6 Watch", [watch_call]), ("Close", "No thanks", [hide(name)])], 290, width=240),
    ])

GOLD = [1.0, 0.8, 0.18, 1]
GREY_STAR = [0.45, 0.48, 0.53, 1]

def earned_coins(y):
    """The coins of this drive, counted up from 0 when the panel opens."""
    return image("Earned", [0.5, 0], [0, y], [260, 72], "pill", children=[
        image("Coin", [0, 0.5], [14, 0], [50, 50], "coin", pivot=[0, 0.5]),
        {"name": "Amount", "components": [rect([1, 0.5], [-22, 0], [170, 60], [1, 0.5]),
                                          {"type": "Text", "text": "+0", "fontSize": 40, "align": "right", "color": GOLD, "outline": 2},
                                          {"type": "CountUp", "seconds": 1.0}]}])

def star_row(y):
    """Three stars, popped in one by one: for finishing, for no crash, for beating par; a reason under a missed one."""
    stars = []
    for i in range(3):
        lift = -10 if i == 1 else 0  # the middle one a little higher, as on a podium
        stars.append({"name": "Star%d" % (i + 1), "active": False,
                      "components": [rect([0.5, 0.5], [(i - 1) * 130, lift], [120, 110]),
                                     {"type": "Text", "text": "\u2605", "fontSize": 96 if i == 1 else 84, "color": GREY_STAR,
                                      "outline": 3, "outlineColor": [0.1, 0.08, 0.02, 0.9]}],
                      "children": [{"name": "Reason", "active": False,
                                    "components": [rect([0.5, 1], [0, 10 - lift], [150, 28]),
                                                   {"type": "Text", "text": "", "fontSize": 21, "color": [1, 0.8, 0.75, 1], "outline": 2}]}]})
    return {"name": "Stars", "components": [rect([0.5, 0], [0, y], [420, 110]), {"type": "StarRow", "sound": "life"}], "children": stars}
def show_me(x, y):
    """"Show me": the autopilot plays the level from its start (driving/Demonstration)."""
    return button("ShowMe", [0.5, 0], [x, y], [300, 64], "button_grey", "\u25b6 Show me", calls=[gp("ShowMe")], active=False, text_size=26)

hidden_panels = [
    panel("PausePanel", "PAUSED", [760, 520], on_back=[gp("ResumeBtn")], children=[
        button("Resume", [0.5, 0], [0, 175], [320, 96], "button_orange", "\u25b6 Resume", calls=[gp("ResumeBtn")], text_size=36,
               main=True),
        *row([("Restart", "Restart", [gp("Restartbtn")]), ("Levels", "Levels", [gp("Levelsbtn")]),
              ("Home", "Home", [gp("Homesbtn")])], 315, sprite="button_grey", first_sprite="button_grey", main=False),
        # Shown once this level has been lost (GamePlay.PauseBtn).
        show_me(0, 438),
        button("FreeCoins", [1, 0], [-24, 24], [150, 56], "button_green", "+200 \u25b6", pivot=[1, 0], calls=[show("freecashVP")],
               text_size=24),
    ]),
    panel("GameComplete", "PARKED!", [820, 520], children=[
        text("Subtitle", [0.5, 0], [0, 114], [700, 40], "Level complete", 30, [0.8, 0.9, 1, 1]),
        star_row(190),
        earned_coins(310),
        *row([("Next", "Next \u25b6", [gp("NextBtn")]), ("Restart", "Restart", [gp("Restartbtn")]),
              ("Levels", "Levels", [gp("Levelsbtn")]), ("CarShop", "Car shop", [gp("BodyShopbtn")])], 430, width=170),
        button("BonusCoins", [1, 0], [-24, 24], [150, 56], "button_green", "+200 \u25b6", pivot=[1, 0], calls=[show("VideoPanel2xCash")],
               text_size=24),
    ], title_color=[0.55, 1.0, 0.6, 1], on_back=[gp("Levelsbtn")]),
    panel("GameOver", "LEVEL FAILED", [760, 500], children=[
        # Why: what the car hit or that it left the lot, written when the panel opens.
        text("FailReason", [0.5, 0], [0, 124], [660, 40], "", 30, [1, 0.75, 0.75, 1]),
        earned_coins(192),
        *row([("Restart", "Restart", [gp("Restartbtn")]), ("Levels", "Levels", [gp("Levelsbtn")]),
              ("Home", "Home", [gp("Homesbtn")])], 290),
        button("SkipLevel", [0.5, 0], [-160, 408], [300, 64], "button_green", "Skip level \u25b6", calls=[gp("FailedPanelAd"), show("VideoPanel")], text_size=26),
        show_me(160, 408),
    ], title_color=[1.0, 0.45, 0.4, 1], on_back=[gp("Levelsbtn")]),
    offer("freecashVP", "FREE COINS", "Watch a short video for 200 coins", gp("ShowRewardedVideo", 0)),
    offer("VideoPanel", "SKIP LEVEL", "Watch a short video to skip this level", gp("ShowRewardedVideoSkip", 1)),
    offer("VideoPanel2xCash", "BONUS COINS", "Watch a short video for 200 more coins", gp("ShowRewardedVideo2x", 2)),
    panel("VideoNotPanel", "NO VIDEO RIGHT NOW", [640, 360], title_size=42, children=[
        text("Body", [0.5, 0], [0, 160], [560, 80], "Please try again in a little while", 28),
        button("Ok", [0.5, 0], [0, 270], [220, 80], "button_orange", "OK", calls=[hide("VideoNotPanel")], main=True),
    ]),
    panel("rateuspanel", "ENJOYING IT?", [640, 380], title_size=44, children=[
        text("Body", [0.5, 0], [0, 160], [560, 80], "Rate the game in the store", 28),
        *row([("Rate", "\u2605 Rate", [gp("RateUS"), hide("rateuspanel")]), ("Later", "Later", [hide("rateuspanel")])], 280, width=220),
    ]),
]
hud = [
    {"name": "DragArea", "components": [stretch(), {"type": "CameraDragArea"},
                                        {"type": "BackAction", "onBack": [{"target": GC, "call": "GamePlay.PauseBtn"}]}]},
    *layout0, *layout1,
    {"name": "TouchControls", "components": [{"type": "TouchDriveControls"}]},
    # D and R each select their gear; a respawn presses D, which must never mean reverse.
    button("Gear_D", [1, 1], [-40, -270], [96, 96], "hud_gear_d_on", pivot=[1, 1], calls=[("Canvas/GearSwitch", "GearButton.Drive", None)]),
    button("Gear_R", [1, 1], [-150, -270], [96, 96], "hud_gear_r_off", pivot=[1, 1], calls=[("Canvas/GearSwitch", "GearButton.Reverse", None)]),
    {"name": "GearSwitch", "components": [{"type": "GearButton", "gearD": "Canvas/Gear_D", "gearR": "Canvas/Gear_R",
                                           "driveOn": "hud_gear_d_on", "driveOff": "hud_gear_d_off",
                                           "reverseOn": "hud_gear_r_on", "reverseOff": "hud_gear_r_off"}]},
    button("Pause", [0, 0], [24, 24], [96, 96], "hud_pause", pivot=[0, 0], calls=[gp("PauseBtn")]),
    button("Settings", [0, 0], [136, 24], [96, 96], "icon_gear", pivot=[0, 0], calls=[("Canvas/SettingsPanel", "ActiveSwitch.Show", None)]),
    # Room for seven digits right of the coin icon.
    image("CoinBox", [1, 0], [-24, 24], [262, 72], "pill", pivot=[1, 0], children=[
        image("CoinIcon", [0, 0.5], [12, 0], [52, 52], "coin", pivot=[0, 0.5]),
        {"name": "HighScoreText", "components": [rect([1, 0.5], [-18, 0], [172, 60], [1, 0.5]), {"type": "Text", "text": "0", "fontSize": 36, "align": "right", "outline": 2}]},
    ]),
    image("FlyingCoin", [0.5, 0.5], [0, 0], [56, 56], "coin", active=False),
    # The hearts and the minimap on backings of their own, readable over any car or ground.
    image("Lifes", [1, 0], [-24, 108], [190, 56], "pill", pivot=[1, 0], children=[
        button("Life%d" % i, [0, 0.5], [12 + i * 58, 0], [50, 50], "hud_life", pivot=[0, 0.5]) for i in range(3)]),
    image("MiniMapFrame", [1, 0], [-24, 176], [160, 160], "minimap_frame", pivot=[1, 0], extra={"raycastTarget": False}),
    image("ParkingGauge", [0.5, 0], [0, 24], [340, 34], "pill", pivot=[0.5, 0], children=[
        image("ParkingImage", [0.5, 0.5], [0, 0], [326, 22], "hud_fill", extra={"fillMethod": "horizontal", "fillAmount": 0})]),
    {"name": "ParkingPointImages", "components": [rect([0.5, 0], [0, 70], [260, 48], [0.5, 0]), {"type": "RowLayout", "spacing": 8}],
     "children": bay_marks},
    button("CamToggle", [1, 0], [-196, 176], [72, 72], "hud_camera", pivot=[1, 0], calls=[(GC, "GamePlay.CameraToggle", None)],
           ) | {"children": [image("FollowMark", [1, 0], [0, 0], [30, 30], "hud_dot", pivot=[1, 0], active=False)]},
    # The level's hint, under the bay marks, from the left edge to the right column of coins,
    # hearts, camera and minimap, so it keeps clear of them at 4:3 too (guidance/DriveHint).
    {"name": "Hint", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0, 0],
                                     "position": [24, 130], "size": [-304, 84]}, {"type": "DriveHint", "controller": GC}],
     "children": [{"name": "Card", "active": False, "components": [stretch(), {"type": "Image", "sprite": "pill", "color": [1, 1, 1, 0.92]}],
                   # A long hint takes two lines on a narrow screen.
                   "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-36, 0]},
                                                                 {"type": "Text", "text": "", "fontSize": 23, "outline": 2, "wrap": True}]}]}]},
    settings_panel,
    *hidden_panels,
    # A demonstration: its badge, and over everything a tap (or the back key) that hands the level back.
    image("DemoBadge", [0, 0], [24, 136], [250, 96], "pill", pivot=[0, 0], active=False, children=[
        text("Label", [0.5, 0], [0, 34], [230, 50], "DEMO", 42, [1.0, 0.6, 0.15, 1], outline=2),
        text("Hint", [0.5, 0], [0, 74], [230, 26], "Tap to drive yourself", 19)]),
    {"name": "DemoTap", "active": False, "components": [stretch(), {"type": "Image", "sprite": "shade", "color": [0, 0, 0, 0]},
                                                        {"type": "Button", "onClick": [{"target": GC, "call": "Demonstration.End"}]},
                                                        back((GC, "Demonstration.End", None))]},
]
scene = {"objects": [
    {"name": "GameController", "components": [{
        "type": "GamePlay",
        "race": "Canvas/Gas", "brake": "Canvas/Brake", "left": "Canvas/Left", "right": "Canvas/Right", "steering": "Canvas/Steering Wheel",
        "race1": "Canvas/GasUI2", "brake1": "Canvas/BrakeUI2", "left1": "Canvas/LeftUI2", "right1": "Canvas/RightUI2", "steering1": "Canvas/Steering Wheel UI2",
        "ParkingPointImages": "Canvas/ParkingPointImages", "Spwanerrr": "Spawner", "buttonD": "Canvas/Gear_D",
        "Gear_buttonD_on": "hud_gear_d_on", "Gear_buttonD_off": "hud_gear_d_off", "Gear_buttonR_on": "hud_gear_r_on", "Gear_buttonR_off": "hud_gear_r_off",
        "UIButtons": "Canvas/SettingsPanel/Card/UIButtons", "SteeringButton": "Canvas/SettingsPanel/Card/SteeringButton",
        "UI_buttonD_on": "selector_on", "UI_buttonD_off": "selector_off", "Steer_buttonR_on": "selector_on", "Steer_buttonR_off": "selector_off",
        "directionlight": "Sun",
        "ShadowON": "Canvas/SettingsPanel/Card/ShadowON", "ShadowOFF": "Canvas/SettingsPanel/Card/ShadowOFF",
        "ON_Shadow_on": "selector_on", "ON_Shadow_off": "selector_off", "OFF_Shadow_on": "selector_on", "OFF_Shadow_off": "selector_off",
        "positiondoller": "Canvas/CoinBox/CoinIcon", "DollerImage": "Canvas/FlyingCoin", "speed": 1400,
        "HighScoreText": "Canvas/CoinBox/HighScoreText",
        "AllPlayers": ["cars/Car0", "cars/Car1", "cars/Car2", "cars/Car3", "cars/Car4"],
        "cmeraSlider": "Canvas/SettingsPanel/Card/FovSlider",
        "SteeringMoveValue": "Canvas/SettingsPanel/Card/SteeringSlider", "AudioSlider": "Canvas/SettingsPanel/Card/AudioSlider",
        "PausePanel": "Canvas/PausePanel", "GameComplete": "Canvas/GameComplete", "GameOver": "Canvas/GameOver",
        "HitSounds": "HitSounds", "CamToggle": "Canvas/CamToggle", "Lifes": "Canvas/Lifes", "GameMap": "GameMap",
        "Levels": levels,
        "freecashVP": "Canvas/freecashVP", "VideoNotPanel": "Canvas/VideoNotPanel", "VideoPanel": "Canvas/VideoPanel",
        "VideoPanel2xCash": "Canvas/VideoPanel2xCash", "rateuspanel": "Canvas/rateuspanel",
        "storePageUrl": "https://play.example.com/store/apps/details?id=com.carpark.game"},
        {"type": "Demonstration", "badge": "Canvas/DemoBadge", "takeOver": "Canvas/DemoTap", "hint": "Canvas/Hint"},
        {"type": "RunScore", "Stars": "Canvas/GameComplete/Card/Stars", "CompleteCoins": "Canvas/GameComplete/Card/Earned/Amount",
         "FailedCoins": "Canvas/GameOver/Card/Earned/Amount"}]},
    {"name": "Sun", "rotation": [50, 35, 0], "components": [{"type": "Light", "shadowStrength": 0.5}]},
    # Woken by the controller once the level exists, so it finds the level's spawn points.
    # Points the way to the bay shown now (guidance/BayArrow).
    {"name": "BayArrow", "components": [{"type": "BayArrow"}], "children": [
        {"name": "Chevrons", "active": False, "scale": [1.6, 1, 1.6], "components": [
            {"type": "MeshRenderer", "mesh": "model:guide_arrow", "material": "Glow", "color": [1.0, 0.45, 0.05, 0.95],
             "emission": [1.0, 0.4, 0.0], "castShadows": False}]}]},
    {"name": "Spawner", "active": False, "components": [{"type": "pickupspawner", "CashPickup": "pickups/CashPickup"}]},
    {"name": "CashSound", "components": [{"type": "AudioSource", "clip": "coin"}]},
    {"name": "FinishSound", "components": [{"type": "AudioSource", "clip": "finish"}]},
    {"name": "life", "components": [{"type": "AudioSource", "clip": "chime"}]},
    {"name": "startsound", "components": [{"type": "AudioSource", "clip": "respawn"}]},
    # The proximity beep: switched on while the car is in an obstacle's warning zone.
    {"name": "sensor", "components": [{"type": "AudioSource", "clip": "beep", "loop": True, "playOnAwake": True, "enabled": False,
                                        "volume": 0.5}]},
    {"name": "HitSounds", "children": [
        {"name": "Hit%d" % i, "components": [{"type": "AudioSource", "clip": "crash" if i == 0 else "crash%d" % i}]} for i in range(7)]},
    {"name": "GameMap", "active": False, "components": [{"type": "MiniMap", "frame": "Canvas/MiniMapFrame"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": hud},
]}
out = os.path.join(here, "..", "..", "content", "scenes", "GamePlay.json")
with open(out, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", os.path.normpath(out))
