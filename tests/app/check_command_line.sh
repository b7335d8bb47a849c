#!/usr/bin/env bash
# The command line of a built or installed program, with no display at all:
# --help and --version print and exit 0, in Polish whatever the locale, an
# unknown option prints the usage on standard error and exits 2, and without
# a display the course says how to start it in a virtual X server.
#   check_command_line.sh PROGRAM VERSION
set -u
program=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program without any display; $work/out, $work/err, $work/rc.
bare() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$work/out" 2>"$work/err"
  echo $? >"$work/rc"
}

bare --version
[ "$(cat "$work/rc")" = 0 ] || fail "--version exits $(cat "$work/rc")"
[ "$(cat "$work/out")" = "orbika $version" ] || fail "--version printed '$(cat "$work/out")'"
[ ! -s "$work/err" ] || fail "--version wrote to stderr: $(cat "$work/err")"

for help in --help -h; do
  LANG=pl_PL.UTF-8 bare $help
  [ "$(cat "$work/rc")" = 0 ] || fail "$help exits $(cat "$work/rc")"
  grep -q -- '--data-dir <FOLDER>' "$work/out" || fail "$help does not show --data-dir: $(cat "$work/out")"
  grep -q -- '--version' "$work/out" || fail "$help does not show --version"
  grep -q '^Użycie: orbika \[opcje\]$' "$work/out" || fail "$help does not start in Polish: $(cat "$work/out")"
  ! grep -q -e 'Usage:' -e 'Options:' "$work/out" || fail "$help speaks English: $(cat "$work/out")"
done

bare --no-such-option
[ "$(cat "$work/rc")" = 2 ] || fail "an unknown option exits $(cat "$work/rc")"
[ ! -s "$work/out" ] || fail "an unknown option wrote to stdout"
grep -q "nieznana opcja „--no-such-option”" "$work/err" || fail "no error for the unknown option: $(cat "$work/err")"
grep -q -- '--data-dir <FOLDER>' "$work/err" || fail "no usage after an unknown option"

bare --data-dir "$work/dane"
[ "$(cat "$work/rc")" = 2 ] || fail "without a display the course exits $(cat "$work/rc")"
grep -q "DISPLAY" "$work/err" || fail "no word about the missing display: $(cat "$work/err")"
# The command to run again: "orbika" where PATH leads to this program, else its real path.
real=$(readlink -f "$program")
suggested=$(sed -n 's/^ *xvfb-run .* //p' "$work/err")
if [ "$(command -v orbika 2>/dev/null | xargs -r readlink -f)" = "$real" ]; then
  [ "$suggested" = orbika ] || fail "the message suggests '$suggested', not orbika"
else
  [ "$suggested" = "$real" ] || fail "the message suggests '$suggested', not $real"
fi
[ ! -e "$work/dane" ] || fail "the data folder was created although the course could not start"

[ "$failures" = 0 ] && echo "command line of $program: fine"
exit "$failures"
