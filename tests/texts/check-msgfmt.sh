#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every catalog file of texts/ as gettext's own msgfmt reads it, the way
# Poedit and the translation platforms do: its syntax, its header, and each
# python-brace-format text's placeholders against its msgid.
#   check-msgfmt.sh SOURCE_DIR
set -uo pipefail
command -v msgfmt >/dev/null || { echo "msgfmt is missing (make deps installs gettext)"; exit 1; }
status=0
for file in "$1"/texts/*/*.po; do
    msgfmt --check --check-format --output-file=/dev/null "$file" || status=1
done
exit $status
