#!/usr/bin/env bash
# Runs a Windows test program under Wine, on a virtual X screen when there is
# no display (windows need one), through the script that starts it again when
# Wine ends it at once without a word.
# Usage: run_with_display.sh program.exe [arguments...]
set -euo pipefail
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
# shellcheck source=scripts/wine-common.sh
source "$scripts/wine-common.sh"
zentor_need_display "$0" "$@"
exec bash "$scripts/wine-run.sh" "$@"
