#!/usr/bin/env bash
# Writes tests/testcosts.txt, the seconds each test took, from the times CTest keeps in a build folder
# (by default CI's, build-ci), which a new build folder orders its tests by (cmake/TestCosts.cmake).
# Best taken from a run on two cores as CI's: scripts/test-costs.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
RECORD="${1:-build-ci}/Testing/Temporary/CTestCostData.txt"
[ -f "$RECORD" ] || { echo "$RECORD: no test times kept there; run the tests in that folder first" >&2; exit 1; }
{
  echo "# The seconds each test took on two cores, by which a new build folder starts the longest first."
  echo "# Written by scripts/test-costs.sh from a build folder's test times."
  awk '$0 == "---" { exit } NF >= 3 && $1 !~ /^kelvora_models_/ { printf "%s %.1f\n", $1, $3 }' "$RECORD" | LC_ALL=C sort
} > tests/testcosts.txt
