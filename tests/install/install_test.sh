#!/usr/bin/env bash
# install_test.sh BUILD: installs BUILD into a temporary DESTDIR, checks the commands, desktop
# entries and icons, makes the installed tree read-only and starts both installed programs from a
# folder without data on an Xvfb screen: they must come up on the installed data, a game saved by
# clicks must land in the player's own folder, and nothing may change in the installed tree.
set -euo pipefail
build=$1
for tool in Xvfb xdotool desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  cat "$work"/*.log >&2 2>/dev/null || true
  exit 1
}

stage=$work/stage
prefix=/opt/tlm-test
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix
for program in tlmgame TLMHint; do
  [[ -x $root/bin/$program ]] || fail "no command bin/$program"
  entry=$root/share/applications/$program.desktop
  desktop-file-validate "$entry" || fail "$entry is not valid"
  grep -qx "Exec=$prefix/bin/$program" "$entry" || fail "$entry does not start bin/$program"
  grep -qx "Icon=$program" "$entry" || fail "$entry names no icon $program"
  grep -q "^Categories=Game;" "$entry" || fail "$entry is not in the category Game"
  for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x$size/apps/$program.png
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    [[ $(od -An -tu4 --endian=big -j16 -N8 "$icon" | xargs) == "$size $size" ]] ||
      fail "$icon is not $size x $size"
  done
done
grep -q "^Name=.*Santa's Tillowmere" "$root/share/applications/TLMHint.desktop" ||
  fail "the hint browser's entry does not name the game"
[[ -f $root/lib/tlm/game.xb7 && -f $root/lib/tlm/start.xb7 && -d $root/lib/tlm/dat ]] ||
  fail "the install folder has no game data"

chmod -R a-w "$stage"
listing() { find "$stage" -printf '%p %s %T@\n' | sort; }
before=$(listing)

home=$work/home
mkdir -p "$home" "$work/empty" "$work/tmp"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
export XDG_CACHE_HOME=$home/cache TMPDIR=$work/tmp
export QT_QPA_PLATFORM=xcb
unset XDG_RUNTIME_DIR

# A screen of 1024 x 768: the window fills it at its natural size. The server does not reset
# when its last client leaves (-noreset), or a program started just after another has ended
# can find it gone for that moment.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
display=$(cat "$work/display")
[[ -n $display ]] || fail "Xvfb did not start"
export DISPLAY=:$display

# wait_window OPTION PATTERN: waits up to 30 s for a shown window whose name (--name) or class
# (--class) matches PATTERN.
wait_window() {
  for _ in $(seq 150); do
    xdotool search --onlyvisible "$1" "$2" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
# wait_file PATH: waits up to 30 s for PATH to exist.
wait_file() {
  for _ in $(seq 150); do
    [[ -e $1 ]] && return 0
    sleep 0.2
  done
  return 1
}
click() {
  xdotool mousemove "$1" "$2" click 1
}

# The player's folder cannot be made: the game ends with one message that names the folder and
# the reason, on the error output for a terminal and, started from the desktop menu, in a box.
# folder_fails NAME TEXT COMMAND...: the installed game, started by COMMAND from a folder without
# data, ends at once with code 1, and its error output holds TEXT in one message.
folder_fails() {
  local name=$1 text=$2
  shift 2
  local status=0
  (cd / && QT_QPA_PLATFORM=offscreen timeout 60 "$@" "$root/bin/tlmgame") >"$work/$name.log" 2>&1 ||
    status=$?
  [[ $status == 1 ]] || fail "$name: the game ends with $status, not 1"
  [[ $(grep -c "^Santa's Tillowmere: The game cannot make the folder for its saved games" \
         "$work/$name.log") == 1 ]] || fail "$name: no single message about the player's folder"
  grep -qF -- "$text" "$work/$name.log" || fail "$name: the message does not say $text"
  rm "$work/$name.log"
}
: >"$work/afile"
folder_fails data_file "\"$work/afile/tlm\": \"$work/afile\" is not a folder" \
  env XDG_DATA_HOME="$work/afile"
folder_fails no_home '"$HOME/.local/share/tlm": HOME is not set' env -u HOME -u XDG_DATA_HOME
locked=$work/locked
mkdir -m 555 "$locked"
# Root passes over a folder's modes: run as root, the game gives up that right and stays root,
# so the folder is closed to it while the staged tree, wherever this test's folder lies, is still
# its own to read.
as_player=()
if [[ $(id -u) == 0 ]]; then
  as_player=(setpriv --bounding-set=-dac_override,-dac_read_search
    --inh-caps=-dac_override,-dac_read_search --)
  "${as_player[@]}" true 2>/dev/null || as_player=()
fi
if [[ $(id -u) != 0 || ${#as_player[@]} != 0 ]]; then
  folder_fails locked_home "\"$locked/.local\" cannot be made: Permission denied" \
    env -u XDG_DATA_HOME HOME="$locked" "${as_player[@]}"
fi
# Started from the desktop menu there is no terminal: the message stands in a box on the screen.
(cd / && XDG_DATA_HOME="$work/afile" "$root/bin/tlmgame") >"$work/box.log" 2>&1 &
box=$!
pids+=($box)
wait_window --name "^Santa's Tillowmere" || fail "the failure to make the player's folder shows no box"
window=$(xdotool search --onlyvisible --name "^Santa's Tillowmere" | head -1)
timeout 10 xdotool windowfocus --sync "$window" || true
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$box" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$box" 2>/dev/null && fail "the box about the player's folder cannot be answered"
status=0
wait "$box" || status=$?
[[ $status == 1 ]] || fail "the box about the player's folder does not end the game with 1"
[[ $(grep -c "is not a folder" "$work/box.log") == 1 ]] ||
  fail "the error output does not hold the box's message once"

cd "$work/empty"
"$root/bin/tlmgame" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
wait_window --class tlmgame || fail "the game shows no window"
saves=$XDG_DATA_HOME/tlm
[[ $(readlink "/proc/$game/cwd") == "$saves" ]] || fail "the game does not run in $saves"
ls -l "/proc/$game/fd" | grep -q -- "-> $root/lib/tlm/game.xb7$" ||
  fail "the game does not read the installed pictures"
# The play area is centred in the 1024 x 768 window: the disk button at 8, 400 and the room
# view at 8, 8 of it; the load/save room's Save button at 70, 270 of the view.
left=$(((1024 - 633) / 2))
top=$(((768 - 453) / 2))
sleep 1
click $((left + 8 + 20)) $((top + 400 + 20))
# The window is called after the room it shows.
wait_window --name "^Load and Save$" || fail "the disk button does not open the load/save room"
click $((left + 8 + 70)) $((top + 8 + 270))
wait_file "$saves/TLM_sg1.dat" || fail "the saved game is not in $saves"
[[ -z $(ls -A "$work/empty") ]] || fail "the game wrote into the folder it was started from"
kill "$game"

"$root/bin/TLMHint" >"$work/hint.log" 2>&1 &
hint=$!
pids+=($hint)
# The about box opens over the first page only when the hint file was read.
wait_window --name "Hint Utility: About" || fail "the hint browser did not come up on its hint file"

# Without a runtime folder and without HOME, and with the guard's name in the temporary folder
# taken, each program still keeps to one copy: a second start finds the first and ends at once.
kill "$hint"
wait "$hint" 2>/dev/null || true
mkdir -p "$work/tmp2"
: >"$work/tmp2/tlm-$(id -u)"
for program in tlmgame TLMHint; do
  env -u HOME TMPDIR="$work/tmp2" "$root/bin/$program" >"$work/first_$program.log" 2>&1 &
  first=$!
  pids+=($first)
  wait_window --class "$program" || fail "$program without HOME shows no window"
  status=0
  env -u HOME TMPDIR="$work/tmp2" timeout 20 "$root/bin/$program" >"$work/second_$program.log" 2>&1 ||
    status=$?
  [[ $status == 0 ]] || fail "a second $program without HOME ends with $status, not 0 at once"
  kill -0 "$first" 2>/dev/null || fail "the first $program without HOME has ended"
  kill "$first"
  wait "$first" 2>/dev/null || true
  rm -f "$work/first_$program.log" "$work/second_$program.log"
done

[[ $(listing) == "$before" ]] || fail "something changed in the installed tree"
echo "installed game and hint browser run from $prefix"
