#!/usr/bin/env bash
# Runs a Windows Qt Test program under Wine as ctest runs a Linux one:
#   wine-test.sh WINE PROGRAM [ARGUMENTS…]
# Qt reads its QT_* variables under Wine only as WINEQT_*, and QtTest writes to
# the debugger instead of a pipe, so its report goes through a file.
set -euo pipefail
wine=$1
program=$2
shift 2
export WINEDEBUG=-all
while IFS='=' read -r name value; do
    [[ $name == QT_* ]] && export "WINE$name=$value"
done < <(env)
# The first run makes the Wine folder; a second at once would trip over it.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    [[ -f $WINEPREFIX/system.reg ]] || "$wine" wineboot --init >/dev/null 2>&1
) 9>"$WINEPREFIX.lock"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
"$wine" "$program" -o "Z:$report,txt" "$@" || status=$?
cat "$report"
exit "$status"
