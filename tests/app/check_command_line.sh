#!/usr/bin/env bash
# The command line of a built or installed program, with no display at all:
# --help and --version print and exit 0, in Polish whatever the locale, an
# unknown option prints the usage on standard error and exits 2, without a
# display the course says how to start it in a virtual X server, and
# --check-data-dir reports on the data folder, which an installed copy takes
# from orbika.conf when no --data-dir is given.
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

# The data folder: --check-data-dir, and a folder that cannot be one.
mkdir -p "$work/klasa" && : >"$work/plik"
bare --check-data-dir --data-dir "$work/klasa"
[ "$(cat "$work/rc")" = 0 ] || fail "--check-data-dir on a writable folder exits $(cat "$work/rc"): $(cat "$work/out")"
grep -qF "Folder danych: $work/klasa" "$work/out" || fail "--check-data-dir does not name the folder: $(cat "$work/out")"
grep -q "opcja --data-dir" "$work/out" || fail "--check-data-dir does not say who named the folder"
grep -q "może w nim zapisywać: tak" "$work/out" || fail "--check-data-dir does not say the folder is writable"
for check in "" --check-data-dir; do
  bare $check --data-dir "$work/plik"
  [ "$(cat "$work/rc")" = 1 ] || fail "'$check --data-dir FILE' exits $(cat "$work/rc")"
  grep -q "nie jest folderem" "$work/out" "$work/err" || fail "'$check --data-dir FILE' does not say it is no folder"
done

# The same program without the portable marker stands for an installed copy,
# which takes its folder from orbika.conf: the account's before the computer's.
mkdir -p "$work/inst" "$work/user/orbika" "$work/system/orbika" "$work/Pracownia źdźbło 3b"
cp "$program" "$work/inst/orbika"
printf '[data]\nfolder = %s\n' "$work/Pracownia źdźbło 3b" >"$work/system/orbika/orbika.conf"
installed() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/user" XDG_CONFIG_DIRS="$work/system" \
    XDG_DATA_HOME="$work/konto" "$work/inst/orbika" "$@" >"$work/out" 2>"$work/err"
  echo $? >"$work/rc"
}
installed --check-data-dir
[ "$(cat "$work/rc")" = 0 ] || fail "the computer's conf: --check-data-dir exits $(cat "$work/rc"): $(cat "$work/out")"
grep -qF "Folder danych: $work/Pracownia źdźbło 3b" "$work/out" || fail "the computer's conf is not taken: $(cat "$work/out")"
grep -qF "$work/system/orbika/orbika.conf" "$work/out" || fail "the report does not name the conf"
printf '[data]\nfolder = %s\n' "$work/brak" >"$work/user/orbika/orbika.conf"
installed
[ "$(cat "$work/rc")" = 1 ] || fail "a conf naming a missing folder: the course exits $(cat "$work/rc")"
grep -qF "„$work/brak”" "$work/err" || fail "no word about the conf's missing folder: $(cat "$work/err")"
grep -q "nie istnieje" "$work/err" || fail "the message does not say the folder is missing: $(cat "$work/err")"
[ ! -e "$work/brak" ] || fail "the conf's missing folder was created"
installed --check-data-dir --data-dir "$work/klasa"
[ "$(cat "$work/rc")" = 0 ] && grep -qF "Folder danych: $work/klasa" "$work/out" ||
  fail "--data-dir does not win over the conf: $(cat "$work/out")"
[ ! -e "$work/konto" ] || fail "the account's default folder was created"

[ "$failures" = 0 ] && echo "command line of $program: fine"
exit "$failures"
