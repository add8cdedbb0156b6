#!/usr/bin/env bash
# Photographs levels with the built game: from straight above and from behind the start, using a
# content copy in the build folder. Needs python3. Usage: preview_levels.sh BUILD_DIR OUT_DIR [LevelNN...]
set -euo pipefail
build=$(realpath "$1"); out=$(realpath -m "$2"); shift 2
here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
cmake --build "$build" --target carpark content >/dev/null
preview="$build/level-preview"
rm -rf "$preview" && mkdir -p "$preview" "$out"
cp -r "$build/content" "$preview/content"
echo '{ "scenes": ["LevelTop", "LevelView"] }' > "$preview/content/build.json"
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  for f in "$source_dir"/content/templates/levels/Level*.json; do levels+=("$(basename "$f" .json)"); done
fi

scene() {  # scene NAME LEVEL CAMERA_POSITION CAMERA_ROTATION
  cat > "$preview/content/scenes/$1.json" <<JSON
{"objects": [
  {"name": "PreviewCamera", "position": $3, "rotation": $4,
   "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 600, "fogStart": 250, "fogEnd": 600,
                   "zenithColor": [0.28, 0.52, 0.9], "horizonColor": [0.84, 0.91, 0.98]}]},
  {"name": "Sun", "rotation": [48, -35, 0],
   "components": [{"type": "Light", "color": [1.0, 0.96, 0.88], "intensity": 1.0, "shadowStrength": 0.55,
                   "ambient": [0.44, 0.47, 0.53]}]},
  {"name": "Level", "template": "levels/$2"}
]}
JSON
}

for level in "${levels[@]}"; do
  # Frame the lot from above, and stand 14 m behind the start, 7 m up, facing its heading.
  read -r top view_pos view_rot < <(python3 - "$source_dir/content/templates/levels/$level.json" <<'PY'
import json, math, sys
root = json.load(open(sys.argv[1]))["objects"][0]
xs, zs, start = [], [], None
def walk(o, px=0.0, pz=0.0):
    global start
    p = o.get("position", [0, 0, 0])
    x, z = px + p[0], pz + p[2]
    if o.get("tag") == "GO":
        s = o.get("scale", [1, 1, 1]); xs.extend([x - s[0] / 2, x + s[0] / 2]); zs.extend([z - s[2] / 2, z + s[2] / 2])
    if o.get("tag") == "PlayerPos":
        start = (x, z, o.get("rotation", [0, 0, 0])[1])
    for c in o.get("children", []):
        walk(c, x, z)  # the level's groups are not turned, so offsets add up
walk(root)
cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
height = max((max(zs) - min(zs)) / 0.93, (max(xs) - min(xs)) / 1.65) + 4
yaw = math.radians(start[2])
bx, bz = start[0] - 14 * math.sin(yaw), start[1] - 14 * math.cos(yaw)
print(f"[{cx:.2f},{height:.1f},{cz:.2f}] [{bx:.2f},7,{bz:.2f}] [22,{start[2]:.1f},0]")
PY
)
  scene LevelTop "$level" "$top" "[90, 0, 0]"
  scene LevelView "$level" "$view_pos" "$view_rot"
  cat > "$preview/$level.txt" <<SCRIPT
frames 3
screenshot $out/${level}_top.png
load LevelView
frames 3
screenshot $out/${level}_view.png
quit
SCRIPT
  data=$(mktemp -d)
  "$build/carpark" --headless --seed 1 --content "$preview/content" --data-dir "$data" --script "$preview/$level.txt"
  rm -rf "$data"
  echo "$level: $out/${level}_top.png $out/${level}_view.png"
done
