#!/usr/bin/env bash
# Records appended to copies of FoxPro-written tables with their CDX: our
# check still passes, and Perl XBase still walks every tag in order with one
# entry per record (FOR tags: order only).
set -euo pipefail
tool=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
fixtures="$here/../fixtures/foxpro"
walk="$here/../tools/cdx_walk.pl"
rm -rf "$work" && mkdir -p "$work"
passed=0
failed=0
ok() { passed=$((passed + 1)); }
bad() { echo "FAIL: $*"; failed=$((failed + 1)); }

check_table() {  # DBF CDX
  local dbf=$1 cdx=$2
  local records
  records=$("$tool" count "$dbf" --deleted)
  if "$tool" check "$dbf" > "$work/check.out"; then ok; else bad "xbase check $dbf"; cat "$work/check.out"; fi
  while IFS=$'\t' read -r name keylen options key forexpr; do
    local args=(--check)
    [ -z "$forexpr" ] && args+=("--records=$records")
    if perl "$walk" "${args[@]}" "$cdx" "$name" > "$work/walk.out" 2>&1; then ok
    else bad "Perl walk of $name in $cdx"; cat "$work/walk.out"; fi
  done < <(perl "$walk" "$cdx")
}

# rooms: FoxPro 2.x table, tags with FOR clauses.
cp "$fixtures/dbd-xbase/rooms.dbf" "$fixtures/dbd-xbase/rooms.cdx" "$work/"
printf 'Aula %s,%s\r\n' 1 AUDIO 2 MAIN 3 FILM 4 "" 5 audio 6 Main > "$work/rooms.csv"
for i in $(seq 7 300); do printf 'R%04d,%s\r\n' $((i * 37 % 1000)) $([ $((i % 3)) = 0 ] && echo AUDIO || echo MAIN); done >> "$work/rooms.csv"
"$tool" append "$work/rooms.dbf" --csv "$work/rooms.csv" > /dev/null
check_table "$work/rooms.dbf" "$work/rooms.cdx"

# customer: Visual FoxPro table (a currency column the engine leaves zero),
# character tags incl. a candidate tag.
cp "$fixtures/vfp-data/customer.dbf" "$fixtures/vfp-data/customer.cdx" "$work/"
for i in $(seq 1 400); do
  printf 'Z%05d,Company %d,Contact %d,Title,Street %d,City,Region,%05d,Country%d\r\n' \
    "$i" $((i * 7919 % 1000)) "$i" "$i" $((i * 31 % 99999)) $((i % 7))
done > "$work/customer.csv"
"$tool" append "$work/customer.dbf" --csv "$work/customer.csv" > /dev/null
"$tool" delete "$work/customer.dbf" --where 'RIGHT(CUST_ID,1)="7"' > /dev/null
check_table "$work/customer.dbf" "$work/customer.cdx"

echo "interop index_append: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
