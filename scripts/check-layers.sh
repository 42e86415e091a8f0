#!/usr/bin/env bash
# Fails when a layer includes a header of a layer above it, or when the portable core includes a
# Win32 header. Each layer may include its own headers and those of the layers listed for it.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core/z80]="core/z80"
  [core/machine]="core/z80 core/machine"
  [core/media]="core/z80 core/machine core/media"
  [platform]="platform"
  [framework]="platform framework"
  [app]="core platform framework app"
  [setup]="platform setup"
  [tools]="core tools"
  [bench]="core bench tests"   # the benchmarks run the test programs' harnesses (the CP/M exercisers)
  [fuzz]="core fuzz tests"   # the fuzz targets share the tests' quiet view
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    ok=0
    # Headers beside the including file, included without a folder, are the layer's own.
    [[ $target != */* ]] && ok=1
    for a in ${allowed[$layer]}; do
      [[ $target == "$a"/* ]] && ok=1
    done
    if [ $ok -eq 0 ]; then
      echo "layering: $file:$line: $layer includes \"$target\"" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$layer" --include='*.h' --include='*.cpp' || true)
done

# The core builds with the host compiler: no Windows header anywhere in it.
if grep -rnEi '#[[:space:]]*include[[:space:]]*[<"](windows|winbase|windef|winuser|mmsystem|commctrl)\.h' core; then
  echo "layering: the core includes a Windows header" >&2
  status=1
fi
[ $status -eq 0 ] && echo "layering: every include goes down the layers"
exit $status
