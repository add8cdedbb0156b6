#!/usr/bin/env python3
"""Writes content/scenes/CarSelection.json: the five cars on a turntable with the orbit camera,
their name and figures, browse arrows, buy/select/rate-us with the price badge, the paint-shop
button, the dialogs, the control-layout panel, the settings panel and the loading screen."""
import copy

from frontend_cars import NAMES, PRICES, display_car, figures
from frontend_ui import (BODY, TITLE, back_action, backdrop, button, call, coin_pill, dialog, image, loading_screen,
                         menu_backdrop, obj, read_scene, rect, round_button, stretch, switch, text, write_scene)

CS = "CarController"
CARS = 5


def stat_row(label, value_text, fraction, y):
    return obj("Stat" + label.title(), [rect((0, 0), (24, y), (512, 30), (0, 0))], [
        text("Label", label, anchor=(0, 0.5), pos=(0, 0), size=(190, 30), font=20, align="left middle", pivot=(0, 0.5)),
        image("Track", "stat_track", anchor=(0, 0.5), pos=(196, 0), size=(210, 14), pivot=(0, 0.5), raycast=False,
              children=[image("Fill", "stat_fill", anchor=(0, 0.5), pos=(0, 0), size=(round(210 * fraction), 14),
                              pivot=(0, 0.5), raycast=False)]),
        text("Value", value_text, anchor=(1, 0.5), pos=(0, 0), size=(100, 30), font=20, bold=False, align="right middle",
             pivot=(1, 0.5)),
    ])


def car_card(i):
    f = figures(i)
    return obj("Card%d" % i, [rect((0.5, 1), (0, -150), (560, 150), (0.5, 1)), {"type": "Image", "sprite": "panel", "raycastTarget": False}], [
        text("Name", NAMES[i], anchor=(0.5, 0), pos=(0, 10), size=(520, 40), font=32, outline=2, pivot=(0.5, 0)),
        stat_row("SPEED", "%d km/h" % f["speed"][0], f["speed"][1], 52),
        stat_row("ACCELERATION", "%d%%" % round(100 * f["acceleration"][1]), f["acceleration"][1], 84),
        stat_row("SIZE", "%.1f m" % f["length"][0], f["length"][1], 116),
    ], active=False)


players = obj("Players", [{"type": "rotate", "y": 0.25}], [
    display_car(i, components=[{"type": "CarBuy", "price": PRICES[i]}, {"type": "CarCard", "card": "Canvas/Cards/Card%d" % i}])
    for i in range(CARS)], position=[0, 0.15, 0])

controller = obj(CS, [{
    "type": "CarSelection",
    "CashAmount": "Canvas/CoinBalance/CoinText",
    "FreeCashPanel": "Canvas/FreeCashPanel", "NotEnoughCashDailog": "Canvas/NotEnoughCashDailog",
    "SooryVideoPanel": "Canvas/SooryVideoPanel",
    "CarCamera": "CarCamera", "Players": "Stage/Players",
    "SelectBtn": "Canvas/SelectBtn", "BuyBtn": "Canvas/BuyBtn", "RateUsBtn": "Canvas/RateUsBtn",
    "RikshawPrice": "Canvas/PriceBadge/Price",
    "Loading": "Canvas/Loading", "fillImage": "Canvas/Loading/LoadingTrack/LoadingFill",
    "gamesettings": "Canvas/SettingsPanel", "uipattrenpanel": "Canvas/uipattrenpanel",
    "cars": CARS - 1,
    "storePageUrl": "https://play.example.com/store/apps/details?id=com.carpark.game",
}])


def settings_panel():
    """The main menu's settings panel, carrying its own settings controller here."""
    menu = read_scene("MainMenu")
    panel = copy.deepcopy(next(c for o in menu if o["name"] == "Canvas" for c in o["children"] if c.get("name") == "SettingsPanel"))
    setting = copy.deepcopy(next(o for o in menu if o["name"] == "SettingsController")["components"][0])
    setting["cameraaaa"] = "CarCamera"
    dump = __import__("json").dumps(panel).replace('"SettingsController"', '"Canvas/SettingsPanel"')
    panel = __import__("json").loads(dump)
    panel["components"] = [setting] + panel.get("components", []) + [back_action(call("Canvas/SettingsPanel", "ActiveSwitch.Hide"))]
    return panel


def layout_picture(pattern):
    """A small screen with the controls where that layout puts them: layout 0 steers on the left
    and drives on the right, layout 1 the other way round."""
    steer, pedals = ((0, 1), (1, 1)) if pattern == 0 else ((1, 1), (0, 1))
    inward = 1 if steer[0] == 0 else -1
    parts = [backdrop(image("Screen", "layout_card", fill=True, raycast=False)),
             image("Wheel", "layout_round", anchor=steer, pos=(14 * inward, -12), size=(64, 64), pivot=steer, raycast=False)]
    out = -inward
    parts += [image("Gas", "layout_key", anchor=pedals, pos=(14 * out, -14), size=(34, 58), pivot=pedals, raycast=False),
              image("Brake", "layout_key", anchor=pedals, pos=(58 * out, -14), size=(34, 40), pivot=pedals, raycast=False)]
    return obj("Picture", [rect((0.5, 0), (0, 20), (240, 136), (0.5, 0))], parts)


def layout_button(pattern, x, caption):
    # The first layout takes the keyboard's focus when the panel opens, so Enter and the arrows work.
    return button("Layout%d" % pattern, "selector_off", (0.5, 0.5), (x, 20), (280, 230),
                  [call(CS, "CarSelection.SelectedLevel", pattern)], main=pattern == 0,
                  children=[layout_picture(pattern),
                            text("Caption", caption, anchor=(0.5, 1), pos=(0, -14), size=(260, 40), font=24, outline=2,
                                 pivot=(0.5, 1))])


layout_panel = obj("uipattrenpanel", [stretch(layer="shade"), {"type": "Image", "sprite": "shade"}, switch("Canvas/uipattrenpanel"),
                                     back_action(call("Canvas/uipattrenpanel", "ActiveSwitch.Hide"))], [
    backdrop(image("LayoutCard", "panel", size=(760, 460), children=[
        text("LayoutTitle", "CHOOSE CONTROLS", anchor=(0.5, 0), pos=(0, 50), size=(540, 60), font=38, outline=2),
        button("LayoutClose", "icon_close", (1, 0), (-20, 20), (72, 72), [call("Canvas/uipattrenpanel", "ActiveSwitch.Hide")],
               pivot=(1, 0)),
    ])),
    layout_button(0, -160, "STEER LEFT"),
    layout_button(1, 160, "STEER RIGHT"),
], active=False)

close_all = call(CS, "CarSelection.CloseDailogs")


def car_dialog(name, title, body, buttons):
    d = dialog("Canvas/" + name, name, title, body, buttons)
    card = d["children"][0]
    for c in card["children"]:
        if c["name"] == name + "Close":
            next(x for x in c["components"] if x["type"] == "Button")["onClick"] = [close_all]
    d["components"] = [x if x["type"] != "BackAction" else back_action(close_all) for x in d["components"]]
    return d


bottom = lambda name, sprite, x, calls, label, width=300, active=True, main=False: button(
    name, sprite, (0.5, 1), (x, -24), (width, 96), calls, label=label, pivot=(0.5, 1), active=active, main=main)

canvas = obj("Canvas", [{"type": "Canvas"}], [
    obj("DragArea", [rect((0.5, 0.5), (0, -40), (760, 360)), {"type": "CameraDragArea"}]),
    obj("BackKey", [back_action(call(CS, "CarSelection.Back"))]),
    round_button("Back", "icon_back", (0, 0), (24, 24), [call(CS, "CarSelection.Back")], pivot=(0, 0)),
    round_button("Home", "icon_home", (0, 0), (136, 24), [call(CS, "CarSelection.Back_MainMenu")], pivot=(0, 0)),
    round_button("Settings", "icon_gear", (0, 0), (248, 24), [call("Canvas/SettingsPanel", "ActiveSwitch.Show")], pivot=(0, 0)),
    text("Title", "GARAGE", anchor=(0.5, 0), pos=(0, 26), size=(300, 68), font=TITLE, outline=3, pivot=(0.5, 0)),
    coin_pill(),
    button("FreeCoins", "button_green", (1, 0), (-24, 98), (220, 52), [call("Canvas/FreeCashPanel", "ActiveSwitch.Show")],
           label="\u25b6  FREE COINS", font=20, pivot=(1, 0)),
    round_button("Previous", "arrow_left", (0, 0.5), (24, -40), [call(CS, "CarSelection.PreviousePlayer")], pivot=(0, 0.5)),
    round_button("Next", "arrow_right", (1, 0.5), (-24, -40), [call(CS, "CarSelection.NextPlayer")], pivot=(1, 0.5)),
    obj("Cards", [stretch()], [car_card(i) for i in range(CARS)]),
    obj("SelectBtn", [stretch()], [
        bottom("Select", "button_orange", -110, [call(CS, "CarSelection.SelectUI")], "SELECT", 300, main=True),
        bottom("Paint", "button_green", 170, [call(CS, "CarSelection.OpenBodyShop")], "\u2726 PAINT", 220),
    ], active=False),
    bottom("BuyBtn", "button_orange", 60, [call(CS, "CarSelection.buyLogic")], "BUY", 260, active=False, main=True),
    image("PriceBadge", "price_badge", anchor=(0.5, 1), pos=(-200, -36), size=(200, 72), pivot=(0.5, 1), raycast=False,
          active=False, children=[
              image("PriceCoin", "coin", anchor=(0, 0.5), pos=(10, 0), size=(52, 52), pivot=(0, 0.5), raycast=False),
              text("Price", "0", anchor=(1, 0.5), pos=(-16, 0), size=(120, 60), font=36, align="right middle",
                   color=[0.35, 0.2, 0.0, 1], pivot=(1, 0.5))]),
    bottom("RateUsBtn", "button_orange", 0, [call(CS, "CarSelection.RateUS")], "\u2605 RATE US TO UNLOCK", 420, active=False, main=True),
    car_dialog("NotEnoughCashDailog", "NOT ENOUGH COINS",
               "This car costs more coins than you have.\nPark well to earn more, or watch a video for 200.",
               [button("GetCoins", "button_green", (0.5, 1), (0, -40), (340, 96),
                       [call("Canvas/FreeCashPanel", "ActiveSwitch.Show")], label="\u25b6  FREE COINS", pivot=(0.5, 1), main=True)]),
    car_dialog("FreeCashPanel", "FREE COINS", "Watch a short video and get 200 coins.",
               [button("Watch", "button_green", (0.5, 1), (0, -40), (320, 96), [call(CS, "CarSelection.ShowRewardedVideo")],
                       label="\u25b6  WATCH", pivot=(0.5, 1), main=True)]),
    car_dialog("SooryVideoPanel", "NO VIDEO RIGHT NOW",
               "There is no video to watch at the moment.\nPlease try again in a little while.",
               [button("OK", "button_orange", (0.5, 1), (0, -40), (260, 96), [close_all], label="OK", pivot=(0.5, 1), main=True)]),
    layout_panel,
    settings_panel(),
    loading_screen("Loading", "LoadingFill", hint="Hold each bay until its gauge fills."),
])

stage = obj("Stage", [], [
    {"name": "Turntable", "template": "props/Turntable", "position": [0, 0, 0]},
    players,
])
camera = obj("CarCamera", [{"type": "Camera", "fieldOfView": 40, "zenithColor": [0.28, 0.52, 0.9],
                            "horizonColor": [0.84, 0.91, 0.98], "fogStart": 45, "fogEnd": 160},
                           {"type": "CarOrbitCamera", "target": "Stage/Players/Car0", "distance": 12.5, "lookHeight": -0.4,
                            "pitch": 14, "minPitch": 5, "maxPitch": 40}],
             position=[0, 3, -9])
sounds = [obj("CashSound", [{"type": "AudioSource", "clip": "coin"}])]

write_scene("CarSelection", [controller, camera, *menu_backdrop(), stage, *sounds, canvas])
