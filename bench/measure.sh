# Whole-run measurement for the benchmark scripts, sourced by them. Needs
# $work, a scratch folder of the caller's.

# measure LIMIT COMMAND...: runs the command under /usr/bin/time; sets secs
# (wall time), kib (peak resident set) and status (124 when stopped at LIMIT
# seconds). Its standard output stays in $work/out, its errors in $work/err.
measure() {
  local lim=$1
  shift
  status=0
  /usr/bin/time -v -o "$work/time" timeout "$lim" "$@" >"$work/out" 2>"$work/err" || status=$?
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($NF, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f\n", s }' \
    "$work/time")
  kib=$(awk -F': ' '/Maximum resident set size/ { print $NF }' "$work/time")
  if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
    echo "FAILED ($status): $*" >&2
    cat "$work/err" >&2
  fi
}

# ratio A B: A / B with two decimals, "-" when either is missing or B is 0.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f\n", a / b }'
}
