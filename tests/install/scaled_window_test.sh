#!/usr/bin/env bash
# scaled_window_test.sh GAME CURSOR_PROBE: starts GAME on Xvfb screens of 640 x 480 times 1, 2
# and 3, and on the last once more with Qt drawing every window pixel as 1.5 screen pixels (as
# a desktop set to 150% does); the form fills the screen at 640 x 480 each time. On the larger
# screens the window must show the picture of the first screen with every pixel a square of 2
# or 3, the game's cursor must be 2 or 3 times its size with its hot spot moved with it,
# clicks at the scaled places must reach the star, the disk button and the Save button, and a
# window resized to the unscaled size and back must show the same picture again.
set -euo pipefail
game=$1
probe=$2
for tool in Xvfb xdotool xwininfo import compare convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work"/*.log >&2 2>/dev/null || true
  exit 1
}
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export TMPDIR=$work/tmp QT_QPA_PLATFORM=xcb
unset XDG_RUNTIME_DIR
mkdir -p "$HOME" "$TMPDIR"

wait_for() {  # wait_for COMMAND...: up to 30 s for COMMAND to succeed
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
window_named() { [[ $(xdotool getwindowname "$window") == "$1"* ]]; }
cursor_wide() { [[ $("$probe" | cut -d' ' -f1) == "$1" ]]; }
window_wide() { [[ $(xwininfo -id "$window" | awk '/Width:/ {print $2}') == "$1" ]]; }
# The form's pixel X, Y at the factor on the screen.
at() { echo $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }
click_at() {
  xdotool mousemove $(at "$1" "$2") click 1
  sleep 0.5
}
# differing SHOT REFERENCE: how many pixels of the two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# settled SHOT: takes screenshots into SHOT until two in a row are the same (the room is drawn).
settled() {
  import -window root "$1"
  for _ in $(seq 30); do
    sleep 0.5
    import -window root "$work/next.png"
    [[ $(differing "$1" "$work/next.png") == 0 ]] && return 0
    mv "$work/next.png" "$1"
  done
  fail "the screen does not settle"
}

# In the 640 x 480 form the play area (633 x 453) stands at 3, 13: the title's star at 82, 297,
# the disk button at 31, 433, the load/save room's Save button at 81, 291.
for screen in "1 1" "2 1" "3 1" "3 1.5"; do
  read -r scale desktop <<<"$screen"
  width=$((640 * scale)) height=$((480 * scale))
  echo "screen $width x $height, desktop scale $desktop"
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  wait_for test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  run=$work/run$scale-$desktop
  mkdir -p "$run"
  (cd "$run" && QT_SCALE_FACTOR=$desktop exec "$game" NOSOUND) >"$work/game.log" 2>&1 &
  pids+=($!)
  wait_for xdotool search --onlyvisible --class tlmgame || fail "the game shows no window"
  window=$(xdotool search --onlyvisible --class tlmgame | head -1)
  geometry=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [[ $geometry == "${width}x$height" ]] || fail "the window is $geometry on a $width x $height screen"

  # The game's cursors are 32 x 32.
  xdotool mousemove $(at 82 297)
  wait_for cursor_wide $((32 * scale)) || fail "over the star the cursor is $("$probe")"
  read -r cw ch hx hy < <("$probe") || fail "no cursor image"
  if ((scale == 1)); then
    base=($cw $ch $hx $hy)
  else
    [[ "$cw $ch $hx $hy" == "$((base[0] * scale)) $((base[1] * scale)) $((base[2] * scale)) $((base[3] * scale))" ]] ||
      fail "the star's cursor is $cw x $ch at $hx, $hy; at 1 it is ${base[*]}"
  fi

  click_at 82 297
  wait_for window_named "At Home" || fail "a click on the star did not start the game"
  click_at 31 433
  wait_for window_named "Load and Save" || fail "a click on the disk button did not open the load/save room"
  xdotool mousemove $(at 400 470)
  shot=$work/shot$scale-$desktop.png
  settled "$shot"
  if ((scale > 1)); then
    # Every pixel of the form a square of Scale: the picture sampled down and up again is the same.
    convert "$shot" -sample 640x480! -sample ${width}x$height! "$work/blocks.png"
    [[ $(differing "$shot" "$work/blocks.png") == 0 ]] ||
      fail "the picture at $scale is not made of $scale x $scale squares"
    convert "$shot" -sample 640x480! "$work/down.png"
    # The room's own thumbnail of the game may catch the fire in another frame.
    n=$(differing "$work/down.png" "$work/shot1-1.png")
    ((n < 3000)) || fail "the picture at $scale differs from the one at 1 in $n pixels"

    xdotool windowsize "$window" 700 520
    wait_for window_wide 700 || fail "the window cannot be resized"
    sleep 0.5
    xdotool windowsize "$window" "$width" "$height"
    wait_for window_wide "$width" || fail "the window cannot be resized back"
    settled "$work/again.png"
    n=$(differing "$work/again.png" "$shot")
    ((n == 0)) || fail "resized to the unscaled size and back, $n pixels differ"
  fi
  click_at 81 291
  wait_for test -f "$run/TLM_sg1.dat" || fail "a click on Save saved no game"
  stop
done
echo "the form fills screens of 1, 2 and 3 times its size, drawn and clicked at its factor"
