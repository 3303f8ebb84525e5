#!/usr/bin/env bash
# Fixed cost of the program, measured from outside: the real auto-omra under Xvfb with no
# accounts and a game origin on a closed loopback port. Each run starts the program, waits
# until its window is idle, then reads its resident memory (VmRSS) and the CPU time its
# threads spent until then (utime + stime of /proc/<pid>/stat); with an idle time given, it
# then leaves the idle window alone that long and reads the share of one core it used; and
# ends it. Prints one line per run and the medians.
#
# bench/startup_cost.sh <auto-omra> [runs] [idle seconds]
#   (a Release build; runs: 5 by default; idle seconds: 0 by default, 60 for the idle figure)
set -euo pipefail

program=$(realpath "$1")
runs=${2:-5}
idle_seconds=${3:-0}
[ -x "$program" ] || { echo "usage: $0 <auto-omra> [runs] [idle seconds]" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# A port nobody listens on: bound once to learn a free number, then closed.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '{"web_origin": "http://127.0.0.1:%s"}\n' "$port" >"$work/endpoints.json"
export OMRA_ENDPOINTS="$work/endpoints.json"
unset HTTPS_PROXY https_proxy ALL_PROXY all_proxy
# The program reads accounts.json beside itself when the project folder has none.
cp "$program" "$work/auto-omra"
echo '{"accounts": []}' >"$work/accounts.json"

ticks_per_second=$(getconf CLK_TCK)
# Waits until the window is idle: its main thread asleep and given no CPU for 0.3 s on end (the
# idle window sleeps up to 0.7 s between repaints; a busy one is running or waiting for a CPU,
# as it may on a loaded machine). Prints the resident kB and the CPU ticks of all threads at
# the start of that sleep.
idle_cost() {
  python3 - "$1" <<'PY'
import sys, time
pid = sys.argv[1]
def ticks(path):
    f = open(path).read().rsplit(")", 1)[1].split()
    return f[0], int(f[11]) + int(f[12])  # state, utime + stime
start = None
deadline = time.monotonic() + 60
while time.monotonic() < deadline:
    state, main = ticks(f"/proc/{pid}/task/{pid}/stat")
    _, total = ticks(f"/proc/{pid}/stat")
    if state != "S" or start is None or main != start[0]:
        start = (main, total, time.monotonic())
    elif time.monotonic() - start[2] >= 0.3:
        rss = next(l.split()[1] for l in open(f"/proc/{pid}/status") if l.startswith("VmRSS:"))
        print(rss, start[1])
        sys.exit(0)
    time.sleep(0.01)
sys.exit(1)
PY
}

# Nanoseconds on a CPU of all the program's threads (schedstat: finer than the clock ticks of
# /proc/<pid>/stat, which an idle window earns only a few of).
run_ns() {
  python3 -c 'import glob, sys; print(sum(int(open(p).read().split()[0]) for p in glob.glob(f"/proc/{sys.argv[1]}/task/*/schedstat")))' "$1"
}

rss=() cpu=() idle=()
for run in $(seq "$runs"); do
  (cd "$work" && exec ./auto-omra >"$work/stdout" 2>"$work/stderr") &
  pid=$!
  pids+=("$pid")
  read -r kb ticks < <(idle_cost "$pid") || { echo "run $run: the window did not become idle" >&2; exit 1; }
  line=$(awk -v r="$run" -v kb="$kb" -v t="$ticks" -v hz="$ticks_per_second" \
    'BEGIN { printf "run %d: %.1f MB resident, %.2f s CPU to idle", r, kb / 1024, t / hz }')
  if [ "$idle_seconds" -gt 0 ]; then
    t0=$(run_ns "$pid")
    sleep "$idle_seconds"
    t1=$(run_ns "$pid")
    share=$(awk -v d="$((t1 - t0))" -v s="$idle_seconds" 'BEGIN { printf "%.3f", d / s / 1e7 }')
    idle+=("$share")
    line="$line, idle ${share} % of a core over ${idle_seconds} s"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rss+=("$kb")
  cpu+=("$ticks")
  echo "$line"
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
summary=$(awk -v kb="$(median "${rss[@]}")" -v t="$(median "${cpu[@]}")" -v hz="$ticks_per_second" \
  'BEGIN { printf "median: %.1f MB resident, %.2f s CPU to idle", kb / 1024, t / hz }')
[ ${#idle[@]} -gt 0 ] && summary="$summary, idle $(median "${idle[@]}") % of a core"
echo "$summary"
