#!/usr/bin/env bash
# Builds the Debian package from the built tree (as scripts/package does, without building
# anything again), then checks it as an installer would see it: the files it holds, the
# libraries it asks for, every library of every program found once it is unpacked, and no
# trace of the build machine's folders in it; and lintian, Debian's own check, has nothing
# to say about it.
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
    ./usr/share/applications/io.github.numora.Numora.desktop ./usr/share/metainfo/io.github.numora.Numora.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/numora.svg ./usr/share/icons/hicolor/256x256/apps/numora.png \
    ./usr/share/man/man1/numora.1.gz ./usr/share/doc/numora/copyright ./usr/share/doc/numora/changelog.Debian.gz \
    ./usr/share/numora/manual/index.html ./usr/share/numora/av_na.ini ./usr/share/numora/hints.txt; do
    grep -qx "$file" "$work/contents.txt" || fail "the package lacks $file"
done
if grep -v '^\./usr/' "$work/contents.txt" | grep -qv '^\./$'; then
    fail "the package puts files outside /usr: $(grep -v '^\./usr/' "$work/contents.txt")"
fi
echo "the package holds the programs, the desktop files, the manual pages and the resources"

dpkg-deb -I "$deb" >"$work/info.txt"
depends=$(sed -n 's/^ Depends: //p' "$work/info.txt")
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libgif7 libzip4; do
    [[ "$depends" == *"$library "* || "$depends" == *"$library," ]] || fail "Depends lacks $library: $depends"
done
version=$(sed -n 's/^ Version: //p' "$work/info.txt")
[ "${version%-*}" = "$("$build/tools/numora-dbf" --version | cut -d' ' -f2)" ] ||
    fail "the package's version $version is not the program's"
echo "Depends: $depends"
recommends=$(sed -n 's/^ Recommends: //p' "$work/info.txt")
for fonts in fonts-noto-core fonts-noto-cjk; do
    [[ "$recommends" == *"$fonts"* ]] || fail "Recommends lacks $fonts, without which Greek, Arabic or CJK coin names print as empty boxes: $recommends"
done

dpkg-deb -x "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
    if ldd "$program" | grep -q 'not found'; then
        fail "$program misses libraries: $(ldd "$program" | grep 'not found')"
    fi
done
traces=$(grep -rlaF -e "$build" -e "$source" "$work/root" || true)
[ -z "$traces" ] || fail "build-machine paths in: $traces"
echo "every program finds its libraries and no build-machine path is in the package"

# Errors and warnings alike: lintian prints nothing for a package it is content with. Its
# one remark about being run as root (as CI runs) is no remark about the package.
lintian_report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>"$work/lintian.err") ||
    fail "lintian failed: $lintian_report $(cat "$work/lintian.err")"
[ -z "$lintian_report" ] || fail "lintian: $lintian_report"
if grep -v '^running with root privileges is not recommended!$' "$work/lintian.err"; then
    fail "lintian complained on its error output"
fi
echo "lintian has nothing to say about the package"
