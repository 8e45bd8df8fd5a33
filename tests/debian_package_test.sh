#!/bin/sh
# Builds the Debian package of a build with cpack in a temporary directory and checks it with
# dpkg-deb: its file name, the files it holds, and that its Depends name the Qt libraries the
# program links (computed by dpkg-shlibdeps), the X11 platform plugin, the SVG icon plugin and the
# Qt translations.
#
#   debian_package_test.sh <cpack> <build dir> <version>
set -eu
cpack=$1
build=$2
version=$3

out=$(mktemp -d "${TMPDIR:-/tmp}/tablix-deb.XXXXXX")
trap 'rm -rf "$out"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out"

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

deb="$out/tablix_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "FAILED: no $deb; cpack wrote:"
    ls "$out"
    exit 1
fi

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6 }')
for file in ./usr/bin/tablix ./usr/share/applications/tablix.desktop \
    ./usr/share/icons/hicolor/scalable/apps/tablix.svg ./usr/share/mime/packages/tablix.xml; do
    echo "$contents" | grep -qx "$file" || fail "the package lacks $file"
done
for size in 16 32 48 64 128 256; do
    file="./usr/share/icons/hicolor/${size}x$size/apps/tablix.png"
    echo "$contents" | grep -qx "$file" || fail "the package lacks $file"
done
echo "$contents" | grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' ||
    fail "the package lacks the metainfo"

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 qt6-qpa-plugins \
    qt6-translations-l10n; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" ||
        fail "Depends does not name $package"
done

exit $failed
