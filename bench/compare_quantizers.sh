#!/usr/bin/env bash
# Sets the image converter's colour reduction beside pngquant (no dithering) and ImageMagick
# (no dithering) on the benchmark photos: mean time per run, mean CIELAB colour difference to
# the original, share of isolated pixels and colours left. Run by hand after building pictout
# and quant_metrics; needs pngquant and ImageMagick's convert on the PATH.
#   bench/compare_quantizers.sh [COLOURS] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$here/build/release}
pictout=$build/BrindlewaxPic/Tables/PictOut.tbl
metrics=$build/tools/quant_metrics
colours=${1:-60}
runs=${2:-5}

for tool in "$pictout" "$metrics"; do
  [ -x "$tool" ] || { echo "missing $tool: build the targets pictout and quant_metrics" >&2; exit 1; }
done
for tool in pngquant convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool on the PATH" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Mean wall time and mean processor time (user + system) of `runs` runs of the command, in
# milliseconds; on a busy machine the processor time is the steadier figure.
mean_ms() {
  local TIMEFORMAT='%R %U %S' line real user sys
  line=$({ time (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done); } 2>&1)
  read -r real user sys <<<"$line"
  awk -v r="$real" -v u="$user" -v s="$sys" -v n="$runs" 'BEGIN { printf "%d %d", r * 1000 / n, (u + s) * 1000 / n }'
}

printf '%-10s %-12s %8s %8s %8s %9s %8s\n' picture tool wall-ms cpu-ms deltaE isolated colours
for photo in coffee999.jpg chelsea200x150.png; do
  name=${photo%.*}
  convert "$here/bench/data/$photo" "$work/$name.png"
  convert "$work/$name.png" -type TrueColor "BMP3:$work/$name.bmp"
  size=$(identify -format '%wx%h' "$work/$name.png")

  ms_po=$(mean_ms "$pictout" "$work/$name.bmp" -w --o "$work/$name-pictout.bmp" "--c$colours")
  ms_pq=$(mean_ms pngquant --nofs --force --output "$work/$name-pngquant.png" "$colours" "$work/$name.png")
  ms_im=$(mean_ms convert "$work/$name.png" -dither None -colors "$colours" "$work/$name-imagemagick.png")

  for tool in pictout pngquant imagemagick; do
    case $tool in
      pictout) ms=$ms_po; out=$work/$name-pictout.bmp ;;
      pngquant) ms=$ms_pq; out=$work/$name-pngquant.png ;;
      imagemagick) ms=$ms_im; out=$work/$name-imagemagick.png ;;
    esac
    read -r wall cpu <<<"$ms"
    read -r _ deltaE _ isolated _ count < <("$metrics" "$work/$name.png" "$out")
    printf '%-10s %-12s %8s %8s %8s %9s %8s\n' "$size" "$tool" "$wall" "$cpu" "$deltaE" "$isolated" "$count"
  done
done
