#!/usr/bin/env bash
# Whole-game figures from the real binary: start-up to the first drawn frame of a scene, the median
# frame time of that scene and its peak memory, each the median of five runs; the frame time with
# the process held to two cores (taskset), as on a small phone; and the main menu's passes alone.
set -euo pipefail
build="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
field() { sed -n "s/^$1\$/\\1/p"; }
frameOf() { field 'frames [0-9]*, median frame \([0-9.]*\) ms'; }
for scene in MainMenu GamePlay; do
  starts=() frames=() peaks=()
  for run in 1 2 3 4 5; do
    out="$("$build/carpark" --headless --scene "$scene" --frames 240 --stats --data-dir "$data" 2>&1)"
    starts+=("$(field 'first frame drawn \([0-9.]*\) ms after start' <<<"$out")")
    frames+=("$(frameOf <<<"$out")")
    peaks+=("$(field 'peak memory \([0-9.]*\) MB' <<<"$out")")
  done
  echo "start_to_first_frame_$scene: $(printf '%s\n' "${starts[@]}" | median) ms"
  echo "frame_$scene: $(printf '%s\n' "${frames[@]}" | median) ms"
  echo "peak_memory_$scene: $(printf '%s\n' "${peaks[@]}" | median) MB"
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then
    slow=()
    for run in 1 2 3; do
      out="$(taskset -c 0,1 "$build/carpark" --headless --scene "$scene" --frames 240 --stats --data-dir "$data" 2>&1)"
      slow+=("$(frameOf <<<"$out")")
    done
    echo "frame_${scene}_on_2_cores: $(printf '%s\n' "${slow[@]}" | median) ms"
  fi
done

# An empty frame with the main menu's passes: its camera, light and canvas, nothing else.
empty="$data/empty-content"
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
  out="$("$build/carpark" --headless --content "$empty" --scene MainMenu --frames 240 --stats --data-dir "$data" 2>&1)"
  frames+=("$(frameOf <<<"$out")")
done
echo "frame_empty_with_menu_passes: $(printf '%s\n' "${frames[@]}" | median) ms"
