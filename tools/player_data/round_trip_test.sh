#!/bin/sh
# player_data writes what the game then reads, reads back what it wrote, refuses a value the
# store cannot hold without writing anything, and a read leaves the store as it was.
set -eu
tool=$1 game=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "player_data test: $*" >&2; exit 1; }

printf 'M1;2;3,4-5.6/7\n' >"$dir/missions.txt"
# The data version is set too: without it the game's first start clears the resume point.
out=$("$tool" --data-dir "$dir/data" --device-id tooltest1 --set SaveGameGuide=NO --set SaveIndexTypeTerrain=1 \
  --set SaveVersionCode=1 --set ShowDownBoat=1 --set SaveDataMissions --from "$dir/missions.txt" \
  --get SaveGameGuide --get SaveIndexTypeTerrain --get ShowDownBoat --get SaveDataMissions)
[ "$out" = "SaveGameGuide=NO
SaveIndexTypeTerrain=1
ShowDownBoat=1
SaveDataMissions=M1;2;3,4-5.6/7" ] || fail "read back: $out"

if "$tool" --data-dir "$dir/data" --device-id tooltest1 --set SaveGameGuide=YES --set 'SaveIndexTypeTerrain=1"' 2>/dev/null; then
  fail "a value with a symbol outside the table was accepted"
fi
if "$tool" --data-dir "$dir/data" --device-id tooltest1 --set SaveGameGuide=YES --set ShowDownBoat=yes 2>/dev/null; then
  fail "a plain integer key took a value that is no integer"
fi
[ "$("$tool" --data-dir "$dir/data" --device-id tooltest1 --get SaveGameGuide)" = "SaveGameGuide=NO" ] ||
  fail "a refused command wrote something"

# A read changes no byte of the store.
cp -R "$dir/data" "$dir/before"
"$tool" --data-dir "$dir/data" --device-id tooltest1 --get SaveCoin --get SaveOldDay >/dev/null
diff -r "$dir/before" "$dir/data" >/dev/null || fail "a read changed the store"

# Another device's key reads the guarded values as empty.
[ "$("$tool" --data-dir "$dir/data" --device-id other99 --get SaveGameGuide)" = "SaveGameGuide=" ] ||
  fail "a value read under another device's key"

ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
  "$game" --headless --frames 3 --data-dir "$dir/data" --device-id tooltest1 --dump-state "$dir/state.json" >/dev/null
grep -q '"gameGuide": *"NO"' "$dir/state.json" || fail "the game did not read the guide flag"
grep -q '"indexTypeTerrain": *1' "$dir/state.json" || fail "the game did not read the resume scene"
grep -q '"showDownBoat": *1' "$dir/state.json" || fail "the game did not read the boat hint"
echo "player_data test: ok"
