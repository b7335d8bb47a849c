#!/usr/bin/env bash
# A private PipeWire with its PulseAudio server and one null sink "test_sink",
# run from an unpack made by scripts/pipewire-unpack.sh:
#   scripts/pipewire-server.sh UNPACKED_ROOT RUNTIME_DIR
# RUNTIME_DIR (0700) becomes XDG_RUNTIME_DIR: PulseAudio clients given the same
# XDG_RUNTIME_DIR find the server at RUNTIME_DIR/pulse/native. Once the sink
# is the default, the process ids of the D-Bus daemon, pipewire, wireplumber
# and pipewire-pulse are written to RUNTIME_DIR/servers.pid, one a line, and
# the script waits; on SIGTERM it stops all four.
set -u
root=$(realpath "${1:?usage: $0 UNPACKED_ROOT RUNTIME_DIR}")
run=$(realpath "${2:?usage: $0 UNPACKED_ROOT RUNTIME_DIR}")
lib=$root/usr/lib/x86_64-linux-gnu
export XDG_RUNTIME_DIR=$run
export LD_LIBRARY_PATH=$lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export PIPEWIRE_MODULE_DIR=$lib/pipewire-0.3
export SPA_PLUGIN_DIR=$lib/spa-0.2
export PIPEWIRE_CONFIG_DIR=$root/usr/share/pipewire
export WIREPLUMBER_MODULE_DIR=$lib/wireplumber-0.4
export WIREPLUMBER_CONFIG_DIR=$root/usr/share/wireplumber
export WIREPLUMBER_DATA_DIR=$root/usr/share/wireplumber
export DISABLE_RTKIT=1 PIPEWIRE_LOG_SYSTEMD=false
unset PULSE_SERVER PULSE_SINK
export HOME=$run XDG_CONFIG_HOME=$run/config XDG_STATE_HOME=$run/state

pids=()
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait
  exit "${1:-0}"
}
trap stop TERM INT

dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/bus" >"$run/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$run/bus
for _ in $(seq 1 200); do [ -S "$run/bus" ] && break; sleep 0.05; done
"$root/usr/bin/pipewire" >"$run/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do [ -S "$run/pipewire-0" ] && break; sleep 0.05; done
"$root/usr/bin/wireplumber" >"$run/wireplumber.log" 2>&1 &
pids+=($!)
"$root/usr/bin/pipewire-pulse" >"$run/pipewire-pulse.log" 2>&1 &
pids+=($!)
ready=0
for _ in $(seq 1 400); do
  if pactl info >/dev/null 2>&1; then ready=1; break; fi
  sleep 0.05
done
if [ $ready = 1 ] && pactl load-module module-null-sink sink_name=test_sink >/dev/null; then
  ready=0
  for _ in $(seq 1 200); do
    pactl set-default-sink test_sink 2>/dev/null && [ "$(pactl get-default-sink 2>/dev/null)" = test_sink ] && { ready=1; break; }
    sleep 0.05
  done
fi
if [ $ready = 0 ]; then
  echo "PipeWire did not come up (logs in $run)" >&2
  stop 1
fi
printf '%s\n' "${pids[@]}" >"$run/servers.pid.new" && mv "$run/servers.pid.new" "$run/servers.pid"
while kill -0 "${pids[1]}" 2>/dev/null; do wait; done
stop 1
