#!/usr/bin/env bash
# Fails on a project include that points up the folder ranking in tools/layers.txt.
# Usage: tools/check_includes.sh [SRC_DIR]   (default: the repository's src/)
set -euo pipefail

tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
layers=$tools/layers.txt
cd "${1:-$tools/../src}"

mapfile -d '' files < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
((${#files[@]})) || exit 0

awk '
  # The folder a path under src/ belongs to: the longest ranked prefix, or "" if none.
  function folder(path,    name, best) {
    best = ""
    for (name in rank)
      if (index(path, name "/") == 1 && length(name) > length(best)) best = name
    return best
  }

  FNR == NR {
    sub(/#.*/, "")
    gsub(/[ \t\r]/, "")
    if ($0 != "") rank[$0] = ++count
    next
  }

  FNR == 1 {
    file = substr(FILENAME, 3)
    own = folder(file)
    if (own == "") {
      printf "src/%s: its folder is not ranked in tools/layers.txt\n", file
      failed = 1
    }
  }

  own != "" && /^[ \t]*#[ \t]*include[ \t]*"/ {
    split($0, part, "\"")
    used = folder(part[2])
    if (used != "" && rank[used] > rank[own]) {
      printf "src/%s:%d: includes %s, which stands above %s\n", file, FNR, part[2], own
      failed = 1
    }
  }

  END { exit failed }
' "$layers" "${files[@]}"
