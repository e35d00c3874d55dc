#!/bin/sh
# Installs the build into a temporary prefix and checks the installed tree:
# every file in place, the desktop files, metainfo, MIME type and man pages
# valid, the launcher's VORN rule, and both programs answering from another
# directory, the game finding its data files in the installed data directory.
#
# Usage: install_test.sh BUILD_DIR VERSION
set -eu

build=$1
version=$2
work=$(mktemp -d /tmp/desktop-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install"
    exit 1
}

tarvik_id=io.github.tarvik_belvane.tarvik
belvane_id=io.github.tarvik_belvane.belvane
share="$prefix/share"
for f in bin/tarvik bin/tarvik-launcher bin/belvane bin/belvane-tool \
         share/tarvik/tarvik.dat share/tarvik/particle.bin \
         share/belvane/belvane-help.html \
         "share/applications/$tarvik_id.desktop" "share/applications/$belvane_id.desktop" \
         "share/metainfo/$tarvik_id.metainfo.xml" "share/metainfo/$belvane_id.metainfo.xml" \
         "share/mime/packages/$belvane_id.xml" \
         share/man/man6/tarvik.6 share/man/man1/belvane.1 share/man/man1/belvane-tool.1 \
         share/icons/hicolor/scalable/apps/tarvik.svg share/icons/hicolor/scalable/apps/belvane.svg; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for app in tarvik belvane; do
    for size in 16 32 48 64 128 256; do
        png="$share/icons/hicolor/${size}x${size}/apps/$app.png"
        if [ ! -f "$png" ]; then
            fail "not installed: $png"
        elif [ "$(identify -format '%wx%h' "$png")" != "${size}x${size}" ]; then
            fail "$png is not ${size}x${size}"
        fi
    done
done
for f in bin/tarvik bin/tarvik-launcher bin/belvane bin/belvane-tool; do
    [ -x "$prefix/$f" ] || fail "not executable: $f"
done

desktop-file-validate "$share/applications/$tarvik_id.desktop" "$share/applications/$belvane_id.desktop" ||
    fail "desktop-file-validate"
grep -qx 'Categories=Game;LogicGame;' "$share/applications/$tarvik_id.desktop" || fail "tarvik's categories"
grep -qx 'Categories=Office;' "$share/applications/$belvane_id.desktop" || fail "belvane's categories"
appstreamcli validate --no-net "$share/metainfo/$tarvik_id.metainfo.xml" \
    "$share/metainfo/$belvane_id.metainfo.xml" > "$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}

# The MIME database built from the installed package knows *.bvn, in any case.
update-mime-database "$share/mime" > "$work/mime.log" 2>&1 || fail "update-mime-database: $(cat "$work/mime.log")"
grep -q 'application/x-belvane-inventory:\*\.bvn' "$share/mime/globs" || fail "no *.bvn glob"
grep -q 'MimeType=application/x-belvane-inventory;' "$share/applications/$belvane_id.desktop" ||
    fail "belvane.desktop does not open the MIME type"

for page in man6/tarvik.6 man1/belvane.1 man1/belvane-tool.1; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done

# The programs answer from a directory that holds none of their files.
elsewhere="$work/elsewhere"
mkdir "$elsewhere"
cd "$elsewhere"
[ "$("$prefix/bin/tarvik" --version)" = "tarvik $version" ] || fail "tarvik --version"
"$prefix/bin/tarvik" --help | grep -q -- '--square-pixels' || fail "tarvik --help"
[ "$(QT_QPA_PLATFORM=offscreen "$prefix/bin/belvane" --version)" = "belvane $version" ] || fail "belvane --version"
QT_QPA_PLATFORM=offscreen "$prefix/bin/belvane" --help | grep -q 'FILE.BVN' || fail "belvane --help"
"$prefix/bin/belvane-tool" --help | grep -q '^Usage' || fail "belvane-tool --help"

# The installed game, started elsewhere, finds its pictures and tiles: the
# menu screen is drawn and Esc ends the program with 0.
printf 'at 400 shot %s\nat 420 key 27\n' "$work/menu.png" > "$work/menu.script"
code=0
"$prefix/bin/tarvik" --headless --script "$work/menu.script" > "$work/tarvik.out" 2>&1 || code=$?
[ "$code" -eq 0 ] || fail "installed tarvik ended with $code: $(cat "$work/tarvik.out")"
if grep -q "Can't find" "$work/tarvik.out"; then fail "installed tarvik: $(cat "$work/tarvik.out")"; fi
if [ -f "$work/menu.png" ]; then
    colours=$(convert "$work/menu.png" -format '%k' info:)
    [ "$colours" -gt 4 ] || fail "the installed game's menu screen has $colours colours"
else
    fail "installed tarvik wrote no screenshot"
fi
[ -z "$(ls -A "$elsewhere")" ] || fail "tarvik left files in the current directory: $(ls -A "$elsewhere")"

# The launcher: VORN from XDG_DATA_HOME (or its default), created; a VORN
# already set is kept. A stand-in beside it shows what the game would get.
fake="$work/fake"
mkdir "$fake"
cp "$prefix/bin/tarvik-launcher" "$fake/"
printf '#!/bin/sh\necho "VORN=$VORN ARGS=$*"\n' > "$fake/tarvik"
chmod +x "$fake/tarvik"
home="$work/home"
mkdir "$home"
check_launcher() {  # expected output, then env assignments
    expected=$1
    shift
    got=$(env -u VORN -u XDG_DATA_HOME HOME="$home" "$@" "$fake/tarvik-launcher" --scale 2)
    [ "$got" = "$expected" ] || fail "launcher with $*: got '$got', expected '$expected'"
}
check_launcher "VORN=$home/.local/share/tarvik ARGS=--scale 2"
[ -d "$home/.local/share/tarvik" ] || fail "launcher did not create ~/.local/share/tarvik"
check_launcher "VORN=$work/xdg/tarvik ARGS=--scale 2" XDG_DATA_HOME="$work/xdg"
[ -d "$work/xdg/tarvik" ] || fail "launcher did not create \$XDG_DATA_HOME/tarvik"
check_launcher "VORN=$home/.local/share/tarvik ARGS=--scale 2" XDG_DATA_HOME=relative/dir
check_launcher "VORN=/my/scores ARGS=--scale 2" VORN=/my/scores
[ ! -e /my/scores ] || fail "launcher created a VORN the user set"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo PASS
