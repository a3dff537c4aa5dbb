#!/usr/bin/env bash
# Starts the demonstration program with --quit-after and checks what it reports: the page
# it showed, that its window closed through FormClose, and its exit code, within a bound.
set -uo pipefail
program=${1:?program}
out=$(timeout 30 "$program" --quit-after 1500 2>&1)
rc=$?
echo "$out"
if [ $rc -ne 0 ]; then
  echo "the program exited with $rc"
  exit 1
fi
grep -qx 'Shown page: Text flow' <<<"$out" || { echo "the Text flow page was not shown"; exit 1; }
grep -qx 'FormClose ran 1 time(s)' <<<"$out" || { echo "the window did not close through FormClose"; exit 1; }
