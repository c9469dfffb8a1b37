#!/usr/bin/env bash
# tools/check-includes on a small tree of its own: includes down the room list pass, a core room
# including a room above it or a ui/ room fails naming the file and line, and the real tree passes.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
check="$repo/tools/check-includes"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/cmake" "$tree/platform" "$tree/page/ui" "$tree/app"
cat > "$tree/cmake/rooms.txt" <<'ROOMS'
platform:
page: platform
app: page
page/ui: page
ROOMS
echo '#include "platform/gbk.h"' > "$tree/page/a.h"
printf '#include "page/a.h"\n#include "tests/support/x.h"\n' > "$tree/page/ui/v.cc"
echo '#include "page/a.h"' > "$tree/app/b.cc"
"$check" "$tree" >/dev/null || { echo "includes down the list were refused"; exit 1; }

echo '#include "app/b.h"' >> "$tree/page/a.h"
echo '#include "page/ui/v.h"' > "$tree/page/c.cc"
echo '#include "../app/b.h"' > "$tree/page/d.cc"  # a relative include climbing out of its room
if out=$("$check" "$tree"); then echo "back-edges were accepted"; exit 1; fi
grep -q '^page/a.h:2: page may not include app/b.h (app)$' <<<"$out" || { echo "$out"; exit 1; }
grep -q '^page/c.cc:1: page may not include page/ui/v.h (page/ui)$' <<<"$out" || { echo "$out"; exit 1; }
grep -q '^page/d.cc:1: page may not include ../app/b.h (app)$' <<<"$out" || { echo "$out"; exit 1; }

"$check" "$repo"
