#!/bin/sh
# Installs the Debian packages that Tablix needs to build, run and test, only those missing;
# with --fuzz also those of the fuzz targets.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev
qt6-translations-l10n libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
fonts-dejavu-core"
# ccache keeps repeated builds short when it is there; the build uses it when found.
PACKAGES="$PACKAGES ccache"
# Student's distribution of the fit report comes from Boost.Math (headers only).
PACKAGES="$PACKAGES libboost-math-dev"
# bench/fourier_numpy.py times the Fourier run's work in numpy for comparison.
PACKAGES="$PACKAGES python3-numpy"
# Derived quantities parse the user's expression of the coefficients with muparser.
PACKAGES="$PACKAGES libmuparser-dev"
# The tests render the plots saved as PDF with pdftoppm.
PACKAGES="$PACKAGES poppler-utils"
# The tests compile a locale with a decimal comma (localedef and its character maps), as a
# Russian session sets the C library's.
PACKAGES="$PACKAGES locales"
# Installing and packaging: the icons are rendered with rsvg-convert; the desktop entry and the
# metainfo are checked with desktop-file-validate and appstreamcli, the MIME package with
# update-mime-database; cpack's Debian package needs dpkg-shlibdeps and file.
PACKAGES="$PACKAGES librsvg2-bin desktop-file-utils appstream shared-mime-info dpkg-dev file"
# The fuzz targets (scripts/fuzz.sh) also need clang with its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
    PACKAGES="$PACKAGES clang libclang-rt-dev"
fi

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages are present"
    exit 0
fi

echo "install-deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
