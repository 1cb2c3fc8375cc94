#!/usr/bin/env bash
# Runs a Windows test program under Wine for CTest. Now and then Wine fails to
# start a program at all: it ends at once with nothing written. Such a start
# is tried again, up to three times; a program that wrote anything keeps its
# own result.
# shellcheck source=scripts/wine-common.sh
source "$(dirname "$0")/wine-common.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2 3; do
  "$ZENTOR_WINE" "$@" | tee "$out"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 0 ] || [ -s "$out" ]; then exit "$status"; fi
  echo "Wine did not start $1 (attempt $attempt, status $status)" >&2
  sleep 1
done
exit "$status"
