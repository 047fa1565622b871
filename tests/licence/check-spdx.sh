#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the repository, committed or new, names its licence on
# its first line (on the second after a "#!" line):
#   // SPDX-License-Identifier: GPL-3.0-or-later   (C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later    (CMake, Makefile, scripts)
#   check-spdx.sh SOURCE_DIR
# Skips (77) outside a git checkout, where the file list is not known.
set -euo pipefail
src=${1:?source folder}
cd "$src"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }

has_shebang() {
    [ "$(head -c 2 "$1" | tr -d '\0')" = '#!' ]
}

is_source() {
    case "$1" in
        *.cpp|*.h|*.cmake|*.sh|*.py|CMakeLists.txt|*/CMakeLists.txt|Makefile|*/Makefile) return 0 ;;
    esac
    has_shebang "$1"
}

expected_line() {
    case "$1" in
        *.cpp|*.h) echo '// SPDX-License-Identifier: GPL-3.0-or-later' ;;
        *) echo '# SPDX-License-Identifier: GPL-3.0-or-later' ;;
    esac
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    is_source "$file" || continue
    line=1
    if has_shebang "$file"; then line=2; fi
    if [ "$(sed -n "${line}p" "$file")" != "$(expected_line "$file")" ]; then
        echo "$file: line $line is not \"$(expected_line "$file")\""
        missing=$((missing + 1))
    fi
done < <(git ls-files -z --cached --others --exclude-standard)

if [ "$missing" -ne 0 ]; then
    echo "$missing source file(s) without the licence line"
    exit 1
fi
