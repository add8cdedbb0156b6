#!/usr/bin/env python3
"""Writes content/scenes/BodyShop.json: the chosen car on a turntable, six colour swatches with
their locks and prices, buy and drive buttons, the coin offers, the colour-change effect and
sound, the loading screen with its hints, and the way back."""
import math

from frontend_cars import display_car
from frontend_ui import (BODY, TITLE, back_action, button, call, coin_pill, dialog, image, loading_screen,
                         menu_backdrop, obj, rect, round_button, stretch, text, write_scene)

BS = "ShopController"
# Prices of colours 1..5; colour 0 is free. The swatch shows the body colour of its scheme.
PRICES = [0, 300, 500, 800, 1200, 2000]
SWATCH = [[0, 255, 0], [14, 14, 14], [255, 198, 0], [245, 0, 0], [255, 0, 255], [0, 0, 245]]
SIZE, GAP = 88, 26
HINTS = [
    "Hold the car inside a bay until its gauge fills.",
    "Checkpoints move your restart forward and give you a spare life.",
    "Reverse into tight bays: the D and R buttons switch gear.",
    "Coins on the road are worth 5 to 50 each.",
    "Drag on the screen to turn the camera round your car.",
    "Every completed level pays 200 coins and opens the next one.",
    "Barriers, cones and kerbs cost a life: slow down near them.",
    "No coins for a car? Watch a short video for 200 more.",
]


def swatch(i):
    x = (i - 2.5) * (SIZE + GAP)
    colour = [c / 255 for c in SWATCH[i]] + [1]
    if i == 0:
        first = text("Free", "FREE", anchor=(0.5, 1), pos=(0, 8), size=(120, 28), font=18, outline=2, pivot=(0.5, 0))
    else:
        # One picture of three shapes over the swatch: its parts may overlap each other.
        first = obj("Lock", [dict(stretch(), mayOverlap=["Lock"])], [
            image("LockShade", "swatch_lock", fill=True, raycast=False),
            image("LockShackle", "lock_shackle", pos=(0, -10), size=(22, 24), raycast=False),
            image("LockBody", "lock_body", pos=(0, 8), size=(32, 22), raycast=False),
            obj("PriceTag", [rect((0.5, 1), (0, 8), (120, 28), (0.5, 0))], [
                image("TagCoin", "coin", anchor=(0, 0.5), pos=(10, 0), size=(24, 24), pivot=(0, 0.5), raycast=False),
                text("TagPrice", str(PRICES[i]), anchor=(1, 0.5), pos=(-14, 0), size=(80, 28), font=20, outline=2,
                     color=[1.0, 0.86, 0.3, 1], align="right middle", pivot=(1, 0.5))]),
        ])
    ring = image("Ring", "swatch_ring", pos=(0, 0), size=(SIZE + 22, SIZE + 22), raycast=False, active=(i == 0))
    ring["components"][0]["mayOverlap"] = ["Lock"]  # a ring round the chosen swatch, padlock and all
    return obj("Swatch%d" % i, [rect((0.5, 0.5), (x, 0), (SIZE, SIZE)),
                                {"type": "Image", "sprite": "swatch", "color": colour},
                                {"type": "buycolor", "price": PRICES[i], "Unlock": "UnlockColor%d" % i},
                                {"type": "Button", "onClick": [call(BS, "BodyShop.Change_CarColor", i)]}],
               [first, ring])


controller = obj(BS, [{
    "type": "BodyShop",
    "MainCanvas": "Canvas", "Loading": "LoadingCanvas/Loading", "LoadingHints": "LoadingCanvas/Loading/LoadingHints",
    "PlayNotReady": "button_grey", "PlayReady": "button_green",
    "CAR": "Stage/CAR", "Players": "Stage/CAR/Players",
    "PlayerCar": "PlayerCar", "CarWheels": "CarWheels",
    "ColorPanel": "Canvas/ColorPanel", "Playbtn": "Canvas/Playbtn", "buybutton": "Canvas/buybutton",
    "TotalCoins": "Canvas/CoinBalance/CoinText",
    "DonthaveEnoughCash": "Canvas/DonthaveEnoughCash", "VideoPanel": "Canvas/VideoPanel",
    "PriceImage": "Canvas/PriceImage", "VideoNotPanel": "Canvas/VideoNotPanel",
    "VideoPaneltru": "Canvas/VideoPanel", "VideoPaneltru1": "Canvas/DonthaveEnoughCash",
}])

sparkles = [obj("Sparkle%d" % k, [{"type": "MeshRenderer", "mesh": "sphere", "material": "Glow", "castShadows": False}],
                position=[round(2.7 * math.cos(k * math.pi / 6), 3), round(0.5 + 0.45 * (k % 3), 2),
                          round(2.7 * math.sin(k * math.pi / 6), 3)],
                scale=[0.18, 0.18, 0.18]) for k in range(12)]
effect = obj("ColorEffect", [{"type": "rotate", "y": 3}], sparkles, active=False)
stage = obj("Stage", [], [
    {"name": "Turntable", "template": "props/Turntable", "position": [0, 0, 0]},
    obj("CAR", [], [effect, obj("Players", [{"type": "rotate", "y": 0.25}],
                                [display_car(i) for i in range(5)], position=[0, 0.15, 0])]),
])
camera = obj("ShopCamera", [{"type": "Camera", "fieldOfView": 40, "zenithColor": [0.28, 0.52, 0.9],
                             "horizonColor": [0.84, 0.91, 0.98], "fogStart": 45, "fogEnd": 160},
                            {"type": "CarOrbitCamera", "target": "Stage/CAR", "distance": 12.5, "lookHeight": -0.6,
                             "pitch": 16, "minPitch": 5, "maxPitch": 40}],
              position=[0, 3, -9])

coins_offer = button("GetCoins", "button_green", (0.5, 1), (0, -40), (340, 96), [call(BS, "BodyShop.ShowVideoPanel")],
                     label="\u25b6  FREE COINS", pivot=(0.5, 1), main=True)
canvas = obj("Canvas", [{"type": "Canvas"}], [
    obj("DragArea", [rect((0.5, 0.5), (0, -60), (760, 300)), {"type": "CameraDragArea"}]),
    # Back is the shop's own way out: level selection, with an interstitial; the garage is a button of its own.
    obj("BackKey", [back_action(call(BS, "BodyShop.back"))]),
    round_button("Back", "icon_back", (0, 0), (24, 24), [call(BS, "BodyShop.back")], pivot=(0, 0)),
    round_button("Garage", "icon_more", (0, 0), (136, 24), [call(BS, "BodyShop.BackToCarSelection")], caption="GARAGE",
                 pivot=(0, 0)),
    text("Title", "PAINT SHOP", anchor=(0.5, 0), pos=(0, 26), size=(420, 68), font=TITLE, outline=3, pivot=(0.5, 0)),
    coin_pill(),
    button("FreeCoins", "button_green", (1, 0), (-24, 98), (220, 52), [call(BS, "BodyShop.ShowVideoPanel")],
           label="\u25b6  FREE COINS", font=20, pivot=(1, 0)),
    obj("ColorPanel", [rect((0.5, 1), (0, -222), (6 * SIZE + 5 * GAP, SIZE), (0.5, 0.5))], [swatch(i) for i in range(6)]),
    image("PriceImage", "price_badge", anchor=(0.5, 1), pos=(-330, -36), size=(200, 72), pivot=(0.5, 1), raycast=False,
          active=False, children=[
              text("Price", "0", anchor=(1, 0.5), pos=(-16, 0), size=(120, 60), font=36, align="right middle",
                   color=[0.35, 0.2, 0.0, 1], pivot=(1, 0.5)),
              image("PriceCoin", "coin", anchor=(0, 0.5), pos=(10, 0), size=(52, 52), pivot=(0, 0.5), raycast=False)]),
    button("buybutton", "button_orange", (0.5, 1), (-80, -24), (260, 96), [call(BS, "BodyShop.buyColorLogic")],
           label="BUY COLOUR", font=28, pivot=(0.5, 1), active=False, main=True),
    button("Playbtn", "button_green", (0.5, 1), (260, -24), (300, 96), [call(BS, "BodyShop.PlayLevels")],
           label="\u25b6  DRIVE", pivot=(0.5, 1), main=True),
    dialog("Canvas/DonthaveEnoughCash", "DonthaveEnoughCash", "NOT ENOUGH COINS",
           "This colour costs more coins than you have.\nPark well to earn more, or watch a video for 200.", [coins_offer]),
    dialog("Canvas/VideoPanel", "VideoPanel", "FREE COINS", "Watch a short video and get 200 coins.",
           [button("Watch", "button_green", (0.5, 1), (0, -40), (320, 96), [call(BS, "BodyShop.ShowRewardedVideo")],
                   label="\u25b6  WATCH", pivot=(0.5, 1), main=True)]),
    dialog("Canvas/VideoNotPanel", "VideoNotPanel", "NO VIDEO RIGHT NOW",
           "There is no video to watch at the moment.\nPlease try again in a little while.",
           [button("OK", "button_orange", (0.5, 1), (0, -40), (260, 96), [call("Canvas/VideoNotPanel", "ActiveSwitch.Hide")],
                   label="OK", pivot=(0.5, 1), main=True)]),
])
loading = obj("LoadingCanvas", [{"type": "Canvas", "sortOrder": 10}], [loading_screen("Loading", hints=HINTS)])
others = [
    obj("ColorChange", [{"type": "AudioSource", "clip": "click"}]),
    obj("rewardedvideo", [{"type": "RewardVideo", "ID": "kovra-unit/carpark-android-rewarded",
                           "reward": call(BS, "BodyShop.RewardeResult")}]),
]

write_scene("BodyShop", [controller, camera, *menu_backdrop(), stage, *others, canvas, loading])
