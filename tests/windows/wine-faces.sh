#!/usr/bin/env bash
# Runs a Windows Qt Test program on Windows' own platform in a Wine of its own
# that knows no faces but the files given, installed as Windows installs them:
#   wine-faces.sh WINE PREFIX PROGRAM FACE_FILE…
# Without this, Wine adds every face fontconfig knows, in the background.
set -euo pipefail
wine=$1
export WINEPREFIX=$2
program=$3
shift 3
export WINEDEBUG=-all
export WINEQT_QPA_PLATFORM=windows:fontengine=freetype
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
export FONTCONFIG_FILE=$WINEPREFIX/no-faces.conf
cat >"$FONTCONFIG_FILE" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
CONF
"$wine" wineboot --init >/dev/null 2>&1
"$(dirname "$wine")/wineserver" -w
fonts=$WINEPREFIX/drive_c/windows/Fonts
for face in "$@"; do
    cp "$face" "$fonts/"
    # The registry names each face a file holds, in its order, as Windows does.
    names=$(fc-query -f '%{family[0]}\n' "$face" | paste -sd '&' | sed 's/&/ \& /g')
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
        /v "$names (TrueType)" /d "$(basename "$face")" /f >/dev/null 2>&1
done
"$(dirname "$wine")/wineserver" -w
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
"$wine" "$program" -o "Z:$report,txt" || status=$?
cat "$report"
exit "$status"
