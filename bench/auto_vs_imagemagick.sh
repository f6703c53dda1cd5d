#!/usr/bin/env bash
# Sets the batch road `bwpic auto` beside what a user would type into ImageMagick for the same
# result: a 2560 x 1600 JPEG shrunk to 150 stitches on its longer side with a box filter,
# reduced to 30 colours without dithering and mapped to the DMC threads. Prints the mean wall
# and processor time per run and the mean CIEDE2000 difference per stitch against the photo
# shrunk by the exact box filter. Needs ImageMagick's convert (/usr/bin/convert) and the
# targets bwpic and road_metrics.
#   bench/auto_vs_imagemagick.sh [RUNS]
# The photo is made from bench/data/coffee999.jpg: stretched to 2560 x 1600 with fine grain
# added, so that the JPEG has the detail (and decoding cost) of a camera picture.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build/release}
bwpic=$build/BrindlewaxPic/bwpic
metrics=$build/tools/road_metrics
convert=${CONVERT:-/usr/bin/convert}
runs=${1:-10}

for tool in "$bwpic" "$metrics" "$convert"; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$convert" "$here/bench/data/coffee999.jpg" -resize '2560x1600!' -seed 7 -attenuate 0.6 +noise Gaussian -quality 92 photo.jpg
# dmc.png: one pixel per DMC thread.
{
  n=$("$bwpic" palette DMC | wc -l)
  echo "P3 $n 1 255"
  "$bwpic" palette DMC | cut -f3 | while read -r c; do printf '%d %d %d\n' "0x${c:0:2}" "0x${c:2:2}" "0x${c:4:2}"; done
} > dmc.ppm
"$convert" dmc.ppm dmc.png

mean_ms() {
  local TIMEFORMAT='%R %U %S' line real user sys
  line=$({ time (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done); } 2>&1)
  read -r real user sys <<<"$line"
  awk -v r="$real" -v u="$user" -v s="$sys" -v n="$runs" 'BEGIN { printf "%6.1f %6.1f", r * 1000 / n, (u + s) * 1000 / n }'
}

ours=$(mean_ms "$bwpic" auto photo.jpg out.uxs --max-side 150 --colours 30)
theirs=$(mean_ms "$convert" photo.jpg -filter Box -resize 150x150 -dither None -colors 30 +dither -remap dmc.png out.png)
read -r _ _ de_ours _ < <("$metrics" photo.jpg out.uxs out.png | sed -n 1p | tr '\t' ' ')
read -r _ _ de_theirs _ < <("$metrics" photo.jpg out.uxs out.png | sed -n 2p | tr '\t' ' ')
size=$("$metrics" photo.jpg out.uxs | cut -f2)

printf '%-12s %8s %8s %10s  (%s, %s runs, photo %s bytes)\n' road wall-ms cpu-ms CIEDE2000 "$size" "$runs" "$(stat -c %s photo.jpg)"
printf '%-12s %8s %8s %10s\n' "bwpic auto" $ours "$de_ours"
printf '%-12s %8s %8s %10s\n' ImageMagick $theirs "$de_theirs"
