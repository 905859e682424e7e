#!/usr/bin/env bash
# Builds the render engine into OUT_DIR: scadaEngine.wasm (clang and wasm-ld from Debian, no C
# library) and its loader scadaEngine.js. Memory is fixed: 258 pages, initial = maximum.
set -euo pipefail
out="${1:?usage: build.sh OUT_DIR}"
here="$(cd "$(dirname "$0")" && pwd)"
CLANG="${CLANG:-clang-14}"
WASM_LD="${WASM_LD:-wasm-ld-14}"
mkdir -p "$out"
"$CLANG" --target=wasm32 -std=c++20 -O2 -ffreestanding -fno-exceptions -fno-rtti -nostdlib -mbulk-memory \
  -Wall -Wextra -c "$here/ScadaEngine.cpp" -o "$out/ScadaEngine.o"
"$WASM_LD" --no-entry --strip-all --initial-memory=16908288 --max-memory=16908288 -z stack-size=65536 \
  "$out/ScadaEngine.o" -o "$out/scadaEngine.wasm"
rm -f "$out/ScadaEngine.o"
cp "$here/scadaEngine.js" "$out/scadaEngine.js"
