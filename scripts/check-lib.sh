# The report lines of the check scripts (sourced): one "ok" or "FAIL" line per check, the output
# of a failed check indented below it, and the count of failures at the end.
#   check WHAT COMMAND ARGS...   runs COMMAND with its output kept in $work/out
#   finish NAME                  says how it went and exits 1 when any check failed
failures=0
ok() { echo "ok    $*"; }
fail() { echo "FAIL  $*"; failures=$((failures + 1)); }
check() {
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then ok "$what"; else fail "$what"; sed 's/^/      /' "$work/out" | head -n 30; fi
}
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$1: $failures check(s) failed"
    exit 1
  fi
  echo "$1: all checks passed"
}
