#!/usr/bin/env bash
# Whole-game figures from the real binary: start-up to the first drawn frame of a scene, the median
# frame time of that scene and its peak memory, each the median of five runs; and the frame time
# with the process held to two cores (taskset), as on a small phone.
set -euo pipefail
build="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for scene in MainMenu GamePlay; do
  starts=() frames=() peaks=()
  for run in 1 2 3 4 5; do
    out="$("$build/carpark" --headless --scene "$scene" --frames 240 --stats --data-dir "$data" 2>&1)"
    starts+=("$(sed -n 's/^first frame drawn \([0-9.]*\) ms after start$/\1/p' <<<"$out")")
    frames+=("$(sed -n 's/^frames [0-9]*, median frame \([0-9.]*\) ms$/\1/p' <<<"$out")")
    peaks+=("$(sed -n 's/^peak memory \([0-9.]*\) MB$/\1/p' <<<"$out")")
  done
  echo "start_to_first_frame_$scene: $(printf '%s\n' "${starts[@]}" | median) ms"
  echo "frame_$scene: $(printf '%s\n' "${frames[@]}" | median) ms"
  echo "peak_memory_$scene: $(printf '%s\n' "${peaks[@]}" | median) MB"
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then
    slow=()
    for run in 1 2 3; do
      out="$(taskset -c 0,1 "$build/carpark" --headless --scene "$scene" --frames 240 --stats --data-dir "$data" 2>&1)"
      slow+=("$(sed -n 's/^frames [0-9]*, median frame \([0-9.]*\) ms$/\1/p' <<<"$out")")
    done
    echo "frame_${scene}_on_2_cores: $(printf '%s\n' "${slow[@]}" | median) ms"
  fi
done
