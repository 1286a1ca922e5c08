#!/usr/bin/env bash
# The game as a person gets it: the desktop entry and the metainfo pass their validators, and
# the program runs (and finds its data and its font) from a moved build, from `cmake --install`
# into a scratch root and from the .deb unpacked with `dpkg -x`.
# Usage: desktop_install_check.sh BUILD_DIR
# GELMO_LAUNCHER, when set, starts the program (a cross build's emulator).
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.gelmo.Gelmo
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "desktop_install_check: $*" >&2; exit 1; }
read -r -a launch <<<"${GELMO_LAUNCHER:-}"

desktop-file-validate "$build/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --explain "$build/$id.metainfo.xml" || fail "the metainfo does not validate"

# Runs a gelmo binary a few frames headless and once for a screenshot; the text must be drawn.
check_runs() {
  local exe=$1 where=$2
  (cd / && "${launch[@]}" "$exe" --headless --seconds 1 >/dev/null) || fail "$where: a headless run failed"
  local log="$scratch/shot.log"
  (cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "${launch[@]}" "$exe" --screenshot "$scratch/shot.png" --frames 3 \
    >"$log" 2>&1) || { cat "$log" >&2; fail "$where: a screenshot run failed"; }
  [ -s "$scratch/shot.png" ] || fail "$where: no screenshot"
  if grep -q "cannot open the font" "$log"; then cat "$log" >&2; fail "$where: the font was not found"; fi
  rm -f "$scratch/shot.png"
}

# A build moved elsewhere: the program and its data folder side by side.
mkdir -p "$scratch/moved"
cp "$build/gelmo" "$scratch/moved/"
cp -r "$build/data" "$scratch/moved/"
check_runs "$scratch/moved/gelmo" "a moved build"
rm -rf "$scratch/moved"

# cmake --install into a scratch root.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
for f in usr/bin/gelmo usr/share/gelmo/scene_data.json usr/share/gelmo/fonts/DejaVuSans-Bold.ttf \
  usr/share/gelmo/fonts/LICENSE.DejaVu "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  "usr/share/icons/hicolor/256x256/apps/$id.png"; do
  [ -e "$scratch/root/$f" ] || fail "the install lacks $f"
done
check_runs "$scratch/root/usr/bin/gelmo" "the install"

# The .deb: built by CPack, unpacked without installing, run from its /usr.
(cd "$build" && cpack -G DEB -B "$scratch/packages" >/dev/null) || fail "cpack failed"
deb=$(ls "$scratch"/packages/*.deb | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb -f "$deb" Depends | grep -q libsdl2 || fail "the package does not depend on SDL2"
dpkg -x "$deb" "$scratch/deb"
[ -e "$scratch/deb/usr/share/applications/$id.desktop" ] || fail "the package lacks its desktop entry"
check_runs "$scratch/deb/usr/bin/gelmo" "the unpacked package"
echo "desktop_install_check: all good ($(basename "$deb"))"
