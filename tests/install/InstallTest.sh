#!/usr/bin/env bash
# Checks of the installed program, run by CTest:
#   InstallTest.sh prefix  BUILD WORK          installs the build into WORK/prefix, checks the layout
#   InstallTest.sh bwpic   BUILD WORK PROBE    the launcher bwpic and the manual pages
#   InstallTest.sh program BUILD WORK PROBE    the window program started offscreen on a project
#   InstallTest.sh desktop BUILD WORK PROBE    the menu entry, the metainfo and the file types
#   InstallTest.sh debian  BUILD WORK          the Debian package
set -euo pipefail
mode=$1 build=$2 work=$3 probe=${4:-}
prefix=$work/prefix
folder=$prefix/lib/brindlewaxpic
app=org.brindlewax.BrindlewaxPic

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_file() { [ -f "$1" ] || fail "missing $1"; }

case $mode in
prefix)
  rm -rf "$work"
  mkdir -p "$work"
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
  # The program folder as the build assembles it, with the programs beside their subfolders.
  for f in BrindlewaxPic bwpic Tables/PictOut.tbl; do [ -x "$folder/$f" ] || fail "$folder/$f is not a program"; done
  for f in Languages/English.lng Languages/French.lng Languages/German.lng Languages/Italian.lng \
    Languages/Spanish.lng Help/BrindlewaxPic-de.html Palettes/DMC.plx Tables/PalKeys.tbl Tables/Frames.bmp \
    Samples/Sunflower.bwp Templates/100.bwp Sounds/BrindlewaxPic1.wav; do expect_file "$folder/$f"; done
  for d in Help Shapes Textures; do [ -d "$folder/$d" ] || fail "missing folder $folder/$d"; done
  # The archiver link leads to a working 7-Zip; the launchers lead into the program folder.
  "$folder/7z.exe" i >/dev/null || fail "$folder/7z.exe does not start"
  [ "$(readlink -f "$prefix/bin/brindlewaxpic")" = "$(readlink -f "$folder/BrindlewaxPic")" ] || fail "bin/brindlewaxpic"
  [ "$(readlink -f "$prefix/bin/bwpic")" = "$(readlink -f "$folder/bwpic")" ] || fail "bin/bwpic"
  for f in applications/$app.desktop metainfo/$app.metainfo.xml mime/packages/$app.xml \
    icons/hicolor/scalable/apps/$app.svg man/man1/bwpic.1.gz man/man1/brindlewaxpic.1.gz doc/brindlewaxpic/copyright; do
    expect_file "$prefix/share/$f"
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/$app.png
    expect_file "$png"
    # The PNG header's width and height (bytes 16-23) are the size of its folder.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "$png is not ${size}x$size"
  done
  ;;

bwpic)
  out=$("$prefix/bin/bwpic" --help) || fail "bwpic --help exits with $?"
  grep -q "^usage: bwpic" <<<"$out" || fail "bwpic --help: $out"
  # Started through its link, bwpic still finds the palettes in the program folder.
  threads=$("$prefix/bin/bwpic" palette DMC) || fail "bwpic palette DMC through bin/bwpic exits with $?"
  grep -q "Snow White" <<<"$threads" || fail "bwpic palette DMC through bin/bwpic: $threads"
  # Both manual pages format without a warning, and the one of bwpic names every subcommand.
  for page in bwpic brindlewaxpic; do
    warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1) || fail "groff on $page.1"
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
  text=$(zcat "$prefix/share/man/man1/bwpic.1.gz")
  for name in $(sed -n 's/^  bwpic \([a-z0-9-]*\).*/\1/p' <<<"$out"); do
    grep -q "^\\\\fBbwpic $name" <<<"$text" || fail "bwpic.1 does not describe $name"
  done
  ;;

program)
  # A user with an empty home starts the installed program on a project whose path has spaces,
  # as the file manager does; the desktop then asks it to end (SIGTERM).
  run=$work/program
  rm -rf "$run"
  mkdir -p "$run/home" "$run/tmp" "$run/My Projects"
  project="$run/My Projects/Sun flower.bwp"
  cp "$folder/Samples/Sunflower.bwp" "$project"
  before=$(cd "$folder" && find . -printf '%p %s %T@\n' | sort)
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$run/home" TMPDIR="$run/tmp" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/brindlewaxpic" "$project" >"$run/output.txt" 2>&1 &
  pid=$!
  trap 'kill -KILL $pid 2>/dev/null || true' EXIT
  # The project is reloaded when its snapshots stand unpacked in this run's working folder
  # and the archive taken out of it is gone again.
  loaded=""
  for _ in $(seq 1 300); do
    loaded=$(find "$run/tmp/BrindlewaxPic" -name BrindlewaxPic1.dat 2>/dev/null | head -1 || true)
    [ -n "$loaded" ] && [ ! -e "$(dirname "$loaded")/Project.7z" ] && break
    loaded=""
    kill -0 $pid 2>/dev/null || { cat "$run/output.txt"; fail "the program ended before loading the project"; }
    sleep 0.2
  done
  [ -n "$loaded" ] || fail "the project was not unpacked within a minute"
  # The image converter was copied from the installed Tables folder.
  expect_file "$(dirname "$loaded")/IO.exe"
  kill -TERM $pid
  status=0
  for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
  kill -0 $pid 2>/dev/null && fail "the program did not end within 20 s of SIGTERM"
  wait $pid || status=$?
  trap - EXIT
  [ $status -eq 0 ] || { cat "$run/output.txt"; fail "the program ended with status $status after SIGTERM"; }
  # The settings went to the user's data folder, the working folder is gone, and the installed
  # folder is exactly as installed.
  expect_file "$run/home/.local/share/BrindlewaxPic/BrindlewaxPic.cfg"
  [ -z "$(find "$run/tmp/BrindlewaxPic" -mindepth 1 -maxdepth 1 -type d)" ] || fail "the working folder was left behind"
  after=$(cd "$folder" && find . -printf '%p %s %T@\n' | sort)
  [ "$before" = "$after" ] || fail "the program changed its installed folder: $(diff <(echo "$before") <(echo "$after"))"
  ;;

desktop)
  # Every menu entry installed (the program's, and the companion's when the build has it).
  for entry in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
  done
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
  # The file types: compiled as a desktop does, then asked for by name and by content alone.
  mime=$work/mime
  rm -rf "$mime"
  mkdir -p "$mime/share/mime/packages" "$mime/files"
  cp "$prefix/share/mime/packages/$app.xml" "$mime/share/mime/packages/"
  errors=$(XDG_DATA_DIRS="$mime/share" update-mime-database "$mime/share/mime" 2>&1) || fail "update-mime-database: $errors"
  [ -z "$errors" ] || fail "update-mime-database: $errors"
  cp "$folder/Samples/Heart.bwp" "$mime/files/Heart.bwp"
  cp "$folder/Samples/Heart.bwp" "$mime/files/heart-project"
  # A pattern file starts with its name and the version 10500.
  printf 'Brindlewax UXS\x04\x29\0\0' >"$mime/files/rose.uxs"
  cp "$mime/files/rose.uxs" "$mime/files/rose-pattern"
  types=$(XDG_DATA_HOME="$mime/share" XDG_DATA_DIRS="$mime/share:/usr/share" "$probe" \
    "$mime/files/Heart.bwp" "$mime/files/heart-project" "$mime/files/rose.uxs" "$mime/files/rose-pattern" | tr '\n' ' ')
  expected="application/x-brindlewaxpic-project application/x-brindlewaxpic-project application/x-brindlewax-pattern application/x-brindlewax-pattern "
  [ "$types" = "$expected" ] || fail "file types: got '$types', expected '$expected'"
  # The menu entry opens projects, and starts the program on the one file it is given.
  grep -q "^MimeType=.*application/x-brindlewaxpic-project;" "$prefix/share/applications/$app.desktop" || fail "MimeType"
  grep -q "^Exec=brindlewaxpic %f$" "$prefix/share/applications/$app.desktop" || fail "Exec"
  ;;

debian)
  deb=$work/debian
  rm -rf "$deb"
  mkdir -p "$deb"
  (cd "$build" && cpack -G DEB -B "$deb" >"$deb/cpack.log" 2>&1) || { cat "$deb/cpack.log"; fail "cpack -G DEB"; }
  package=$(ls "$deb"/brindlewaxpic_*.deb) || fail "no package in $deb"
  depends=$(dpkg-deb -f "$package" Depends)
  # Only run-time packages: the libraries found by dpkg-shlibdeps, 7-Zip and the platform plugins.
  for needed in 7zip qt6-qpa-plugins libqt6widgets6 libqt6multimedia6 libimagequant0; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
  done
  ! grep -q -- "-dev\b" <<<"$depends" || fail "Depends names a development package: $depends"
  contents=$(dpkg-deb -c "$package")
  for path in "./usr/bin/brindlewaxpic -> ../lib/brindlewaxpic/BrindlewaxPic" "./usr/bin/bwpic -> ../lib/brindlewaxpic/bwpic" \
    ./usr/lib/brindlewaxpic/Tables/PictOut.tbl ./usr/lib/brindlewaxpic/Samples/Sunflower.bwp \
    ./usr/share/applications/$app.desktop ./usr/share/mime/packages/$app.xml ./usr/share/metainfo/$app.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/$app.png ./usr/share/man/man1/bwpic.1.gz ./usr/share/doc/brindlewaxpic/copyright; do
    grep -qF -- "$path" <<<"$contents" || fail "the package lacks $path"
  done
  ;;

*)
  fail "unknown check $mode"
  ;;
esac
echo "ok: $mode"
