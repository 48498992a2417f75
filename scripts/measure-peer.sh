#!/usr/bin/env bash
# The same scene drawn by this game and by Godot 3 on the same GL, in one run: a 7 x 40 board of
# boxes under a sun that casts shadows, in a 1280 x 720 window, nothing moving. For each, the
# CPU time of a frame across all threads (user + system of a LONG-frame run less a SHORT-frame
# run, over the difference), so start-up is left out and a loaded machine gives the same figure.
#
#   scripts/measure-peer.sh [BUILD_DIR] [SHORT] [LONG]     (default build 100 400)
#
# Needs Debian's godot3, and xvfb when there is no display (a virtual X screen is started; both
# then draw with Mesa's software GL through GLX). PEER_SHOT=FILE keeps this game's last frame as PNG.
set -euo pipefail
build=${1:-build}
short=${2:-100}
long=${3:-400}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:87
  Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi

# This game: the resources with one scene more.
cp -r "$root/resources" "$work/resources"
sed -i 's/^scenes: \[/scenes: [PeerBoard, /' "$work/resources/Scenes/build.yaml"
{
  echo "objects:"
  echo "  - {name: Main Camera, tag: MainCamera, position: [0, 16, 10], euler: [55, 0, 0],"
  echo "     components: [{type: Camera, backgroundColor: \"#1D1B2A\"}]}"
  echo "  - {name: Sun, euler: [50, -30, 0], components: [{type: Light}]}"
  for row in $(seq 0 39); do
    for column in $(seq 0 6); do
      echo "  - {name: Box, position: [$(((column - 3) * 2)), 0, $((row * 2))], scale: [1.9, 1, 1.9],"
      echo "     components: [{type: MeshDrawer, mesh: Box, material: Sand}]}"
    done
  done
} >"$work/resources/Scenes/PeerBoard.yaml"

# Godot 3: the same boxes, camera and sun, built by a script (its forward is -z).
mkdir -p "$work/godot"
cat >"$work/godot/project.godot" <<'GODOT'
config_version=4
[application]
run/main_scene="res://Main.tscn"
[display]
window/size/width=1280
window/size/height=720
window/vsync/use_vsync=false
[rendering]
quality/driver/driver_name="GLES3"
GODOT
cat >"$work/godot/Main.tscn" <<'GODOT'
[gd_scene load_steps=2 format=2]
[ext_resource path="res://Board.gd" type="Script" id=1]
[node name="Board" type="Spatial"]
script = ExtResource( 1 )
GODOT
cat >"$work/godot/Board.gd" <<'GODOT'
extends Spatial
var frames = 0
var limit = 0
func _ready():
	limit = int(OS.get_environment("PEER_FRAMES"))
	var cam = Camera.new()
	cam.translation = Vector3(0, 16, -10)
	cam.rotation_degrees = Vector3(-55, 0, 0)
	add_child(cam)
	cam.current = true
	var sun = DirectionalLight.new()
	sun.rotation_degrees = Vector3(-50, 30, 0)
	sun.shadow_enabled = true
	add_child(sun)
	var mesh = CubeMesh.new()
	mesh.size = Vector3(1.9, 1, 1.9)
	var material = SpatialMaterial.new()
	material.albedo_color = Color(0.85, 0.75, 0.55)
	mesh.material = material
	for row in range(40):
		for column in range(7):
			var box = MeshInstance.new()
			box.mesh = mesh
			box.translation = Vector3((column - 3) * 2, 0, -row * 2)
			add_child(box)
func _process(_delta):
	frames += 1
	if frames >= limit:
		get_tree().quit()
GODOT

cpu() {  # frames command... -> CPU seconds
  local frames=$1
  shift
  PEER_FRAMES=$frames /usr/bin/time -o "$work/time" -f '%U %S' "$@" >/dev/null 2>&1
  awk '{ printf "%.3f\n", $1 + $2 }' "$work/time"
}
ours() { cpu "$1" "$build/grel-arcade" --resources "$work/resources" --scene PeerBoard --frames "$1" \
  --frame-time 0.016667 --screen 1280x720 --data-dir "$work/data" --log-level error ${PEER_SHOT:+--screenshot "$PEER_SHOT"}; }
godot() { cpu "$1" godot3 --path "$work/godot" --resolution 1280x720; }

echo "cores: $(nproc); display $DISPLAY; frames $short and $long"
for who in ours godot; do
  a=$($who "$short")
  b=$($who "$long")
  awk -v w="$who" -v a="$a" -v b="$b" -v n="$((long - short))" \
    'BEGIN { printf "%-6s %6.1f ms CPU per frame\n", w, (b - a) * 1000 / n }'
done
