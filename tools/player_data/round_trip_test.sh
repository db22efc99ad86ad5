#!/bin/sh
# player_data writes what the game then reads, reads back what it wrote, and refuses a value
# the guarded store cannot hold without writing anything.
set -eu
tool=$1 game=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "player_data test: $*" >&2; exit 1; }

out=$("$tool" --data-dir "$dir/data" --device-id tooltest1 --set SaveGameGuide=NO --set SaveIndexTypeTerrain=1 \
  --get SaveGameGuide --get SaveIndexTypeTerrain)
[ "$out" = "SaveGameGuide=NO
SaveIndexTypeTerrain=1" ] || fail "read back: $out"

if "$tool" --data-dir "$dir/data" --device-id tooltest1 --set SaveGameGuide=YES --set 'SaveIndexTypeTerrain=1"' 2>/dev/null; then
  fail "a value with a symbol outside the table was accepted"
fi
[ "$("$tool" --data-dir "$dir/data" --device-id tooltest1 --get SaveGameGuide)" = "SaveGameGuide=NO" ] ||
  fail "a refused command wrote something"

# Another device's key reads the guarded values as empty.
[ "$("$tool" --data-dir "$dir/data" --device-id other99 --get SaveGameGuide)" = "SaveGameGuide=" ] ||
  fail "a value read under another device's key"

ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$game" --headless --frames 3 --data-dir "$dir/data" --device-id tooltest1 --dump-state "$dir/state.json" >/dev/null
grep -q '"gameGuide": *"NO"' "$dir/state.json" || fail "the game did not read the guide flag"
grep -q '"indexTypeTerrain": *1' "$dir/state.json" || fail "the game did not read the resume scene"
echo "player_data test: ok"
