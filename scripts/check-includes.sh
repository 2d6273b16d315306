#!/usr/bin/env bash
# Checks the layering of src/:
#  - the subsystem folders stand in one order, lowest first, and every include points down it
#    (a file may include its own folder and the folders before it), so no cycle can form;
#  - a file of the widget-free core (QUILL_CORE_SOURCES in src/CMakeLists.txt) includes no file
#    of the windows (QUILL_UI_SOURCES).
# Usage: scripts/check-includes.sh [src-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}

order=(platform storage printing widgets ledgers accounts journal reports receivables app)

rank() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

listed() { # the files of one source list of src/CMakeLists.txt, one a line
  sed -n "/^set($1\$/,/^)/p" "$src/CMakeLists.txt" | sed '1d;$d' | tr -s ' ' '\n' | sed '/^$/d'
}

failures=0
while IFS= read -r file; do
  folder=${file#"$src"/}
  folder=${folder%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "$file: folder '$folder' is not in the order of scripts/check-includes.sh" >&2
    failures=$((failures + 1))
    continue
  fi
  while IFS= read -r target; do
    there=$(rank "${target%%/*}")
    if [ "$there" -gt "$own" ]; then
      echo "$file includes $target: ${target%%/*} stands above $folder" >&2
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$src" -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp' | sort)

declare -A windows=()
while IFS= read -r f; do windows[$f]=1; done < <(listed QUILL_UI_SOURCES)
while IFS= read -r f; do
  case $f in *.h | *.cpp) ;; *) continue ;; esac
  while IFS= read -r target; do
    if [ -n "${windows[$target]:-}" ]; then
      echo "$src/$f includes $target: the core includes no file of the windows" >&2
      failures=$((failures + 1))
    fi
  done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$src/$f")
done < <(listed QUILL_CORE_SOURCES)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) break the layering" >&2
  exit 1
fi
echo "includes follow the layering: ${order[*]}"
