#!/usr/bin/env bash
# Sets the road to exactly N distinct threads (`bwpic auto --threads N`) beside the road that
# reduces the colours first and takes each one's nearest thread (`bwpic auto --colours N`) and
# beside ImageMagick (`-colors N +dither -remap` onto the same DMC threads). For each photo,
# sized to 150 stitches on its longer side, and N = 10, 20, 30, 60 it prints the number of
# distinct threads, the mean CIEDE2000 difference per stitch from the photo shrunk to the
# pattern's size by the exact box filter (tools/road_metrics), and the mean wall time per run.
# Needs the targets bwpic and road_metrics, and ImageMagick (Debian package imagemagick),
# which this script installs when /usr/bin/convert is missing.
#   bench/distinct_threads.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build/release}
bwpic=$build/BrindlewaxPic/bwpic
metrics=$build/tools/road_metrics
convert=${CONVERT:-/usr/bin/convert}
identify=${IDENTIFY:-/usr/bin/identify}
runs=${1:-5}

if [ ! -x "$convert" ] || [ ! -x "$identify" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi
for tool in "$bwpic" "$metrics" "$convert" "$identify"; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The program reads BMP, GIF and JPEG: the PNG photos become lossless BMPs.
"$convert" "$here/bench/data/chelsea.png" chelsea.bmp
"$convert" "$here/bench/data/coffee.png" coffee.bmp
cp "$here/bench/data/coffee999.jpg" coffee999.jpg
# dmc.png: one pixel per DMC thread.
{
  n=$("$bwpic" palette DMC | wc -l)
  echo "P3 $n 1 255"
  "$bwpic" palette DMC | cut -f3 | while read -r c; do printf '%d %d %d\n' "0x${c:0:2}" "0x${c:2:2}" "0x${c:4:2}"; done
} > dmc.ppm
"$convert" dmc.ppm dmc.png

mean_ms() {
  local TIMEFORMAT='%R' real
  real=$({ time (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done); } 2>&1)
  awk -v r="$real" -v n="$runs" 'BEGIN { printf "%.1f", r * 1000 / n }'
}
threads_of() { "$bwpic" info "$1" | sed -n 's/^Threads: //p'; }
difference() { "$metrics" "$1" "$2" ${3:+"$3"} | sed -n "${4:-1}p" | cut -f3; }

printf '%-14s %4s | %-22s | %-22s | %-22s | %6s %6s\n' photo N "colours N: thr dE ms" "threads N: thr dE ms" "ImageMagick: thr dE ms" "b/a dE" "b/a t"
for photo in chelsea.bmp coffee.bmp coffee999.jpg; do
  for n in 10 20 30 60; do
    ta=$(mean_ms "$bwpic" auto "$photo" a.uxs --max-side 150 --colours "$n")
    tb=$(mean_ms "$bwpic" auto "$photo" b.uxs --max-side 150 --threads "$n")
    tc=$(mean_ms "$convert" "$photo" -filter Box -resize 150x150 -dither None -colors "$n" +dither -remap dmc.png c.png)
    "$bwpic" auto "$photo" a.uxs --max-side 150 --colours "$n"
    "$bwpic" auto "$photo" b.uxs --max-side 150 --threads "$n"
    "$convert" "$photo" -filter Box -resize 150x150 -dither None -colors "$n" +dither -remap dmc.png c.png
    da=$(difference "$photo" a.uxs); db=$(difference "$photo" b.uxs)
    dc=$(difference "$photo" a.uxs c.png 2)
    na=$(threads_of a.uxs); nb=$(threads_of b.uxs); nc=$("$identify" -format '%k' c.png)
    printf '%-14s %4s | %4s %7s %8s | %4s %7s %8s | %4s %7s %8s | %6.3f %6.2f\n' "$photo" "$n" \
      "$na" "$da" "$ta" "$nb" "$db" "$tb" "$nc" "$dc" "$tc" \
      "$(awk -v a="$da" -v b="$db" 'BEGIN { print b / a }')" "$(awk -v a="$ta" -v b="$tb" 'BEGIN { print b / a }')"
  done
done
