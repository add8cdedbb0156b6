#!/usr/bin/env python3
"""Writes content/scenes/LevelSelection.json: 30 level buttons on two pages of a 5 x 3 grid,
the page arrows and dots, the last-played line, the coin balance, the two video offers with
their panels, the loading screen and the 3D backdrop."""
from frontend_ui import (BODY, TITLE, back_action, backdrop, button, call, coin_pill, dialog, image, loading_screen,
                         menu_backdrop, obj, rect, round_button, stretch, switch, text, write_scene)

LS = "LevelController"
LEVELS, PER_PAGE, COLUMNS = 30, 15, 5
TILE, GAP = 124, 22
PAGE_W = COLUMNS * TILE + (COLUMNS - 1) * GAP + 60
GRID_H = 3 * TILE + 2 * GAP


def padlock():
    # One picture of two shapes: its parts may overlap each other.
    return obj("Lock", [dict(rect((0.5, 1), (0, -10), (34, 36), (0.5, 1)), mayOverlap=["Lock"])], [
        image("LockShackle", "lock_shackle", anchor=(0.5, 0), pos=(0, 0), size=(22, 24), pivot=(0.5, 0), raycast=False),
        image("LockBody", "lock_body", anchor=(0.5, 1), pos=(0, 0), size=(34, 22), pivot=(0.5, 1), raycast=False),
    ])


def level_button(i):
    page, slot = divmod(i, PER_PAGE)
    row, col = divmod(slot, COLUMNS)
    x = page * PAGE_W + 30 + col * (TILE + GAP)
    y = row * (TILE + GAP)
    number = text("Number", str(i + 1), anchor=(0.5, 0.5), pos=(0, -14), size=(TILE, 70), font=50, outline=3)
    # Shown on the first locked level: the video that unlocks it, in the corner clear of the number.
    marker = button("NextUnlock", "badge_video", (1, 1), (-4, -4), (40, 32), [call("Canvas/VideoPanel", "ActiveSwitch.Show")],
                    pivot=(1, 1), active=False)
    # The best rating of the level (scoring/LevelStars), shown once the level is open.
    stars = obj("Stars", [rect((0.5, 1), (0, -8), (96, 30), (0.5, 1)), {"type": "LevelStars", "level": i}],
                [text("Star%d" % (s + 1), "\u2605", anchor=(0.5, 0.5), pos=((s - 1) * 30, 0), size=(30, 30), font=28, outline=2)
                 for s in range(3)], active=False)
    return obj("Level%02d" % (i + 1), [rect((0, 0), (x, y), (TILE, TILE), (0, 0)), {"type": "Image", "sprite": "level_tile"},
                                        {"type": "Button", "interactable": False,
                                         "onClick": [call(LS, "LevelSelection.CurrentLevel", i)],
                                         "onRefused": [call(LS, "LevelSelection.LockedLevel", i)]}],
               [number, padlock(), marker, stars])


buttons = [level_button(i) for i in range(LEVELS)]
pages = obj("Pages", [rect((0, 0.5), (0, 0), (2 * PAGE_W, GRID_H), (0, 0.5))], buttons)
scroller = obj("LevelScroller", [rect((0.5, 0), (0, 167), (PAGE_W, GRID_H), (0.5, 0)), {"type": "Image", "sprite": "row", "color": [1, 1, 1, 0], "raycastTarget": True},
                                 {"type": "ScrollView", "content": "Canvas/LevelScroller/Pages", "pageCount": 2,
                                  "onValueChanged": [call(LS, "LevelSelection.ValueChangeCheck")]}], [pages])

controller = obj(LS, [{
    "type": "LevelSelection",
    "mainSlider": "Canvas/LevelScroller",
    "GreenDot": "dot_green", "GrayDOt": "dot_grey",
    "Dot1": "Canvas/PageDots/Dot1", "Dot2": "Canvas/PageDots/Dot2",
    "LeftArrow": "Canvas/LeftArrow", "RightArrow": "Canvas/RightArrow",
    "lastPlayedlevel": "Canvas/LastPlayed", "HighScoreText": "Canvas/CoinBalance/CoinText",
    "Buttons_Levels": ["Canvas/LevelScroller/Pages/%s" % b["name"] for b in buttons],
    "CarCamera": "CarCamera",
    "videopanelfree": "Canvas/videopanelfree", "VideoPanel": "Canvas/VideoPanel", "VideoNotPanel": "Canvas/VideoNotPanel",
    "loadingScreenBG": "Canvas/LoadingScreen", "fillImage": "Canvas/LoadingScreen/LoadingScreenTrack/LoadingFill",
    "lockedToast": "Canvas/LockedToast",
}])

# How a locked level opens, for a moment, between the page arrows and over the page dots.
toast = image("LockedToast", "pill", anchor=(0.5, 1), pos=(0, -42), size=(400, 58), pivot=(0.5, 1), raycast=False, active=False,
              components=[{"type": "Toast", "seconds": 2.5}], children=[text("Message", "", font=20, fill=True, outline=2)])
toast["components"][0]["mayOverlap"] = ["PageDots"]
watch = lambda handler, arg: button("Watch", "button_green", (0.5, 1), (0, -40), (320, 96),
                                    [call(LS, handler, arg)], label="\u25b6  WATCH", pivot=(0.5, 1), main=True)
canvas = obj("Canvas", [{"type": "Canvas"}], [
    # Drawn first, so every panel above answers the back key before the screen does.
    obj("BackKey", [back_action(call(LS, "LevelSelection.BackBS"))]),
    obj("TopBar", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 150],
                    "layer": "backdrop"},
                   {"type": "Image", "sprite": "shade", "color": [1, 1, 1, 0.6], "raycastTarget": False}]),
    round_button("Back", "icon_back", (0, 0), (24, 24), [call(LS, "LevelSelection.BackBS")], pivot=(0, 0)),
    text("Title", "SELECT LEVEL", anchor=(0.5, 0), pos=(0, 26), size=(560, 68), font=TITLE, outline=3, pivot=(0.5, 0)),
    text("LastPlayed", "Your Last Played Level : 0", anchor=(0.5, 0), pos=(0, 96), size=(560, 34), font=BODY,
         color=[1.0, 0.84, 0.45, 1], outline=2, pivot=(0.5, 0)),
    coin_pill(),
    button("FreeCoins", "button_green", (1, 0), (-24, 98), (220, 52), [call("Canvas/videopanelfree", "ActiveSwitch.Show")],
           label="\u25b6  FREE COINS", font=20, pivot=(1, 0)),
    # Between the top bar and the page arrows, whatever the screen's shape.
    backdrop(image("GridCard", "panel", anchor=(0.5, 0), pos=(0, 152), size=(PAGE_W + 20, GRID_H + 30), pivot=(0.5, 0),
                   raycast=False)),
    scroller,
    round_button("LeftArrow", "arrow_left", (0.5, 1), (-250, -24), [call(LS, "LevelSelection.ScrollerGoLeft")], pivot=(0.5, 1)),
    round_button("RightArrow", "arrow_right", (0.5, 1), (250, -24), [call(LS, "LevelSelection.ScrollerGoRight")], pivot=(0.5, 1)),
    obj("PageDots", [rect((0.5, 1), (0, -60), (120, 32), (0.5, 0.5))], [
        image("Dot1", "dot_green", anchor=(0.5, 0.5), pos=(-26, 0), size=(28, 28), raycast=False),
        image("Dot2", "dot_grey", anchor=(0.5, 0.5), pos=(26, 0), size=(28, 28), raycast=False),
    ]),
    toast,
    dialog("Canvas/VideoPanel", "VideoPanel", "UNLOCK NEXT LEVEL",
           "Watch a short video and the next level opens right away.",
           [watch("LevelSelection.ShowRewardedVideo", 1)]),
    dialog("Canvas/videopanelfree", "videopanelfree", "FREE COINS",
           "Watch a short video and get 200 coins.",
           [watch("LevelSelection.ShowRewardedVideoFreeCash", 2)]),
    dialog("Canvas/VideoNotPanel", "VideoNotPanel", "NO VIDEO RIGHT NOW",
           "There is no video to watch at the moment.\nPlease try again in a little while.",
           [button("OK", "button_orange", (0.5, 1), (0, -40), (260, 96), [call("Canvas/VideoNotPanel", "ActiveSwitch.Hide")],
                   label="OK", pivot=(0.5, 1), main=True)]),
    loading_screen("LoadingScreen", "LoadingFill"),
])

camera = obj("CarCamera", [{"type": "Camera", "fieldOfView": 55, "zenithColor": [0.28, 0.52, 0.9],
                            "horizonColor": [0.84, 0.91, 0.98], "fogStart": 45, "fogEnd": 160}],
             position=[6.5, 6.0, -11.0], rotation=[22, -28, 0])
sounds = [obj("CashSound", [{"type": "AudioSource", "clip": "coin"}])]

write_scene("LevelSelection", [controller, camera, *menu_backdrop(), *sounds, canvas])
