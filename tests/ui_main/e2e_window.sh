#!/usr/bin/env bash
# End to end: the real program under Xvfb against the standalone fake game server.
# Two accounts with "auto_on_open" on and "loop_min" 0: the first rounds of both show on
# standard output, a screenshot shows the account list and the log; once both are stopped, the
# log sits at its end with its newest line whole (a second screenshot); a chat message with
# emoji, pasted into the chat field and sent, shows in the chat list with its emoji in colour
# (another); the registration window opened over the full log is opaque (a third); then, with
# the window at its smallest size, the
# first account's settings window opened on its building section ("xd") lies inside the main
# window with its footer in view (a fourth); and closing the window ends the program with
# status 0, no sanitizer report and accounts.json as it was.
#
# e2e_window.sh <auto-omra> <fake-game-server> <x11_window_tool> <project dir>
set -euo pipefail

program=$1 fake_server=$2 window_tool=$3 project_dir=$4
title="Auto OMRA — Selvara Dorvale"

for tool in "$program" "$fake_server" "$window_tool"; do
  [ -x "$tool" ] || { echo "FAIL: $tool is not built"; exit 1; }
done
if [ -e "$project_dir/accounts.json" ]; then
  # The program would read that file instead of ours; never touch a user's accounts.
  echo "SKIP: $project_dir/accounts.json exists"
  exit 77
fi

work=$(mktemp -d)
keep_work=${OMRA_E2E_KEEP:-0}  # 1 keeps the screenshots and logs
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "${keep_work:-0}" = 1 ]; then echo "work files kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- program stdout (tail)"; tail -n 40 "$work/stdout" 2>/dev/null || true
  echo "--- program stderr (tail)"; tail -n 40 "$work/stderr" 2>/dev/null || true
  keep_work=1
  exit 1
}

# A display of our own; Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$fake_server" 0 "" "$work/requests.log" >"$work/server.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
origin=$(sed -n 's/^listening on //p' "$work/server.out")
[ -n "$origin" ] || fail "fake game server did not start"

printf '{"web_origin": "%s"}\n' "$origin" >"$work/endpoints.json"
# The program looks for accounts.json beside itself; a copy in the work folder keeps the build
# tree clean.
cp "$program" "$work/auto-omra"
cat >"$work/accounts.json" <<'JSON'
{
  "accounts": [
    {"user": "lan", "password": "mật khẩu 1", "server": "s1"},
    {"user": "hùng", "password": "mật khẩu 2", "server": "s2"}
  ],
  "cfg": {"loop_min": 0, "auto_on_open": true}
}
JSON
cp "$work/accounts.json" "$work/accounts.before"

export OMRA_ENDPOINTS="$work/endpoints.json"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:abort_on_error=0:exitcode=86"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}:print_stacktrace=1:halt_on_error=1:exitcode=87"
unset HTTPS_PROXY https_proxy ALL_PROXY all_proxy
(cd "$work" && exec ./auto-omra >"$work/stdout" 2>"$work/stderr") &
app_pid=$!
pids+=($app_pid)

"$window_tool" wait "$title" 60 || fail "the window did not appear"

# A screenshot of the whole screen, as raw RGB bytes in $work/<name>.rgb.
screenshot() {
  import -window root "$work/$1.png" || fail "screenshot failed"
  convert "$work/$1.png" -depth 8 "rgb:$work/$1.rgb" || fail "screenshot conversion failed"
}
# What every pixel check below starts from: the screen given as its first argument.
cat >"$work/pixels.py" <<'PY'
import sys
W, H = 1280, 800
data = open(sys.argv[1], "rb").read()
assert len(data) == W * H * 3, len(data)

def px(x, y):
    i = (y * W + x) * 3
    return data[i], data[i + 1], data[i + 2]

def near(c, ref, tol=40):
    return all(abs(a - b) <= tol for a, b in zip(c, ref))
PY
export PYTHONPATH="$work"

# The first round of each account, tagged with its account, on standard output.
rounds_seen() {
  grep -q '\[lan@s1\] ✔ Vòng 1 xong' "$work/stdout" &&
    grep -q '\[hùng@s2\] ✔ Vòng 1 xong' "$work/stdout"
}
for _ in $(seq 600); do rounds_seen && break; kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
rounds_seen || fail "no first round of both accounts on standard output"

sleep 1.5  # at least two repaints with the new log lines
screenshot shot
python3 - "$work/shot.rgb" <<'PY' || fail "screenshot does not show the list and the log"
import sys
from pixels import H, W, near, px

background = px(5, H - 5)
# Status of a logged-in account, green, in the side panel.
green = sum(near(px(x, y), (0x6a, 0xc7, 0x4a)) for x in range(0, 300) for y in range(40, 500))
# The log list: a white fill in the central panel with dark text on it.
white = [(x, y) for x in range(300, W, 2) for y in range(40, H, 2) if px(x, y) == (255, 255, 255)]
ys = sorted(y for _, y in white)
ink = 0
if ys:
    y0, y1 = ys[len(ys) // 10], ys[-1]
    ink = sum(1 for x in range(300, W) for y in range(y0, y1)
              if max(px(x, y)) < 0x70 and px(x, y) != background)
print("background", background, "green", green, "white", len(white), "ink", ink)
ok = green > 30 and len(white) > 2000 and ink > 300
sys.exit(0 if ok else 1)
PY

# The log at its end, once nothing is added to it: "■ Dừng tất cả" stops both accounts, and
# after the last rounds end the list stays still. The point clicked follows from the fixed
# layout at 1280 x 800.
"$window_tool" click "$title" 158 385 || fail "could not press the stop button"
for _ in $(seq 100); do grep -q 'Đã dừng auto tất cả' "$work/stdout" && break; sleep 0.1; done
grep -q 'Đã dừng auto tất cả' "$work/stdout" || fail "the accounts were not stopped"
# Still: no line printed for 2 s (every log line is also printed).
lines=-1
for _ in $(seq 15); do
  now=$(wc -l <"$work/stdout")
  [ "$now" = "$lines" ] && break
  lines=$now
  sleep 2
done
screenshot shot_log
python3 - "$work/shot_log.rgb" <<'PY' || fail "screenshot does not show the newest log line whole"
import sys
from pixels import H, W, near, px

WHITE = (255, 255, 255)
# The log list: the first tall white run down the central panel, in the list's left margin
# (the panel's content starts at 308, the list's lines 6 further in).
x = 312
y0 = next((y for y in range(40, H) if all(px(x, y + k) == WHITE for k in range(60))), None)
if y0 is None:
    print("no log list")
    sys.exit(1)
y1 = y0
while y1 + 1 < H and px(x, y1 + 1) == WHITE:
    y1 += 1
view_last = y1 - 6  # the list's lowest row inside the frame's margin of 6
ink_rows = [y for y in range(y0, y1 + 1)
            if any(max(px(xx, y)) < 0x90 for xx in range(314, 1200))]
lowest = max(ink_rows, default=-1)
print("log list", y0, y1, "lowest ink", lowest, "rows under it", view_last - lowest)
# At its end, the newest line sits at the bottom, and its lowest rows (descenders, dots below)
# end above the view's edge instead of being cut by it.
ok = ink_rows != [] and 2 <= view_last - lowest <= 20
sys.exit(0 if ok else 1)
PY

# A chat line with emoji, as players write them: pasted into the chat field (the fixed layout at
# 1280 x 800) and sent with Enter. The selected account has its link handle, so the message is
# echoed into the chat list, whatever becomes of the link itself.
"$window_tool" paste "$title" 700 706 "chào cả nhà 🥰🔥👍🏻 🫠🧧 Nguyễn" ||
  fail "could not paste into the chat field"
sleep 1
screenshot shot_chat
python3 - "$work/shot_chat.rgb" <<'PY' || fail "screenshot does not show the chat line with colour emoji"
import sys
from pixels import H, W, near, px

WHITE = (255, 255, 255)
# The white lists down the central panel, in their left margin: the log, then the chat.
x = 312
runs, y = [], 40
while y < H:
    if px(x, y) == WHITE:
        y0 = y
        while y + 1 < H and px(x, y + 1) == WHITE:
            y += 1
        if y - y0 >= 60:
            runs.append((y0, y))
    y += 1
if len(runs) < 2:
    print("no chat list", runs)
    sys.exit(1)
c0, c1 = runs[1]
# Dark ink of the line's text, and coloured pixels of its emoji: the monochrome fonts paint
# only the ink colour on the white list.
ink = sum(1 for yy in range(c0, c1) for xx in range(314, 1260) if max(px(xx, yy)) < 0x70)
colour = sum(1 for yy in range(c0, c1) for xx in range(314, 1260)
             if max(px(xx, yy)) - min(px(xx, yy)) > 90)
print("chat list", c0, c1, "ink", ink, "coloured", colour)
sys.exit(0 if ink > 60 and colour > 60 else 1)
PY

# The registration window over the full log, from the form's "Đăng ký" (the fixed layout at
# 1280 x 800 again); it is opaque, and closed by its title bar's close button.
"$window_tool" click "$title" 108 162 || fail "could not open the registration window"
sleep 1
screenshot shot_register
close_at=$(python3 - "$work/shot_register.rgb" <<'PY'
import sys
from pixels import H, W, near, px

# The window's title bar (the toolkit's active title colour), the first row that holds it
# across 400 points or more.
title_y, xs = None, []
for y in range(40, H):
    xs = [x for x in range(W) if near(px(x, y), (41, 74, 122), 6)]
    if len(xs) > 400:
        title_y = y
        break
if title_y is None:
    print("no registration window", file=sys.stderr)
    sys.exit(1)
left, right = min(xs), max(xs)
bottom = title_y
while bottom + 1 < H and (near(px(left + 2, bottom + 1), (15, 15, 15), 20) or
                          near(px(left + 2, bottom + 1), (41, 74, 122), 6)):
    bottom += 1
body = [(x, y) for x in range(left, right + 1, 2) for y in range(title_y + 20, bottom, 2)]
# Opaque: the log's and chat's white lists behind would show as a grey of 29 through the
# toolkit's default 94 % window fill.
see_through = sum(1 for x, y in body if near(px(x, y), (29, 29, 29), 1))
fill = sum(1 for x, y in body if px(x, y) == (15, 15, 15))
print("registration", left, title_y, right, bottom, "fill", fill, "see-through", see_through,
      file=sys.stderr)
ok = right - left > 400 and bottom - title_y > 300 and fill > len(body) // 2 and see_through < 50
if not ok:
    sys.exit(1)
print(right - 11, title_y + 10)  # the close button
PY
) || fail "screenshot does not show the registration window opaque over the log"
# shellcheck disable=SC2086
"$window_tool" click "$title" $close_at || fail "could not close the registration window"

# The settings window at the main window's smallest size. The points clicked follow from the
# fixed layout at 1024 x 640: the first account's row in the side panel, the first entry of its
# menu ("⚙ Cài đặt — lan@s1"), the section button "🔨 Xây Dựng".
"$window_tool" resize "$title" 1024 640 || fail "could not resize the window"
sleep 1
"$window_tool" click "$title" 40 235 right || fail "could not open the account menu"
"$window_tool" click "$title" 100 252 || fail "could not open the settings"
"$window_tool" click "$title" 368 45 || fail "could not choose the building section"
sleep 1
screenshot shot_settings
python3 - "$work/shot_settings.rgb" <<'PY' || fail "screenshot does not show the settings inside the window"
import sys
from pixels import H, W, near, px  # the screen; the main window is at its top left
MW, MH = 1024, 640  # the main window's smallest size

# Nothing drawn past the main window: it has its smallest size.
outside = sum(1 for y in range(0, H, 2) for x in range(0, W, 2)
              if (x >= MW or y >= MH) and px(x, y) != (0, 0, 0))
# The settings window's title bar (the toolkit's active title colour), within the top rows.
title_y, title_xs = None, []
for y in range(0, 60):
    xs = [x for x in range(MW) if near(px(x, y), (41, 74, 122), 6)]
    if len(xs) > 600:
        title_y, title_xs = y, xs
        break
left, right = (min(title_xs), max(title_xs)) if title_xs else (0, -1)
inside = lambda x, y: left <= x <= right and y < MH
# "💾 Lưu cài đặt" green in the footer, inside the window.
save = [(x, y) for x in range(left, right + 1) for y in range(MH // 2, MH)
        if near(px(x, y), (0x57, 0xa6, 0x39), 25)]
save_bottom = max((y for _, y in save), default=MH)
# The light cards of the building section, with dark text on them.
cream = [(x, y) for x in range(0, MW, 2) for y in range(0, MH, 2) if px(x, y) == (243, 233, 210)]
cx0 = min((x for x, _ in cream), default=0)
cx1 = max((x for x, _ in cream), default=0)
cy0 = min((y for _, y in cream), default=0)
cy1 = max((y for _, y in cream), default=0)
ink = sum(1 for x in range(cx0, cx1) for y in range(cy0, cy1)
          if near(px(x, y), (0x2b, 0x20, 0x15), 40))
# Opaque: the white log and chat lists behind would show as a grey of 29 through the
# toolkit's default 94 % window fill.
see_through = sum(1 for x in range(0, MW, 2) for y in range(0, MH, 2)
                  if near(px(x, y), (29, 29, 29), 1))
print("outside", outside, "title", title_y, left, right, "save", len(save), save_bottom,
      "cream", len(cream), (cx0, cy0, cx1, cy1), "ink", ink, "see-through", see_through)
ok = (outside == 0 and title_y is not None and right - left > 900 and right < MW and
      len(save) > 300 and save_bottom < MH - 4 and len(cream) > 20000 and
      inside(cx0, cy0) and inside(cx1, cy1) and ink > 500 and see_through < 500)
sys.exit(0 if ok else 1)
PY

"$window_tool" close "$title" || fail "could not ask the window to close"
status=0
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program did not end after the window closed"; fi
wait "$app_pid" || status=$?
[ "$status" = 0 ] || fail "exit status $status"
if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|ThreadSanitizer' "$work/stderr"; then
  fail "sanitizer report"
fi
# Nothing is saved at exit.
cmp -s "$work/accounts.json" "$work/accounts.before" || fail "accounts.json changed at exit"
# No password printed.
if grep -q 'mật khẩu' "$work/stdout" "$work/stderr"; then fail "a password was printed"; fi
echo "PASS"
