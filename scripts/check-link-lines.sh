#!/usr/bin/env bash
# Compares the project libraries each tavrix_library line of src/CMakeLists.txt and each
# tavrix_tests line of tests/CMakeLists.txt names with those whose headers the folder's sources
# include ("core/x.h" names tavrix_core when src/core/x.h exists). Libraries that no src/ folder
# makes (tavrix_ui_files, tavrix_testing_vec0) are not compared. Prints every difference; exits 1
# when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The application includes the desktop module's interface only: it loads the module at run time.
not_linked='^(app|tests/app) tavrix_desktop$'

included() {  # folder: the project libraries its sources include
  git grep -hoE '^#include "[a-z_]+/[^"]+"' -- "$1" | sed -E 's/^#include "//; s/"$//' | sort -u |
    while read -r path; do
      if [ -e "src/$path" ]; then echo "tavrix_${path%%/*}"; fi
    done | sort -u
}

# "name folder lib..." for every line, continuation lines joined.
lines() {
  awk -v fn="$2" '
    $0 ~ "^" fn "\\(" { line = $0; open = 1 }
    open && $0 !~ "^" fn "\\(" { line = line " " $0 }
    open && /\)/ { gsub(/[()]/, " ", line); print line; open = 0 }' "$1" | sed -E "s/^$2 +//"
}

status=0
check() {  # folder self listed...
  local folder=$1 self=$2
  shift 2
  local want listed
  want=$(included "$folder" | grep -vx "$self" | while read -r lib; do
    if ! echo "${folder#src/} $lib" | grep -qE "$not_linked"; then echo "$lib"; fi
  done || true)
  listed=$(printf '%s\n' "$@" | grep -E '^tavrix_' | while read -r lib; do
    if [ -d "src/${lib#tavrix_}" ]; then echo "$lib"; fi
  done | sort -u || true)
  if [ "$want" != "$listed" ]; then
    echo "$folder: includes [$(echo "$want" | xargs)] but links [$(echo "$listed" | xargs)]"
    status=1
  fi
}

while read -r name dir libs; do
  # shellcheck disable=SC2086
  check "src/$dir" "$name" $libs
done < <(lines src/CMakeLists.txt tavrix_library)
while read -r dir _label libs; do
  # shellcheck disable=SC2086
  check "tests/$dir" "" $libs
done < <(lines tests/CMakeLists.txt tavrix_tests)
exit $status
