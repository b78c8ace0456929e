#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt that are not
# installed yet: those that build and run the program; with "test" those that
# test it too; with "windows" all of them.
set -euo pipefail
list="$(dirname "$0")/debian-packages.txt"
all=${1:-}
missing=()
while read -r pkg; do
    [[ "$pkg" == "# tests" && -z "$all" ]] && break
    [[ "$pkg" == "# windows" && "$all" != windows ]] && break
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
done <"$list"
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
