#!/usr/bin/env bash
# The game beside the lightest free 3D game of Debian (extremetuxracer, installed here when
# missing), in the same runs, alternating: both in a 1280x720 window of one virtual display, each
# held to the two least busy cores with taskset, each with the same frame counter loaded
# (bench/peer/FrameCounter.cpp). Driving: the game's autopilot on level 1 against practice on the
# peer's first hill, frames per second over the same 8 s of each run. Menus: peak memory (VmHWM)
# after 5 s on the main menu. Prints both figures, the medians, and the ratios game / peer.
set -euo pipefail
build="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps" extremetuxracer xdotool
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
counter="$build/bench/peer/libbench_frame_counter.so"
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

idleCores() { "$root/bench/idle-cores"; }

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# "frames N seconds T" from the counter file; the rate between two readings.
reading() { awk '{ print $2, $4 }' "$1" 2>/dev/null || echo "0 0"; }
rate() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.1f", (y[1] - x[1]) / (y[2] - x[2]) }'; }
peakOf() { awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# CPU seconds the process has used, all its threads (the display server's share not counted,
# for either program).
cpuOf() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / hz }' "/proc/$1/stat"; }
# Milliseconds of CPU a frame between two readings of the counter and of the CPU clock.
cpuPerFrame() {
  awk -v a="$1" -v b="$2" -v c0="$3" -v c1="$4" 'BEGIN { split(a, x, " "); split(b, y, " ");
    n = y[1] - x[1]; printf "%.2f", (n > 0 ? (c1 - c0) * 1000 / n : 0) }'
}
# Waits until the program has drawn its first frames (the counter file appears).
waitFrames() { for _ in $(seq 200); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }

# Frames drawn in the last second; waits until at least `least` of them, for at most `limit` s.
# A loaded machine can hold the peer on a loading screen (no frames) for many seconds.
drawing() {
  local file="$1" least="$2" limit="$3" a b
  for _ in $(seq "$limit"); do
    a="$(reading "$file")"; sleep 1; b="$(reading "$file")"
    awk -v a="$a" -v b="$b" -v n="$least" 'BEGIN { split(a, x, " "); split(b, y, " "); exit !(y[1] - x[1] >= n) }' && return 0
  done
  return 1
}

# Sets: fps, cpf (CPU ms a frame), menu (MiB). Fails when the peer stops, or does not draw
# where it should.
runPeer() {
  local home="$work/peer-home-$RANDOM" frames="$work/peer-frames-$RANDOM" pid a b c0 c1
  fps=0 cpf=0 menu=0
  mkdir -p "$home/.etr"
  # A window of the display's size, no frame-rate cap (its default is 60).
  printf '[fullscreen] 0\n[res_type] 0\n[framerate] 0\n' >"$home/.etr/options.txt"
  HOME="$home" FRAME_COUNTER_FILE="$frames" LD_PRELOAD="$counter" taskset -c "$(idleCores)" /usr/games/etr >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  waitFrames "$frames" && drawing "$frames" 10 20 || return 1
  xdotool key Return  # the player chosen: the main menu
  sleep 5
  kill -0 "$pid" 2>/dev/null || return 1
  menu="$(peakOf "$pid")"
  xdotool key Down; sleep 0.5; xdotool key Return  # practice: the first hill is chosen
  sleep 2
  drawing "$frames" 10 20 || return 1
  xdotool key Return  # race: loading (no frames), the camera's flight in, then the slide
  sleep 2
  drawing "$frames" 10 30 || return 1
  sleep 4
  a="$(reading "$frames")" c0="$(cpuOf "$pid")"; sleep 8; b="$(reading "$frames")" c1="$(cpuOf "$pid")"
  kill -0 "$pid" 2>/dev/null || return 1
  fps="$(rate "$a" "$b")" cpf="$(cpuPerFrame "$a" "$b" "$c0" "$c1")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v f="$fps" 'BEGIN { exit !(f > 0) }'
}

runGame() {
  local dir="$work/game-$RANDOM" frames pid a b c0 c1
  frames="$dir/frames"
  mkdir -p "$dir"
  printf 'set-int GameStart 1\nset-int RateUS 1\nset-int shadow 0\nset-int CurrentLevel 1\nquit\n' >"$dir/prepare.txt"
  "$build/carpark" --headless --script "$dir/prepare.txt" --data-dir "$dir" >/dev/null 2>&1
  printf 'autopilot on\nautopilot wait 60\nquit\n' >"$dir/drive.txt"
  # SDL looks the swap up through the GL library it opens: the counter stands in for it.
  FRAME_COUNTER_FILE="$frames" LD_PRELOAD="$counter" SDL_OPENGL_LIBRARY="$counter" \
    taskset -c "$(idleCores)" "$build/carpark" --scene GamePlay --script "$dir/drive.txt" --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  waitFrames "$frames"
  sleep 6
  a="$(reading "$frames")" c0="$(cpuOf "$pid")"; sleep 8; b="$(reading "$frames")" c1="$(cpuOf "$pid")"
  fps="$(rate "$a" "$b")" cpf="$(cpuPerFrame "$a" "$b" "$c0" "$c1")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  # The menu as a player who has been through the first run sees it.
  rm -f "$frames"
  FRAME_COUNTER_FILE="$frames" taskset -c "$(idleCores)" "$build/carpark" --scene MainMenu --data-dir "$dir" >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep 7
  menu="$(peakOf "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}

# Ratios run by run, game against the peer run just after it, so that the machine's load (shared
# here) weighs on both alike; their median.
gameFps=() peerFps=() gameCpf=() peerCpf=() gameMenu=() peerMenu=() fpsRatios=() cpuRatios=() memoryRatios=() loads=()
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
for run in 1 2 3 4 5; do
  loads+=("$(cut -d' ' -f1 /proc/loadavg)")
  runGame; gameFps+=("$fps"); gameCpf+=("$cpf"); gameMenu+=("$menu")
  # The peer now and then dies on this machine (a crash in its sound code without a device):
  # that run is made again.
  for attempt in 1 2 3; do
    if runPeer; then break; fi
    echo "# the peer stopped or did not draw in run $run (attempt $attempt); running it again" >&2
    kill "${pids[-1]}" 2>/dev/null || true
  done
  peerFps+=("$fps"); peerCpf+=("$cpf"); peerMenu+=("$menu")
  fpsRatios+=("$(ratio "${gameFps[-1]}" "$fps")") memoryRatios+=("$(ratio "${gameMenu[-1]}" "$menu")")
  cpuRatios+=("$(ratio "$cpf" "${gameCpf[-1]}")")
done
echo "# the game and extremetuxracer alternating in a 1280x720 window, each held to two cores; load averages ${loads[*]}"
echo "peer_driving_fps_2_cores: game ${gameFps[*]}; peer ${peerFps[*]}"
echo "peer_driving_cpu_ms_per_frame: game ${gameCpf[*]}; peer ${peerCpf[*]}"
echo "peer_menu_memory: game ${gameMenu[*]} MiB; peer ${peerMenu[*]} MiB"
echo "peer_fps_ratio_2_cores: $(printf '%s\n' "${fpsRatios[@]}" | median) (run by run: ${fpsRatios[*]})"
# Frames a CPU second, game / peer: the machine's load weighs on it far less than on frames a second.
echo "peer_frames_per_cpu_second_ratio: $(printf '%s\n' "${cpuRatios[@]}" | median) (run by run: ${cpuRatios[*]})"
echo "peer_menu_memory_ratio: $(printf '%s\n' "${memoryRatios[@]}" | median) (run by run: ${memoryRatios[*]})"
