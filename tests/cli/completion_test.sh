#!/usr/bin/env bash
# The bash completion of zentor, called as bash calls it: every long option
# of the help text after "--", the matching ones after a prefix, file names
# after the options that take a file and for the operands, nothing after the
# options that take a number or a pattern.
# Usage: completion_test.sh COMPLETION_SCRIPT ZENTOR
set -euo pipefail
script=$(realpath "$1")
zentor=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder
touch draft.txt report.txt folder/inner.txt
# shellcheck source=/dev/null
source "$script"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# WORDS...: the completions offered for the last word, sorted, one a line.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _zentor
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

help_options=$("$zentor" --help | grep -oE '^ {2,6}(-[a-zA-Z0-9], )?--[a-z-]+' | grep -oE -- '--[a-z-]+' | sort -u)
[ "$(complete_words zentor --)" = "$help_options" ] || fail "-- offers $(complete_words zentor --)"

check() {
  local want=$1
  shift
  local got
  got=$(complete_words "$@" | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "zentor ${*:2}: offers '$got', not '$want'"
}
check "--quick-filter --quiet " zentor --qu
check "--window " zentor -r --wi
check "draft.txt " zentor --output dr
check "folder " zentor -o fo
check "report.txt " zentor --targets-from rep
check "" zentor --window ""
check "" zentor -j ""
check "draft.txt folder report.txt " zentor ""
check "folder " zentor draft.txt fol
echo "completion offers what the help text names"
