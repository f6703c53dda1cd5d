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

# Mean wall time of `runs` runs of the command, in milliseconds.
mean_ms() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(( (end - start) / runs / 1000000 ))
}

printf '%-20s %-9s %8s %8s %9s %8s\n' picture tool ms deltaE isolated colours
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
    read -r _ deltaE _ isolated _ count < <("$metrics" "$work/$name.png" "$out")
    printf '%-20s %-9s %8s %8s %9s %8s\n' "$size" "${tool:0:9}" "$ms" "$deltaE" "$isolated" "$count"
  done
done
