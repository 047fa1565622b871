#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the files, when `make format` would change a committed C++
# file. Outside a git checkout (a source tarball) there is no list of committed
# files: the check is skipped (77).
set -uo pipefail
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "clang-format is missing (make deps installs it)"; exit 1; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout: skipped"; exit 77; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
changed=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || changed+=("$f")
done
if [ ${#changed[@]} -gt 0 ]; then
    echo "make format would change ${#changed[@]} committed file(s):"
    printf '  %s\n' "${changed[@]}"
    exit 1
fi
echo "${#files[@]} files as make format leaves them"
