#!/usr/bin/env bash
# Starts the demonstration program with --visit-pages: it opens every page in tab order,
# the hidden ones included, and writes a line of facts per page. Checks that every tab
# was visited, in time, with no problem reported, and the facts of the pages it knows.
set -uo pipefail
program=${1:?program}
out=$(timeout 60 "$program" --visit-pages "${2:-}" 2>&1)
rc=$?
echo "$out"
fail() { echo "FAILED: $*"; exit 1; }
[ $rc -eq 0 ] || fail "the program exited with $rc"
count=$(sed -n 's/^Pages: \([0-9]*\)$/\1/p' <<<"$out")
[ -n "$count" ] || fail "no page count"
visited=$(grep -c '^Page [0-9]* "' <<<"$out")
[ "$visited" -eq "$count" ] || fail "$visited of $count pages visited"
for ((i = 0; i < count; ++i)); do
  grep -q "^Page $i \"" <<<"$out" || fail "page $i not visited in order"
done
! grep -q 'problem:' <<<"$out" || fail "a page reported a problem"

# Facts of known pages: the caption, then a text its line holds.
expect() {
  local line
  line=$(grep "^Page [0-9]* \"$1\": " <<<"$out") || fail "no page \"$1\""
  grep -qF -- "$2" <<<"$line" || fail "page \"$1\" lacks \"$2\""
}
expect "Labels" "label shows its editor's text"
expect "ListBox" "list items: 8"
expect "Menu" "menu items: 8"
expect "Categories" "categories: 3"
expect "Checkboxes. Radio and Hints" "check boxes: 3; radio buttons: 3"
expect "Metro UI" "tiles: 6"
expect "Standart Tabs and Status Bar" "status panels: 4"
expect "Print Preview" "hidden tab"
expect "Panel Transparency" "HtPanel4 shows HtPanel3 beneath; HtPanel5 shows HtPanel4 beneath"
expect "Side Bar" "side bar items: 4"
expect "Animation" "animation panel shown"
expect "SVG" "map regions: 6"
expect "Scripts" "script rows: 5; zoom: 40"
expect "Hints" "hints: 4"
# The animated panel shows on its own page only.
[ "$(grep -c 'animation panel shown' <<<"$out")" -eq 1 ] || fail "the animation panel shows on another page"
# The pages keep the window's tab order.
order=$(grep -o '^Page [0-9]* "[^"]*"' <<<"$out" | sed 's/^Page [0-9]* //' | tr '\n' ';')
grep -qE -- '"Labels";"ListBox";"Menu";.*"Metro UI";.*"Panel Transparency";"Side Bar";"Animation";"Print Preview";"SVG";"Scripts";"Hints";$' <<<"$order" ||
  fail "pages out of order: $order"
echo "every page visited"
