#!/usr/bin/env bash
# Whole-game figures from the real binary, medians of several runs: the frame time of the main
# menu and of the driving scene with shadows on and off (each from its own new store), on all
# cores and held to two (taskset), as on a small phone; peak memory against the floor program
# measured in the same run; start-up to the first drawn frame with a warm and an empty shader
# cache, headless and in a window; what ./play adds before the game starts.
set -euo pipefail
build="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/^$1\$/\\1/p"; }
frameOf() { field 'frames [0-9]*, median frame \([0-9.]*\) ms'; }
peakOf() { field 'peak memory \([0-9.]*\) MB'; }
startOf() { field 'first frame drawn \([0-9.]*\) ms after start'; }
fps() { awk -v ms="$1" 'BEGIN { printf "%.1f", 1000 / ms }'; }
# The game and the floor print VmHWM, whose "kB" are KiB, divided by 1024: MiB already.
above() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a - b }'; }
twoCores=false
if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then twoCores=true; fi
# Held to the two least busy cores of the moment (the machine is shared).
two() { taskset -c "$("$root/bench/idle-cores")" "$@"; }
game=("$build/carpark" --headless)

# A store as a player who has been through the first run left it, with shadows on (0) or off (1).
# Made before the measured run's command line: a "$(store ...)" inside it would run in the process
# that then becomes the game, and its start-up figure would count the preparing run too.
store() {
  local dir="$work/store-$1-$RANDOM"
  mkdir -p "$dir"
  printf 'set-int GameStart 1\nset-int shadow %s\nquit\n' "$1" >"$dir/prepare.txt"
  "${game[@]}" --script "$dir/prepare.txt" --data-dir "$dir" >/dev/null 2>&1
  echo "$dir"
}

# What ./play adds when nothing needs building or installing: its checks before the game.
"$root/scripts/build" carpark >/dev/null 2>&1
checks=()
for run in 1 2 3 4 5; do
  began="$(date +%s.%N)"
  "$root/scripts/build" carpark >/dev/null 2>&1
  checks+=("$(awk -v a="$began" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f", b - a }')")
done
echo "play_overhead: $(printf '%s\n' "${checks[@]}" | median) s"

floor="$(for run in 1 2 3 4 5; do "$build/bench/floor/bench_floor" | peakOf; done | median)"
echo "floor_peak_memory: $floor MiB (an EGL context, a framebuffer and one triangle)"

# NAME SCENE SHADOW
measure() {
  local name="$1" scene="$2" shadow="$3" starts=() frames=() peaks=() slow=() out dir
  for run in 1 2 3 4 5; do
    dir="$(store "$shadow")"
    out="$("${game[@]}" --scene "$scene" --frames 240 --stats --data-dir "$dir" 2>&1)"
    starts+=("$(startOf <<<"$out")") frames+=("$(frameOf <<<"$out")") peaks+=("$(peakOf <<<"$out")")
  done
  local frame peak
  frame="$(printf '%s\n' "${frames[@]}" | median)"
  peak="$(printf '%s\n' "${peaks[@]}" | median)"
  echo "start_to_first_frame_$name: $(printf '%s\n' "${starts[@]}" | median) ms"
  echo "frame_$name: $frame ms ($(fps "$frame") fps)"
  echo "peak_memory_$name: $peak MiB, $(above "$peak" "$floor") MiB above the floor"
  if $twoCores; then
    for run in 1 2 3; do
      dir="$(store "$shadow")"
      out="$(two "${game[@]}" --scene "$scene" --frames 240 --stats --data-dir "$dir" 2>&1)"
      slow+=("$(frameOf <<<"$out")")
    done
    frame="$(printf '%s\n' "${slow[@]}" | median)"
    echo "frame_${name}_on_2_cores: $frame ms ($(fps "$frame") fps)"
  fi
}
measure MainMenu_shadows_on MainMenu 0
measure MainMenu_shadows_off MainMenu 1
measure GamePlay_shadows_on GamePlay 0
measure GamePlay_shadows_off GamePlay 1
# The other screens, shadows on: each must hold 60 frames a second on two cores too.
measure LevelSelection_shadows_on LevelSelection 0
measure CarSelection_shadows_on CarSelection 0
measure BodyShop_shadows_on BodyShop 0

# The game as a player starts it: the splash first, with the shader cache warm or empty.
warm=() cold=() slowStart=()
for run in 1 2 3 4 5; do
  dir="$(store 1)"
  warm+=("$("${game[@]}" --frames 1 --stats --data-dir "$dir" 2>&1 | startOf)")
  dir="$(store 1)" cache="$(mktemp -d -p "$work")"
  cold+=("$(MESA_SHADER_CACHE_DIR="$cache" "${game[@]}" --frames 1 --stats --data-dir "$dir" 2>&1 | startOf)")
  dir="$(store 1)"
  if $twoCores; then slowStart+=("$(two "${game[@]}" --frames 1 --stats --data-dir "$dir" 2>&1 | startOf)"); fi
done
echo "start_to_first_frame: $(printf '%s\n' "${warm[@]}" | median) ms (warm shader cache)"
echo "start_to_first_frame_empty_shader_cache: $(printf '%s\n' "${cold[@]}" | median) ms"
if [ ${#slowStart[@]} -gt 0 ]; then echo "start_to_first_frame_on_2_cores: $(printf '%s\n' "${slowStart[@]}" | median) ms"; fi

# In a window: on the display there is, or on a virtual one.
windowed=()
if [ -n "${DISPLAY:-}" ]; then
  windowed=(env)
elif command -v xvfb-run >/dev/null; then
  windowed=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
if [ ${#windowed[@]} -gt 0 ]; then
  starts=() menuPeaks=() playPeaks=() floors=()
  for run in 1 2 3 4 5; do
    dir="$(store 1)"
    starts+=("$("${windowed[@]}" "$build/carpark" --frames 1 --stats --data-dir "$dir" 2>&1 | startOf)")
    floors+=("$("${windowed[@]}" "$build/bench/floor/bench_floor" --window | peakOf)")
  done
  for run in 1 2 3; do
    menuPeaks+=("$("${windowed[@]}" "$build/carpark" --scene MainMenu --frames 120 --stats --data-dir "$(store 0)" 2>&1 | peakOf)")
    playPeaks+=("$("${windowed[@]}" "$build/carpark" --scene GamePlay --frames 120 --stats --data-dir "$(store 0)" 2>&1 | peakOf)")
  done
  # A still main menu: what it costs to keep showing it. Two runs of different lengths, so that
  # start-up cancels out: frames a second and the game's CPU time (all its threads) per second.
  stillMenu() {
    local out="$work/still-$1.txt"
    # Timed by a shell inside the display's wrapper: the game's times, not the display server's.
    "${windowed[@]}" bash -c 'TIMEFORMAT="%R %U %S"; { time "$@" >/dev/null 2>&1; } 2>"$0"' "$out" \
      "$build/carpark" --scene MainMenu --frames "$1" --data-dir "$(store 1)"
    cat "$out"
  }
  stillFps=() stillCpu=()
  for run in 1 2 3; do
    read -r shortWall shortUser shortSys <<<"$(stillMenu 60)"
    read -r longWall longUser longSys <<<"$(stillMenu 360)"
    stillFps+=("$(awk -v w="$shortWall" -v W="$longWall" 'BEGIN { printf "%.1f", 300 / (W - w) }')")
    stillCpu+=("$(awk -v w="$shortWall" -v W="$longWall" -v u="$longUser" -v s="$longSys" -v cu="$shortUser" -v cs="$shortSys" \
      'BEGIN { printf "%.0f", 100 * ((u + s) - (cu + cs)) / (W - w) }')")
  done
  echo "window_still_menu: $(printf '%s\n' "${stillFps[@]}" | median) fps, $(printf '%s\n' "${stillCpu[@]}" | median) % CPU (all the game's threads)"
  windowFloor="$(printf '%s\n' "${floors[@]}" | median)"
  echo "window_start_to_first_frame: $(printf '%s\n' "${starts[@]}" | median) ms"
  echo "window_floor_peak_memory: $windowFloor MiB"
  for pair in "MainMenu:${menuPeaks[*]}" "GamePlay:${playPeaks[*]}"; do
    peak="$(tr ' ' '\n' <<<"${pair#*:}" | median)"
    echo "window_peak_memory_${pair%%:*}: $peak MiB, $(above "$peak" "$windowFloor") MiB above the floor"
  done
fi

# An empty frame with the main menu's passes: its camera, light and canvas, nothing else.
empty="$work/empty-content"
cp -r "$build/content" "$empty"
python3 - "$empty/scenes/MainMenu.json" <<'PY'
import json, sys
path = sys.argv[1]
scene = json.load(open(path))
kept = [o for o in scene["objects"] if o["name"] in ("MenuCamera", "Sun")]
kept.append({"name": "Canvas", "components": [{"type": "Canvas"}]})
json.dump({"objects": kept}, open(path, "w"))
PY
frames=()
for run in 1 2 3 4 5; do
  frames+=("$("${game[@]}" --content "$empty" --scene MainMenu --frames 240 --stats --data-dir "$(store 0)" 2>&1 | frameOf)")
done
echo "frame_empty_with_menu_passes: $(printf '%s\n' "${frames[@]}" | median) ms"
