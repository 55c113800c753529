#!/usr/bin/env bash
# Checks of the Debian package as a user's dpkg meets it. Usage:
#   package_check.sh build BUILD_DIR OUT_DIR   make the package from the build folder
#   package_check.sh depends OUT_DIR           its dependencies are lower bounds only
#   package_check.sh symbols OUT_DIR           its programs and libraries use no private C
#                                              library symbol
#   package_check.sh lintian OUT_DIR           lintian reports no error and no warning
set -euo pipefail

the_package() {
    local found=("$1"/tarvo_*.deb)
    [ -f "${found[0]}" ] || { echo "no package in $1" >&2; exit 1; }
    echo "${found[0]}"
}

case "$1" in
build)
    rm -rf "$3"
    cpack -G DEB --config "$2/CPackConfig.cmake" -B "$3" >"$3.log" 2>&1 || { cat "$3.log"; exit 1; }
    the_package "$3"
    ;;
depends)
    depends=$(dpkg-deb -f "$(the_package "$2")" Depends)
    echo "Depends: $depends"
    # Each relation must read (>= V) or (>> V): an upper bound or an exact version would tie
    # the package to one release.
    if grep -oE '\([<>=]+' <<<"$depends" | tr -d '(' | grep -qvxE '>=|>>'; then
        echo "an upper bound or exact version in Depends" >&2
        exit 1
    fi
    ;;
symbols)
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$(the_package "$2")" "$unpacked"
    status=0
    # Every program and library of the package.
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        private=$(readelf --dyn-syms -W "$file" | grep GLIBC_PRIVATE || true)
        if [ -n "$private" ]; then
            echo "${file#"$unpacked"/} uses private C library symbols:" >&2
            echo "$private" >&2
            status=1
        else
            echo "${file#"$unpacked"/}: no GLIBC_PRIVATE symbol"
        fi
    done < <(find "$unpacked" -type f -print0)
    exit $status
    ;;
lintian)
    report=$(lintian --no-cfg "$(the_package "$2")" 2>&1 || true)
    echo "$report"
    if grep -Eq '^[EW]: ' <<<"$report"; then
        exit 1
    fi
    ;;
*)
    echo "unknown check $1" >&2
    exit 2
    ;;
esac
