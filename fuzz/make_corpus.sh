#!/usr/bin/env bash
# Makes the seed corpus fuzz/corpus/<target>/ from files the program itself writes (through
# bwpic, the image converter and the crash-safety writer of the normal build). Run after a
# build of build/release; the results are committed, so this is needed only when a format
# changes or a target is added.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
release="$here/build/release"
program="$release/BrindlewaxPic"
bwpic="$program/bwpic"
corpus="$here/fuzz/corpus"
scratch=$(mktemp -d)
sevenzip="$program/7z.exe"
trap 'rm -rf "$scratch"' EXIT

seed() {  # seed TARGET FILE [NAME]
  mkdir -p "$corpus/$1"
  cp "$2" "$corpus/$1/${3:-$(basename "$2")}"
}

# A small picture in four bands, as a PPM the loader reads, written as BMP by bwpic.
python3 - "$scratch/bands.ppm" <<'PY'
import sys
w, h = 12, 9
rows = []
for y in range(h):
    for x in range(w):
        rows.append([(255, 255, 255), (200, 0, 0), (0, 64, 160), (32, 32, 32)][(x // 3 + y // 4) % 4])
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h) + bytes(c for p in rows for c in p))
PY
"$bwpic" size 100 "$scratch/bands.ppm" "$scratch/bands.bmp"
"$program/Tables/PictOut.tbl" "$scratch/bands.bmp" -g --o "$scratch/bands.gif"
"$program/Tables/PictOut.tbl" "$scratch/bands.bmp" -j --jq90 --o "$scratch/bands.jpg"
python3 - "$scratch/bands.bmp" "$scratch/bands.png" <<'PY'
import struct, sys, zlib
b = open(sys.argv[1], "rb").read()
off, w, h = struct.unpack_from("<I", b, 10)[0], *struct.unpack_from("<ii", b, 18)
stride = (w * 3 + 3) & ~3
raw = b""
for y in range(h):
    row = b[off + (h - 1 - y) * stride: off + (h - 1 - y) * stride + w * 3]
    raw += b"\0" + bytes(c for i in range(0, len(row), 3) for c in (row[i + 2], row[i + 1], row[i]))
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
PY
seed bmp "$scratch/bands.bmp"
for f in bands.bmp bands.gif bands.jpg bands.png; do seed picture "$scratch/$f"; done
seed fitted_picture "$scratch/bands.jpg"
seed fitted_picture "$scratch/bands.bmp"

# A pattern file and a project (Zip), then the project's archive, its listing and a step file.
"$bwpic" auto "$scratch/bands.ppm" "$scratch/bands.uxs" --max-side 12 --colours 4 --project "$scratch/bands.bwp" >/dev/null
seed pattern "$scratch/bands.uxs"
seed project "$scratch/bands.bwp"
python3 - "$scratch/bands.bwp" "$scratch/archive.zip" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
pos = 10
if struct.unpack_from("<i", b, 6)[0] == 0:
    block = struct.unpack_from("<i", b, pos)[0]
    pos += 4 + block
n = struct.unpack_from("<i", b, pos)[0]
open(sys.argv[2], "wb").write(b[pos + 4: pos + 4 + n])
PY
"$sevenzip" l -slt -tzip "$scratch/archive.zip" >"$scratch/listing.txt"
seed archive_listing "$scratch/listing.txt"
mkdir -p "$scratch/steps"
"$sevenzip" x -tzip -o"$scratch/steps" "$scratch/archive.zip" >/dev/null
for f in "$scratch"/steps/*.dat; do seed step_data "$f"; done

# The configuration as the program writes it (the crash-safety writer's version 3).
"$release/tests/crashsafe_writer" "$program" "$scratch" once 3 >/dev/null
seed configuration "$scratch/BrindlewaxPic.cfg"

# Language: the head of the English file, cut at a line, with a line of markers.
head -c 6000 "$program/Languages/English.lng" | sed '$d' >"$scratch/English.lng"
printf '7F00\r\n%%1 @1(stitch,stitches) of %%2 @2(thread,threads) && &Go\r\n7F01\r\n\\n\r\n' >>"$scratch/English.lng"
seed language "$scratch/English.lng"

# Palettes and the keys table, as the program folder carries them.
seed palette "$program/Palettes/DMC.plx"
seed palette_keys "$program/Tables/PalKeys.tbl"

# The companion's settings file.
printf '[Software\\Brindlewax]\r\nInstDir="/opt/brindlewax"\r\nVersion=1.07.23\r\nFlag=true\r\n; note\r\n' \
  >"$scratch/HKLM.ini"
seed settings_ini "$scratch/HKLM.ini"
du -sh "$corpus"
