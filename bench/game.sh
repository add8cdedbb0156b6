#!/usr/bin/env bash
# Whole-game figures from the real binary: start-up to the first drawn frame of a scene, and the
# median frame time of that scene, each the median of five runs.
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
done
