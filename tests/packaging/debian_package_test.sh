#!/usr/bin/env bash
# Builds the Debian package from the built tree (as scripts/package does, without building
# anything again), then checks it as an installer would see it: the files it holds, the
# libraries it asks for, every library of every program found once it is unpacked, and no
# trace of the build machine's folders in it.
# Usage: debian_package_test.sh BUILD_DIR SOURCE_DIR WORK_DIR
set -euo pipefail
build=$1
source=$2
work=$3
fail() { echo "$*"; exit 1; }
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/numora_*.deb)

dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents.txt"
for file in ./usr/bin/numora ./usr/bin/numora-dbf ./usr/bin/numora-gen ./usr/bin/numora-report ./usr/bin/numora-import \
    ./usr/share/applications/numora.desktop ./usr/share/metainfo/numora.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/numora.svg ./usr/share/icons/hicolor/256x256/apps/numora.png \
    ./usr/share/man/man1/numora.1 ./usr/share/numora/manual/index.html ./usr/share/numora/av_na.ini ./usr/share/numora/hints.txt; do
    grep -qx "$file" "$work/contents.txt" || fail "the package lacks $file"
done
if grep -v '^\./usr/' "$work/contents.txt" | grep -qv '^\./$'; then
    fail "the package puts files outside /usr: $(grep -v '^\./usr/' "$work/contents.txt")"
fi
echo "the package holds the programs, the desktop files, the manual pages and the resources"

dpkg-deb -I "$deb" >"$work/info.txt"
depends=$(sed -n 's/^ Depends: //p' "$work/info.txt")
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libgif7; do
    [[ "$depends" == *"$library "* || "$depends" == *"$library," ]] || fail "Depends lacks $library: $depends"
done
grep -q '^ Version: [0-9]' "$work/info.txt" || fail "the package has no version"
echo "Depends: $depends"

dpkg-deb -x "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
    if ldd "$program" | grep -q 'not found'; then
        fail "$program misses libraries: $(ldd "$program" | grep 'not found')"
    fi
done
traces=$(grep -rlaF -e "$build" -e "$source" "$work/root" || true)
[ -z "$traces" ] || fail "build-machine paths in: $traces"
echo "every program finds its libraries and no build-machine path is in the package"
