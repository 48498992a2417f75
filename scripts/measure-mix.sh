#!/usr/bin/env bash
# Listens to a scene the way a player's speakers would: runs the game with SDL's disk audio
# driver, which writes the mix it is given to a file, then reports the mix's peak in dBFS, the
# number of clipped samples (at 16-bit full scale) and the loudest second.
#   scripts/measure-mix.sh [SCENE] [FRAMES] [OUT.raw]     e.g. scripts/measure-mix.sh Game2 1800
# The raw file is 44100 Hz, 16-bit signed little-endian stereo; to hear it:
#   aplay -f cd OUT.raw      or      sox -t raw -r 44100 -e signed -b 16 -c 2 OUT.raw out.wav
set -euo pipefail
cd "$(dirname "$0")/.."
scene=${1:-Game2}
frames=${2:-1800}
out=${3:-/tmp/grel-mix-$scene.raw}
game=${GREL_GAME:-build/grel-arcade}
[ -x "$game" ] || { echo "no $game: build the game first (scripts/build.sh)" >&2; exit 1; }
rm -f "$out"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
  "$game" --scene "$scene" --frames "$frames" --log-level error
[ -s "$out" ] || { echo "the sound device wrote nothing to $out" >&2; exit 1; }
python3 - "$out" <<'PY'
import array, math, sys
data = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data.frombytes(f.read())
if sys.byteorder != 'little':
    data.byteswap()
n = len(data)
peak = max((abs(s) for s in data), default=0)
clipped = sum(1 for s in data if s >= 32767 or s <= -32767)
rms = math.sqrt(sum(s * s for s in data) / n) if n else 0.0
db = lambda v: 20 * math.log10(v / 32768) if v > 0 else float('-inf')
second = 2 * 44100
loudest = max(range(0, max(n, 1), second), key=lambda i: max((abs(s) for s in data[i:i + second]), default=0))
print(f"{sys.argv[1]}: {n / second:.1f} s")
print(f"peak {db(peak):.2f} dBFS, {clipped} clipped samples, rms {db(rms):.1f} dBFS, loudest second at {loudest / second:.0f} s")
sys.exit(1 if clipped or peak > 32768 * 10 ** (-1 / 20) else 0)
PY
