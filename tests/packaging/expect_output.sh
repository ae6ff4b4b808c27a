#!/bin/sh
# expect_output.sh PATTERN COMMAND [ARGUMENT...]
# Runs COMMAND without a display; passes when it exits with 0, prints nothing to stderr and
# its standard output matches the extended regular expression PATTERN.
pattern=$1
shift
err=$(mktemp)
trap 'rm -f "$err"' EXIT
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>"$err")
status=$?
if [ "$status" -ne 0 ] || [ -s "$err" ] || ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
  echo "$* exited with $status, printed:"
  printf '%s\n' "$out"
  echo "and on stderr:"
  cat "$err"
  exit 1
fi
