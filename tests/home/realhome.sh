#!/usr/bin/env bash
# The tests keep to the build tree: their HOME and XDG folders are set there.
# This check looks at the home folder ctest itself was started with, before
# the first test and after the last, and names whatever a test created or
# changed in the places a program writes to: the top level of the home folder,
# ~/.config, ~/.local/share and ~/.local/state, the course's own folders under
# ~/.cache, and the desktop and documents folders. Other programs keep
# changing their own files meanwhile (shell histories, ccache's cache), so
# those are left out, and directories are compared by what they hold, not by
# their times.
#   realhome.sh snapshot|compare STATE_FILE
set -u
mode=$1 state=$2
home=${HOME:?}

list() {
  cd "$home" 2>/dev/null || return 0
  {
    find . -mindepth 1 -maxdepth 1 ! -type d -printf '%p %T@ %s\n'
    find . -mindepth 1 -maxdepth 1 -type d -printf '%p/\n'
    for dir in .config .local/share .local/state Desktop Documents Pulpit Dokumenty; do
      [ -d "$dir" ] && find "$dir" -mindepth 1 -maxdepth 1 \( -type d -printf '%p/\n' -o -printf '%p %T@ %s\n' \)
    done
    find .config .local/share .local/state .cache -mindepth 1 -maxdepth 1 -iname 'orbika*' -print0 2>/dev/null |
      xargs -0 -r -I{} find {} -mindepth 1 ! -type d -printf '%p %T@ %s\n'
    [ -e .config/QtProject.conf ] && printf '.config/QtProject.conf %s\n' "$(md5sum < .config/QtProject.conf)"
  } | sed 's|^\./||' |
    grep -vE '^(\.bash_history|\.lesshst|\.viminfo|\.python_history|\.wget-hsts|\.sqlite_history)( |$)' |
    grep -vE '(^|/)\.?ccache(/| |$)' | sort
}

case $mode in
snapshot)
  list > "$state"
  echo "$(wc -l < "$state") entries of $home noted"
  ;;
compare)
  [ -f "$state" ] || { echo "no snapshot of $home was taken"; exit 1; }
  list > "$state.after"
  changed=$(comm -13 "$state" "$state.after" | sed 's/ [0-9.]* [0-9]*$//; s/ [0-9a-f]*  -$//')
  if [ -n "$changed" ]; then
    echo "the tests wrote into $home:"
    echo "$changed" | sed 's/^/  /'
    exit 1
  fi
  echo "nothing new or changed in $home"
  ;;
*)
  echo "usage: $0 snapshot|compare STATE_FILE" >&2
  exit 2
  ;;
esac
